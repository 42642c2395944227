#!/usr/bin/env bash
# Each folder includes only from itself and from what it stands on, as the README's Layout
# table draws the layers; config/, telnet/ and link/ stay free of Qt, and texts/ of everything but Qt Core.
# Usage: IncludeLayersTest.sh SOURCE_DIR
set -uo pipefail
cd "$1" || exit 1

declare -A allowed=(
  [config]="config serial/ByteLink.h serial/LineSettings.h"
  [telnet]="telnet"
  [serial]="serial telnet"
  [link]="link serial/LineSettings.h"
  [terminal]="terminal serial"
  [resources]="resources"
  [texts]="texts serial/OpenResult.h serial/LineSettings.h"
  [app]="app config serial terminal resources texts"
  [sim]="sim config serial"
  [cli]="cli config serial link texts"
  # Within cli/, the concerns stand on one another in this order; the top of cli/ holds
  # what they all share and the commands that tie them together.
  [cli/edit]="cli/edit cli/Shown.h cli/UsageError.h config texts"
  [cli/request]="cli/request cli/edit cli/CommandTable.h cli/Shown.h cli/UsageError.h config serial link texts"
  [cli/run]="cli/run cli/request cli/edit config serial link texts"
  [cli/report]="cli/report cli/run cli/edit cli/Shown.h config link texts"
)

status=0
for folder in "${!allowed[@]}"; do
  while IFS= read -r found; do
    file=${found%%:*}
    included=$(sed -E 's/.*#include "([^"]+)".*/\1/' <<<"$found")
    ok=0
    for rule in ${allowed[$folder]}; do
      case $included in "$rule" | "$rule"/*) ok=1 ;; esac
    done
    if [ "$ok" = 0 ]; then
      echo "FAIL: $file includes $included; $folder/ may include only from: ${allowed[$folder]}"
      status=1
    fi
  done < <(grep -rn '#include "' "$folder" --include='*.h' --include='*.cpp')
done

if qt=$(grep -rn '#include <Q' config telnet link --include='*.h' --include='*.cpp'); then
  echo "FAIL: config/, telnet/ and link/ are plain C++, but:"
  echo "$qt"
  status=1
fi
if qt=$(grep -rn '#include <Q' texts --include='*.h' --include='*.cpp' | grep -v -E '#include <Q(String|StringList|Latin1String)>'); then
  echo "FAIL: texts/ takes only strings from Qt Core, but:"
  echo "$qt"
  status=1
fi
[ "$status" = 0 ] && echo "every folder includes only what its layer may"
exit $status
