#!/usr/bin/env bash
# Cross-builds Ombrix for 64-bit Windows with MinGW-w64 into build-win/ (the
# program ombrix.exe, the core and its tests) and runs the unit tests, the
# Windows end-to-end tests and the tests of the program's view under Wine,
# headless, in a Wine prefix of its own that is removed afterwards; then
# starts ombrix.exe itself on a display of its own (tests/wine/gui-smoke.sh).
# Then the same for 32-bit Windows into build-win32/, under Wine's 32-bit
# side in a 32-bit prefix of its own.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc 2>/dev/null || echo 2)

bash scripts/install-deps.sh build windows windows-gui

source scripts/cleanup.sh
work=$(mktemp -d "${TMPDIR:-/tmp}/ombrix-wine.XXXXXX")
cleanup_run 'rm -rf "$work"'
export WINEDEBUG=-all
# No Mono or Gecko installers when a prefix is made; no display.
export WINEDLLOVERRIDES="mscoree,mshtml="
unset DISPLAY WAYLAND_DISPLAY

stop_server() {
  wineserver -k >/dev/null 2>&1 || true
  wineserver -w >/dev/null 2>&1 || true
}
# new_prefix NAME ARCH: a Wine prefix of its own for one kind of build.
new_prefix() {
  export WINEPREFIX="$work/$1" WINEARCH=$2
  # Its Wine server and programs end on every way out, before the folder goes.
  cleanup_wine "$WINEPREFIX"
  echo "== Windows ($1): Wine prefix"
  # Make the prefix, let its first server end, then start a server that
  # stays (it needs the prefix to be there), every stream closed: left to
  # the first test program, the server keeps CTest's output pipes open and
  # CTest waits for it; and a server that ends between tests makes every
  # test start slow. The null graphics driver lets the view's tests make
  # real windows without a display.
  timeout 180 bash -c '
    wine cmd /c exit </dev/null >/dev/null 2>&1
    wine reg add "HKCU\\Software\\Wine\\Drivers" /v Graphics /d null /f </dev/null >/dev/null 2>&1
    wineserver -w
    wineserver -p </dev/null >/dev/null 2>&1
    wine cmd /c exit </dev/null >/dev/null 2>&1'
}

# cross_build DIR TOOLCHAIN
cross_build() {
  echo "== Windows ($1): cross build"
  cmake -S . -B "$1" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$2" \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DOMBRIX_WERROR=ON -DOMBRIX_GUI=OFF >/dev/null
  timeout 600 cmake --build "$1" -j "$jobs"
}

# No test is run twice for its own failure. A test program that Wine did not
# start at all (seen under a heavy load: a failure within a hundredth of a
# second, before the program printed its first line) is the one case that
# gets one more try, and each such try is said here.
run_tests() {
  local dir=$1 rc log failed t out pattern
  local retry=()
  echo "== Windows ($dir): tests under Wine"
  set +e
  timeout 900 ctest --test-dir "$dir" --output-on-failure -j "$(( jobs > 8 ? 8 : jobs ))" --timeout 120 </dev/null
  rc=$?
  set -e
  [ "$rc" -eq 0 ] && return 0
  log=$dir/Testing/Temporary/LastTest.log
  failed=$(sed -n 's/^[0-9]*:\(.*\)$/\1/p' "$dir"/Testing/Temporary/LastTestsFailed.log 2>/dev/null || true)
  [ -n "$failed" ] || return "$rc"
  for t in $failed; do
    # The test's own output, as CTest logged it.
    out=$(awk -v t="$t" '
      index($0, " Test: ") && substr($0, index($0, " Test: ") + 7) == t { on = 1; next }
      on && /^<end of output>/ { exit }
      on { print }' "$log")
    if grep -q '^\[==========\]' <<<"$out"; then
      echo "== $t failed on its own: no second try"
      return 1
    fi
    echo "== Wine did not start $t (the program printed nothing): one more try"
    retry+=("$t")
  done
  pattern="^($(IFS='|'; echo "${retry[*]}"))\$"
  timeout 900 ctest --test-dir "$dir" --output-on-failure --timeout 120 -R "$pattern" </dev/null
}

new_prefix prefix win64
cross_build build-win cmake/mingw-w64.cmake
run_tests build-win
echo "== Windows: the program under Wine"
timeout 300 bash tests/wine/gui-smoke.sh build-win </dev/null
stop_server

# The 32-bit program on Wine's 32-bit side: the same tests in a 32-bit
# prefix, where no 64-bit program can run.
new_prefix prefix32 win32
cross_build build-win32 cmake/mingw-w64-i686.cmake
run_tests build-win32
echo "== Windows (32-bit): the program under Wine"
timeout 300 bash tests/wine/gui-smoke.sh build-win32 </dev/null
