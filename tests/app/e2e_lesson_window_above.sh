#!/usr/bin/env bash
# End to end, under a window manager: the instruction window of a lesson
# stays above its workspace window, also one as large as the screen, when the learner
# clicks on the workspace or the workspace takes the focus (as Next gives it).
# A lesson is chosen from the Lessons menu by keys; the window manager's
# stacking order is read after each click; then quit with SIGTERM.
set -uo pipefail
. "$(dirname "$0")/e2e_lib.sh"
e2e_begin "$1"
e2e_wm

DATA="$(dirname "$BIN")/data"
[ -d "$DATA/Lessons" ] || fail "no shipped lessons beside the program"
mkdir -p Lessons Circuits
cp "$DATA/Lessons/"*.cct Lessons/
cp "$DATA/Circuits/Square.cct" Circuits/
cat > userset.dat <<'SET'
SUPPRESS_DEMO = 1
SET

e2e_start
e2e_main_window
sleep 1
# As large as the screen, as a maximized window is.
read -r SW SH < <(xdotool getdisplaygeometry)
xdotool windowmove --sync "$WIN" 0 0 2>/dev/null
xdotool windowsize --sync "$WIN" "$SW" "$SH" 2>/dev/null
sleep 0.5
eval "$(xdotool getwindowgeometry --shell "$WIN")"
echo "workspace ${WIDTH}x${HEIGHT} on ${SW}x${SH}"
[ "$WIDTH" -ge $((SW - 40)) ] || fail "the workspace could not be made as wide as the screen"

# Lessons > the first lesson.
xdotool windowfocus --sync "$WIN" 2>/dev/null
xdotool key alt+l
sleep 0.5
xdotool key Return
IW=""
for _ in $(seq 50); do
  IW="$(xdotool search --onlyvisible --name '^Instructions for' 2>/dev/null | head -1)"
  [ -n "$IW" ] && break
  sleep 0.2
done
[ -n "$IW" ] || fail "no instruction window"

# 1 when the instruction window is above the workspace in the stacking order.
above() {
  local list
  list="$(xprop -root _NET_CLIENT_LIST_STACKING | sed 's/.*# //; s/,//g')"
  local i=0 iw=-1 ws=-1 w
  for w in $list; do
    [ $((w)) -eq "$IW" ] && iw=$i
    [ $((w)) -eq "$WIN" ] && ws=$i
    i=$((i + 1))
  done
  [ "$iw" -ge 0 ] && [ "$ws" -ge 0 ] && [ "$iw" -gt "$ws" ]
}
above || fail "the instruction window opened behind its workspace"

# A click on an empty spot of the workspace, then the focus given to the
# workspace as Next gives it.
xdotool mousemove --window "$WIN" $((WIDTH / 3)) $((HEIGHT / 2)) click 1
sleep 0.7
above || fail "a click on the workspace put the instruction window behind it"
xdotool windowactivate --sync "$WIN" 2>/dev/null
sleep 0.7
above || fail "the workspace taking the focus put the instruction window behind it"
echo "the instruction window stays above its maximized workspace"

e2e_quit
