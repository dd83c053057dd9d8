#!/usr/bin/env bash
# Runs Compile and Play through real terminals (xterm, xfce4-terminal,
# konsole, kitty, terminology, sakura), each chosen through an
# x-terminal-emulator link on a PATH of the test's own, on an X server and
# window manager of this run's own. The machine's own x-terminal-emulator
# choice is left alone.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc 2>/dev/null || echo 2)

bash scripts/install-deps.sh build terminals

# (Configured each time: a build folder that scripts/run.sh made has no tests.)
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DOMBRIX_WERROR=ON -DOMBRIX_TESTS=ON >/dev/null
cmake --build build -j "$jobs" --target ombrix_terminal_tests

source scripts/cleanup.sh
work=$(mktemp -d "${TMPDIR:-/tmp}/ombrix-terminals.XXXXXX")
cleanup_run 'rm -rf "$work"'

# A display number of our own: Xvfb picks a free one and tells it.
exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb=$!
cleanup_pid "$xvfb"
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
exec 3>&-
export DISPLAY=":$(head -1 "$work/display")"
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
# The terminals keep their settings and remembered sizes here, not in the
# user's own folders.
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_CACHE_HOME="$work/home/.cache" \
  XDG_DATA_HOME="$work/home/.local/share"
mkdir -p "$XDG_CONFIG_HOME" "$XDG_CACHE_HOME" "$XDG_DATA_HOME"
unset DBUS_SESSION_BUS_ADDRESS WAYLAND_DISPLAY
openbox >"$work/openbox.log" 2>&1 &
wm=$!
cleanup_pid "$wm"
sleep 1

# terminology asks for its scale the first time it starts in a home folder
# (a window of its own, before any command): answer it once with its Done
# button, in the middle of the window a little below its centre.
terminology --title=ombrix-first-run -e 'sleep 2' >/dev/null 2>&1 &
first=$!
for _ in $(seq 100); do
  w=$(xdotool search --onlyvisible --name ombrix-first-run 2>/dev/null | head -1 || true)
  [ -n "$w" ] && break
  sleep 0.1
done
if [ -n "${w:-}" ]; then
  sleep 1
  eval "$(xdotool getwindowgeometry --shell "$w")"
  xdotool mousemove --window "$w" $((WIDTH / 2)) $((HEIGHT * 57 / 100)) click 1
fi
for _ in $(seq 100); do kill -0 "$first" 2>/dev/null || break; sleep 0.1; done
kill "$first" 2>/dev/null || true

echo "== terminals on display $DISPLAY"
cd "$work"
timeout 280 "$OLDPWD/build/ombrix_terminal_tests" </dev/null
