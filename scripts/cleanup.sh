# Sourced (by sh or bash) by every script that starts an X server, a window
# manager or a Wine server: ends each of them on every way out of the script
# (success, failure, Ctrl+C, TERM or HUP), and then runs the clean-up commands
# it was given, the last one first.
#
#   cleanup_pid PID       a process this script started: ended at exit
#   cleanup_wine PREFIX   a Wine prefix of this script's own: its Wine server
#                         and every Wine program in it are ended at exit,
#                         before any clean-up command removes its folder
#   cleanup_run COMMAND   a shell command run at exit, after the processes end
#   cleanup_now           all of that at once, before the script ends
#
# It sets the EXIT, INT, TERM and HUP traps itself: a script that sources it
# sets none of its own. When OMBRIX_TEST_LEDGER names a file (scripts/test.sh
# sets it), every process and prefix is noted there too, and
# cleanup_check_ledger FILE tells at the end which of them are still there
# (and ends them).

if [ -z "${_cleanup_sourced:-}" ]; then
_cleanup_sourced=1
_cleanup_pids=""
_cleanup_prefixes=""
_cleanup_commands=""
_cleanup_failed=0

# The start time of a process (clock ticks after boot), which tells it from a
# later process that got the same id.
# (Read with the shell's own means: the machine may run many processes.)
_cleanup_stat() {
  _cleanup_fields=""
  read -r _cleanup_fields 2>/dev/null <"/proc/$1/stat" || return 1
  _cleanup_fields=${_cleanup_fields##*) }
}
_cleanup_started() {
  _cleanup_stat "$1" || return 0
  # shellcheck disable=SC2086
  set -- $_cleanup_fields
  shift 19
  echo "$1"
}
# Whether a process runs (and has not only ended, waiting to be reaped).
_cleanup_alive() {
  _cleanup_stat "$1" || return 1
  case $_cleanup_fields in Z*) return 1 ;; esac
  return 0
}

_cleanup_note() {
  [ -n "${OMBRIX_TEST_LEDGER:-}" ] || return 0
  printf '%s\n' "$1" >>"$OMBRIX_TEST_LEDGER"
}

cleanup_pid() {
  _cleanup_pids="$1 $_cleanup_pids"
  _cleanup_note "pid $1 $(_cleanup_started "$1")"
}

cleanup_wine() {
  _cleanup_prefixes="$1
$_cleanup_prefixes"
  _cleanup_note "wine $1"
}

cleanup_run() {
  _cleanup_commands="$*
$_cleanup_commands"
}

# The Wine processes (the server, the services, the programs) of a prefix:
# those whose environment names it.
_cleanup_wine_pids() {
  for dir in /proc/[0-9]*; do
    pid=${dir#/proc/}
    [ "$pid" = "$$" ] && continue
    read -r comm 2>/dev/null <"$dir/comm" || continue
    case $comm in
      wineserver* | wine* | *.exe) ;;
      *) continue ;;
    esac
    _cleanup_alive "$pid" || continue
    tr '\0' '\n' 2>/dev/null <"$dir/environ" | grep -qxF "WINEPREFIX=$1" && echo "$pid"
  done
  return 0
}

_cleanup_end_wine() {
  WINEPREFIX=$1 timeout 30 wineserver -k >/dev/null 2>&1 || true
  WINEPREFIX=$1 timeout 30 wineserver -w >/dev/null 2>&1 || true
  # A server that did not answer, or whose prefix has gone already.
  for pid in $(_cleanup_wine_pids "$1"); do kill -KILL "$pid" 2>/dev/null || true; done
}

_cleanup_end_pid() {
  kill "$1" 2>/dev/null || return 0
  i=0
  while _cleanup_alive "$1" && [ "$i" -lt 50 ]; do
    sleep 0.1
    i=$((i + 1))
  done
  kill -KILL "$1" 2>/dev/null || true
  wait "$1" 2>/dev/null || true
}

cleanup_now() {
  prefixes=$_cleanup_prefixes pids=$_cleanup_pids commands=$_cleanup_commands
  _cleanup_prefixes="" _cleanup_pids="" _cleanup_commands=""
  while IFS= read -r prefix; do
    [ -z "$prefix" ] || _cleanup_end_wine "$prefix"
  done <<EOF
$prefixes
EOF
  for pid in $pids; do _cleanup_end_pid "$pid"; done
  while IFS= read -r command; do
    [ -z "$command" ] || eval "$command" </dev/null || true
  done <<EOF
$commands
EOF
  return 0
}

_cleanup_exit() {
  status=$?
  trap - EXIT INT TERM HUP
  cleanup_now
  [ "$status" -eq 0 ] && [ "$_cleanup_failed" -ne 0 ] && status=1
  exit "$status"
}

# What of the ledger is still there: processes by id (the same process, not
# a later one of that id) and the Wine processes of each prefix. Says so,
# ends them, and makes the script fail.
cleanup_check_ledger() {
  [ -f "$1" ] || return 0
  left=""
  while read -r kind what when; do
    [ "$kind" = wine ] && what="$what${when:+ $when}"
    case $kind in
      pid)
        [ -n "$when" ] && _cleanup_alive "$what" && [ "$(_cleanup_started "$what")" = "$when" ] || continue
        left="$left
  process $what: $(tr '\0' ' ' <"/proc/$what/cmdline" 2>/dev/null)"
        kill -KILL "$what" 2>/dev/null || true
        ;;
      wine)
        for pid in $(_cleanup_wine_pids "$what"); do
          left="$left
  process $pid of the Wine prefix $what: $(cat "/proc/$pid/comm" 2>/dev/null)"
          kill -KILL "$pid" 2>/dev/null || true
        done
        ;;
    esac
  done <"$1"
  [ -z "$left" ] && return 0
  echo "these processes that the tests started were still running at the end:$left" >&2
  _cleanup_failed=1
  return 1
}

trap _cleanup_exit EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
trap 'exit 129' HUP
fi
