# Where the installed files go, by the GNU directory names; install.cmake
# holds the rules.
#
# The program file keeps to a folder of its own (MORVANE_PROGRAM_DIR), with
# what it looks for beside itself: the media module, and its help file at its
# own path with ".HLP" appended. The help file itself lies with the other
# architecture-independent data (MORVANE_DATA_DIR); the one beside the
# program is a link to it. bin/morvane is a link to the program file.
#
# The links are made in the build folder when CMake configures it and
# installed as files, so that they are in install_manifest.txt and in the
# package. Each is relative, computed from the full installed paths, so that
# it holds at any depth of CMAKE_INSTALL_BINDIR and under any DESTDIR.

set(MORVANE_PROGRAM_DIR ${CMAKE_INSTALL_LIBEXECDIR}/morvane CACHE STRING
  "Folder of the program file, its media module and the link to its help file, relative to the prefix")
set(MORVANE_DATA_DIR ${CMAKE_INSTALL_DATADIR}/morvane CACHE STRING
  "Folder of the architecture-independent data, the help file among it, relative to the prefix")

cmake_path(ABSOLUTE_PATH MORVANE_PROGRAM_DIR BASE_DIRECTORY ${CMAKE_INSTALL_PREFIX} OUTPUT_VARIABLE MORVANE_FULL_PROGRAM_DIR)
cmake_path(ABSOLUTE_PATH MORVANE_DATA_DIR BASE_DIRECTORY ${CMAKE_INSTALL_PREFIX} OUTPUT_VARIABLE MORVANE_FULL_DATA_DIR)

# morvane_install_link(FOLDER NAME TARGET DESTINATION): a link at
# DESTINATION/NAME (relative to the prefix, or absolute) to the full path
# TARGET, made in the build folder's FOLDER.
function(morvane_install_link folder name target destination)
  cmake_path(ABSOLUTE_PATH destination BASE_DIRECTORY ${CMAKE_INSTALL_PREFIX} OUTPUT_VARIABLE full)
  file(RELATIVE_PATH relative ${full} ${target})
  set(link ${CMAKE_BINARY_DIR}/install-links/${folder}/${name})
  file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/install-links/${folder})
  file(CREATE_LINK ${relative} ${link} SYMBOLIC)
  install(FILES ${link} DESTINATION ${destination})
endfunction()
