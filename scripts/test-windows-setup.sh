#!/usr/bin/env bash
# The Windows program as users install it: builds the setup program
# ombrix-<version>-setup.exe (both programs, 64-bit and 32-bit, in one) and
# drives it under Wine with tests/winprogram, as a user who is not root (Wine
# run as root can write every folder): the silent install, the installed
# program started and its settings saved, the uninstall entry, the Start menu
# shortcut, a source file opened through its file type, and the silent
# uninstall that leaves only the user's files. Then a program folder the user
# cannot write: the settings and batch files go to %APPDATA%\Ombrix. Last, the
# setup program on 32-bit Windows (a 32-bit prefix) installs the 32-bit program.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
jobs=$(nproc 2>/dev/null || echo 2)
jobs=$(( jobs > 6 ? 6 : jobs ))

bash scripts/install-deps.sh build windows windows-gui

echo "== Windows setup: cross builds and the setup program"
cmake -S . -B build-win32 -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-i686.cmake \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DOMBRIX_WERROR=ON -DOMBRIX_GUI=OFF >/dev/null
timeout 600 cmake --build build-win32 -j "$jobs" --target ombrix_stripped
cmake -S . -B build-win -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DOMBRIX_WERROR=ON -DOMBRIX_GUI=OFF \
  -DOMBRIX_SETUP_X86_BUILD="$root/build-win32" >/dev/null
timeout 600 cmake --build build-win -j "$jobs" --target ombrix ombrix_tools standin-notepad setup
setup=$(ls build-win/ombrix-*-setup.exe)
echo "setup program: $setup, $(stat -c %s "$setup") bytes"
cmake -S . -B build-winprogram -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DOMBRIX_WERROR=ON -DOMBRIX_GUI=OFF >/dev/null
timeout 600 cmake --build build-winprogram -j "$jobs" --target ombrix_winprogram_tests

# Everything the tests use is copied into a folder of their own, owned by
# the user they run as (the work tree may be in a folder that user cannot
# enter).
work=$(mktemp -d "${TMPDIR:-/tmp}/ombrix-setup.XXXXXX")
# The 32-bit prefix is this user's own, in a folder of this user's (Wine
# makes no prefix in a folder that another user owns).
work32=$(mktemp -d "${TMPDIR:-/tmp}/ombrix-setup32.XXXXXX")
# (The servers of the user's session are ended by that session itself.)
source scripts/cleanup.sh
cleanup_wine "$work32/prefix"
cleanup_run 'rm -rf "$work" "$work32"'
mkdir -p "$work/build" "$work/tmp" "$work/home"
cp build-win/ombrix.exe "$work/build/"
cp -r build-win/tools "$work/build/tools"
cp "$setup" "$work/setup.exe"
cp build-winprogram/ombrix_winprogram_tests scripts/wine-gui.sh scripts/cleanup.sh "$work/"

runas=()
runas_user=""
if [ "$(id -u)" -eq 0 ]; then
  runas_user=nobody
  runas=(runuser -u "$runas_user" --)
  chown -R "$runas_user" "$work"
fi

echo "== Windows setup: installed, used and removed, as a user who is not root"
status=0
"${runas[@]}" env -i PATH="$PATH" HOME="$work/home" USER="${runas_user:-$(id -un)}" WORK="$work" bash -c '
  set -euo pipefail
  source "$WORK/wine-gui.sh"
  wine_gui_start "$WORK/session"
  export WINEPATH OMBRIX_WIN_BUILD="$WORK/build" TMPDIR="$WORK/tmp" OMBRIX_WINGUI_SHOTS="$WORK/failures"
  WINEPATH=$(winepath -w "$WORK/build/tools/notepad")
  user=$(id -un)
  timeout 600 "$WORK/ombrix_winprogram_tests" --gtest_color=no --gtest_filter="WinGuiReadOnlyFolderTest.*" </dev/null
  OMBRIX_WIN_SETUP="$WORK/setup.exe" \
  OMBRIX_WIN_PACKAGE="$WINEPREFIX/drive_c/users/$user/AppData/Local/Programs/Ombrix" \
    timeout 600 "$WORK/ombrix_winprogram_tests" --gtest_color=no --gtest_filter="WinGuiSetupTest.*" </dev/null
' || status=$?
if [ "$status" -ne 0 ]; then
  rm -rf build-winprogram/failures
  [ -d "$work/failures" ] && cp -r "$work/failures" build-winprogram/failures &&
    echo "the screen at each failure: build-winprogram/failures/"
  exit "$status"
fi

echo "== Windows setup: on 32-bit Windows"
# A 32-bit prefix, without a display: the silent install puts the 32-bit
# program in place, and the silent uninstall takes it away again.
(
  export WINEPREFIX="$work32/prefix" WINEARCH=win32 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
  unset DISPLAY WAYLAND_DISPLAY
  timeout 180 wine cmd /c exit </dev/null >/dev/null 2>&1 || { echo "no 32-bit Wine prefix" >&2; exit 1; }
  timeout 120 wine "$work/setup.exe" /S </dev/null >/dev/null 2>&1 || { echo "the silent install failed" >&2; exit 1; }
  installed="$WINEPREFIX/drive_c/users/$(id -un)/AppData/Local/Programs/Ombrix"
  [ -f "$installed/ombrix.exe" ] || { echo "the 32-bit install put no ombrix.exe in $installed" >&2; exit 1; }
  # The machine field of the PE header: 014c is x86.
  offset=$(od -An -t u4 -j 60 -N 4 "$installed/ombrix.exe" | tr -d ' ')
  machine=$(od -An -t x2 -j $((offset + 4)) -N 2 "$installed/ombrix.exe" | tr -d ' ')
  [ "$machine" = 014c ] || { echo "the setup put a program for machine $machine on 32-bit Windows" >&2; exit 1; }
  timeout 120 wine "$installed/uninstall.exe" /S </dev/null >/dev/null 2>&1 ||
    { echo "the silent uninstall failed" >&2; exit 1; }
  for _ in $(seq 1 60); do
    [ -e "$installed/ombrix.exe" ] || [ -e "$installed/uninstall.exe" ] || break
    sleep 1
  done
  [ ! -e "$installed" ] || { echo "the uninstall left: $(ls -A "$installed")" >&2; exit 1; }
  wineserver -k >/dev/null 2>&1 || true
)
echo "Windows setup: all passed"
