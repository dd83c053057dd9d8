#!/usr/bin/env bash
# Builds the packages, checks the desktop entry and the AppStream metadata,
# unpacks the .deb into a scratch root and starts the installed program there
# (offscreen): it must come up, find its help pages beside itself and keep
# its settings in the user's own folder when it may not write its own.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${OMBRIX_BUILD_DIR:-build}
[ -x "$build/ombrix" ] || { echo "build $build first" >&2; exit 1; }

desktop-file-validate packaging/org.ombrix.Ombrix.desktop
appstreamcli validate --no-net packaging/org.ombrix.Ombrix.metainfo.xml >/dev/null

(cd "$build" && cpack -G "DEB;TGZ" >/dev/null)
deb=$(ls "$build"/ombrix_*_*.deb | head -n 1)
tgz=$(ls "$build"/ombrix-*.tar.gz | head -n 1)
# grep reads the whole listing: an early exit would stop tar with SIGPIPE.
tar -tzf "$tgz" | grep "lib/ombrix/GettingStarted.htm" >/dev/null
# The package brings what the default settings start and show.
depends=$(dpkg-deb -f "$deb" Depends)
recommends=$(dpkg-deb -f "$deb" Recommends)
for need in "xdg-utils" "xterm | x-terminal-emulator"; do
  case ", $depends," in *", $need,"*) ;; *) echo "the package does not depend on $need: $depends" >&2; exit 1 ;; esac
done
case "$recommends" in *fonts-liberation2*) ;; *) echo "the package does not recommend fonts-liberation2" >&2; exit 1 ;; esac

root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
dpkg-deb -x "$deb" "$root"
program=$(readlink -f "$root/usr/bin/ombrix")
folder=$(dirname "$program")
for page in GettingStarted.htm default.htm examples.htm UsingStd-iLibraryContents.htm SettingUpPFEContents.htm \
            credits.htm; do
  [ -f "$folder/$page" ] || { echo "help page $page is not beside the installed program" >&2; exit 1; }
done
desktop-file-validate "$root/usr/share/applications/org.ombrix.Ombrix.desktop"

# Start it as an ordinary user who cannot write the program's folder.
chmod -R a+rX "$root"
home="$root/home"
mkdir -p "$home" && chmod 777 "$home"
run_as() {
  if [ "$(id -u)" -eq 0 ]; then
    setpriv --reuid=65534 --regid=65534 --clear-groups env HOME="$home" "$@"
  else
    env HOME="$home" "$@"
  fi
}
# Its settings file is looked for in the user's own folder (a missing one
# would stop the start at a message box until the timeout).
mkdir -p "$home/.config/ombrix"
{
  printf "'1.0 Ombril Design Environment'\r\n"
  for _ in $(seq 16); do printf '\r\n'; done
  printf ' 0 \r\n 0 \r\n 0 \r\n 0 \r\n 1 \r\n 1 \r\n'
} >"$home/.config/ombrix/ombrix.ini"
chmod -R a+rwX "$home"
status=0
out=$(run_as env QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$home" XDG_CONFIG_HOME="$home/.config" \
  OMBRIX_BENCH_STARTUP=1 timeout 20 "$root/usr/bin/ombrix" 2>/dev/null) || status=$?
# Asked to, the program quits by itself after the main window's first frame.
if [ "$status" -ne 0 ] || [ "${out%% *}" != painted ]; then
  echo "the installed program did not start and show its window (exit $status)" >&2
  exit 1
fi
[ ! -e "$folder/ombrix.ini" ] || { echo "the installed program wrote into its own folder" >&2; exit 1; }
echo "package: $(basename "$deb") and $(basename "$tgz") install; the program starts from them, finds its help pages and keeps its settings in the user's folder"
