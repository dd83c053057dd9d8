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
trap 'rm -rf "$out"' EXIT

echo "== core benchmarks (medians of 5 repetitions) =="
"$build/ombrix_bench" --benchmark_repetitions=5 --benchmark_min_time=0.1 --benchmark_report_aggregates_only=true \
  --benchmark_out="$out/core.json" --benchmark_out_format=json | grep -E '_median|_BigO|_RMS|Benchmark|^-' || true

echo
echo "== start-up: the program against a minimal Qt Widgets program =="
"$build/ombrix_startup_bench" "$build/ombrix" "$build/ombrix_minimal_qt" "$runs" | tee "$out/startup.txt"

echo
echo "== budget =="
fail=0
check() {  # name value limit unit
  if awk -v v="$2" -v l="$3" 'BEGIN { exit !(v <= l) }'; then
    printf 'ok    %-48s %10.3f %s (budget %s)\n' "$1" "$2" "$4" "$3"
  else
    printf 'OVER  %-48s %10.3f %s (budget %s)\n' "$1" "$2" "$4" "$3"
    fail=1
  fi
}
figure() { awk -v k="$1" '$1 == k { print $2 }' "$out/startup.txt"; }
check "start-up time, program / minimal" "$(figure startup.ratio)" 1.25 "x"
check "peak memory, program / minimal" "$(figure memory.ratio)" 1.25 "x"

# Medians from the benchmark output, in microseconds.
while IFS=$'\t' read -r name us; do
  case "$name" in
    BM_Keystroke*) check "$name" "$us" 20 "us" ;;
    BM_SaveSettings/disk:0/*) check "$name (in memory)" "$us" 2000 "us" ;;
    BM_SaveSettings/disk:1/*) printf 'info  %-48s %10.3f us (flush to the disk included; no budget)\n' "$name" "$us" ;;
  esac
done < <(jq -r '.benchmarks[] | select(.aggregate_name == "median")
  | [.run_name, (.real_time * (if .time_unit == "ns" then 0.001 elif .time_unit == "ms" then 1000 else 1 end))]
  | @tsv' "$out/core.json")

if [ "$fail" -ne 0 ]; then
  echo "over budget"
  exit 1
fi
echo "within budget"
