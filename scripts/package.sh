#!/usr/bin/env bash
# Builds the Debian package from this checkout: installs what is missing, makes a Release
# build without tests, packs it with cpack, checks it with lintian, and prints its path.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh --package

# Debian builds its packages with the flags dpkg-buildflags gives. CMake takes CXXFLAGS and
# LDFLAGS from the environment when it first configures, and CPPFLAGS not at all.
CXXFLAGS="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)"
LDFLAGS=$(dpkg-buildflags --get LDFLAGS)
export CXXFLAGS LDFLAGS

# A fresh build each time, so that nothing of an earlier configuration leaks into the package.
build=build-package
rm -rf "$build"
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
cmake --build "$build" -j "$(nproc)"
(cd "$build" && cpack -G DEB)
package=$(realpath "$build"/tavrin-config_*.deb)

# Info tags are shown for the record; errors and warnings stop the script.
lintian --fail-on error,warning --display-info "$package" 2> >(grep -v '^running with root privileges' >&2)
echo "$package"
