#!/usr/bin/env bash
# Builds Ombrix and runs every test: unit, end-to-end and widget tests (with
# the one that reads the program through the accessibility bus), then
# the unit and end-to-end tests again under AddressSanitizer and
# UndefinedBehaviorSanitizer, then the other suites (scripts/test-*.sh).
# Fails when the runs leave anything behind in the work tree (the build
# folders are ignored).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
jobs=$(nproc 2>/dev/null || echo 2)

# What the work tree holds before the runs: nothing, in a clean checkout.
tree_state() { git -C "$root" status --porcelain --untracked-files=all 2>/dev/null; }

bash scripts/install-deps.sh build gui desktop accessibility
# Every X server, window manager and Wine server that a stage starts is noted
# in the ledger (scripts/cleanup.sh); at the end none of them may be left.
source scripts/cleanup.sh
OMBRIX_TEST_LEDGER=$(mktemp "${TMPDIR:-/tmp}/ombrix-test-ledger.XXXXXX")
export OMBRIX_TEST_LEDGER
cleanup_run 'cleanup_check_ledger "$OMBRIX_TEST_LEDGER"; rm -f "$OMBRIX_TEST_LEDGER"'
# The work tree as it was before the runs (after the install: git comes with
# the build tools on a fresh machine).
in_git=0
git -C "$root" rev-parse --is-inside-work-tree >/dev/null 2>&1 && in_git=1
before=""
[ "$in_git" -eq 1 ] && before=$(tree_state)
export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$(mktemp -d)}
chmod 700 "$XDG_RUNTIME_DIR"

echo "== build and test"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DOMBRIX_WERROR=ON -DOMBRIX_TESTS=ON >/dev/null
cmake --build build -j "$jobs"
ctest --test-dir build --output-on-failure -j "$jobs"

echo "== sanitizers (address, undefined behaviour)"
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DOMBRIX_WERROR=ON -DOMBRIX_SANITIZE=ON -DOMBRIX_GUI=OFF >/dev/null
cmake --build build-asan -j "$jobs"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 ctest --test-dir build-asan --output-on-failure -j "$jobs"

for extra in scripts/test-*.sh; do
  [ -e "$extra" ] || continue
  echo "== $extra"
  bash "$extra"
done

if [ "$in_git" -eq 1 ]; then
  echo "== work tree untouched by the runs"
  after=$(tree_state)
  if [ "$after" != "$before" ]; then
    echo "the test runs left these changes in the work tree:" >&2
    diff <(printf '%s\n' "$before") <(printf '%s\n' "$after") | sed -n 's/^> /  /p' >&2
    exit 1
  fi
  [ -z "$before" ] || echo "(the work tree had changes of its own before the runs; only new ones are checked)"
fi
