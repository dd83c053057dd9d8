#!/usr/bin/env bash
# Builds the benchmarks in Release (build-bench/), runs them and checks the
# performance budget: the core's keystrokes at every size, a keystroke
# through the real Qt window, Alt+C until the compiler runs, the Linux program's start-up under a window
# manager, and then the Windows program's under Wine (bench/wine-startup.sh;
# OMBRIX_BENCH_NO_WINE=1 leaves it out). Exits non-zero when a figure is over
# budget.
#   bash bench/run.sh [RUNS]     RUNS: start-up runs of each program (60)
set -euo pipefail
cd "$(dirname "$0")/.."
runs="${1:-60}"
build=build-bench
bash scripts/install-deps.sh build gui bench

# -O2: GCC 12 reports false -Wrestrict warnings in std::string at -O3.
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" \
  -DOMBRIX_WERROR=ON >/dev/null
cmake --build "$build" -j4 --target ombrix ombrix_bench ombrix_startup_bench ombrix_minimal_qt \
  ombrix_gui_bench ombrix_bench_started >/dev/null

source scripts/cleanup.sh
out="$(mktemp -d)"
cleanup_run 'rm -rf "$out"'

# An X server of our own for the start-up runs on a real window system: it
# picks a free display number and writes it to the file.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$out/display" 2>/dev/null &
xvfb=$!
cleanup_pid "$xvfb"
for _ in $(seq 100); do
  [ -s "$out/display" ] && break
  kill -0 "$xvfb" 2>/dev/null || break
  sleep 0.05
done
[ -s "$out/display" ] || { echo "Xvfb did not start" >&2; exit 1; }
display=":$(head -n 1 "$out/display")"
# With a window manager, as users run the program: it frames the windows and
# gives a new window the focus (the start-up runs type their key into the
# splash).
mkdir -p "$out/wm-config"
DISPLAY="$display" XDG_CONFIG_HOME="$out/wm-config" openbox >/dev/null 2>&1 &
wm=$!
cleanup_pid "$wm"
for i in $(seq 600); do
  DISPLAY="$display" xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
  [ "$i" -lt 600 ] || { echo "openbox did not start in 30 s" >&2; exit 1; }
  sleep 0.05
done

echo "== core benchmarks (medians of 5 repetitions) =="
"$build/ombrix_bench" --benchmark_repetitions=5 --benchmark_min_time=0.1 --benchmark_report_aggregates_only=true \
  --benchmark_out="$out/core.json" --benchmark_out_format=json | grep -E '_median|_BigO|_RMS|Benchmark|^-' || true

echo
echo "== start-up: the program against a minimal Qt Widgets program, under openbox on Xvfb and offscreen =="
echo "   (splash: exec to the splash's first paint; console: the key that dismisses it to the console's first paint)"
"$build/ombrix_startup_bench" "$build/ombrix" "$build/ombrix_minimal_qt" "$runs" "$display" | tee "$out/startup.txt"

echo
echo "== a keystroke through the real Qt window (21 include folders of 4,000 characters) against a line edit; Alt+C against a click and against xterm starting the compiler directly =="
QT_QPA_PLATFORM=xcb DISPLAY="$display" XDG_RUNTIME_DIR="$out" "$build/ombrix_gui_bench" 40 2>/dev/null | tee "$out/gui.txt"

echo
echo "== budget (load average: $(cut -d' ' -f1-3 /proc/loadavg)) =="
. bench/budget.sh
figure() { awk -v k="$1" '$1 == k { print $2 }' "$out/startup.txt"; }
# The start-up budget holds under a window manager, where users run the
# program; offscreen (no window frame, no icon, no server) is shown beside it.
for ws in openbox offscreen; do
  for phase in splash console; do
    k="startup.$ws.$phase"
    printf 'info  %-64s min %s / median %s / max %s (ratio of the medians %s)\n' \
      "start-up $phase phase, program / minimal, each pair, $ws" "$(figure $k.ratio.min)" \
      "$(figure $k.ratio.median)" "$(figure $k.ratio.max)" "$(figure $k.ratio_of_medians)"
  done
