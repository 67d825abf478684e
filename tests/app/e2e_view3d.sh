#!/usr/bin/env bash
# End to end: Graphics > Open 3D View... opens the real OpenGL window of the
# 3D View titled after the workspace, with its menu bar over a black scene;
# Esc closes it; then quit with SIGTERM.
set -uo pipefail
. "$(dirname "$0")/e2e_lib.sh"
e2e_begin "$1"
# The OpenGL driver is unloaded at exit and leaves allocations that
# LeakSanitizer can no longer name (no module to suppress); this test is
# about the window, the leak checks run in the offscreen 3D tests.
export LSAN_OPTIONS="${LSAN_OPTIONS:-}:detect_leaks=0"
cat > userset.dat <<'SET'
SUPPRESS_DEMO = 1
TOOLBAR = 1
SET

e2e_start
e2e_main_window
sleep 1

xdotool mousemove --window "$WIN" 354 8 click 1
sleep 0.5
xdotool mousemove --window "$WIN" 399 73 click 1
VIEW="$(waitfor '3D view for Untitled 0')" || fail "no 3D View window"
echo "the 3D View opened"
sleep 1
import -window "$VIEW" "$WORK/view.png" 2>/dev/null || fail "no screenshot of the 3D View"
size="$(identify -format '%w %h' "$WORK/view.png")"
read -r w h <<< "$size"
centre="$(convert "$WORK/view.png" -crop "1x1+$((w / 2))+$((h / 2))" -depth 8 txt:- | tail -1 | grep -o '#[0-9A-F]\{6\}')"
[ "$centre" = "#000000" ] || fail "the scene is not the black background ($centre)"
menu="$(convert "$WORK/view.png" -crop "1x1+$((w - 5))+5" -depth 8 txt:- | tail -1 | grep -o '#[0-9A-F]\{6\}')"
[ "$menu" != "#000000" ] || fail "no menu bar over the scene"
echo "scene and menu bar shown"

xdotool mousemove --window "$VIEW" $((w / 2)) $((h / 2)) click 1
sleep 0.2
xdotool key Escape
for _ in $(seq 1 25); do
  xdotool search --onlyvisible --name '^3D view for' >/dev/null 2>&1 || break
  sleep 0.2
done
xdotool search --onlyvisible --name '^3D view for' >/dev/null 2>&1 && fail "Esc did not close the 3D View"
echo "Esc closed the 3D View"

e2e_quit
