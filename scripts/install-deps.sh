#!/usr/bin/env bash
# Installs the Debian packages that building needs, when any are missing; with --test, also
# what testing needs; with --package, what making and checking the Debian package needs;
# with --clean-install, what scripts/check-clean-install.sh needs; with --fuzz, what
# scripts/fuzz.sh needs.
set -euo pipefail

packages=(cmake ninja-build g++ pkg-config qt6-base-dev qt6-serialport-dev qt6-qpa-plugins fonts-wqy-zenhei)
# scdoc renders the manual pages, rsvg-convert the icon's fixed sizes.
packaging=(scdoc librsvg2-bin dpkg-dev file lintian)
# Clang with libFuzzer (in its compiler runtime), and the symbolizer for the sanitizers' reports.
fuzzing=(clang-14 libclang-rt-14-dev llvm-14)
for flag in "$@"; do
  case $flag in
    # ser2net serves a simulated module on the network, for the network-port tests.
    --test) packages+=(libgtest-dev xvfb xauth xdotool locales desktop-file-utils appstream man-db bash-completion
                       ser2net "${packaging[@]}" "${fuzzing[@]}") ;;
    --package) packages+=("${packaging[@]}") ;;
    --clean-install) packages+=(debootstrap) ;;
    --fuzz) packages+=("${fuzzing[@]}") ;;
    *) echo "install-deps.sh: unknown flag '$flag' (--test, --package, --clean-install, --fuzz)" >&2; exit 2 ;;
  esac
done

missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
  as_root=()
elif command -v sudo >/dev/null 2>&1; then
  as_root=(sudo)
else
  echo "These packages are missing: ${missing[*]}" >&2
  echo "Install them as root: apt-get install ${missing[*]}" >&2
  exit 1
fi
echo "Installing: ${missing[*]}"
"${as_root[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y -qq "${missing[@]}" >/dev/null