done
check "start-up, start to splash painted, openbox (median of the pairs)" "$(figure startup.openbox.splash.ratio.median)" 1.25 "x"
check "start-up, key to console painted, openbox (median of the pairs)" "$(figure startup.openbox.console.ratio.median)" 1.25 "x"
for ws in openbox offscreen; do
  check "peak memory, program / minimal, $ws" "$(figure memory.$ws.ratio)" 1.25 "x"
done
gui() { awk -v k="$1" '$1 == k { print $2 }' "$out/gui.txt"; }
printf 'info  %-64s min %s / median %s / max %s\n' "Qt window keystroke / line edit, each round" \
  "$(gui guikeystroke.ratio.min)" "$(gui guikeystroke.ratio.median)" "$(gui guikeystroke.ratio.max)"
check "Qt window keystroke / line edit (median of the rounds)" "$(gui guikeystroke.ratio.median)" 1.25 "x"
printf 'info  %-64s min %s / median %s / max %s\n' "Alt+C / mouse click to the compile script started, each pair" \
  "$(gui accesskey.ratio.min)" "$(gui accesskey.ratio.median)" "$(gui accesskey.ratio.max)"
check "Alt+C / mouse click to the compile script started (median)" "$(gui accesskey.ratio.median)" 1.1 "x"
printf 'info  %-64s min %s / median %s / max %s\n' "Alt+C / xterm started with the compiler directly, each pair" \
  "$(gui accessstart.ratio.min)" "$(gui accessstart.ratio.median)" "$(gui accessstart.ratio.max)"
check "Alt+C to the compiler running / xterm starting it directly (median)" "$(gui accessstart.ratio.median)" 1.25 "x"

# Medians from the benchmark output, in microseconds.
declare -A keystroke=()
while IFS=$'\t' read -r name us; do
  case "$name" in
    BM_KeystrokeCompileRealPosix*) check "${name%/manual_time} (real POSIX machine)" "$us" 100 "us"; keystroke[$name]=$us ;;
    BM_Keystroke*) check "${name%/manual_time}" "$us" 20 "us"; keystroke[$name]=$us ;;
    BM_SaveSettings/disk:0/*) check "$name (in memory)" "$us" 2000 "us" ;;
    BM_SaveSettings/disk:1/*) printf 'info  %-64s %10.3f us (flush to the disk included; no budget)\n' "$name" "$us" ;;
  esac
done < <(jq -r '.benchmarks[] | select(.aggregate_name == "median")
  | [.run_name, (.real_time * (if .time_unit == "ns" then 0.001 elif .time_unit == "ms" then 1000 else 1 end))]
  | @tsv' "$out/core.json")

# A keystroke grows linearly with the include folders: with a fixed part
# and a part for each folder, 21 folders cost at most 2.1 times 10.
for name in $(printf '%s\n' "${!keystroke[@]}" | sort); do
  case "$name" in *includes:21/*) ;; *) continue ;; esac
  ten="${name/includes:21/includes:10}"
  [ -n "${keystroke[$ten]:-}" ] || continue
  ten_to_21="${name/includes:21/includes:10→21}"
  check "${ten_to_21%/manual_time}, growth" \
    "$(awk -v a="${keystroke[$name]}" -v b="${keystroke[$ten]}" 'BEGIN { print a / b }')" 2.5 "x"
done

if [ "${OMBRIX_BENCH_NO_WINE:-0}" != 1 ]; then
  echo
  echo "== the Windows program under Wine =="
  bash bench/wine-startup.sh || fail=1
fi

if [ "$fail" -ne 0 ]; then
  echo "over budget"
  exit 1
fi
echo "within budget"
