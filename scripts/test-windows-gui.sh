#!/usr/bin/env bash
# The Windows program under Wine, driven as a user would: cross-builds
# ombrix.exe, the stand-in tools and the probe into build-win/, builds the
# driver (tests/winprogram) for this machine into build-winprogram/, and runs it
# against a Wine prefix, an X server and a window manager of its own. Then
# checks the Windows .zip: unpacked into a fresh folder, the program starts
# and finds its help pages.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
jobs=$(nproc 2>/dev/null || echo 2)
jobs=$(( jobs > 6 ? 6 : jobs ))

bash scripts/install-deps.sh build windows windows-gui

echo "== Windows GUI: cross build"
cmake -S . -B build-win -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DOMBRIX_WERROR=ON -DOMBRIX_GUI=OFF >/dev/null
timeout 600 cmake --build build-win -j "$jobs" --target ombrix ombrix_tools standin-notepad
echo "== Windows GUI: driver"
cmake -S . -B build-winprogram -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DOMBRIX_WERROR=ON -DOMBRIX_GUI=OFF >/dev/null
timeout 600 cmake --build build-winprogram -j "$jobs" --target ombrix_winprogram_tests

work=$(mktemp -d "${TMPDIR:-/tmp}/ombrix-wingui.XXXXXX")
source scripts/wine-gui.sh
cleanup_run 'rm -rf "$work"'
echo "== Windows GUI: Wine prefix, X server"
wine_gui_start "$work"

# Notepad's stand-in first on the search path of the programs Wine starts.
export WINEPATH
WINEPATH=$(winepath -w "$root/build-win/tools/notepad")
export OMBRIX_WIN_BUILD="$root/build-win" TMPDIR="$work" OMBRIX_WINGUI_SHOTS="$root/build-winprogram/failures"
rm -rf build-winprogram/failures

echo "== Windows GUI: the program driven under Wine"
status=0
timeout 2700 build-winprogram/ombrix_winprogram_tests --gtest_color=no --gtest_filter='-WinGuiPackageTest.*:WinGuiSetupTest.*:WinGuiReadOnlyFolderTest.*' </dev/null || status=$?
if [ "$status" -ne 0 ]; then
  echo "the screen at each failure: build-winprogram/failures/"
  exit "$status"
fi

echo "== Windows GUI: the .zip package"
(cd build-win && rm -f ombrix-*-win64.zip && cpack -G ZIP >/dev/null)
zip=$(ls build-win/ombrix-*-win64.zip)
mkdir "$work/unpacked"
unzip -q "$zip" -d "$work/unpacked"
top=$(ls "$work/unpacked")
[ "$(echo "$top" | wc -l)" -eq 1 ] || { echo "the package does not unpack into one folder" >&2; exit 1; }
# The program in the unpacked folder starts and opens its own help page.
OMBRIX_WIN_PACKAGE="$work/unpacked/$top" timeout 300 build-winprogram/ombrix_winprogram_tests \
  --gtest_color=no --gtest_filter='WinGuiPackageTest.*' </dev/null
echo "Windows GUI: all passed"
