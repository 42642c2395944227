#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: once in an optimised build, once
# with the address and undefined-behaviour sanitizers; then every fuzz target over its seed
# corpus and for 30 s of fresh inputs.
set -euo pipefail
cd "$(dirname "$0")"

scripts/install-deps.sh --test

# A locale that writes a decimal comma, so that the frequency display is tested against one.
mkdir -p build-locales
[ -d build-locales/de_DE.UTF-8 ] || localedef -i de_DE -f UTF-8 build-locales/de_DE.UTF-8
export LOCPATH=$PWD/build-locales

cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build-test
ctest --test-dir build-test --output-on-failure -j2

cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTAVRIN_SANITIZE=ON >/dev/null
cmake --build build-sanitize
# Leaks are checked; only third-party memory that lives as long as the process is let pass.
ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS=suppressions=$PWD/tests/lsan.supp:print_suppressions=0 \
  ctest --test-dir build-sanitize --output-on-failure -j2

scripts/fuzz.sh 30
