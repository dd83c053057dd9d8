#!/usr/bin/env bash
# Builds the packages, checks the desktop entry, the AppStream metadata,
# the .deb by Debian's rules (lintian: no error and no warning) and its
# declared Installed-Size, unpacks the .deb into a scratch root
# and starts the installed program there
# (offscreen): it must come up, find its help pages beside itself and keep
# its settings in the user's own folder when it may not write its own. Then,
# with the MIME database and the desktop entries' cache updated there as the
# package's triggers do, the desktop must open Ombril files with Ombrix, and
# the program started as the desktop entry's Exec line says must open a
# source file on the Compile panel.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${OMBRIX_BUILD_DIR:-build}
[ -x "$build/ombrix" ] || { echo "build $build first" >&2; exit 1; }
bash scripts/install-deps.sh package

desktop-file-validate packaging/org.ombrix.Ombrix.desktop
appstreamcli validate --no-net packaging/org.ombrix.Ombrix.metainfo.xml >/dev/null
# The types the desktop entry opens are the ones the AppStream file provides.
entry_types=$(sed -n 's/^MimeType=//p' packaging/org.ombrix.Ombrix.desktop | tr ';' '\n' | sed '/^$/d' | sort)
provided=$(sed -n 's:.*<mediatype>\(.*\)</mediatype>.*:\1:p' packaging/org.ombrix.Ombrix.metainfo.xml | sort)
defined=$(sed -n 's/.*<mime-type type="\([^"]*\)".*/\1/p' packaging/org.ombrix.Ombrix.xml | sort)
if [ -z "$entry_types" ] || [ "$entry_types" != "$provided" ] || [ "$entry_types" != "$defined" ]; then
  echo "the desktop entry, the AppStream file and the MIME package name different types" >&2
  exit 1
fi

(cd "$build" && cpack -G "DEB;TGZ" >/dev/null)
deb=$(ls "$build"/ombrix_*_*.deb | head -n 1)
tgz=$(ls "$build"/ombrix-*.tar.gz | head -n 1)
# grep reads the whole listing: an early exit would stop tar with SIGPIPE.
tar -tzf "$tgz" | grep "lib/ombrix/GettingStarted.htm" >/dev/null
# The package brings what the default settings start and show.
depends=$(dpkg-deb -f "$deb" Depends)
recommends=$(dpkg-deb -f "$deb" Recommends)
for need in "xdg-utils" "xterm"; do
  case ", $depends," in *", $need,"*) ;; *) echo "the package does not depend on $need: $depends" >&2; exit 1 ;; esac
done
case "$recommends" in *fonts-liberation2*) ;; *) echo "the package does not recommend fonts-liberation2" >&2; exit 1 ;; esac

# Debian's rules: no error and no warning (lintian exits 0 on warnings, so
# its tags are read).
lintian_out=$(lintian --tag-display-limit 0 "$deb" 2>&1) || true
if printf '%s\n' "$lintian_out" | grep -E '^(E|W): ' >/dev/null; then
  echo "lintian finds faults in $(basename "$deb"):" >&2
  printf '%s\n' "$lintian_out" | grep -E '^(E|W): ' >&2
  exit 1
fi
# The manual page, the copyright file, the change log and the icon's sizes.
for file in usr/share/man/man1/ombrix.1.gz usr/share/doc/ombrix/copyright usr/share/doc/ombrix/changelog.gz \
            usr/share/icons/hicolor/16x16/apps/org.ombrix.Ombrix.png \
            usr/share/icons/hicolor/256x256/apps/org.ombrix.Ombrix.png \
            usr/share/icons/hicolor/scalable/apps/org.ombrix.Ombrix.svg; do
  dpkg-deb -c "$deb" | grep -F " ./$file" >/dev/null || { echo "the package has no $file" >&2; exit 1; }
done

root=$(mktemp -d)
. tests/desktop/xsession.sh
cleanup_run 'rm -rf "$root"'
dpkg-deb -x "$deb" "$root"
# The Installed-Size it declares is what its files take (KiB per file rounded
# up, one for each folder and link), not a file counted twice.
claimed=$(dpkg-deb -f "$deb" Installed-Size)
takes=$(find "$root" -mindepth 1 -printf '%y %s\n' |
  awk '$1 == "f" { k += int(($2 + 1023) / 1024); next } { k += 1 } END { print k }')
