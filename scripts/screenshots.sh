#!/usr/bin/env bash
# Regenerates docs/screenshots/{splash,edit,compile,play,spelling}.png and the
# dialogs' {settings,otherprograms,includes,includeadd,about}.png: runs the
# program under a virtual X server with every Hide Options box clear, dismisses
# the splash with a key, walks through the panels with Ctrl+Tab and opens each
# dialog from the keyboard, as a user would. The program sees only the fonts
# that a fresh machine has once scripts/run.sh has installed its own
# (fonts-dejavu-core and fonts-liberation2).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

bash scripts/install-deps.sh build gui desktop
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build --target ombrix >/dev/null

source scripts/cleanup.sh
work=$(mktemp -d)
cleanup_run 'rm -rf "$work"'
cp build/ombrix "$work/"
for page in help/*; do [ -e "$page" ] && cp "$page" "$work/"; done
# The pictures show the names a user has: a home folder under /home, made
# for these pictures and removed afterwards (a temporary folder elsewhere
# where /home cannot take one).
HOME="/home/author"
if [ -e "$HOME" ] || ! mkdir "$HOME" 2>/dev/null; then
  HOME="$work/home"
  mkdir -p "$HOME"
else
  cleanup_run 'rm -rf /home/author'
fi
export HOME XDG_CONFIG_HOME="$HOME/.config" XDG_RUNTIME_DIR="$work/run"
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"

# The fonts of a fresh install, and no others.
mkdir -p "$work/fonts" "$work/fontcache"
for font in $(dpkg -L fonts-dejavu-core fonts-liberation2 | grep -E '[.](ttf|otf)$'); do
  ln -s "$font" "$work/fonts/"
done
cat >"$work/fonts.conf" <<EOF
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "fonts.dtd">
<fontconfig>
  <dir>$work/fonts</dir>
  <cachedir>$work/fontcache</cachedir>
  <include ignore_missing="yes">/etc/fonts/conf.d</include>
</fontconfig>
EOF
export FONTCONFIG_FILE="$work/fonts.conf"

# A settings file: default locations, sample file names, options shown,
# the Windows console player, the Edit panel selected, two include folders.
{
  printf "'1.0 Ombril Design Environment'\r\n"
  for f in /usr/local/bin/ombril /usr/local/bin/winorun /usr/local/bin/orun /usr/local/bin/orun-dos \
           /usr/local/bin/omex "" /usr/bin/xdg-open "" "" "" /usr/bin/xdg-open /usr/bin/xdg-open; do
    printf '%s\r\n' "$f"
  done
  printf '%s\r\n' "$HOME/games/mygame.omb" "$HOME/games/mygame.omb" "$HOME/games/mygame.ocd" "$HOME/games/mygame.omb"
  printf ' 0 \r\n 0 \r\n 0 \r\n 0 \r\n 1 \r\n 1 \r\n'
  printf '%s\r\n' "$HOME/ombril/lib" "$HOME/games/include"
} >"$work/ombrix.ini"

# An X server on a display of its own choosing.
mkfifo "$work/display"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
cleanup_pid $!
read -r number <"$work/display"
export DISPLAY=":$number"
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done

# Started in the home folder with its sample folders, where the folder
# picker opens.
mkdir -p "$HOME/games/include" "$HOME/ombril/lib"
(cd "$HOME" && exec "$work/ombrix") >/dev/null 2>&1 &
cleanup_pid $!
visible_window() {  # a mapped window of the program other than those named in $@
  for _ in $(seq 100); do
    for id in $(xdotool search --onlyvisible --classname ombrix 2>/dev/null || true); do
      case " $* " in *" $id "*) ;; *) echo "$id"; return ;; esac
    done
    sleep 0.1
  done
  echo "the program shows no new window" >&2; exit 1
}
# Sends keys to window $1, waits for the dialog they open, takes it as $2.png
# and prints its id.
shoot_dialog() {
  local over=$1 name=$2; shift 2
  xdotool windowfocus --sync "$over"
  sleep 0.2
  xdotool key "$@"
  local id
  id=$(visible_window "$console" "$splash" $open_dialogs)
  sleep 0.5
  import -window "$id" "$out/$name.png"
  echo "$id"
}
out=docs/screenshots
mkdir -p "$out"
splash=$(visible_window)
sleep 0.5
import -window "$splash" "$out/splash.png"
xdotool windowfocus --sync "$splash" key space
console=$(visible_window "$splash")
sleep 0.5
for name in edit compile play spelling; do
  xdotool windowfocus --sync "$console"
  sleep 0.3
  import -window "$console" "$out/$name.png"
  xdotool key ctrl+Tab
  sleep 0.3
done
# The dialogs. The Settings menu opens with its first item active.
open_dialogs=""
d=$(shoot_dialog "$console" settings alt+g Return)
xdotool windowfocus --sync "$d" key Escape
sleep 0.3
d=$(shoot_dialog "$console" otherprograms alt+g Down Return)
xdotool windowfocus --sync "$d" key Escape
sleep 0.3
d=$(shoot_dialog "$console" about alt+h a)
xdotool windowfocus --sync "$d" key Return
sleep 0.3
xdotool windowfocus --sync "$console" key ctrl+Tab  # the Compile panel
sleep 0.3
list=$(shoot_dialog "$console" includes alt+m)
open_dialogs=$list
add=$(shoot_dialog "$list" includeadd alt+a)
xdotool windowfocus --sync "$add" key Escape
sleep 0.3
xdotool windowfocus --sync "$list" key Escape
sleep 0.3
xdotool windowfocus --sync "$console" key alt+f x
sleep 0.5
echo "screenshots in $out"

# And the Windows program's, under Wine.
bash scripts/screenshots-windows.sh
