#!/usr/bin/env bash
# The Windows program under Wine, driven as a user would: cross-builds
# ombrix.exe, the stand-in tools and the probe into build-win/, builds the
# driver (tests/winprogram) for this machine into build-winprogram/, and runs it
# in shares side by side (scripts/winprogram-shard.sh), each against a Wine
# prefix, an X server and a window manager of its own. Then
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
source scripts/cleanup.sh
cleanup_run 'rm -rf "$work"'
rm -rf build-winprogram/failures

# The driven tests take about 15 minutes one after another: they run in
# shares side by side, each with a Wine prefix, an X server and a window
# manager of its own, taking the tests one at a time from one queue (nothing
# else is shared but the built program, which each test copies into a folder
# of its own).
cores=$(nproc 2>/dev/null || echo 2)
shares=1
[ "$cores" -ge 4 ] && shares=2
[ "$cores" -ge 6 ] && shares=3
queue="$work/queue"
build-winprogram/ombrix_winprogram_tests --gtest_list_tests \
  --gtest_filter='-WinGuiPackageTest.*:WinGuiSetupTest.*:WinGuiReadOnlyFolderTest.*' </dev/null |
  awk '/^[^ ]/ { suite = $1; next } /^  [^ ]/ { print suite $1 }' >"$queue"
echo "== Windows GUI: the program driven under Wine ($(wc -l <"$queue") tests, $shares shares side by side)"
pids=()
for ((i = 0; i < shares; i++)); do
  bash scripts/winprogram-shard.sh "$work/share$i" "$queue" >"$work/share$i.log" 2>&1 &
  pids+=("$!")
  cleanup_pid "$!"
done
status=0
for ((i = 0; i < shares; i++)); do
  share=0
  wait "${pids[$i]}" || share=$?
  echo "-- share $((i + 1)) of $shares (exit status $share)"
  cat "$work/share$i.log"
  [ "$share" -eq 0 ] || status=$share
done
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
echo WinGuiPackageTest.UnpackedProgramStartsAndOpensItsOwnHelpPage >"$work/package-queue"
OMBRIX_WIN_PACKAGE="$work/unpacked/$top" bash scripts/winprogram-shard.sh "$work/package" "$work/package-queue"
echo "Windows GUI: all passed"
