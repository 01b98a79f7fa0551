# What is installed where; the folders are those of install_dirs.cmake.

install(TARGETS morvane RUNTIME DESTINATION ${MORVANE_PROGRAM_DIR})
morvane_install_link(bin morvane ${MORVANE_FULL_PROGRAM_DIR}/morvane ${CMAKE_INSTALL_BINDIR})

install(FILES ${CMAKE_SOURCE_DIR}/res/help/morvane.HLP DESTINATION ${MORVANE_DATA_DIR})
morvane_install_link(program morvane.HLP ${MORVANE_FULL_DATA_DIR}/morvane.HLP ${MORVANE_PROGRAM_DIR})

# Desktop integration: the entry, the icon in the theme at each size and as
# a drawing, the software centre's description, the manual page.
install(FILES ${CMAKE_BINARY_DIR}/morvane.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
foreach(size 16 24 32 48 64 128 256)
  install(FILES ${CMAKE_SOURCE_DIR}/res/icons/${size}x${size}/morvane.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
install(FILES ${CMAKE_SOURCE_DIR}/res/icons/morvane.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${CMAKE_BINARY_DIR}/morvane.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

configure_file(${CMAKE_SOURCE_DIR}/docs/morvane.1.in ${CMAKE_BINARY_DIR}/morvane.1 @ONLY)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/morvane.1.gz
  COMMAND gzip -9nc ${CMAKE_BINARY_DIR}/morvane.1 > ${CMAKE_BINARY_DIR}/morvane.1.gz
  DEPENDS ${CMAKE_BINARY_DIR}/morvane.1 VERBATIM)
add_custom_target(morvane_manual ALL DEPENDS ${CMAKE_BINARY_DIR}/morvane.1.gz)
install(FILES ${CMAKE_BINARY_DIR}/morvane.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
