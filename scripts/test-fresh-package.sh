#!/usr/bin/env bash
# The package on a machine that has nothing: in a fresh Debian 12 root
# (../shared/tools/fresh-debian), the .deb is built and installed with apt,
# and Compile is pressed in the installed program (tests/desktop/installed-compile.sh).
# About 6 minutes. Skipped where that tool cannot run (it needs root and the
# shared folder), and in CI (already a fresh machine, which builds and checks
# the package in scripts/test-package.sh) unless OMBRIX_FRESH_PACKAGE=1.
set -euo pipefail
cd "$(dirname "$0")/.."
tool=../shared/tools/fresh-debian
if [ ! -x "$tool" ] || [ "$(id -u)" -ne 0 ] || [ -n "${OMBRIX_IN_FRESH_ROOT:-}" ] ||
   { [ "${CI:-}" = true ] && [ "${OMBRIX_FRESH_PACKAGE:-}" != 1 ]; }; then
  echo "test-fresh-package: skipped (needs root and $tool, and OMBRIX_FRESH_PACKAGE=1 in CI)"
  exit 0
fi
# With SHOT: the screen once the compile has run, copied out of the root.
shot=${1:-}
if [ -z "$shot" ]; then
  exec "$tool" . -- env OMBRIX_IN_FRESH_ROOT=1 bash tests/desktop/installed-compile.sh
fi
set +e
out=$("$tool" --keep . -- env OMBRIX_IN_FRESH_ROOT=1 bash tests/desktop/installed-compile.sh build-deb/installed.png 2>&1)
rc=$?
set -e
printf '%s\n' "$out"
kept=$(printf '%s\n' "$out" | sed -n 's/^fresh-debian: root kept in //p' | tail -n 1)
if [ -n "$kept" ]; then
  cp "$kept/src/main/build-deb/installed.png" "$shot" 2>/dev/null || true
  chmod -R u+w "$kept/src" 2>/dev/null; rm -rf "$kept"
fi
exit "$rc"
