# Labels for the GoogleTest suites, set in one place rather than in every
# folder. gtest_discover_tests lists a suite's tests only when the suite is
# built, in a file that ctest includes; morvane_label_suites(dir) adds one
# more file to the folder's includes, after the suites' own, which labels
# each suite's tests (the list <target>_TESTS) with the folder's name and
# its need. Labels set there replace those of the suite's declaration, so a
# suite's need belongs in the table below. Tests added with add_test carry
# their labels where they are declared.

# Suites that are not "unit"; every other suite is.
set(MORVANE_SUITE_NEEDS
  media_server_tests sound
  media_sound_tests sound
  playback_sound_tests sound)

function(morvane_label_suites dir)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  set(script "")
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(NOT type STREQUAL "EXECUTABLE")
      continue()
    endif()
    set(need unit)
    list(FIND MORVANE_SUITE_NEEDS ${target} at)
    if(at GREATER_EQUAL 0)
      math(EXPR at "${at} + 1")
      list(GET MORVANE_SUITE_NEEDS ${at} need)
    endif()
    string(APPEND script "if(DEFINED ${target}_TESTS)\n"
      "  set_tests_properties(\${${target}_TESTS} PROPERTIES LABELS \"${dir};${need}\")\n"
      "endif()\n")
  endforeach()
  set(file ${CMAKE_CURRENT_BINARY_DIR}/${dir}/labels.cmake)
  file(WRITE ${file} "${script}")
  set_property(DIRECTORY ${dir} APPEND PROPERTY TEST_INCLUDE_FILES ${file})
endfunction()
