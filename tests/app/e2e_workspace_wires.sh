#!/usr/bin/env bash
# End to end: start the real program under the test run's X server, press the
# palette's Wire tool, draw two wires on the canvas with the mouse, take a
# screenshot and check the wires' colours (conductor and terminals) at their
# places and the canvas colour around them; then quit with SIGTERM.
set -uo pipefail
. "$(dirname "$0")/e2e_lib.sh"
e2e_begin "$1"
# White canvas, blue unused conductors, red terminals (toolkit colours in decimal).
cat > userset.dat <<'SET'
SUPPRESS_DEMO = 1
TOOLBAR = 1
BACKGROUND_COLOR = 16777215
UNUSED_PART_COLOR = 255
TERMINAL_COLOR = 16711680
MAGNETICS = 0
NEAT_WIRES = 0
SET

e2e_start
e2e_main_window
sleep 1

# The canvas starts at the first run of white rows in the column x = 400; the
# toolbar lies just above it.
e2e_canvas_top
echo "canvas starts at y=$TOP"

# Wire tool: after six run tools (24 wide) and a separator (10), 1 pixel
# apart, 2 pixels from the bar's left end.
TOOL_X=$((2 + 6 * 25 + 11 + 12))
TOOL_Y=$((TOP - 15))
click() { xdotool mousemove --window "$WIN" "$1" "$2"; sleep 0.15; xdotool click 1; sleep 0.15; }
wire() {  # wire Y from x=X0 to x=X1 on the canvas
  click "$TOOL_X" "$TOOL_Y"
  xdotool mousemove --window "$WIN" "$2" $(( TOP + $1 )); sleep 0.15
  click "$2" $(( TOP + $1 ))
  xdotool mousemove --window "$WIN" "$3" $(( TOP + $1 )); sleep 0.15
  click "$3" $(( TOP + $1 ))
}
wire 100 200 400
wire 200 250 500
sleep 0.5
shot
if [ -n "${VX_E2E_SHOT:-}" ]; then cp "$WORK/shot.png" "$VX_E2E_SHOT"; fi

check() {  # check X Y RRGGBB what
  local got
  got="$(pixel "$1" $(( TOP + $2 )))"
  echo "$4 at ($1, $2): $got"
  [ "$got" = "$3" ] || fail "$4 at ($1, $2) is $got, expected $3"
}
check 300 100 0000FF "conductor of the first wire"
check 380 200 0000FF "conductor of the second wire"
check 400 100 FF0000 "terminal at the first wire's end"
check 250 200 FF0000 "terminal at the second wire's start"
check 300 150 FFFFFF "canvas between the wires"

e2e_quit
