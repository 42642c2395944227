#!/usr/bin/env bash
# The window and the simulator started with their standard streams closed, as a launcher
# may start a program: no port, lock file or pseudo-terminal may take a stream's number, or
# whatever the program prints would go into it. The window runs with Qt's debug output on,
# so that it prints all the time.
# Usage: ClosedStreamsTest.sh PATH/TO/Tavrin_Config PATH/TO/tavrin-sim
set -uo pipefail
app=$1
sim=$2

. "$(dirname "$0")/support/programs.sh"
link=$home/Tavrin_Config/ports/COM1

# waits_for SECONDS COMMAND...: true once the command is, false when the time runs out.
waits_for() {
  local tries=$(($1 * 10))
  shift
  for _ in $(seq "$tries"); do
    "$@" && return 0
    sleep 0.1
  done
  return 1
}

# Each standard stream of the process is the null device.
streams_held() {
  local pid=$1 name=$2
  for stream in 0 1 2; do
    target=$(readlink "/proc/$pid/fd/$stream")
    [ "$target" = /dev/null ] || fail "$name's standard stream $stream is $target"
  done
  echo "$name: standard streams held on /dev/null"
}

# The files the process has open, one a line.
open_files() {
  for fd in "/proc/$1/fd/"*; do readlink "$fd"; done
}

"$sim" --link COM1 <&- >&- 2>&- &
sim_pid=$!
waits_for 5 test -L "$link" || fail "the simulator did not link COM1"
device=$(readlink "$link")
streams_held "$sim_pid" tavrin-sim

QT_QPA_PLATFORM=offscreen QT_LOGGING_RULES='*.debug=true' "$app" <&- >&- 2>&- &
app_pid=$!
port_open() { grep -qx "$device" <<<"$(open_files "$app_pid")"; }
waits_for 30 port_open || fail "the window did not open COM1 ($device)"
sleep 1 # debug output meanwhile
streams_held "$app_pid" Tavrin_Config

lock=$(open_files "$app_pid" | grep '/LCK\.\.' | head -n1)
[ -n "$lock" ] || fail "the window holds no lock file for $device"
grep -q '^qt\.' "$lock" && fail "Qt's output went into the lock file $lock"
echo "the lock file $lock holds only the lock"
exit 0
