#!/usr/bin/env bash
# End to end: a part made through its settings dialog is dropped by the first
# click when the pointer rests where it was when the dialog closed (no move
# in between), as after a move. Analog > Slider by keys, the pointer put on
# the canvas while the dialog is up, Enter for OK, one click: the Slider's
# body is drawn there; then quit with SIGTERM.
set -uo pipefail
. "$(dirname "$0")/e2e_lib.sh"
e2e_begin "$1"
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

# Analog > Slider... (the eleventh entry).
xdotool windowfocus --sync "$WIN" 2>/dev/null
xdotool key alt+a
sleep 0.5
for _ in $(seq 10); do xdotool key Down; done
xdotool key Return
DLG="$(waitfor 'Slider Settings')" || fail "no Slider Settings dialog"

# The pointer goes to the canvas while the dialog is up (the workspace does
# not hear it then), Enter closes the dialog, and the click comes without a
# move in between.
X=150
Y=$((TOP + 300))
xdotool mousemove --window "$WIN" "$X" "$Y"
sleep 0.3
xdotool windowfocus --sync "$DLG" 2>/dev/null
xdotool key Return
sleep 0.7
# The Slider is centred on the click: inside its body, beside the slot.
click_drops $((X + 9)) $((Y - 40)) Slider

e2e_quit
