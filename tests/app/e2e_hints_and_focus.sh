#!/usr/bin/env bash
# End to end under a window manager: the pointer resting on a palette button
# shows its hint; after a menu opened with the mouse is closed with Escape,
# and after a dialog is cancelled with Escape, F4 and F3 reach the workspace
# without a click; then quit with SIGTERM.
set -uo pipefail
. "$(dirname "$0")/e2e_lib.sh"
e2e_begin "$1"
e2e_wm
cat > userset.dat <<'SET'
SUPPRESS_DEMO = 1
TOOLBAR = 1
BACKGROUND_COLOR = 16777215
SET

e2e_start
e2e_main_window
sleep 1
e2e_canvas_top

hint_shown() { xdotool search --onlyvisible --name '^Hint$' >/dev/null 2>&1; }

# Two rests on palette buttons (the run tools first, then one of the page),
# each with the pointer still for two seconds.
for x in 14 $((2 + 6 * 25 + 11 + 12)); do
  xdotool mousemove --window "$WIN" 400 $((TOP + 200))
  sleep 0.5
  hint_shown && fail "a hint shows before the pointer rests on a button"
  xdotool mousemove --window "$WIN" "$x" $((TOP - 14))
  sleep 2
  hint_shown || fail "no hint after resting on the palette button at x=$x"
done
xdotool mousemove --window "$WIN" 400 $((TOP + 200))
sleep 0.8
hint_shown && fail "the hint stays after the pointer left the button"
echo "palette hints show"

keys_reach_the_workspace() {
  xdotool key F4
  sleep 0.7
  wire_tool_shown && fail "F4 after $1 did not run the circuit"
  xdotool key F3
  sleep 0.7
  wire_tool_shown || fail "F3 after $1 did not stop the circuit"
  echo "F4 and F3 reach the workspace after $1"
}

# The File menu opened with a click on its title, closed with Escape.
xdotool mousemove --window "$WIN" 18 $((TOP - 27 - 12))
sleep 0.3
xdotool click 1
sleep 0.6
xdotool key Escape
sleep 0.6
keys_reach_the_workspace "a menu closed with Escape"

# A dialog (Analog > Slider..., by keys) cancelled with Escape.
xdotool key alt+a
sleep 0.5
for _ in $(seq 10); do xdotool key Down; done
xdotool key Return
DLG="$(waitfor 'Slider Settings')" || fail "no Slider Settings dialog"
sleep 0.3
xdotool key Escape
sleep 0.6
xdotool search --onlyvisible --name '^Slider Settings$' >/dev/null 2>&1 && fail "Escape did not cancel the dialog"
keys_reach_the_workspace "a dialog cancelled with Escape"

e2e_quit
