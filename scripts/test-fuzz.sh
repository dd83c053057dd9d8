#!/usr/bin/env bash
# Fuzzes the settings reader for a bounded time with libFuzzer (clang).
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${OMBRIX_FUZZ_SECONDS:-60}
bash scripts/install-deps.sh fuzz
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DOMBRIX_FUZZ=ON -DOMBRIX_GUI=OFF >/dev/null
cmake --build build-fuzz -j "$(nproc)" >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work" "$work.log"' EXIT
for target in build-fuzz/tests/*Fuzz build-fuzz/*Fuzz; do
  [ -x "$target" ] || continue
  name=$(basename "$target")
  cp tests/fuzz/corpus/* "$work/" 2>/dev/null || true
  echo "fuzzing $name for ${seconds}s"
  status=0
  "$target" -max_total_time="$seconds" -max_len=4096 -print_final_stats=1 \
    -artifact_prefix="$work/" "$work" >"$work.log" 2>&1 || status=$?
  grep -E 'stat::number_of_executed_units|stat::average_exec_per_sec|^Done' "$work.log" || true
  if [ "$status" -ne 0 ]; then
    # libFuzzer exits non-zero on a crash or a failed check.
    tail -n 40 "$work.log"
    echo "fuzzing $name failed" >&2
    exit 1
  fi
done
