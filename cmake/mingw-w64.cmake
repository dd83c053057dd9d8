# Cross-builds Ombrix for 64-bit Windows with the MinGW-w64 compiler on Linux;
# the programs it builds run under Wine.
#   cmake -S . -B build-win -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(OMBRIX_MINGW_PREFIX x86_64-w64-mingw32)
# The posix thread model: the win32 one lacks std::thread and std::mutex.
set(CMAKE_C_COMPILER ${OMBRIX_MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${OMBRIX_MINGW_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${OMBRIX_MINGW_PREFIX}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${OMBRIX_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Self-contained programs: no libstdc++, libgcc or winpthread DLLs to ship.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

# Test programs (and gtest_discover_tests) run through Wine.
find_program(OMBRIX_WINE wine)
if(OMBRIX_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${OMBRIX_WINE})
endif()
# Ask the test programs for their tests when CTest runs, not right after the
# build, so that building needs no Wine prefix.
set(CMAKE_GTEST_DISCOVER_TESTS_DISCOVERY_MODE PRE_TEST)
