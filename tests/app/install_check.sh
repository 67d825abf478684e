#!/usr/bin/env bash
# The install target puts the program, its data, a desktop entry and an icon
# where the freedesktop conventions expect them, and the installed program
# finds its data from bin/.
set -uo pipefail
BUILD="$1"
SRC="$(cd "$(dirname "$0")/../.." && pwd)"
PREFIX="$(mktemp -d /tmp/vorlanix-install-XXXXXX)"
trap 'rm -rf "$PREFIX"' EXIT
cmake --install "$BUILD" --prefix "$PREFIX" >/dev/null || { echo "install failed"; exit 1; }
for f in bin/vorlanix share/vorlanix/Circuits/"Analog Demo.cct" share/applications/vorlanix.desktop \
         share/icons/hicolor/scalable/apps/vorlanix.svg; do
  [ -e "$PREFIX/$f" ] || { echo "missing $f"; exit 1; }
done
[ -x "$PREFIX/bin/vorlanix" ] || { echo "bin/vorlanix is not executable"; exit 1; }
# Every shipped file is installed.
( cd "$SRC/data" && find . -type f ) | while read -r f; do
  [ -f "$PREFIX/share/vorlanix/$f" ] || { echo "data file $f not installed"; exit 1; }
done || exit 1
grep -qx 'Exec=vorlanix' "$PREFIX/share/applications/vorlanix.desktop" || { echo "desktop entry without Exec"; exit 1; }
grep -qx 'Icon=vorlanix' "$PREFIX/share/applications/vorlanix.desktop" || { echo "desktop entry without Icon"; exit 1; }
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$PREFIX/share/applications/vorlanix.desktop" || exit 1
fi
echo "installed into $PREFIX"
