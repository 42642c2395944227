#!/usr/bin/env bash
# The Debian package that cpack makes of the build: lintian finds no error and no warning,
# its version is the project's, and dpkg-shlibdeps filled in the libraries it needs.
# Usage: DebianPackageTest.sh BUILD_DIR VERSION
set -uo pipefail
build=$1
version=$2

out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$out" >"$out/cpack.log" 2>&1 || { cat "$out/cpack.log"; echo "FAIL: cpack failed"; exit 1; }
package=$(ls "$out"/*.deb)
echo "package: $(basename "$package"), $(stat -c %s "$package") bytes"

[ "$(dpkg-deb -f "$package" Package)" = tavrin-config ] || fail "package name is '$(dpkg-deb -f "$package" Package)'"
[ "$(dpkg-deb -f "$package" Version)" = "$version" ] || fail "package version is '$(dpkg-deb -f "$package" Version)', the project is $version"
depends=$(dpkg-deb -f "$package" Depends)
echo "Depends: $depends"
for library in libc6 libqt6widgets6 libqt6serialport6 qt6-qpa-plugins; do
  [[ $depends == *"$library"* ]] || fail "Depends lacks $library"
done
echo "Recommends: $(dpkg-deb -f "$package" Recommends)"

# Info tags are shown for the record; errors and warnings fail.
lintian --fail-on error,warning --display-info --pedantic "$package" 2>&1 | grep -v '^running with root privileges'
[ "${PIPESTATUS[0]}" -eq 0 ] || fail "lintian reports errors or warnings (above)"

echo "$failures failures"
[ "$failures" -eq 0 ]
