# Sourced by the scripts that show Windows programs under Wine (the Windows
# GUI tests, the Windows screenshots, the Windows start-up benchmark):
#   wine_gui_start WORKDIR   makes a Wine prefix of its own in WORKDIR with
#                            the fonts the program's forms are designed in,
#                            starts an X server of its own and a Wine server
#                            that stays; exports WINEPREFIX and DISPLAY
#   wine_gui_stop            ends the Wine server and the X server it started
# Nothing is shared with other runs: no fixed display number, no shared prefix.
# Whatever wine_gui_start starts is also ended on every way out of the script
# that sources this file (scripts/cleanup.sh), wine_gui_stop or not.
. "$(dirname "${BASH_SOURCE[0]}")/cleanup.sh"

wine_gui_start() {
  local work=$1
  export WINEPREFIX="$work/prefix" WINEARCH=win64 WINEDEBUG=-all
  cleanup_wine "$WINEPREFIX"
  # No Mono or Gecko installers when the prefix is made.
  export WINEDLLOVERRIDES="mscoree,mshtml="
  unset WAYLAND_DISPLAY

  # An X server on the first free display; it writes the number it took.
  exec {wine_gui_fd}<> <(:)
  Xvfb -displayfd "$wine_gui_fd" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
  WINE_GUI_XVFB=$!
  cleanup_pid "$WINE_GUI_XVFB"
  local number=""
  read -r -t 20 -u "$wine_gui_fd" number || { echo "the X server did not start" >&2; return 1; }
  exec {wine_gui_fd}<&-
  export DISPLAY=":$number"
  # A window manager, as users have: without one Wine waits two seconds for
  # the manager's answer each time a window goes, and X focus follows the
  # pointer only. Its own key bindings (Alt+Tab, Ctrl+Alt+Tab, Alt+F4,
  # Alt+Space, ...) are left out, so that every key reaches the program.
  mkdir -p "$work/config/openbox"
  sed '/<keyboard>/,/<\/keyboard>/c\  <keyboard><chainQuitKey>C-g</chainQuitKey></keyboard>' \
    /etc/xdg/openbox/rc.xml >"$work/config/openbox/rc.xml"
  HOME="$work" XDG_CONFIG_HOME="$work/config" openbox --sm-disable >/dev/null 2>&1 &
  WINE_GUI_WM=$!
  cleanup_pid "$WINE_GUI_WM"

  # The prefix, made without a display (no dialogs), then its first server
  # ended; the fonts go where Wine 8 loads them from.
  DISPLAY= timeout 180 wine cmd /c exit </dev/null >/dev/null 2>&1
  timeout 60 wineserver -w
  local fonts="$WINEPREFIX/drive_c/windows/Fonts"
  mkdir -p "$fonts"
  cp /usr/share/wine/fonts/* "$fonts/"
  # The designed faces, where only free look-alikes are installed.
  local reg="$work/fonts.reg"
  printf '%s\r\n' 'REGEDIT4' '' '[HKEY_CURRENT_USER\Software\Wine\Fonts\Replacements]' \
    '"Times New Roman"="Liberation Serif"' '"Arial"="Liberation Sans"' \
    '"Courier New"="Liberation Mono"' '"Helvetica"="Liberation Sans"' >"$reg"
  # A server that stays, every stream closed (a server started by a test
  # program would keep its output pipes open).
  wineserver -p </dev/null >/dev/null 2>&1
  timeout 60 wine regedit /S "$(winepath -w "$reg" 2>/dev/null)" </dev/null >/dev/null 2>&1
}

wine_gui_stop() {
  if [ -n "${WINEPREFIX:-}" ]; then
    wineserver -k >/dev/null 2>&1 || true
    wineserver -w >/dev/null 2>&1 || true
  fi
  if [ -n "${WINE_GUI_WM:-}" ]; then
    kill "$WINE_GUI_WM" 2>/dev/null || true
    wait "$WINE_GUI_WM" 2>/dev/null || true
    WINE_GUI_WM=""
  fi
  if [ -n "${WINE_GUI_XVFB:-}" ]; then
    kill "$WINE_GUI_XVFB" 2>/dev/null || true
    wait "$WINE_GUI_XVFB" 2>/dev/null || true
    WINE_GUI_XVFB=""
  fi
}
