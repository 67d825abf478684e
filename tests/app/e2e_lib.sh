# Sourced by the end-to-end scripts: starting the real program under the
# test run's X server in a fresh folder, finding its windows, failing with
# its output, screenshots, and quitting it with SIGTERM.

# e2e_begin BIN: skips (77) without an X server, else selects it and makes a
# fresh folder WORK (removed on exit) the current one.
e2e_begin() {
  BIN="$1"
  if [ -z "${VX_E2E_DISPLAY:-}" ]; then
    echo "no X server for end-to-end tests (VX_E2E_DISPLAY unset)"
    exit 77
  fi
  export DISPLAY="$VX_E2E_DISPLAY"
  export QT_QPA_PLATFORM=xcb
  WORK="$(mktemp -d /tmp/vorlanix-e2e-XXXXXX)"
  trap 'rm -rf "$WORK"' EXIT
  cd "$WORK" || exit 1
}

# Starts the program in the background (PID) with its output in out.txt.
e2e_start() {
  "$BIN" >"$WORK/out.txt" 2>&1 &
  PID=$!
}

fail() { echo "$1"; kill -9 "$PID" 2>/dev/null; cat "$WORK/out.txt"; exit 1; }

waitfor() {  # waitfor TITLE: prints the id of the visible window of that title
  local w=""
  for _ in $(seq 1 150); do
    w="$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -1)"
    [ -n "$w" ] && { echo "$w"; return 0; }
    kill -0 "$PID" 2>/dev/null || return 1
    sleep 0.2
  done
  return 1
}

# Sets WIN to the first window, 'Untitled 0'.
e2e_main_window() {
  WIN="$(waitfor 'Untitled 0')" && return 0
  kill -0 "$PID" 2>/dev/null || fail "program ended before showing its window"
  fail "no window titled 'Untitled 0' appeared"
}

# file_dialog KEY TITLE: the File menu's item of KEY, whose file dialog titled
# TITLE then has the keyboard.
file_dialog() {
  xdotool key alt+f
  sleep 0.4
  xdotool key "$1"
  local dlg
  dlg="$(waitfor "$2")" || fail "no dialog '$2'"
  xdotool windowfocus --sync "$dlg" 2>/dev/null
  sleep 0.3
}

# open_circuit NAME: File > Open, the name typed, Enter.
open_circuit() {
  file_dialog o 'Load a circuit.'
  xdotool type --delay 20 "$1"
  xdotool key Return
}

shot() { import -window "$WIN" "$WORK/shot.png" 2>/dev/null || fail "no screenshot"; }

pixel() {  # pixel X Y of shot.png as RRGGBB
  convert "$WORK/shot.png" -crop "1x1+$1+$2" -depth 8 txt:- | tail -1 | grep -o '#[0-9A-F]\{6\}' | tr -d '#'
}

# Clicks once where the pointer rests and checks that a part held there was
# dropped: at X Y its body shows the unused-part colour (blue, as the scripts
# set it); an outline alone would leave the white canvas there.
click_drops() {  # click_drops X Y NAME
  xdotool click 1
  sleep 0.7
  shot
  if [ -n "${VX_E2E_SHOT:-}" ]; then cp "$WORK/shot.png" "$VX_E2E_SHOT"; fi
  local got
  got="$(pixel "$1" "$2")"
  echo "$3 body at ($1, $2): $got"
  [ "$got" = "0000FF" ] || fail "the first click did not drop the $3 (pixel $got)"
}

# Sets TOP to where a white canvas starts: the first run of 20 white rows in
# the column x = 400 of a new screenshot.
e2e_canvas_top() {
  shot
  TOP=""
  local run=0 y line
  while read -r line; do
    y="$(echo "$line" | sed 's/^0,\([0-9]*\):.*/\1/')"
    if echo "$line" | grep -q '(255,255,255'; then
      run=$((run + 1))
      if [ "$run" -ge 20 ]; then TOP=$((y - 19)); break; fi
    else
      run=0
    fi
  done <<< "$(convert "$WORK/shot.png" -crop 1x600+400+0 -depth 8 txt:- | grep -o '^0,[0-9]*: ([^)]*)')"
  [ -n "$TOP" ] || fail "no white canvas found"
}

