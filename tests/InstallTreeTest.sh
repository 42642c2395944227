#!/usr/bin/env bash
# What `cmake --install` puts in place, checked as a desktop and a user see it: the menu
# entry, the AppStream metadata, a manual page for each program, the bash completion, the
# icon at every size, no path into the sources or the build, and the installed programs
# running on their own.
# Run it on a display (xvfb-run): the installed window is started.
# Usage: InstallTreeTest.sh BUILD_DIR SOURCE_DIR PREFIX VERSION REAL_WINDOW_TEST
set -uo pipefail
build=$1
source=$2
prefix=$3
version=$4
real_window_test=$5

destdir=$(mktemp -d)
trap 'rm -rf "$destdir"' EXIT
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# Stripped, as the package has them: debug information names the sources by design.
DESTDIR=$destdir cmake --install "$build" --strip >/dev/null || { echo "FAIL: cmake --install failed"; exit 1; }
root=$destdir$prefix
cd "$root" || exit 1
mapfile -t programs < <(cd bin && ls)
echo "installed under $prefix: ${programs[*]}"
[ ${#programs[@]} -gt 0 ] || fail "bin/ is empty"

# The menu entry.
desktop_files=(share/applications/*.desktop)
[ -f "${desktop_files[0]}" ] || fail "no desktop entry in share/applications"
for entry in "${desktop_files[@]}"; do
  report=$(desktop-file-validate "$entry" 2>&1) || true
  [ -z "$report" ] || fail "desktop-file-validate $entry: $report"
  exec_program=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$entry")
  [ -x "bin/$exec_program" ] || fail "$entry starts '$exec_program', which is not in bin/"
  icon=$(sed -n 's/^Icon=//p' "$entry")
  for size in 16 32 48 64 128 256; do
    png=share/icons/hicolor/${size}x${size}/apps/$icon.png
    if [ ! -f "$png" ]; then
      fail "icon $icon has no $png"
    else
      kind=$(file -b "$png")
      [[ $kind == "PNG image data, $size x $size,"* ]] || fail "$png is not a $size x $size PNG: $kind"
    fi
  done
  svg=share/icons/hicolor/scalable/apps/$icon.svg
  [[ $(file -b "$svg" 2>&1) == "SVG Scalable Vector Graphics image"* ]] || fail "$svg is not an SVG image: $(file -b "$svg" 2>&1)"
done

# The AppStream metadata: clean even to the pedantic validator, its desktop entry found.
metainfo_files=(share/metainfo/*.metainfo.xml)
[ -f "${metainfo_files[0]}" ] || fail "no metainfo file in share/metainfo"
for metainfo in "${metainfo_files[@]}"; do
  issues=$(appstreamcli validate --no-net --pedantic "$metainfo" 2>&1 | grep -E '^[EWIP]: ')
  [ -z "$issues" ] || fail "appstreamcli validate --pedantic $metainfo:"$'\n'"$issues"
  release=$(grep -o -m1 '<release version="[^"]*"' "$metainfo" | cut -d'"' -f2)
  [ "$release" = "$version" ] || fail "$metainfo: newest release is '$release', the project is $version"
  provided=$(grep -o '<binary>[^<]*</binary>' "$metainfo" | sed 's/<[^>]*>//g' | sort | tr '\n' ' ')
  installed=$(printf '%s\n' "${programs[@]}" | sort | tr '\n' ' ')
  [ "$provided" = "$installed" ] || fail "$metainfo provides binaries '$provided', bin/ holds '$installed'"
done
tree_report=$(appstreamcli validate-tree --no-net "$root" 2>&1) || fail "appstreamcli validate-tree:"$'\n'"$tree_report"

# A manual page for every program, rendered without a warning, listing every option the
# program's --help prints, and for tavrin-cli every option of each command's own help.
for program in "${programs[@]}"; do
  page=share/man/man1/$program.1.gz
  if [ ! -f "$page" ]; then
    fail "bin/$program has no manual page $page"
    continue
  fi
  warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man -l --warnings "$page" 2>&1 >/dev/null)
  [ -z "$warnings" ] || fail "man -l $page warns:"$'\n'"$warnings"
  # The window program has no options, and started it would open its window.
  [ "$program" = Tavrin_Config ] && continue
  help=$(LC_ALL=C.UTF-8 timeout 10 "bin/$program" --help 2>&1) || fail "bin/$program --help failed: $help"
  if [ "$program" = tavrin-cli ]; then
    for command in $(sed -n '/^Commands:/,/^$/s/^  \([a-z][a-z]*\).*/\1/p' <<<"$help"); do
      help+=$'\n'$(LC_ALL=C.UTF-8 timeout 10 "bin/$program" help "$command" 2>&1) || fail "bin/$program help $command failed"
    done
  fi
  text=$(LC_ALL=C.UTF-8 MANWIDTH=200 man -l "$page" 2>/dev/null)
  for option in $(grep -oE -- '--[a-z][a-z0-9-]*' <<<"$help" | sort -u); do
    grep -qE -- "^ +(-[^ ]+, )*$option( |,|$)" <<<"$text" || fail "$page has no entry for $program's option $option"
  done
done

# The bash completion, where bash-completion looks for it, in step with the installed program.
completion=share/bash-completion/completions/tavrin-cli
if [ ! -f "$completion" ]; then
  fail "no bash completion $completion"
else
  report=$("$source/tests/BashCompletionTest.sh" "$root/$completion" "$root/bin/tavrin-cli" 2>&1) ||
    fail "the installed bash completion:"$'\n'"$report"
fi

# The Debian change log starts with this version.
changelog=share/doc/tavrin-config/changelog.gz
top=$(zcat "$changelog" 2>/dev/null | head -n1)
[[ $top == "tavrin-config ($version) "* ]] || fail "$changelog starts '$top', not with version $version"
[ -f share/doc/tavrin-config/copyright ] || fail "no share/doc/tavrin-config/copyright"

# Nothing refers to where it was built from.
while IFS= read -r -d '' file; do
  reader=(cat)
  [[ $file == *.gz ]] && reader=(zcat)
  for place in "$source" "$build"; do
    "${reader[@]}" "$file" | grep -qaF "$place" && fail "$file refers to $place"
  done
done < <(find . -type f -print0)

# The installed programs, as a user starts them.
"$real_window_test" "$root/bin/Tavrin_Config" "$root/bin/tavrin-sim" || fail "the installed programs did not run as a user starts them"

echo "$failures failures"
[ "$failures" -eq 0 ]
