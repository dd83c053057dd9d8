#!/usr/bin/env bash
# One share of the Windows GUI tests (tests/winprogram), run by
# scripts/test-windows-gui.sh beside the other shares: a Wine prefix, an X
# server and a window manager of its own in WORKDIR. It takes the next test
# from the queue file (one Suite.Test per line, shared by the shares) until
# none is left, and fails when one of its tests failed.
#   winprogram-shard.sh WORKDIR QUEUE
# Expects build-win/ and build-winprogram/ to be built.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
work=$1 queue=$2
mkdir -p "$work"
source scripts/wine-gui.sh
wine_gui_start "$work"

# Notepad's stand-in first on the search path of the programs Wine starts.
export WINEPATH
WINEPATH=$(winepath -w "$root/build-win/tools/notepad")
export OMBRIX_WIN_BUILD="$root/build-win" TMPDIR="$work" OMBRIX_WINGUI_SHOTS="$root/build-winprogram/failures"

# The first line of the queue, taken out of it under the queue's lock.
next_test() {
  (
    flock 9
    line=$(head -n 1 "$queue")
    [ -n "$line" ] || exit 1
    tail -n +2 "$queue" >"$queue.rest" && mv "$queue.rest" "$queue"
    echo "$line"
  ) 9>>"$queue.lock"
}

failed=()
while test=$(next_test); do
  timeout 900 build-winprogram/ombrix_winprogram_tests --gtest_color=no --gtest_filter="$test" </dev/null ||
    failed+=("$test")
done
if [ "${#failed[@]}" -gt 0 ]; then
  echo "failed in this share: ${failed[*]}"
  exit 1
fi
