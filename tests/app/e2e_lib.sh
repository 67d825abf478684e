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

shot() { import -window "$WIN" "$WORK/shot.png" 2>/dev/null || fail "no screenshot"; }

pixel() {  # pixel X Y of shot.png as RRGGBB
  convert "$WORK/shot.png" -crop "1x1+$1+$2" -depth 8 txt:- | tail -1 | grep -o '#[0-9A-F]\{6\}' | tr -d '#'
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
