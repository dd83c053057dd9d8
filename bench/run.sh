#!/usr/bin/env bash
# Builds the benchmarks in Release (build-bench/), runs them and checks the
# performance budget. Exits non-zero when a figure is over budget.
#   bash bench/run.sh [RUNS]     RUNS: start-up runs of each program (60)
set -euo pipefail
cd "$(dirname "$0")/.."
runs="${1:-60}"
build=build-bench
bash scripts/install-deps.sh build gui bench

# -O2: GCC 12 reports false -Wrestrict warnings in std::string at -O3.
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" \
  -DOMBRIX_WERROR=ON >/dev/null
cmake --build "$build" -j"$(nproc)" --target ombrix ombrix_bench ombrix_startup_bench ombrix_minimal_qt >/dev/null

out="$(mktemp -d)"
xvfb=""
cleanup() {
  if [ -n "$xvfb" ]; then kill "$xvfb" 2>/dev/null || true; wait "$xvfb" 2>/dev/null || true; fi
  rm -rf "$out"
}
trap cleanup EXIT

# An X server of our own for the start-up runs on a real window system: it
# picks a free display number and writes it to the file.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$out/display" 2>/dev/null &
xvfb=$!
for _ in $(seq 100); do
  [ -s "$out/display" ] && break
  kill -0 "$xvfb" 2>/dev/null || break
  sleep 0.05
done
[ -s "$out/display" ] || { echo "Xvfb did not start" >&2; exit 1; }
display=":$(head -n 1 "$out/display")"

echo "== core benchmarks (medians of 5 repetitions) =="
"$build/ombrix_bench" --benchmark_repetitions=5 --benchmark_min_time=0.1 --benchmark_report_aggregates_only=true \
  --benchmark_out="$out/core.json" --benchmark_out_format=json | grep -E '_median|_BigO|_RMS|Benchmark|^-' || true

echo
echo "== start-up: the program against a minimal Qt Widgets program, offscreen and under Xvfb =="
"$build/ombrix_startup_bench" "$build/ombrix" "$build/ombrix_minimal_qt" "$runs" "$display" | tee "$out/startup.txt"

echo
echo "== budget =="
. bench/budget.sh
figure() { awk -v k="$1" '$1 == k { print $2 }' "$out/startup.txt"; }
# The start-up budget holds on a real X server, where users run the program;
# offscreen (no window frame, no icon, no server) is shown beside it.
for ws in xvfb offscreen; do
  printf 'info  %-64s   min %s / median %s / max %s (ratio of the medians %s)\n' \
    "start-up, program / minimal, each pair, $ws" "$(figure startup.$ws.ratio.min)" \
    "$(figure startup.$ws.ratio.median)" "$(figure startup.$ws.ratio.max)" "$(figure startup.$ws.ratio_of_medians)"
done
check "start-up time, program / minimal, xvfb (median of the pairs)" "$(figure startup.xvfb.ratio.median)" 1.25 "x"
check "start-up time, ratio of the medians, xvfb" "$(figure startup.xvfb.ratio_of_medians)" 1.25 "x"
for ws in xvfb offscreen; do
  check "peak memory, program / minimal, $ws" "$(figure memory.$ws.ratio)" 1.25 "x"
done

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

if [ "$fail" -ne 0 ]; then
  echo "over budget"
  exit 1
fi
echo "within budget"
