#!/usr/bin/env bash
# The real program as a user starts it, on a (virtual) display with the simulator as COM1:
# its window maps with its title, and Escape ends it.
# Usage: RealWindowTest.sh PATH/TO/Tavrin_Config PATH/TO/tavrin-sim
set -uo pipefail
app=$1
sim=$2
title='Norvane配置工具 V1.1'

. "$(dirname "$0")/support/programs.sh"
. "$(dirname "$0")/../scripts/simulator.sh"
start_simulator "$home/sim.log" "$sim" --link COM1 || fail "the simulator did not link COM1"

started=$(date +%s%N)
"$app" &
app_pid=$!
window=$(timeout 30 xdotool search --sync --onlyvisible --name "^${title}\$" | head -n1)
[ -n "$window" ] || fail "no window titled $title appeared"
shown=$(date +%s%N)
echo "window $window titled '$title' mapped $(((shown - started) / 1000000)) ms after start"

sleep 2
echo "memory once idle: $(grep VmRSS "/proc/$app_pid/status" | tr -s ' ')"

xdotool windowfocus --sync "$window" 2>/dev/null || xdotool windowfocus "$window"
xdotool key Escape
for _ in $(seq 100); do
  kill -0 "$app_pid" 2>/dev/null || break
  sleep 0.1
done
kill -0 "$app_pid" 2>/dev/null && fail "the program still runs after Escape"
wait "$app_pid"
status=$?
app_pid=
[ "$status" -eq 0 ] || fail "the program ended with status $status"
echo "Escape ended the program"
