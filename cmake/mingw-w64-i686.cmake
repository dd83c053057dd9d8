# Cross-builds Ombrix for 32-bit Windows with the MinGW-w64 compiler on Linux;
# the programs it builds run under Wine's 32-bit side (Debian: wine32).
#   cmake -S . -B build-win32 -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-i686.cmake
set(CMAKE_SYSTEM_PROCESSOR i686)
set(OMBRIX_MINGW_PREFIX i686-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64-common.cmake)
