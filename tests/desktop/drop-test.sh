#!/usr/bin/env bash
# Real drops on the program's console window: a drag source of our own
# drags files onto each panel in turn under a virtual X server (XDND), the
# pointer moved by xdotool. Each panel must take exactly the files it uses
# and refuse the others before the drop; what it took is what the program
# saves at exit.
#   drop-test.sh OMBRIX DRAG_SOURCE
set -euo pipefail
ombrix=$1
source_program=$2
here=$(cd "$(dirname "$0")" && pwd)
. "$here/xsession.sh"

work=$(mktemp -d)
cleanup_run 'rm -rf "$work"'
export XDG_RUNTIME_DIR="$work/runtime" HOME="$work/home"
mkdir -p "$XDG_RUNTIME_DIR" "$HOME" && chmod 700 "$XDG_RUNTIME_DIR"

# The program in a folder of its own, where it keeps its settings.
mkdir "$work/program"
cp "$ombrix" "$work/program/ombrix"
write_settings "$work/program/ombrix.ini" 1
games="$work/my games"
mkdir -p "$games/level.omb"
for f in castle.omb words.omb rooms.i castle.ocd notes.txt; do echo "text" >"$games/$f"; done

x_start
"$work/program/ombrix" &
pid=$!
x_track "$pid"
console=$(x_console_of "$pid")
eval "$(xdotool getwindowgeometry --shell "$console")"
cx=$X cy=$Y cw=$WIDTH ch=$HEIGHT
# Where the files are dropped: in the panel, below its file box.
tx=$((cx + cw / 2)) ty=$((cy + ch * 2 / 3))

# The drags in order, per panel: what is dragged and whether it is taken.
# A wrongly taken file would show in the saved settings, as each panel's
# accepted drop comes first.
drags=(
  "$games/rooms.i" copy
  "$games/castle.ocd" ignore
  "$games/castle.omb|$games/words.omb" ignore
  next
  "$games/castle.omb" copy
  "$games/rooms.i" ignore
  "$games/level.omb" ignore
  next
  "$games/castle.ocd" copy
  "$games/castle.omb" ignore
  "$games/notes.txt" ignore
  next
  "$games/words.omb" copy
  "$games/castle.ocd" ignore
)
list=()
for ((i = 0; i < ${#drags[@]}; i++)); do
  [ "${drags[$i]}" = next ] && continue
  list+=("${drags[$i]}")
  i=$((i + 1))
done

results="$work/results"
: >"$results"
DRAG_SOURCE_X=800 DRAG_SOURCE_Y=40 "$source_program" "$results" "${list[@]}" &
x_track $!
src=$(x_window_of "$!")
eval "$(xdotool getwindowgeometry --shell "$src")"
sx=$((X + WIDTH / 2)) sy=$((Y + HEIGHT / 2))

n=0
expected=""
for ((i = 0; i < ${#drags[@]}; i++)); do
  if [ "${drags[$i]}" = next ]; then
    x_keys "$console" ctrl+Tab
    continue
  fi
  answer=${drags[$((i + 1))]}
  i=$((i + 1))
  n=$((n + 1))
  expected+="$n $answer"$'\n'
  xdotool mousemove "$sx" "$sy"
  sleep 0.2
  xdotool mousedown 1
  sleep 0.3
  for step in 1 2 3 4; do
    xdotool mousemove $((sx + (tx - sx) * step / 4)) $((sy + (ty - sy) * step / 4))
    sleep 0.15
  done
  xdotool mousemove $((tx + 4)) $((ty + 4))
  sleep 0.3
  xdotool mousemove "$tx" "$ty"
  # Time for the target's answer to the last move to reach the source, even
  # on a busy machine: the drop follows that answer.
  sleep 0.6
  xdotool mouseup 1
  for _ in $(seq 50); do
    [ "$(wc -l <"$results")" -ge "$n" ] && break
    sleep 0.1
  done
  sleep 0.2
done

if [ "$(cat "$results")"$'\n' != "$expected" ]; then
  echo "the drops were answered" >&2
  cat "$results" >&2
  echo "instead of" >&2
  printf '%s' "$expected" >&2
  exit 1
fi

x_exit_program "$pid" "$console"
ini="$work/program/ombrix.ini"
status=0
check() {
  local got
  got=$(settings_field "$ini" "$1")
  if [ "$got" != "$2" ]; then
    echo "settings field $1 is '$got', not '$2'" >&2
    status=1
  fi
}
check 13 "$games/rooms.i"
check 14 "$games/castle.omb"
check 15 "$games/castle.ocd"
check 16 "$games/words.omb"
check 22 4
[ "$status" -eq 0 ] && echo "drops: each panel took the one file it uses and refused the others, $n drags"
exit "$status"
