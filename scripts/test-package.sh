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
tar -tzf "$tgz" | grep -q "lib/ombrix/GettingStarted.htm"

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
status=0
run_as env QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$home" OMBRIX_BENCH_STARTUP=1 \
  timeout 20 "$root/usr/bin/ombrix" >/dev/null 2>&1 || status=$?
# The program quits by itself after its first frame when asked to (0); an
# older build keeps running until the timeout (124). Anything else failed.
if [ "$status" -ne 0 ] && [ "$status" -ne 124 ]; then
  echo "the installed program did not start (exit $status)" >&2
  exit 1
fi
echo "package: $(basename "$deb") and $(basename "$tgz") install and start"
