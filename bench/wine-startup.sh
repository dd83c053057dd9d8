#!/usr/bin/env bash
# Start-up of the Windows program under Wine against a minimal Win32 program
# of the same shape (bench/win32/minimal_win32.cpp), interleaved, both with
# the first-paint watcher linked in (bench/win32/FirstPaintHook.cpp), on an
# X server of their own with a window manager:
#   splash: from the start of `wine PROGRAM` to the splash's first paint
#   console: from the key that dismisses the splash (typed by this script
#            with xdotool once the splash has painted) to the main window's
#            first paint
# For each phase the ratio of each pair (the program's run and the minimal
# program's right after it) is kept: min / median / max of them, and the
# ratio of the medians. Also the size of the stripped ombrix.exe.
#   bash bench/wine-startup.sh [RUNS]     RUNS: runs of each program (40)
# Exits non-zero when the median of the pairs of a phase is over 1.25 or the
# program is 2 MB or more.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
runs="${1:-40}"
build=build-win-bench

bash scripts/install-deps.sh build windows windows-gui
cmake -S . -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake -DCMAKE_BUILD_TYPE=Release \
  -DOMBRIX_GUI=OFF -DOMBRIX_TESTS=OFF >/dev/null
cmake --build "$build" -j4 --target ombrix ombrix_paint ombrix_minimal_win32 >/dev/null

work=$(mktemp -d "${TMPDIR:-/tmp}/ombrix-winbench.XXXXXX")
source scripts/wine-gui.sh
cleanup_run 'rm -rf "$work"'
wine_gui_start "$work"

# Each program in a folder of its own; ombrix.exe with a settings file that
# names nothing, so that it starts without a message.
mkdir -p "$work/ombrix" "$work/minimal"
cp "$build/ombrix_paint.exe" "$work/ombrix/ombrix.exe"
cp "$build"/*.htm* "$work/ombrix/" 2>/dev/null || true
cp "$build/ombrix_minimal_win32.exe" "$work/minimal/minimal.exe"
{
  printf "'1.0 Ombril Design Environment'\r\n"
  for _ in $(seq 12); do printf '\r\n'; done
  printf '\r\n\r\n\r\n\r\n 0 \r\n 0 \r\n 0 \r\n 0 \r\n 0 \r\n 1 \r\n'
} >"$work/ombrix/ombrix.ini"

# One run: prints "splash_ms console_ms mainpaint_ms": the last is the part
# of console_ms until the main window's first WM_PAINT (the rest is painting
# the window and its controls).
run_once() {  # exe
  local log="$work/paint.log" pid i
  rm -f "$log"
  local start=$EPOCHREALTIME
  OMBRIX_BENCH_PAINT_LOG="$(winepath -w "$log")" timeout 60 wine "$1" </dev/null >/dev/null 2>&1 &
  pid=$!
  # The key, once the splash has painted, and again after each second in
  # which the program did not end: the window manager may give the new
  # window the focus only after its first paint, and a key typed before goes
  # to no window. The phase is timed from the key that reaches the program
  # (the watcher writes its moments only at the end, when the console has
  # painted).
  for i in $(seq 6000); do
    grep -q '^splash ' "$log" 2>/dev/null && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.01
  done
  # The pointer on the splash (both are near the middle of the screen), as
  # the Windows GUI tests have it before they type.
  xdotool mousemove 512 384
  for i in $(seq 30); do
    kill -0 "$pid" 2>/dev/null || break
    xdotool key x
    for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.01; done
  done
  wait "$pid" || true
  grep -q '^console ' "$log" 2>/dev/null || { echo "no console paint from $1" >&2; return 1; }
  awk -v start="${start/./}" '
    $1 == "splash" { s = $2 } $1 == "dismiss" { d = $2 } $1 == "mainpaint" { p = $2 } $1 == "console" { c = $2 }
    END { printf "%.3f %.3f %.3f\n", (s - start * 1000) / 1e6, (c - d) / 1e6, (p - d) / 1e6 }' "$log"
}
median() { sort -n | awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
# min / median / max of the ratios of field $1 of each pair of lines.
pairs() {
  paste -d' ' "$work/ombrix.txt" "$work/minimal.txt" | awk -v f="$1" '{ print $f / $(f + 3) }' | sort -n |
    awk '{ v[NR] = $1 } END { m = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2; printf "%.3f %.3f %.3f\n", v[1], m, v[NR] }'
}

# winepath once, and a warm-up run of each (the first run after a new
# server loads every library from the disk).
run_once "$work/minimal/minimal.exe" >/dev/null
run_once "$work/ombrix/ombrix.exe" >/dev/null
: >"$work/ombrix.txt"; : >"$work/minimal.txt"
for _ in $(seq "$runs"); do
  run_once "$work/ombrix/ombrix.exe" >>"$work/ombrix.txt"
  run_once "$work/minimal/minimal.exe" >>"$work/minimal.txt"
done

o_splash=$(cut -d' ' -f1 "$work/ombrix.txt" | median)
o_console=$(cut -d' ' -f2 "$work/ombrix.txt" | median)
m_splash=$(cut -d' ' -f1 "$work/minimal.txt" | median)
m_console=$(cut -d' ' -f2 "$work/minimal.txt" | median)
o_made=$(cut -d' ' -f3 "$work/ombrix.txt" | median)
m_made=$(cut -d' ' -f3 "$work/minimal.txt" | median)
cp "$build/ombrix.exe" "$work/stripped.exe"
x86_64-w64-mingw32-strip "$work/stripped.exe"
size=$(stat -c %s "$work/stripped.exe")

read -r s_min s_med s_max < <(pairs 1)
read -r c_min c_med c_max < <(pairs 2)
. bench/budget.sh
echo "== start-up under Wine, under openbox, $runs interleaved runs of each (ms, medians) =="
printf '%-36s %10s %10s   %s\n' "" ombrix.exe minimal "ratio of each pair: min / median / max; ratio of the medians"
printf '%-36s %10.1f %10.1f   %s / %s / %s; %.3f\n' "start to splash painted" "$o_splash" "$m_splash" \
  "$s_min" "$s_med" "$s_max" "$(awk -v a="$o_splash" -v b="$m_splash" 'BEGIN { print a / b }')"
printf '%-36s %10.1f %10.1f   %s / %s / %s; %.3f\n' "key to console painted" "$o_console" "$m_console" \
  "$c_min" "$c_med" "$c_max" "$(awk -v a="$o_console" -v b="$m_console" 'BEGIN { print a / b }')"
printf '%-36s %10.1f %10.1f\n' "  of which: until its first WM_PAINT" "$o_made" "$m_made"
echo
echo "== budget (load average: $(cut -d' ' -f1-3 /proc/loadavg)) =="
check "Wine: start to splash painted, program / minimal (median of the pairs)" "$s_med" 1.25 x
check "Wine: key to console painted, program / minimal (median of the pairs)" "$c_med" 1.25 x
check "stripped ombrix.exe" "$(awk -v s="$size" 'BEGIN { print s / 1048576 }')" 2 MiB
[ "$fail" -eq 0 ] && echo "within budget" || { echo "over budget"; exit 1; }
