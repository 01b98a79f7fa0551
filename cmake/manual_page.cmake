# Run when the files are installed: writes the manual page with the paths
# it names as installed, which are known only then (a package installs to
# /usr whatever prefix the build folder was configured with), and installs
# it compressed. Given MORVANE_SOURCE_DIR, MORVANE_BINARY_DIR,
# MORVANE_PROGRAM_DIR, MORVANE_DATA_DIR and MORVANE_MAN_DIR.
# A prefix given as relative (cmake --install build --prefix inst) is taken
# from the folder the install runs in, as the files are.
cmake_path(ABSOLUTE_PATH CMAKE_INSTALL_PREFIX NORMALIZE OUTPUT_VARIABLE prefix)
foreach(dir PROGRAM DATA MAN)
  cmake_path(ABSOLUTE_PATH MORVANE_${dir}_DIR BASE_DIRECTORY ${prefix}
    OUTPUT_VARIABLE MORVANE_FULL_${dir}_DIR)
  # As the page spells it: one argument and one word, never hyphenated, its
  # spaces unbreakable (neither a line break nor the justification of a line
  # falls on them), its backslashes, hyphens and quotes escaped.
  string(REPLACE "\\" "\\e" roff "${MORVANE_FULL_${dir}_DIR}")
  string(REPLACE "-" "\\-" roff "${roff}")
  string(REPLACE " " "\\ " roff "${roff}")
  string(REPLACE "\"" "\"\"" roff "${roff}")
  set(MORVANE_ROFF_${dir}_DIR "\\%${roff}")
endforeach()
set(page ${MORVANE_BINARY_DIR}/manual/morvane.1)
configure_file(${MORVANE_SOURCE_DIR}/docs/morvane.1.in ${page} @ONLY)
execute_process(COMMAND gzip -9nf ${page} RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "gzip could not compress ${page}")
endif()
file(INSTALL ${page}.gz DESTINATION ${MORVANE_FULL_MAN_DIR}/man1)
