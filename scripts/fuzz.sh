#!/usr/bin/env bash
# Builds every fuzz target (tests/fuzz) with Clang's libFuzzer and the address and
# undefined-behaviour sanitizers, in build-fuzz/, then runs each: first over its seed
# corpus, then for SECONDS (default 60) of fresh inputs, two targets at a time. Inputs the
# fuzzer finds go to build-fuzz/corpus/NAME/, a crash or hang to build-fuzz/findings/.
# Exits non-zero when any target fails.
#
# Usage: scripts/fuzz.sh [SECONDS] [TARGET...]
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-60}
shift || true
[[ $seconds =~ ^[0-9]+$ ]] || { echo "fuzz.sh: SECONDS must be a whole number, not '$seconds'" >&2; exit 64; }

scripts/install-deps.sh --fuzz
build=build-fuzz
cmake -S . -B $build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++-14 \
  -DTAVRIN_FUZZ=ON -DBUILD_TESTING=OFF -DTAVRIN_PACKAGING=OFF >/dev/null
cmake --build $build --target fuzz_targets

if [ $# -gt 0 ]; then
  targets=("$@")
else
  mapfile -t targets < $build/fuzz-targets.txt
fi
mkdir -p $build/findings $build/logs

# One target: the seeds once each, then fresh inputs; a summary line either way.
run_target() {
  local name=$1 seconds=$2 build=$3
  local program=$build/tests/fuzz/$name seeds=tests/fuzz/corpus/$name log=$build/logs/$name.log
  local options=(-artifact_prefix=$build/findings/$name- -timeout=10 -rss_limit_mb=2048 -print_final_stats=1)
  [ -f tests/fuzz/$name.dict ] && options+=(-dict=tests/fuzz/$name.dict)
  mkdir -p $build/corpus/$name
  if ! "$program" "${options[@]}" -runs=0 "$seeds" >"$log" 2>&1; then
    echo "$name: FAILED on its seed corpus (see $log)"
    return 1
  fi
  if [ "$seconds" -gt 0 ] &&
    ! "$program" "${options[@]}" -max_total_time="$seconds" $build/corpus/$name "$seeds" >>"$log" 2>&1; then
    echo "$name: FAILED (see $log; the input is in $build/findings/)"
    return 1
  fi
  local runs speed edges
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | tail -1 | grep -o '[0-9]*$')
  speed=$(grep -o 'stat::average_exec_per_sec: *[0-9]*' "$log" | tail -1 | grep -o '[0-9]*$')
  edges=$(grep -o 'cov: [0-9]*' "$log" | tail -1 | grep -o '[0-9]*$')
  echo "$name: ok, ${runs:-0} runs, ${speed:-0} per second, ${edges:-0} edges covered"
}
export -f run_target

summary=$build/logs/summary
printf '%s\n' "${targets[@]}" | xargs -P 2 -I{} bash -c 'run_target "$@"' _ {} "$seconds" $build | tee $summary || true
passed=$(grep -c ': ok,' $summary || true)
failed=$((${#targets[@]} - passed))
echo "fuzz: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
