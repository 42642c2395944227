#!/usr/bin/env bash
# The real program started without a display: it says so in Chinese and English on standard
# error and ends with status 1, before Qt is started. Asked for the offscreen platform, which
# needs no display, it starts as before and runs until it is stopped.
# Usage: NoDisplayTest.sh PATH/TO/Tavrin_Config
set -uo pipefail
app=$1

home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

# COM1, which the window opens at start, leads to a device that does not exist.
mkdir -p "$home/Tavrin_Config/ports"
ln -s "$home/no-such-device" "$home/Tavrin_Config/ports/COM1"
without_display() { env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM XDG_CONFIG_HOME="$home" "$@"; }

without_display timeout 60 "$app" 2>"$home/stderr"
status=$?
[ "$status" -eq 1 ] || fail "without a display the program ended with status $status, not 1: $(cat "$home/stderr")"
grep -q '^Tavrin_Config: 没有可用的图形显示' "$home/stderr" || fail "no Chinese line: $(cat "$home/stderr")"
grep -q '^Tavrin_Config: there is no graphical display' "$home/stderr" || fail "no English line: $(cat "$home/stderr")"
grep -q 'qt\.qpa' "$home/stderr" && fail "Qt was started: $(cat "$home/stderr")"
echo "without a display: status 1, and on standard error:"
cat "$home/stderr"

# Asked for the offscreen platform, the window comes up and stays until it is closed:
# timeout ends it (status 124).
starts_offscreen() {
  local asked=$1
  shift
  without_display "$@" 2>"$home/stderr"
  status=$?
  [ "$status" -eq 124 ] || fail "with $asked the program ended with status $status: $(cat "$home/stderr")"
  grep -q 'no graphical display' "$home/stderr" && fail "with $asked the program refused to start"
  echo "with $asked: the window started"
}
starts_offscreen "-platform offscreen" timeout 5 "$app" -platform offscreen
starts_offscreen "QT_QPA_PLATFORM=offscreen" QT_QPA_PLATFORM=offscreen timeout 5 "$app"
