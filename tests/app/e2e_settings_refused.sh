#!/usr/bin/env bash
# End to end: a settings file that cannot be read as one (a pipe beside a
# default.dat in the start-up folder; a link to /dev/zero in the user's data
# folder) holds nothing up: a box says which file was not read, the first
# window follows once it is closed, the program stays small, and after a
# change and SIGTERM the planted file is still what it was.
set -uo pipefail
. "$(dirname "$0")/e2e_lib.sh"
e2e_begin "$1"
e2e_wm
export HOME="$WORK/home"
unset XDG_DATA_HOME
USER_DATA="$HOME/.local/share/vorlanix"

# check_refused FOLDER FILE KIND: starts in the current folder and expects
# FILE, of KIND (p for a pipe, h for a link), to be refused and kept.
check_refused() {
  e2e_start
  local box
  box="$(waitfor 'Warning')" || fail "no box said that $2 was not read"
  sleep 1
  local rss
  rss="$(awk '/VmRSS/ {print $2}' "/proc/$PID/status")"
  echo "$2 refused; the program holds $rss kB"
  [ "$rss" -lt 400000 ] || fail "the program grew to $rss kB reading $2"
  xdotool windowactivate --sync "$box" 2>/dev/null
  xdotool key Return
  e2e_main_window
  # A change to the settings, which the quit would save.
  xdotool windowactivate --sync "$WIN" 2>/dev/null
  xdotool key F4
  sleep 0.5
  e2e_quit || exit 1
  grep -q "is not opened: it is not a regular file" "$WORK/out.txt" || fail "the refusal was not said on the error stream"
  test "-$3" "$1/$2" || fail "$2 was written over"
}

# The start-up folder: a pipe as userset.dat beside a default.dat.
mkdir -p "$WORK/start"
cd "$WORK/start" || exit 1
printf 'SUPPRESS_DEMO = 1\n' > default.dat
mkfifo userset.dat
check_refused "$WORK/start" userset.dat p

# The user's data folder, where a start outside a program folder goes.
mkdir -p "$USER_DATA" "$WORK/elsewhere"
ln -s /dev/zero "$USER_DATA/userset.dat"
printf 'SUPPRESS_DEMO = 1\n' > "$USER_DATA/default.dat"
cd "$WORK/elsewhere" || exit 1
check_refused "$USER_DATA" userset.dat h
echo "both refused files kept"
