# The Windows setup program, ombrix-<version>-setup.exe, made with NSIS
# (makensis) from packaging/windows/ombrix.nsi:
#   cmake --build build-win --target setup
# It holds the program of this build and, when OMBRIX_SETUP_X86_BUILD names
# a 32-bit cross build (cmake/mingw-w64-i686.cmake) whose `ombrix_stripped`
# target has been built, that build's program too, and installs the one that
# fits the machine.
set(OMBRIX_SETUP_X86_BUILD "" CACHE PATH "A 32-bit Windows build whose program the setup program also holds")

# The program without its debugging information, as it is shipped.
set(OMBRIX_STRIPPED ${CMAKE_BINARY_DIR}/setup/ombrix.exe)
add_custom_command(OUTPUT ${OMBRIX_STRIPPED}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/setup
  COMMAND ${CMAKE_STRIP} -o ${OMBRIX_STRIPPED} $<TARGET_FILE:ombrix>
  DEPENDS ombrix
  COMMENT "Stripping ombrix.exe for the setup program")
add_custom_target(ombrix_stripped DEPENDS ${OMBRIX_STRIPPED})

find_program(OMBRIX_MAKENSIS makensis)
if(NOT OMBRIX_MAKENSIS OR NOT CMAKE_SIZEOF_VOID_P EQUAL 8)
  return()
endif()

# The help pages: installed beside the program, and removed one by one (the
# uninstaller removes only what the setup installed).
set(OMBRIX_SETUP_INSTALL "")
set(OMBRIX_SETUP_REMOVE "")
foreach(page ${OMBRIX_HELP_PAGES})
  get_filename_component(name ${page} NAME)
  string(APPEND OMBRIX_SETUP_INSTALL "  File \"/oname=${name}\" \"${page}\"\n")
  string(APPEND OMBRIX_SETUP_REMOVE "  Delete \"$INSTDIR\\${name}\"\n")
endforeach()
file(WRITE ${CMAKE_BINARY_DIR}/setup/files.nsh
  "!macro OmbrixPages\n${OMBRIX_SETUP_INSTALL}!macroend\n!macro OmbrixRemovePages\n${OMBRIX_SETUP_REMOVE}!macroend\n")

set(OMBRIX_SETUP ${CMAKE_BINARY_DIR}/ombrix-${PROJECT_VERSION}-setup.exe)
set(OMBRIX_SETUP_DEFINES
  -DVERSION=${PROJECT_VERSION}
  -DOUTFILE=${OMBRIX_SETUP}
  -DEXE64=${OMBRIX_STRIPPED}
  -DICON=${CMAKE_SOURCE_DIR}/src/win32gui/pictures/ombrix.ico
  -DLICENSE=${CMAKE_SOURCE_DIR}/LICENSE
  -DFILES=${CMAKE_BINARY_DIR}/setup/files.nsh)
set(OMBRIX_SETUP_DEPENDS ${OMBRIX_STRIPPED} ${CMAKE_SOURCE_DIR}/packaging/windows/ombrix.nsi ${OMBRIX_HELP_PAGES})
if(OMBRIX_SETUP_X86_BUILD)
  list(APPEND OMBRIX_SETUP_DEFINES -DEXE32=${OMBRIX_SETUP_X86_BUILD}/setup/ombrix.exe)
  list(APPEND OMBRIX_SETUP_DEPENDS ${OMBRIX_SETUP_X86_BUILD}/setup/ombrix.exe)
endif()
add_custom_command(OUTPUT ${OMBRIX_SETUP}
  COMMAND ${OMBRIX_MAKENSIS} -V2 -NOCD ${OMBRIX_SETUP_DEFINES} ${CMAKE_SOURCE_DIR}/packaging/windows/ombrix.nsi
  DEPENDS ${OMBRIX_SETUP_DEPENDS}
  WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
  COMMENT "Making ombrix-${PROJECT_VERSION}-setup.exe")
add_custom_target(setup DEPENDS ${OMBRIX_SETUP})
