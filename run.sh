#!/usr/bin/env bash
# Installs what is missing, builds, and starts Tavrin_Config with the module simulator as COM1.
# The simulator's link lives in a private ports folder: the user's own links stay untouched.
set -euo pipefail
cd "$(dirname "$0")"

scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF -DTAVRIN_PACKAGING=OFF >/dev/null
cmake --build build

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "Tavrin_Config is a desktop program and needs a graphical display, but none is set" >&2
  echo "(DISPLAY and WAYLAND_DISPLAY are empty). Run it from a desktop session, or with ssh -X." >&2
  exit 1
fi

ports_home=$(mktemp -d)
sim_pid=
cleanup() {
  [ -n "$sim_pid" ] && kill "$sim_pid" 2>/dev/null && wait "$sim_pid" 2>/dev/null
  rm -rf "$ports_home"
}
trap cleanup EXIT

export XDG_CONFIG_HOME=$ports_home
. scripts/simulator.sh
start_simulator "$ports_home/tavrin-sim.log" build/sim/tavrin-sim --link COM1
echo "Module simulator: $(head -n1 "$ports_home/tavrin-sim.log") as COM1"

build/app/Tavrin_Config
