#!/usr/bin/env bash
# End to end on a 1024 x 768 screen of the test's own, under a window manager:
# the first window with the widest palette page, one asked larger than the
# screen and a second window all lie inside the screen, frame and all; a
# window maximized when the program ends comes back maximized.
set -uo pipefail
. "$(dirname "$0")/e2e_lib.sh"
e2e_begin "$1"
e2e_own_screen 1024x768
e2e_wm

inside() {  # inside WINDOW WHAT: fails unless the framed window lies on the screen
  frame_rect "$1"
  echo "$2: ${FW}x${FH} at ($FX, $FY)"
  [ "$FX" -ge 0 ] && [ "$FY" -ge 0 ] && [ $((FX + FW)) -le 1024 ] && [ $((FY + FH)) -le 768 ] ||
    fail "$2 runs past the screen: ${FW}x${FH} at ($FX, $FY)"
}
maximized() { xprop -id "$1" _NET_WM_STATE | grep -q _NET_WM_STATE_MAXIMIZED_HORZ; }

# The Analog page is the widest one.
cat > userset.dat <<'SET'
SUPPRESS_DEMO = 1
TOOLBAR = 0
SET
e2e_start
e2e_main_window
sleep 1
inside "$WIN" "the first window"
e2e_quit >/dev/null || fail "the program did not end cleanly"

# A window asked larger than the screen, and a second one cascaded from it.
cat > userset.dat <<'SET'
SUPPRESS_DEMO = 1
TOOLBAR = 0
NEXT_WIN_WIDTH = 1200
NEXT_WIN_HEIGHT = 900
SET
e2e_start
e2e_main_window
sleep 1
inside "$WIN" "a window asked 1200 x 900"
xdotool windowfocus --sync "$WIN" 2>/dev/null
xdotool key alt+f
sleep 0.4
xdotool key n
SECOND="$(waitfor 'Untitled 1')" || fail "no second window"
sleep 1
inside "$SECOND" "the second window"

# Maximized (a double click on the title bar), then the program ends.
frame_rect "$SECOND"
xdotool mousemove $((FX + FW / 2)) $((FY + 6)) click --repeat 2 --delay 80 1
sleep 1
maximized "$SECOND" || fail "the window manager did not maximize the window"
e2e_quit >/dev/null || fail "the program did not end cleanly"
grep -q "NEXT_WIN_MAXIMIZED = 1" userset.dat || { cat userset.dat; fail "the maximized state was not kept"; }

e2e_start
e2e_main_window
sleep 1.5
maximized "$WIN" || fail "the window maximized at the end does not come back maximized"
inside "$WIN" "the maximized window"
echo "a window maximized at the end comes back maximized"
e2e_quit
