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
  # The same icon drawn at the theme's fixed sizes (src/gui draws them).
  if(TARGET ombrix_hicolor_icons)
    install(DIRECTORY ${OMBRIX_HICOLOR_DIR}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor)
  endif()

  # The manual page and the package's copyright and change log, compressed
  # as Debian keeps them.
  set(OMBRIX_MANUAL_DATE "December 2026")
  configure_file(${CMAKE_SOURCE_DIR}/packaging/debian/ombrix.1.in ${CMAKE_BINARY_DIR}/packaging/ombrix.1 @ONLY)
  set(OMBRIX_PACKAGE_FILES ${CMAKE_BINARY_DIR}/packaging/ombrix.1.gz ${CMAKE_BINARY_DIR}/packaging/changelog.gz)
  add_custom_command(
    OUTPUT ${OMBRIX_PACKAGE_FILES}
    COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/packaging/debian/changelog ${CMAKE_BINARY_DIR}/packaging/
    COMMAND gzip -9nkf ${CMAKE_BINARY_DIR}/packaging/ombrix.1 ${CMAKE_BINARY_DIR}/packaging/changelog
    DEPENDS ${CMAKE_BINARY_DIR}/packaging/ombrix.1 ${CMAKE_SOURCE_DIR}/packaging/debian/changelog
    COMMENT "Compressing the manual page and the change log")
  add_custom_target(ombrix_package_files ALL DEPENDS ${OMBRIX_PACKAGE_FILES})
  install(FILES ${CMAKE_BINARY_DIR}/packaging/ombrix.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  install(FILES ${CMAKE_BINARY_DIR}/packaging/changelog.gz ${CMAKE_SOURCE_DIR}/packaging/debian/copyright
          DESTINATION ${CMAKE_INSTALL_DOCDIR})
endif()

set(CPACK_PACKAGE_NAME ombrix)
set(CPACK_PACKAGE_VENDOR "The Ombrix developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Design environment for Ombril interactive fiction")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "The Ombrix developers <developers@ombrix.org>")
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
  # xterm itself, not any x-terminal-emulator: apt could pick a terminal
  # that cannot start on the machine. A terminal the user chose through
  # x-terminal-emulator is still tried first.
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "xdg-utils, xterm")
  set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-liberation2, fonts-dejavu-core")
  # The package's synopsis is the summary above; this is the text below it
  # (CPack indents each line; an empty line parts the paragraphs).
  set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Ombrix is a desktop front end for the Ombril interactive-fiction tools. On
four panels of one window an author edits a game's source in a text editor,
compiles it with the Ombril compiler and reads the listing, plays the game
with one of the Ombril players (recording the play or replaying a recorded
log of commands), and extracts the game's text for spell checking.

Ombrix builds short command scripts from the options on each panel and runs
them in a terminal, with the Ombril programs, the editor and the viewers that
the author has set up.")
  set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://ombrix.org/")
  set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
  set(CPACK_POST_BUILD_SCRIPTS ${CMAKE_SOURCE_DIR}/cmake/DebInstalledSize.cmake)
endif()
include(CPack)

if(WIN32 AND TARGET ombrix)
  include(${CMAKE_CURRENT_LIST_DIR}/Setup.cmake)
endif()
