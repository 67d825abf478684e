#!/usr/bin/env bash
# End to end, under a window manager: every window the user asks for comes up
# in front and active (File > New, File > Open of a second circuit from a
# window that holds parts, an Integrated Circuit's Internal View..., a 2D
# View, the 3D View); the views stay above their workspace when it is
# clicked and open below its menu bar and palette; Escape cancels Color
# Settings at once. Each run ends with SIGTERM.
set -uo pipefail
. "$(dirname "$0")/e2e_lib.sh"
SRC="$(cd "$(dirname "$0")/../.." && pwd)"
e2e_begin "$1"
e2e_wm

cat > userset.dat <<'SET'
SUPPRESS_DEMO = 1
BACKGROUND_COLOR = 16777215
SET
mkdir -p Circuits Lessons
cp "$SRC/data/Circuits/Square.cct" "$SRC/data/Circuits/Squares By An Integrated Circuit.cct" Circuits/
# The Lessons menu needs an entry for the keys that walk the menu bar.
cp "$SRC/data/Lessons/Moving A Shape In 2D View.cct" Lessons/

name_of() { xdotool getwindowname "$1" 2>/dev/null; }

# Waits until the active window is titled $1; prints its id.
active_is() {
  local a=""
  for _ in $(seq 1 50); do
    a="$(xdotool getactivewindow 2>/dev/null)"
    [ -n "$a" ] && [ "$(name_of "$a")" = "$1" ] && { echo "$a"; return 0; }
    sleep 0.1
  done
  echo "active: '$(name_of "$a")'" >&2
  return 1
}

# Succeeds when window $1 lies above window $2 in the stacking order.
above() {
  local i=0 a=-1 b=-1 w
  for w in $(xprop -root _NET_CLIENT_LIST_STACKING | sed 's/.*# //; s/,//g'); do
    [ $((w)) -eq "$1" ] && a=$i
    [ $((w)) -eq "$2" ] && b=$i
    i=$((i + 1))
  done
  [ "$a" -ge 0 ] && [ "$b" -ge 0 ] && [ "$a" -gt "$b" ]
}

# Front WINDOW TITLE OVER WHAT: the window of that title is active and above OVER.
front() {
  local got
  got="$(active_is "$2")" || fail "$4: '$2' is not the active window"
  above "$got" "$3" || fail "$4: '$2' opened behind '$(name_of "$3")'"
  echo "$4: '$2' in front and active"
  eval "$1=$got"
}

e2e_start
e2e_main_window
sleep 1

# File > New.
xdotool windowactivate --sync "$WIN" 2>/dev/null
xdotool key alt+f
sleep 0.4
xdotool key n
front NEW 'Untitled 1' "$WIN" "File > New"

# An empty window takes the circuit itself; one with parts opens a new window.
open_circuit "Squares By An Integrated Circuit"
OWNER="$(active_is 'Squares By An Integrated Circuit')" || fail "the circuit did not open in the empty window"
sleep 0.5
open_circuit "Square"
front SQUARE 'Square' "$OWNER" "File > Open from a window with parts"

# Where the owner's canvas starts on the screen, below its menu bar and palette.
xdotool windowactivate --sync "$OWNER" 2>/dev/null
sleep 0.5
WIN="$OWNER"
e2e_canvas_top
CANVAS_Y=$(( $(xwininfo -id "$OWNER" | sed -n 's/^ *Absolute upper-left Y: *\([0-9]*\).*/\1/p') + TOP ))
below_bars() {  # below_bars WINDOW WHAT
  frame_rect "$1"
  [ "$FY" -ge "$CANVAS_Y" ] || fail "$2 covers the workspace's bars: its frame starts at y $FY, the canvas at $CANVAS_Y"
}
click_owner() {  # an empty spot of the workspace, far right
  eval "$(xdotool getwindowgeometry --shell "$OWNER")"
  xdotool mousemove --window "$OWNER" $((WIDTH - 60)) $((TOP + 200)) click 1
  sleep 0.7
}

# The Integrated Circuit (at 300, 120 on the canvas): its dialog, then
# "Internal View...", the fourth of the five buttons of its last row.
xdotool mousemove --window "$OWNER" 300 $((TOP + 125)) click --repeat 2 --delay 80 1
DLG="$(waitfor 'Select an integrated circuit.')" || fail "no Integrated Circuit dialog"
sleep 0.4
eval "$(xdotool getwindowgeometry --shell "$DLG")"
xdotool mousemove --window "$DLG" $((WIDTH * 7 / 10)) $((HEIGHT - 20)) click 1
front INNER 'Square.cct from Squares By An Integrated Circuit' "$OWNER" "Internal View..."
below_bars "$INNER" "the inner circuit's window"
click_owner
above "$INNER" "$OWNER" || fail "a click on the workspace put the inner circuit's window behind it"
echo "the inner circuit's window stays above its workspace"

# Graphics > Open a 2D View...: from File, Left walks Help, Lessons, Special,
# Array to Graphics; its first item, then the number 0.
xdotool key alt+f
sleep 0.4
for _ in 1 2 3 4 5; do xdotool key Left; sleep 0.15; done
xdotool key Return
NUM="$(waitfor 'Select a window number.')" || fail "no window number dialog"
sleep 0.3
xdotool key Return
front VIEW '2D view for Squares By An Integrated Circuit (0)' "$OWNER" "Open a 2D View..."
below_bars "$VIEW" "the 2D View"
click_owner
above "$VIEW" "$OWNER" || fail "a click on the workspace put the 2D View behind it"
echo "the 2D View stays above its workspace, below its bars"

# Settings > Set Colors..., then Escape without a click.
xdotool windowactivate --sync "$OWNER" 2>/dev/null
sleep 0.3
xdotool key alt+s
sleep 0.4
xdotool key Down Down Return
COLORS="$(waitfor 'Color Settings')" || fail "no Color Settings"
active_is 'Color Settings' >/dev/null || fail "Color Settings is not active"
xdotool key Escape
for _ in $(seq 1 30); do
  xdotool search --onlyvisible --name '^Color Settings$' >/dev/null 2>&1 || break
  sleep 0.1
done
xdotool search --onlyvisible --name '^Color Settings$' >/dev/null 2>&1 && fail "Escape did not cancel Color Settings"
echo "Escape cancels Color Settings at once"
e2e_quit >/dev/null || fail "the program did not end cleanly"

# The 3D View, in a run of its own: the OpenGL driver leaves allocations at
# exit that LeakSanitizer cannot name (as in e2e_view3d).
SAVED_LSAN="${LSAN_OPTIONS:-}"
export LSAN_OPTIONS="${LSAN_OPTIONS:-}:detect_leaks=0"
e2e_start
export LSAN_OPTIONS="$SAVED_LSAN"
e2e_main_window
sleep 1
OWNER="$WIN"
xdotool windowactivate --sync "$OWNER" 2>/dev/null
sleep 0.3
e2e_canvas_top
CANVAS_Y=$(( $(xwininfo -id "$OWNER" | sed -n 's/^ *Absolute upper-left Y: *\([0-9]*\).*/\1/p') + TOP ))
# Graphics > Open 3D View..., two below the menu's first item.
xdotool key alt+f
sleep 0.4
for _ in 1 2 3 4 5; do xdotool key Left; sleep 0.15; done
xdotool key Down Down Return
front VIEW3D '3D view for Untitled 0' "$OWNER" "Open 3D View..."
below_bars "$VIEW3D" "the 3D View"
click_owner
above "$VIEW3D" "$OWNER" || fail "a click on the workspace put the 3D View behind it"
echo "the 3D View stays above its workspace, below its bars"
e2e_quit
