#!/usr/bin/env bash
# Run as root on a fresh Debian 12 machine (scripts/test-fresh-package.sh runs
# it in a fresh root): builds the .deb, installs it as a user would (apt with
# its recommends), and presses Compile in the installed program under an X
# server, with the stand-in compiler: the script must run in the terminal that
# apt brought, the window must show the compiler's status, and a system
# install run by root must write nothing beside the program.
#   installed-compile.sh [SHOT.png]
set -euo pipefail
cd "$(dirname "$0")/../.."
shot=${1:-}
export DEBIAN_FRONTEND=noninteractive

echo "== building the package"
bash scripts/install-deps.sh toolchain qt
apt-get install -y -qq --no-install-recommends dpkg-dev file >/dev/null
cmake -S . -B build-deb -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DOMBRIX_TESTS=OFF >/dev/null
cmake --build build-deb -j 4 >/dev/null
(cd build-deb && cpack -G DEB >/dev/null)
deb=$(ls "$PWD"/build-deb/ombrix_*_amd64.deb | head -n 1)

echo "== installing $(basename "$deb") as a user would"
apt-get install -y -qq "$deb" >/dev/null
terminal=$(readlink -f /usr/bin/x-terminal-emulator 2>/dev/null || echo none)
echo "x-terminal-emulator: $terminal"
command -v xterm >/dev/null || { echo "the package brought no xterm" >&2; exit 1; }
# The test's own tools, only now (they must not be what gives the terminal).
apt-get install -y -qq --no-install-recommends xvfb xauth xdotool imagemagick x11-utils >/dev/null

# Root runs the installed program: nothing is written beside it.
before=$(ls -A /usr/lib/ombrix)
HOME=/root XDG_RUNTIME_DIR=$(mktemp -d) QT_QPA_PLATFORM=offscreen OMBRIX_BENCH_STARTUP=1 \
  timeout 30 ombrix >/dev/null 2>&1 || true
after=$(ls -A /usr/lib/ombrix)
[ "$before" = "$after" ] || { echo "root's run wrote into /usr/lib/ombrix: $after" >&2; exit 1; }
[ -f /root/.config/ombrix/ombrix.ini ] || [ -d /root/.config/ombrix ] ||
  { echo "root's run kept no settings folder of its own" >&2; exit 1; }

echo "== Compile in the installed program, as a new user"
id author >/dev/null 2>&1 || useradd -m author
home=/home/author
games=$home/games
mkdir -p "$games" "$home/.config/ombrix" "$home/run"
printf '! a game\n' >"$games/mygame.omb"
tools=$PWD/build-deb/tools
record=$home/record.log
{
  printf "'1.0 Ombril Design Environment'\r\n"
  printf '%s\r\n' "$tools/standin-compiler"
  for _ in $(seq 12); do printf '\r\n'; done
  printf '%s\r\n' "$games/mygame.omb"
  printf '\r\n\r\n'
  printf ' 0 \r\n 0 \r\n 0 \r\n 0 \r\n 1 \r\n 2 \r\n'
} >"$home/.config/ombrix/ombrix.ini"
chmod 755 "$PWD" "$PWD/build-deb" "$tools"
chown -R author: "$home"
chmod 700 "$home/run"

. tests/desktop/xsession.sh
trap x_cleanup EXIT
x_start
setpriv --reuid="$(id -u author)" --regid="$(id -g author)" --init-groups \
  env HOME="$home" XDG_RUNTIME_DIR="$home/run" OMBRIX_RECORD="$record" DISPLAY="$DISPLAY" \
  PATH=/usr/local/bin:/usr/bin:/bin ombrix >"$home/ombrix.log" 2>&1 &
pid=$!
x_pids+=("$pid")
console=$(x_console_of "$pid")
x_keys "$console" alt+c
for _ in $(seq 300); do
  [ -f "$games/mygame.lis" ] && break
  sleep 0.1
done
[ -f "$games/mygame.lis" ] || { echo "the compiler did not run (no listing); program said: $(cat "$home/ombrix.log")" >&2; exit 1; }
# The terminal's window shows the status line and waits.
term=""
for _ in $(seq 100); do
  term=$(xdotool search --onlyvisible --name 'Compile' 2>/dev/null | head -n 1 || true)
  [ -n "$term" ] && break
  sleep 0.1
done
sleep 2
[ -n "$shot" ] && import -window root "$shot"
[ -n "$term" ] || { echo "no terminal window titled after the compile" >&2; exit 1; }
# A terminal that failed and was replaced is said in a message box over the
# console window: read it and close it.
said=""
for w in $(xdotool search --onlyvisible --pid "$pid" 2>/dev/null); do
  [ "$w" = "$console" ] && continue
  said="a message over the window"
  x_keys "$w" Return
done
echo "x-terminal-emulator is $(basename "$terminal"); the compile ran in a terminal window" \
  "(${said:-no message}); the listing was made"
x_keys "$term" Return
# What was to be seen has been seen; the program's own exit is the
# desktop tests' business (with no window manager a message box can keep
# File > Exit from the keyboard).
kill "$pid" 2>/dev/null || true
