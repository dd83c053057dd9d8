# Installation and packages. On Linux the program and its help pages go into
# lib/ombrix (the pages must stand beside the program), with a link in bin,
# the desktop entry, the AppStream metadata, the file types and the icon. On Windows
# everything goes beside ombrix.exe.
include(GNUInstallDirs)

if(WIN32)
  # The .zip unpacks into one folder that holds the program and its pages.
  set(OMBRIX_PROGRAM_DIR .)
else()
  set(OMBRIX_PROGRAM_DIR ${CMAKE_INSTALL_LIBDIR}/ombrix)
endif()

if(TARGET ombrix)
  install(TARGETS ombrix RUNTIME DESTINATION ${OMBRIX_PROGRAM_DIR})
endif()
install(FILES ${OMBRIX_HELP_PAGES} DESTINATION ${OMBRIX_PROGRAM_DIR})

if(NOT WIN32)
  # bin/ombrix -> ../lib/ombrix/ombrix (the program finds its folder through
  # the link's target).
  file(RELATIVE_PATH OMBRIX_LINK_TARGET /${CMAKE_INSTALL_BINDIR} /${OMBRIX_PROGRAM_DIR}/ombrix)
  install(CODE "
    file(MAKE_DIRECTORY \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}\")
    file(CREATE_LINK \"${OMBRIX_LINK_TARGET}\"
         \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/ombrix\" SYMBOLIC)")
  install(FILES ${CMAKE_SOURCE_DIR}/packaging/org.ombrix.Ombrix.desktop
          DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES ${CMAKE_SOURCE_DIR}/packaging/org.ombrix.Ombrix.metainfo.xml
          DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
  # The file types it opens (Debian's triggers update the MIME database and
  # the desktop entries' type cache when the package is installed).
  install(FILES ${CMAKE_SOURCE_DIR}/packaging/org.ombrix.Ombrix.xml
          DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages)
  install(FILES ${CMAKE_SOURCE_DIR}/src/gui/pictures/icon.svg
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps RENAME org.ombrix.Ombrix.svg)
endif()

set(CPACK_PACKAGE_NAME ombrix)
set(CPACK_PACKAGE_VENDOR "The Ombrix developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "The Ombril Design Environment")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "The Ombrix developers <ombrix@localhost>")
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_SOURCE_DIR}/LICENSE)
set(CPACK_STRIP_FILES ON)
if(WIN32)
  set(CPACK_GENERATOR ZIP)
else()
  set(CPACK_GENERATOR DEB TGZ)
  set(CPACK_DEBIAN_PACKAGE_SECTION devel)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  # What the default settings start and show: xdg-open opens listings,
  # manuals and extracted texts, the scripts run in a terminal, and the
  # windows are laid out for the metric-compatible fonts.
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "xdg-utils, xterm | x-terminal-emulator")
  set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-liberation2, fonts-dejavu-core")
  set(CPACK_POST_BUILD_SCRIPTS ${CMAKE_SOURCE_DIR}/cmake/DebInstalledSize.cmake)
endif()
include(CPack)
