#!/usr/bin/env bash
# End to end: keys reach a new window without a click first (F4 runs, F3
# stops: the palette shrinks to the run tools and grows back), and File Open
# with a name typed without its extension loads that circuit; then quit with
# SIGTERM.
set -uo pipefail
. "$(dirname "$0")/e2e_lib.sh"
SRC="$(cd "$(dirname "$0")/../.." && pwd)"
e2e_begin "$1"
cat > userset.dat <<'SET'
SUPPRESS_DEMO = 1
TOOLBAR = 1
BACKGROUND_COLOR = 16777215
SET
mkdir -p Circuits
cp "$SRC/data/Circuits/Analog Demo.cct" "Circuits/Demo Copy.cct"

e2e_start
e2e_main_window
sleep 1

# The canvas starts at the first run of white rows in the column x = 400.
e2e_canvas_top

wire_tool_shown || fail "the editing palette is not shown at the start"
xdotool mousemove --window "$WIN" 400 $((TOP + 200))
sleep 0.2
xdotool key F4
sleep 0.7
wire_tool_shown && fail "F4 typed into the new window did not run the circuit"
xdotool key F3
sleep 0.7
wire_tool_shown || fail "F3 did not stop the circuit"
echo "F4 and F3 reached the window"

# File Open (Alt+F, O), a name without ".cct", Enter.
open_circuit "Demo Copy"
waitfor 'Demo Copy' >/dev/null || fail "the circuit typed without its extension was not opened"
echo "opened 'Demo Copy'"

e2e_quit
