#!/usr/bin/env bash
# End to end: a part chosen from a menu by keys, with the pointer resting on
# the canvas where it was before the menu opened (no move since), is dropped
# by the first click. Array > Functions 1 > Substring, one click: the part's
# body is drawn there, not only its outline; then quit with SIGTERM.
set -uo pipefail
. "$(dirname "$0")/e2e_lib.sh"
e2e_begin "$1"
e2e_wm
# White canvas, blue unused parts (toolkit colours in decimal).
cat > userset.dat <<'SET'
SUPPRESS_DEMO = 1
TOOLBAR = 0
BACKGROUND_COLOR = 16777215
UNUSED_PART_COLOR = 255
MAGNETICS = 0
SET

e2e_start
e2e_main_window
sleep 1
e2e_canvas_top
echo "canvas starts at y=$TOP"

X=150
Y=$((TOP + 250))
xdotool mousemove --window "$WIN" "$X" "$Y"
sleep 0.3
# Analog, then right to Array (Functions opens its first submenu on the way
# and Graphics comes next), down to Functions 1, into it, down to Substring.
xdotool windowfocus --sync "$WIN" 2>/dev/null
xdotool key alt+a
sleep 0.5
for _ in $(seq 5); do xdotool key Right; sleep 0.15; done
for _ in $(seq 3); do xdotool key Down; sleep 0.1; done
xdotool key Right
sleep 0.3
for _ in $(seq 20); do xdotool key Down; sleep 0.05; done
xdotool key Return
sleep 0.7
# Inside the Substring's body, right of its labels.
click_drops $((X + 24)) $((Y + 14)) Substring

e2e_quit
