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
# The software centre finds a description by its file name, which is the
# component's id (res/morvane.metainfo.xml.in) with ".metainfo.xml".
install(FILES ${CMAKE_BINARY_DIR}/morvane.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo
  RENAME invalid.morvane.morvane.metainfo.xml)

install(CODE "
  set(MORVANE_SOURCE_DIR [[${CMAKE_SOURCE_DIR}]])
  set(MORVANE_BINARY_DIR [[${CMAKE_BINARY_DIR}]])
  set(MORVANE_PROGRAM_DIR [[${MORVANE_PROGRAM_DIR}]])
  set(MORVANE_DATA_DIR [[${MORVANE_DATA_DIR}]])
  set(MORVANE_MAN_DIR [[${CMAKE_INSTALL_MANDIR}]])
  include([[${CMAKE_SOURCE_DIR}/cmake/manual_page.cmake]])")
