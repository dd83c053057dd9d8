#!/usr/bin/env bash
# Starts the Windows program under Wine on a display of its own and checks,
# as a user would see it: the settings message of a first start, the splash,
# the console window "The Ombril Design Environment" once the splash is
# dismissed, and File > Exit writing ombrix.ini and the window's place (the
# defaults, unmoved, stored exactly as they were read).
#   tests/wine/gui-smoke.sh BUILD_DIR
set -euo pipefail
build=$(cd "${1:?usage: gui-smoke.sh BUILD_DIR}" && pwd)
[ -f "$build/ombrix.exe" ] || { echo "no $build/ombrix.exe" >&2; exit 1; }

. "$(dirname "$0")/../../scripts/cleanup.sh"
work=$(mktemp -d "${TMPDIR:-/tmp}/ombrix-gui-smoke.XXXXXX")
cleanup_run 'rm -rf "$work"'
export WINEPREFIX="$work/prefix" WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
cleanup_wine "$WINEPREFIX"
app_pid=""
fail() { echo "gui-smoke: $*" >&2; [ -n "${DISPLAY:-}" ] && import -window root "$work/failed.png" 2>/dev/null && cp "$work/failed.png" "${TMPDIR:-/tmp}/ombrix-gui-smoke-failed.png" && echo "screenshot: ${TMPDIR:-/tmp}/ombrix-gui-smoke-failed.png" >&2; exit 1; }

# The prefix, with the fonts the forms are designed for.
(unset DISPLAY; timeout 180 bash -c 'wine cmd /c exit </dev/null >/dev/null 2>&1; wineserver -w')
cp /usr/share/wine/fonts/* "$WINEPREFIX/drive_c/windows/Fonts/"
printf 'REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Software\\Wine\\Fonts\\Replacements]\r\n"Times New Roman"="Liberation Serif"\r\n"Arial"="Liberation Sans"\r\n' >"$work/fonts.reg"
(unset DISPLAY; wine regedit /S "$work/fonts.reg" </dev/null >/dev/null 2>&1; wineserver -w)

# A display of our own (the number is whichever is free).
exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
cleanup_pid $!
exec 3>&-
for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || fail "Xvfb did not start"
export DISPLAY=":$(head -1 "$work/display")"

mkdir "$work/app"
cp "$build/ombrix.exe" "$work/app/"
cp "$build"/*.htm "$work/app/" 2>/dev/null || true
(cd "$work/app" && exec wine ombrix.exe </dev/null >"$work/out.log" 2>&1) &
app_pid=$!
cleanup_pid "$app_pid"

title="^The Ombril Design Environment\$"
# Visible windows of the program with this name and at least this width.
find_window() {
  local w
  for w in $(xdotool search --onlyvisible --name "$1" 2>/dev/null); do
    local width
    width=$(xdotool getwindowgeometry "$w" 2>/dev/null | sed -n 's/.*Geometry: \([0-9]*\)x.*/\1/p')
    [ -n "$width" ] && [ "$width" -ge "$2" ] && [ "$width" -le "${3:-99999}" ] && { echo "$w"; return 0; }
  done
  return 1
}
wait_for() {  # NAME MINWIDTH MAXWIDTH
  local w
  for _ in $(seq 300); do w=$(find_window "$@") && { echo "$w"; return 0; }; sleep 0.1; done
  return 1
}
# Without a window manager the keyboard goes where the pointer is.
keys() { local w=$1; shift; xdotool mousemove --window "$w" 20 20; sleep 0.3; xdotool windowfocus --sync "$w" 2>/dev/null || true; xdotool key "$@"; }

box=$(wait_for "$title" 1 400) || fail "no message about the missing settings file"
keys "$box" Return
splash=$(wait_for "^\$" 400 600) || fail "no splash window"
sleep 0.5
find_window "$title" 400 >/dev/null && fail "the console window opened before the splash was dismissed"
keys "$splash" space
console=$(wait_for "$title" 400) || fail "no console window after the splash"
echo "gui-smoke: console window shown"
keys "$console" alt+f
sleep 0.5
xdotool key x
for _ in $(seq 200); do kill -0 "$app_pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$app_pid" 2>/dev/null && fail "File > Exit did not end the program"
app_pid=""

[ -f "$work/app/ombrix.ini" ] || fail "File > Exit wrote no ombrix.ini"
key='HKCU\Software\VB and VBA Program Settings\The Ombril Design Environment\Settings'
stored=$( (unset DISPLAY; wine reg query "$key" /v MainLeft 2>/dev/null) | tr -d '\r' | awk '/MainLeft/ {print $3}')
[ "$stored" = "1000" ] || fail "MainLeft stored as '$stored', not the unmoved 1000"
echo "gui-smoke: passed"
