# Sourced by the tests that run the real programs: a settings home of their own, the
# window's and the simulator's processes (app_pid, sim_pid) ended with the test, and fail.
home=$(mktemp -d)
export XDG_CONFIG_HOME=$home
sim_pid=
app_pid=
cleanup() {
  [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null
  [ -n "$sim_pid" ] && kill "$sim_pid" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$home"
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; exit 1; }
