#!/usr/bin/env bash
# Builds Ombrix (installing what a fresh Debian machine lacks to build and
# run it: the compiler, Qt, and what the program's defaults start: the
# xdg-open viewer, a terminal and the fonts; the test tools are left to
# scripts/test.sh) and starts it. The build folder is a working install: build/ombrix with its
# help pages beside it, the stand-in Ombril tools in build/tools; the
# settings file ombrix.ini is kept there too.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc 2>/dev/null || echo 2)

bash scripts/install-deps.sh toolchain qt desktop
if [ ! -f build/CMakeCache.txt ]; then
  # The tests are not built here (scripts/test.sh builds them in the same
  # folder, with their libraries).
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DOMBRIX_TESTS=OFF >/dev/null
fi
cmake --build build -j "$jobs" --target ombrix ombrix_tools

if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
  export XDG_RUNTIME_DIR
  XDG_RUNTIME_DIR=$(mktemp -d)
  chmod 700 "$XDG_RUNTIME_DIR"
fi
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "No display found: set DISPLAY (or run under Xvfb) to see the program's window." >&2
  exit 1
fi
exec build/ombrix