if [ "$claimed" != "$takes" ]; then
  echo "the package declares Installed-Size $claimed KiB, its files take $takes KiB" >&2
  exit 1
fi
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
# The same in the background, the command keeping the process id in $!.
run_as_background() {
  if [ "$(id -u)" -eq 0 ]; then
    setpriv --reuid=65534 --regid=65534 --clear-groups env HOME="$home" "$@" &
  else
    env HOME="$home" "$@" &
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
  OMBRIX_BENCH_STARTUP=post timeout 20 "$root/usr/bin/ombrix" 2>/dev/null) || status=$?
# Asked to, the program types a key into its splash and quits by itself
# after the main window's first frame.
if [ "$status" -ne 0 ] || ! grep -q '^console ' <<<"$out"; then
  echo "the installed program did not start and show its window (exit $status)" >&2
  exit 1
fi
[ ! -e "$folder/ombrix.ini" ] || { echo "the installed program wrote into its own folder" >&2; exit 1; }

# File types: the MIME database and the type cache of the desktop entries,
# updated in the scratch root as the package's triggers update them.
[ -f "$root/usr/share/mime/packages/org.ombrix.Ombrix.xml" ] || { echo "the file types are not installed" >&2; exit 1; }
mime_errors=$(XDG_DATA_DIRS="$root/usr/share" update-mime-database "$root/usr/share/mime" 2>&1) || { echo "$mime_errors" >&2; exit 1; }
[ -z "$mime_errors" ] || { echo "$mime_errors" >&2; exit 1; }
update-desktop-database "$root/usr/share/applications"
games="$home/my games"
mkdir -p "$games"
for f in castle.omb castle.ombril rooms.i castle.ocd; do echo "text" >"$games/$f"; done
chmod -R a+rwX "$home"
desktop() {
  run_as env XDG_DATA_DIRS="$root/usr/share" XDG_DATA_HOME="$home/.local/share" XDG_CONFIG_HOME="$home/.config" \
    XDG_CONFIG_DIRS="$home/.config" XDG_CURRENT_DESKTOP=GNOME "$@"
}
for pair in castle.omb:text/x-ombril-source castle.ombril:text/x-ombril-source rooms.i:text/x-ombril-include \
            castle.ocd:application/x-ombril-game; do
  file=${pair%%:*} type=${pair#*:}
  got=$(desktop xdg-mime query filetype "$games/$file")
  [ "$got" = "$type" ] || { echo "$file is of type '$got', not $type" >&2; exit 1; }
  default=$(desktop xdg-mime query default "$got")
  [ "$default" = org.ombrix.Ombrix.desktop ] || { echo "$file opens with '$default', not Ombrix" >&2; exit 1; }
done

# A double-click: the program started as the desktop entry's Exec line says,
# with %f the file's path, under a virtual X server.
exec_line=$(sed -n 's/^Exec=//p' "$root/usr/share/applications/org.ombrix.Ombrix.desktop")
read -r -a exec_words <<<"$exec_line"
command=()
for word in "${exec_words[@]}"; do
  if [ "$word" = %f ]; then command+=("$games/castle.omb"); else command+=("$word"); fi
done
x_start
run_as_background env PATH="$root/usr/bin:$PATH" XDG_RUNTIME_DIR="$home" XDG_CONFIG_HOME="$home/.config" \
  DISPLAY="$DISPLAY" "${command[@]}" 2>/dev/null
pid=$!
x_track "$pid"
console=$(x_console_of "$pid")
x_exit_program "$pid" "$console"
ini="$home/.config/ombrix/ombrix.ini"
for field in 13 14 16; do
  got=$(settings_field "$ini" "$field")
  [ "$got" = "$games/castle.omb" ] || { echo "settings field $field is '$got' after a double-click" >&2; exit 1; }
done
[ "$(settings_field "$ini" 22)" = 2 ] || { echo "a double-click did not open the Compile panel" >&2; exit 1; }
echo "package: $(basename "$deb") and $(basename "$tgz") install; the program starts from them, finds its help pages and keeps its settings in the user's folder; Ombril files open with it, a source file on the Compile panel"
