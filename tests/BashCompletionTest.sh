#!/usr/bin/env bash
# The bash completion of tavrin-cli, run as bash-completion runs it: commands, options,
# the values of coded options, port names and files. Its lists are compared with what the
# program itself says, so that the two cannot drift apart: each command's options with its
# help, each coded option's values with what the program allows.
# Usage: BashCompletionTest.sh COMPLETION_SCRIPT TAVRIN_CLI
set -uo pipefail
script=$1
program=$2

failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

library=/usr/share/bash-completion/bash_completion
[ -f "$library" ] || { echo "FAIL: bash-completion is not installed ($library)"; exit 1; }
# shellcheck source=/dev/null
. "$library"
# shellcheck source=/dev/null
. "$script" || { echo "FAIL: $script does not load"; exit 1; }
function=$(complete -p tavrin-cli 2>/dev/null | sed -n 's/.*-F \([^ ]*\) .*/\1/p')
[ -n "$function" ] || { echo "FAIL: $script registers no completion for tavrin-cli"; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_CONFIG_HOME=$work LC_ALL=C.UTF-8

# What completing the last of the words offers, sorted, on one line.
offered() {
  COMP_WORDS=(tavrin-cli "$@")
  COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
  COMP_LINE="${COMP_WORDS[*]}"
  COMP_POINT=${#COMP_LINE}
  COMPREPLY=()
  "$function" tavrin-cli "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
  printf '%s\n' "${COMPREPLY[@]}" | sort | xargs
}

# expect "WORDS..." "what is offered"
expect() {
  local -a words
  read -r -a words <<<"$1"
  [[ -z $1 || $1 == *' ' ]] && words+=("")
  local got
  got=$(offered "${words[@]}")
  [ "$got" = "$2" ] || fail "completing 'tavrin-cli $1' offers '$got', not '$2'"
}

sorted() { tr ' ,' '\n' | sed '/^$/d' | sort | xargs; }

# A few completions as a user meets them.
expect "wr" "write"
expect "write --parity " "even none odd"
expect "write --parity=o" "odd"
expect "write COM1 --band 9" "900M"
expect "write COM1 --type rs" "RS232 RS485"
expect "read com1" "COM1 COM10 COM11 COM12"
expect "read COM1 C" "$(printf 'COM%s\n' {1..12} | sort | xargs)"
# A port on the network: the scheme, then a host that the machine knows, up to the colon
# before its TCP port. Readline splits the word at its colons, so what is offered is the
# part after the last one.
printf '192.0.2.7 bench3\n' >"$work/hosts"
HOME=$work HOSTFILE=$work/hosts
expect "read Rf" "rfc2217://"
expect "read COM1 rfc2217://be" "//bench3:"
expect "link rfc2217://bench3:2217 RFC2217://BE" "//bench3:"
expect "--lang zh re" "read"
expect "help w" "write"
expect "write --channel " ""
expect "read COM1 --dr" ""
expect "write COM1 --dr" "--dry-run"
expect "scan -" "$(echo -h -j -q --help --json --lang --log --quiet --timeout | sorted)"
touch "$work/bench.csv" "$work/bench.log"
expect "write --plan $work/bench.c" "$work/bench.csv"
expect "read COM1 --log $work/bench.l" "$work/bench.log"
[[ $(offered read /dev/tt) == */dev/tty* ]] || fail "completing 'tavrin-cli read /dev/tt' offers no /dev/tty device"

# The commands and each command's options, as the program's help lists them.
help=$("$program" --help) || fail "$program --help failed"
commands=$(sed -n '/^Commands:/,/^$/p' <<<"$help" | sed -nE 's/^  ([a-z]+)( .*)?$/\1/p' | sorted)
[ -n "$commands" ] || fail "no commands found in '$program --help'"
expect "" "$commands"
# Options are the first column of the help's entries: "  -j, --json", "  --log FILE".
options_in() { sed -nE 's/^  (-[A-Za-z]), (--[a-z-]+).*/\1 \2/p; s/^  (--[a-z-]+).*/\1/p' | sorted; }
expect "-" "$(options_in <<<"$help")"
for command in $commands; do
  expect "$command -" "$("$program" help "$command" | options_in)"
done

# The values of each coded option, as the program's message about a wrong one allows them.
for option in band type baud data-bits parity stop-bits lang; do
  message=$("$program" write COM1 "--$option" 'not-a-value' 2>&1 >/dev/null)
  allowed=$(sed -n 's/.*allowed: \(.*\)$/\1/p' <<<"$message" | head -n1 | sorted)
  [ -n "$allowed" ] || fail "no allowed values in the message for --$option: $message"
  expect "write COM1 --$option " "$allowed"
done

echo "$failures failures"
[ "$failures" -eq 0 ]