# Sends SIGTERM and succeeds when the program ends with status 0.
e2e_quit() {
  kill -TERM "$PID"
  for _ in $(seq 1 100); do
    kill -0 "$PID" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$PID" 2>/dev/null && fail "program did not quit on SIGTERM"
  wait "$PID"
  local status=$?
  cat "$WORK/out.txt"
  echo "exit status $status"
  [ "$status" -eq 0 ]
}

# Ends what e2e_wm and e2e_own_screen started, then removes WORK.
e2e_cleanup() {
  if [ -n "${WM_PID:-}" ]; then kill "$WM_PID" 2>/dev/null; wait "$WM_PID" 2>/dev/null; fi
  if [ -n "${XVFB_PID:-}" ]; then kill "$XVFB_PID" 2>/dev/null; wait "$XVFB_PID" 2>/dev/null; fi
  rm -rf "$WORK"
}

# e2e_wm: a window manager (openbox) on the test's display while the test
# runs, so that focus, activation, frames and placement are as on a desktop.
# Skips (77) when openbox is missing.
e2e_wm() {
  if ! command -v openbox >/dev/null 2>&1; then
    echo "openbox is missing (scripts/setup installs it)"
    exit 77
  fi
  trap e2e_cleanup EXIT
  openbox --sm-disable >"$WORK/openbox.txt" 2>&1 &
  WM_PID=$!
  local check
  for _ in $(seq 1 100); do
    check="$(xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -o '0x[0-9a-f]*')"
    [ -n "$check" ] && xprop -id "$check" _NET_WM_NAME 2>/dev/null | grep -q Openbox && return 0
    sleep 0.1
  done
  cat "$WORK/openbox.txt"
  echo "openbox did not start"
  exit 1
}

# e2e_own_screen WxH: the test's own X server of that size (on a free
# display number) in place of the shared one, for what depends on the size.
e2e_own_screen() {
  trap e2e_cleanup EXIT
  Xvfb -displayfd 8 -screen 0 "${1}x24" -nolisten tcp -noreset 8>"$WORK/display" 2>"$WORK/xvfb.txt" &
  XVFB_PID=$!
  local n=""
  for _ in $(seq 1 100); do
    n="$(tr -dc 0-9 <"$WORK/display" 2>/dev/null)"
    [ -n "$n" ] && break
    sleep 0.1
  done
  [ -n "$n" ] || { cat "$WORK/xvfb.txt"; echo "no X server of its own"; exit 1; }
  export DISPLAY=":$n"
}

# Sets FX FY FW FH to the window's rectangle with its frame, on the screen.
frame_rect() {
  local info ext l r t b
  info="$(xwininfo -id "$1")"
  FX="$(echo "$info" | sed -n 's/^ *Absolute upper-left X: *\(-\?[0-9]*\).*/\1/p')"
  FY="$(echo "$info" | sed -n 's/^ *Absolute upper-left Y: *\(-\?[0-9]*\).*/\1/p')"
  FW="$(echo "$info" | sed -n 's/^ *Width: *\([0-9]*\).*/\1/p')"
  FH="$(echo "$info" | sed -n 's/^ *Height: *\([0-9]*\).*/\1/p')"
  ext="$(xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null | grep -o '[0-9]*, [0-9]*, [0-9]*, [0-9]*')"
  if [ -n "$ext" ]; then
    IFS=', ' read -r l r t b <<<"$ext"
    FX=$((FX - l)); FY=$((FY - t)); FW=$((FW + l + r)); FH=$((FH + t + b))
  fi
}

# wire_tool_shown (after e2e_canvas_top): the Wire tool, after six run tools
# and a separator, has dark pixels while the editing palette is shown; the run
# palette leaves that place empty.
wire_tool_shown() {
  local WIRE_X=$((2 + 6 * 25 + 11))
  shot
  local min
  min="$(convert "$WORK/shot.png" -crop "24x24+$WIRE_X+$((TOP - 27))" +repage -colorspace gray -format '%[fx:minima]' info:)"
  awk -v m="$min" 'BEGIN { exit !(m < 0.3) }'
}
