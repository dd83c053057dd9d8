#!/usr/bin/env bash
# Regenerates docs/screenshots/windows/*.png: the Windows program, cross-built,
# under Wine with the designed fonts, an X server and a window manager of its
# own. Starts ombrix.exe with every Hide Options box clear, dismisses the
# splash with a key, walks through the panels with Ctrl+Tab and opens each
# dialog from the keyboard, as a user would; each window is cut out of the
# screen by the place Windows gives it.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

bash scripts/install-deps.sh build windows windows-gui
cmake -S . -B build-win -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DOMBRIX_GUI=OFF >/dev/null
cmake --build build-win -j6 --target ombrix uiprobe >/dev/null

work=$(mktemp -d "${TMPDIR:-/tmp}/ombrix-winshots.XXXXXX")
source scripts/wine-gui.sh
cleanup_run 'rm -rf "$work"'
wine_gui_start "$work"

# The program and the sample files on the prefix's drive C:, where a
# Windows user would have them.
drive="$WINEPREFIX/drive_c"
program="$drive/Ombril/Ombrix"
mkdir -p "$program" "$drive/games/include" "$drive/Ombril/lib"
cp build-win/ombrix.exe "$program/"
cp help/* "$program/"
touch "$drive/games/mygame.omb" "$drive/games/mygame.ocd"
# Sample locations, file names, options shown, the Windows console player,
# the Edit panel, two include folders.
{
  printf "'1.0 Ombril Design Environment'\r\n"
  for f in 'C:\Ombril\ombril.exe' 'C:\Ombril\winorun.exe' 'C:\Ombril\orun.exe' 'C:\Ombril\dos\orun.exe' \
           'C:\Ombril\omex.exe' '' 'C:\Program Files\Office\winword.exe' '' '' '' \
           'C:\Program Files\Browser\browser.exe' 'C:\Program Files\Reader\acroread.exe'; do
    printf '%s\r\n' "$f"
  done
  printf '%s\r\n' 'C:\games\mygame.omb' 'C:\games\mygame.omb' 'C:\games\mygame.ocd' 'C:\games\mygame.omb'
  printf ' 0 \r\n 0 \r\n 0 \r\n 0 \r\n 1 \r\n 1 \r\n'
  printf '%s\r\n' 'C:\Ombril\lib' 'C:\games\include'
} >"$program/ombrix.ini"

probe() { wine build-win/tools/uiprobe.exe "$@" 2>/dev/null | tr -d '\r'; }
out=docs/screenshots/windows
mkdir -p "$out"
# Cuts window $1 out of the screen into $2.png.
shoot() {
  sleep 0.6
  local rect
  rect=$(probe tree "$1" | awk -F'\t' 'NR == 1 { printf "%dx%d+%d+%d", $11 - $9, $12 - $10, $9, $10 }')
  import -window root -crop "$rect" +repage "$out/$2.png"
  echo "$out/$2.png"
}
keys() { xdotool key --delay 80 "$@"; sleep 0.4; }
pointer_on() {  # keeps the pointer on window $1
  local at
  at=$(probe tree "$1" | awk -F'\t' 'NR == 1 { print $9 + 4, $12 - 4 }')
  # shellcheck disable=SC2086
  xdotool mousemove $at
}

(cd "$program" && exec wine ombrix.exe) >/dev/null 2>&1 &
splash=$(probe find "For Windows" 20000)
shoot "$splash" splash
pointer_on "$splash"
keys space
console=$(probe wait "The Ombril Design Environment" 20000)
pointer_on "$console"
for name in edit compile play spelling; do
  shoot "$console" "$name"
  keys ctrl+Tab
done
dialog() {  # name title keys...: opens a dialog over the console, shoots it
  local name=$1 title=$2; shift 2
  keys "$@"
  local id
  id=$(probe wait "$title" 10000) || { echo "no window \"$title\"" >&2; exit 1; }
  pointer_on "$id"
  shoot "$id" "$name"
  last=$id
}
dialog settings "Ombril Programs and Documenation File Locations" alt+g Return
keys Escape
dialog otherprograms "Other Program Locations" alt+g Down Return
keys Escape
dialog about "About the Ombril Design Environment" alt+h a
keys Return
pointer_on "$console"
keys ctrl+Tab  # the Compile panel
dialog includes "Include File search list" alt+m
list=$last
dialog includeadd "Select folder to add to search list" alt+a
keys Escape
pointer_on "$list"
keys Escape
pointer_on "$console"
dialog browse "Select source code file" alt+b
keys Escape
pointer_on "$console"
keys alt+f x
sleep 1
echo "Windows screenshots in $out"
