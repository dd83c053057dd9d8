#!/bin/sh
# The clean-up of the test scripts (scripts/cleanup.sh): a script that
# sources it leaves none of the processes it started, whichever way it ends
# (success, failure, INT, TERM, HUP), nor the Wine programs of its prefix
# (here stand-ins named as Wine's are, whose prefix has gone before the end);
# its exit status is its own, and the ledger check finds what was left.
#   cleanup-test.sh [REPO]
set -u
repo=$(cd "${1:-$(dirname "$0")/../..}" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAILED: $*" >&2; failures=$((failures + 1)); }
# Runs, and has not only ended (an orphan may wait to be reaped).
alive() {
  state=$(sed 's/^.*) //' "/proc/$1/stat" 2>/dev/null | cut -c1)
  [ -n "$state" ] && [ "$state" != Z ]
}

# Stand-ins for an X server and a Wine server: sleep under other names.
mkdir "$work/bin"
cp "$(command -v sleep)" "$work/bin/Xvfb"
cp "$(command -v sleep)" "$work/bin/wineserver"

# A script that starts both, notes their ids, and ends as told.
cat >"$work/script.sh" <<SCRIPT
. "$repo/scripts/cleanup.sh"
mkdir -p "\$WORK/prefix"
cleanup_run 'rm -rf "\$WORK/prefix"'
"$work/bin/Xvfb" 300 &
cleanup_pid \$!
echo \$! >"\$WORK/pids"
export WINEPREFIX="\$WORK/prefix"
cleanup_wine "\$WINEPREFIX"
"$work/bin/wineserver" 300 &
echo \$! >>"\$WORK/pids"
# The prefix goes before the end, as a test's own clean-up might remove it.
rm -rf "\$WINEPREFIX"
case "\$HOW" in
  success) echo ready >"\$WORK/ready"; exit 0 ;;
  failure) echo ready >"\$WORK/ready"; exit 3 ;;
esac
# Told to stop while it waits: ready only once what it waits for is noted
# (a signal before that would end the script before it knew of the process).
"$work/bin/Xvfb" 300 &
cleanup_pid \$!
echo \$! >>"\$WORK/pids"
echo ready >"\$WORK/ready"
wait \$!
SCRIPT

for shell in sh bash; do
  for how in success failure INT TERM HUP; do
    run="$work/$shell-$how"
    mkdir "$run"
    # Started in the background, the script would ignore INT (as no script
    # started from a terminal does) unless it is given back.
    # Its output goes to a file: a process it left must fail the checks
    # below, not hold this test's output open until the test times out.
    WORK=$run HOW=$how PATH="$work/bin:$PATH" env --default-signal=INT $shell "$work/script.sh" >"$run/out" 2>&1 &
    script=$!
    i=0
    while [ ! -e "$run/ready" ] && [ "$i" -lt 100 ]; do sleep 0.05; i=$((i + 1)); done
    [ -e "$run/ready" ] || fail "$shell $how: the script did not start"
    case $how in success | failure) ;; *) kill -s "$how" "$script" ;; esac
    wait "$script"
    status=$?
    case $how in
      success) want=0 ;; failure) want=3 ;; INT) want=130 ;; TERM) want=143 ;; HUP) want=129 ;;
    esac
    [ "$status" -eq "$want" ] || fail "$shell $how: exit status $status, not $want"
    for pid in $(cat "$run/pids" 2>/dev/null); do
      if alive "$pid"; then
        fail "$shell $how: process $pid ($(cat /proc/$pid/comm)) still runs"
        kill "$pid" 2>/dev/null
      fi
    done
    [ ! -e "$run/prefix" ] || fail "$shell $how: the clean-up command did not run"
  done
done

# The ledger: what a script noted and left running is found, and ended.
ledger="$work/ledger"
cat >"$work/leaves.sh" <<SCRIPT
. "$repo/scripts/cleanup.sh"
"$work/bin/Xvfb" 300 &
cleanup_pid \$!
echo \$! >"$work/left"
trap - EXIT
SCRIPT
OMBRIX_TEST_LEDGER=$ledger sh "$work/leaves.sh" >/dev/null 2>&1
left=$(cat "$work/left")
alive "$left" || fail "the leaving script's process did not run"
out=$(sh -c ". '$repo/scripts/cleanup.sh'; trap - EXIT; cleanup_check_ledger '$ledger'" 2>&1)
[ $? -ne 0 ] || fail "the ledger check passed with a process left"
case $out in *"process $left"*) ;; *) fail "the ledger check did not name process $left: $out" ;; esac
sleep 0.2
! alive "$left" || { fail "the ledger check did not end process $left"; kill "$left"; }
out=$(sh -c ". '$repo/scripts/cleanup.sh'; trap - EXIT; cleanup_check_ledger '$ledger'" 2>&1) ||
  fail "the ledger check failed with nothing left: $out"

[ "$failures" -eq 0 ] && echo "clean-up: every way out leaves nothing"
exit "$failures"
