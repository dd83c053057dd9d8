#!/bin/sh
# Runs a command on an X server of its own (a free display chosen by the
# server) with the openbox window manager, as a desktop user has it, and
# stops both afterwards. Usage: under-window-manager.sh COMMAND [ARGS...]
set -u
for tool in Xvfb openbox; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "$tool is not installed (scripts/install-deps.sh build gui installs it)" >&2
    exit 1
  fi
done
. "$(dirname "$0")/../../scripts/cleanup.sh"
work=$(mktemp -d)
cleanup_run 'rm -rf "$work"'
mkfifo "$work/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
cleanup_pid $!
read -r number <"$work/display"
export DISPLAY=":$number"
export XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/runtime"
mkdir -p "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
openbox >/dev/null 2>&1 &
cleanup_pid $!
# The window manager is up once it has claimed the screen (a busy machine can
# take seconds to start it).
i=0
while ! xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; do
  i=$((i + 1))
  if [ "$i" -gt 600 ]; then echo "openbox did not start in 30 s" >&2; exit 1; fi
  sleep 0.05
done
QT_QPA_PLATFORM=xcb "$@"
