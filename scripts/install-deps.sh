#!/usr/bin/env bash
# Installs what a fresh Debian 12 machine lacks to build, run and test Ombrix.
# Only missing packages are installed. Groups:
#   toolchain  the compiler and CMake (what building the program needs)
#   qt         Qt 6, to build and run the Linux program
#   desktop    what the program's defaults start and show: the xdg-open
#              viewer, a terminal for the scripts, the fonts its windows are
#              laid out for
#   build      the toolchain and the test libraries (GoogleTest, Google
#              Benchmark) and git: what building the tests needs
#   gui        Qt, and the X server, window manager, input and picture tools,
#              platform theme and checkers that the widget tests, desktop
#              tests and screenshots use
#   package    the package checkers (lintian, desktop entries, AppStream)
#   windows    the cross compilers for 64-bit and 32-bit Windows, Wine with
#              its 32-bit side (the i386 architecture is added for it), NSIS
#              for the setup program, and the Japanese, Chinese and Korean
#              locales (generated), under which Wine runs with the
#              double-byte code pages
#   windows-gui  X server, window manager and input tools (and a clipboard
#              tool, for names no keyboard types) for driving the Windows
#              program under Wine
#   fuzz       clang with libFuzzer
#   bench      benchmark tools
#   accessibility  the accessibility bus and its Python client, for the test
#              that reads the Linux program as a screen reader does
#   terminals  the terminal programs the script runs are tested with, and a
#              window manager
#   all        everything
# scripts/run.sh installs only toolchain, qt and desktop.
set -euo pipefail

group_packages() {
  case "$1" in
    toolchain) echo "g++ cmake ninja-build make" ;;
    qt) echo "qt6-base-dev qt6-svg-dev libqt6svg6 qt6-qpa-plugins libgl-dev" ;;
    desktop) echo "xdg-utils xterm fonts-dejavu-core fonts-liberation2" ;;
    build) echo "$(group_packages toolchain) libgtest-dev libgmock-dev googletest libbenchmark-dev git" ;;
    gui) echo "$(group_packages qt) xvfb xauth xterm xdotool imagemagick x11-utils openbox qt6ct fonts-croscore tidy desktop-file-utils appstream dpkg-dev file shared-mime-info xdg-utils libglib2.0-bin" ;;
    package) echo "lintian desktop-file-utils appstream dpkg-dev file shared-mime-info xdg-utils" ;;
    windows) echo "g++-mingw-w64-x86-64 g++-mingw-w64-i686 wine wine64 wine32:i386 nsis fonts-wine fonts-liberation locales" ;;
    windows-gui) echo "xvfb xauth xdotool openbox imagemagick x11-utils unzip xclip" ;;
    fuzz) echo "clang libclang-rt-14-dev" ;;
    bench) echo "libbenchmark-dev jq" ;;
    accessibility) echo "dbus at-spi2-core python3-pyatspi" ;;
    terminals) echo "xvfb xauth openbox xdotool x11-utils xterm xfce4-terminal konsole kitty terminology sakura" ;;
    *) echo "unknown group $1" >&2; exit 2 ;;
  esac
}

groups=("$@")
[ ${#groups[@]} -eq 0 ] && groups=(build gui)
if [ "${groups[0]}" = all ]; then groups=(toolchain qt desktop build gui package windows windows-gui fuzz bench accessibility terminals); fi

missing=()
for g in "${groups[@]}"; do
  for p in $(group_packages "$g"); do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
      missing+=("$p")
    fi
  done
done

if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  # Two set-ups started at once (two test scripts) wait for each other
  # instead of failing on apt's locks.
  apt_wait=(-o DPkg::Lock::Timeout=900)
  if command -v flock >/dev/null 2>&1; then
    exec 9>"${TMPDIR:-/tmp}/ombrix-install-deps.lock"
    flock -w 1800 9 || true
  fi
  # Wine's 32-bit side comes from the i386 architecture's packages.
  if printf '%s\n' "${missing[@]}" | grep -q ':i386$' &&
     ! dpkg --print-foreign-architectures | grep -qx i386; then
    $SUDO dpkg --add-architecture i386
  fi
  $SUDO apt-get "${apt_wait[@]}" update -qq
  # A terminal package registers itself as x-terminal-emulator and may take
  # the machine's choice over: keep the terminal the machine had.
  # (readlink -e: empty when the machine has no terminal yet.)
  terminal_before=$(readlink -e /etc/alternatives/x-terminal-emulator 2>/dev/null || true)
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get "${apt_wait[@]}" install -y -qq --no-install-recommends "${missing[@]}" </dev/null
  terminal_after=$(readlink -e /etc/alternatives/x-terminal-emulator 2>/dev/null || true)
  if [ -n "$terminal_before" ] && [ "$terminal_before" != "$terminal_after" ]; then
    $SUDO update-alternatives --set x-terminal-emulator "$terminal_before" >/dev/null ||
      echo "install-deps: could not give x-terminal-emulator back to $terminal_before" >&2
  fi
fi

# Wine takes its code pages from the Unix locale, which must be generated:
# 932 (Japanese), 936 (Simplified Chinese), 949 (Korean), 950 (Traditional
# Chinese).
for g in "${groups[@]}"; do
  [ "$g" = windows ] || continue
  wanted=(ja_JP.UTF-8 zh_CN.UTF-8 ko_KR.UTF-8 zh_TW.UTF-8)
  have=$(locale -a 2>/dev/null | tr 'A-Z' 'a-z' | sed 's/utf-8/utf8/')
  lacking=()
  for l in "${wanted[@]}"; do
    key=$(tr 'A-Z' 'a-z' <<<"$l" | sed 's/utf-8/utf8/')
    grep -qx "$key" <<<"$have" || lacking+=("$l")
  done
  [ ${#lacking[@]} -eq 0 ] && break
  echo "Generating locales: ${lacking[*]}"
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  exec 8>"${TMPDIR:-/tmp}/ombrix-locale-gen.lock"
  command -v flock >/dev/null 2>&1 && flock -w 600 8 || true
  for l in "${lacking[@]}"; do
    if grep -q "^# *$l UTF-8" /etc/locale.gen; then
      $SUDO sed -i "s/^# *$l UTF-8/$l UTF-8/" /etc/locale.gen
    elif ! grep -q "^$l UTF-8" /etc/locale.gen; then
      echo "$l UTF-8" | $SUDO tee -a /etc/locale.gen >/dev/null
    fi
  done
  $SUDO locale-gen >/dev/null
  break
done
