# Shell helpers of the desktop tests, to be sourced: a virtual X server of
# our own, the program's windows found and driven with xdotool, and the
# settings file it saves. Every process started here (and each one given to
# x_track) is ended on every way out of the script (scripts/cleanup.sh), or
# earlier by x_cleanup.
. "$(dirname "${BASH_SOURCE[0]}")/../../scripts/cleanup.sh"

x_pids=()

# A process the test started, ended with the X server.
x_track() {
  x_pids+=("$1")
  cleanup_pid "$1"
}

# Starts Xvfb on a free display and exports DISPLAY.
x_start() {
  local fifo
  fifo=$(mktemp -u)
  mkfifo "$fifo"
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$fifo" >/dev/null 2>&1 &
  x_track $!
  local display
  read -r -t 20 display <"$fifo" || { rm -f "$fifo"; echo "Xvfb did not start" >&2; return 1; }
  rm -f "$fifo"
  export DISPLAY=":$display"
}

x_cleanup() {
  local pid
  for pid in "${x_pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${x_pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  x_pids=()
}

# Waits (up to 20 s) for a visible window of process $1 whose size is not
# $2 (a "WxH" to skip, or empty), and prints its id.
x_window_of() {
  local pid=$1 skip=${2:-} w size
  for _ in $(seq 200); do
    for w in $(xdotool search --onlyvisible --pid "$pid" 2>/dev/null); do
      size=$(xdotool getwindowgeometry "$w" 2>/dev/null | sed -n 's/.*Geometry: //p')
      if [ -n "$size" ] && [ "$size" != "$skip" ]; then echo "$w"; return 0; fi
    done
    sleep 0.1
  done
  echo "no window of process $pid came up" >&2
  return 1
}

# Keys to window $1 (no window manager: the pointer goes onto it first).
x_keys() {
  local w=$1
  shift
  xdotool mousemove --window "$w" 20 20
  xdotool windowfocus --sync "$w"
  local k
  for k in "$@"; do
    xdotool key "$k"
    sleep 0.2
  done
}

# The program ($1: its process id) past its splash window; prints the
# console window's id.
x_console_of() {
  local pid=$1 splash
  splash=$(x_window_of "$pid") || return 1
  local size
  size=$(xdotool getwindowgeometry "$splash" | sed -n 's/.*Geometry: //p')
  x_keys "$splash" space
  x_window_of "$pid" "$size"
}

# Ends the program through File > Exit (so that it saves its settings) and
# waits for it to end.
x_exit_program() {
  local pid=$1 w=$2
  x_keys "$w" alt+f x
  for _ in $(seq 100); do
    kill -0 "$pid" 2>/dev/null || return 0
    sleep 0.1
  done
  echo "the program did not end after File > Exit" >&2
  return 1
}

# Field $2 (1 to 22) of the settings file $1, without its CR and, for the
# number fields, the blanks around it.
settings_field() {
  sed -n "$(($2 + 1))p" "$1" | tr -d '\r' | sed 's/^ \(.*\) $/\1/'
}

# A settings file with no locations and no file names, every option in
# view, on panel $2 (1 to 4).
write_settings() {
  {
    printf "'1.0 Ombril Design Environment'\r\n"
    for _ in $(seq 16); do printf '\r\n'; done
    printf ' 0 \r\n 0 \r\n 0 \r\n 0 \r\n 1 \r\n %s \r\n' "$2"
  } >"$1"
}
