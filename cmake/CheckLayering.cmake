# Fails when a source under src/ includes a header of a layer it must not
# use. Run as: cmake -DSOURCE_DIR=<repo>/src -P CheckLayering.cmake
#
# The layers, lowest first; each may include itself and those below it:
#   forms <- platform <- app, scripts <- dialogs <- console <- view <- gui, win32gui
#
# The exact matrix (folder: the folders it may include):
set(ALLOWED_forms    forms)
set(ALLOWED_platform forms platform)
set(ALLOWED_app      forms platform app scripts)
set(ALLOWED_scripts  forms platform app scripts)
set(ALLOWED_dialogs  forms platform app scripts dialogs)
set(ALLOWED_console  forms platform app scripts dialogs console)
set(ALLOWED_view     forms platform app scripts dialogs console view)
set(ALLOWED_gui      forms platform app scripts dialogs console view gui)
set(ALLOWED_win32gui forms platform app scripts dialogs console view win32gui)
# Within the platform, and for the two programs, one machine only:
#   platform/posix and gui never include platform/win32;
#   platform/win32 and win32gui never include platform/posix;
#   the platform interface (platform/*) includes neither.
set(NEVER_platform_posix platform/win32)
set(NEVER_gui            platform/win32)
set(NEVER_platform_win32 platform/posix)
set(NEVER_win32gui       platform/posix)
set(NEVER_platform_top   platform/posix platform/win32)

cmake_minimum_required(VERSION 3.25)

if(NOT SOURCE_DIR)
  message(FATAL_ERROR "SOURCE_DIR is not set")
endif()

set(layers forms platform app scripts dialogs console view gui win32gui)
set(wrong "")
file(GLOB_RECURSE sources RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/*.h ${SOURCE_DIR}/*.cpp)
foreach(source ${sources})
  string(REGEX MATCH "^[^/]+" layer "${source}")
  if(NOT layer IN_LIST layers)
    list(APPEND wrong "${source}: in no layer (a folder of src/ that the matrix does not name)")
    continue()
  endif()
  set(never "")
  if(source MATCHES "^platform/posix/")
    set(never ${NEVER_platform_posix})
  elseif(source MATCHES "^platform/win32/")
    set(never ${NEVER_platform_win32})
  elseif(source MATCHES "^platform/[^/]+$")
    set(never ${NEVER_platform_top})
  elseif(layer STREQUAL "gui")
    set(never ${NEVER_gui})
  elseif(layer STREQUAL "win32gui")
    set(never ${NEVER_win32gui})
  endif()
  file(STRINGS ${SOURCE_DIR}/${source} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"[^\"]+\"")
  foreach(line ${includes})
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*$" "\\1" header "${line}")
    # Headers without a folder are the build's own (generated files).
    if(NOT header MATCHES "/")
      continue()
    endif()
    string(REGEX MATCH "^[^/]+" target "${header}")
    if(NOT target IN_LIST ALLOWED_${layer})
      list(JOIN ALLOWED_${layer} " " allowed)
      list(APPEND wrong "${source}: includes \"${header}\" (${layer} may include only: ${allowed})")
      continue()
    endif()
    foreach(forbidden ${never})
      if(header MATCHES "^${forbidden}/")
        list(APPEND wrong "${source}: includes \"${header}\" (the other machine's platform)")
      endif()
    endforeach()
  endforeach()
endforeach()

if(wrong)
  list(JOIN wrong "\n  " text)
  message(FATAL_ERROR "Includes against the layers' direction:\n  ${text}")
endif()
list(LENGTH sources count)
message(STATUS "layering: ${count} sources, every include runs down the layers")
