#!/usr/bin/env bash
# One share of the Windows GUI tests (tests/winprogram), run by
# scripts/test-windows-gui.sh beside the other shares: a Wine prefix, an X
# server and a window manager of its own in WORKDIR, and the tests of share
# INDEX of COUNT (GoogleTest's sharding), with the given filter.
#   winprogram-shard.sh WORKDIR INDEX COUNT FILTER
# Expects build-win/ and build-winprogram/ to be built.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
work=$1 index=$2 count=$3 filter=$4
mkdir -p "$work"
source scripts/wine-gui.sh
wine_gui_start "$work"

# Notepad's stand-in first on the search path of the programs Wine starts.
export WINEPATH
WINEPATH=$(winepath -w "$root/build-win/tools/notepad")
export OMBRIX_WIN_BUILD="$root/build-win" TMPDIR="$work" OMBRIX_WINGUI_SHOTS="$root/build-winprogram/failures"
export GTEST_SHARD_INDEX=$index GTEST_TOTAL_SHARDS=$count
timeout 2700 build-winprogram/ombrix_winprogram_tests --gtest_color=no --gtest_filter="$filter" </dev/null
