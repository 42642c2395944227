# Sourced by the scripts that run the program against the module simulator.
#
# start_simulator LOG SIMULATOR [OPTION...]: starts the simulator in the background, its
# output in LOG and its process id in sim_pid, and returns once it has printed its link
# line. Fails, saying what the simulator printed, when it ends first or takes over 5 s.
start_simulator() {
  local log=$1
  shift
  "$@" >"$log" 2>&1 &
  sim_pid=$!
  local _
  for _ in $(seq 50); do
    grep -q '^link ' "$log" && return 0
    kill -0 "$sim_pid" 2>/dev/null || break
    sleep 0.1
  done
  echo "the simulator did not link its port; it printed:" >&2
  sed 's/^/  /' "$log" >&2
  return 1
}
