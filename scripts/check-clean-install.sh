#!/usr/bin/env bash
# Installs a tavrin-config package into a fresh minimal Debian 12 and checks it there: apt
# brings what the programs need, the installed window reads a simulated module and writes
# back what it read, and removing and purging the package leaves nothing of it behind.
# Run by hand, as root, with the network; it takes minutes.
# Usage: scripts/check-clean-install.sh PATH/TO/tavrin-config_VERSION_ARCH.deb [MIRROR]
set -euo pipefail
package=$(realpath "$1")
mirror=${2:-http://deb.debian.org/debian}
[ "$(id -u)" -eq 0 ] || { echo "check-clean-install.sh: run as root (debootstrap, mount and chroot need it)" >&2; exit 2; }
"$(dirname "$0")"/install-deps.sh --clean-install

# The module starts on the 800M band, channel 200; the window starts on its own default.
# A write of this configuration proves that the read reached the window.
module_config=08C80004080001

work=$(mktemp -d)
root=$work/root
cleanup() {
  for mount in dev/pts proc; do
    if mountpoint -q "$root/$mount"; then umount "$root/$mount"; fi
  done
  # The tree goes only once nothing of the host is mounted in it.
  if grep -q " $root/" /proc/mounts; then
    echo "still mounted below $root: left in place" >&2
  else
    rm -rf "$work"
  fi
}
trap cleanup EXIT
began=$(date +%s)
step() { echo; echo "== $* ($(($(date +%s) - began)) s)"; }
in_root() {
  chroot "$root" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LANG=C.UTF-8 \
    DEBIAN_FRONTEND=noninteractive "$@"
}
# Every path of the system but those that change by themselves or hold no package's files.
file_list() {
  in_root find / -xdev \( -path /proc -o -path /dev -o -path /run -o -path /tmp -o -path /root \
    -o -path /var/cache -o -path /var/lib/apt -o -path /var/lib/dpkg -o -path /var/log \) -prune -o -print | sort
}
fail() { echo "FAIL: $*"; exit 1; }

echo "package: $package, $(stat -c %s "$package") bytes"
step "debootstrap --variant=minbase bookworm from $mirror"
debootstrap --variant=minbase bookworm "$root" "$mirror" >"$work/debootstrap.log" 2>&1 || { tail -n 20 "$work/debootstrap.log"; fail "debootstrap failed"; }
echo "minimal system: $(du -sh "$root" | cut -f1)"
mount -t proc proc "$root/proc"
mount --bind /dev/pts "$root/dev/pts" # tavrin-sim opens pseudo-terminals
cp /etc/resolv.conf "$root/etc/resolv.conf"
cp "$package" "$(dirname "$0")/simulator.sh" "$root/tmp/"
in_root apt-get update -qq

step "apt-get install ./$(basename "$package")"
file_list >"$work/before.txt"
in_root apt-get install -y "/tmp/$(basename "$package")" >"$work/install.log" 2>&1 || { cat "$work/install.log"; fail "apt-get install failed"; }
sed -n '/^The following NEW packages will be installed:/,/^[0-9]* upgraded/p' "$work/install.log"
grep -E '^(Need to get|After this operation)' "$work/install.log" || true
echo "system now: $(du -sh --exclude=proc --exclude=dev "$root" | cut -f1)"
for needed in libqt6widgets6 libqt6serialport6 qt6-qpa-plugins; do
  in_root dpkg-query -W -f='${Status}\n' "$needed" | grep -q "install ok installed" || fail "apt did not install $needed"
done
in_root dpkg-query -W -f='${Status}\n' fonts-wqy-zenhei fonts-noto-cjk 2>/dev/null | grep -q "install ok installed" ||
  fail "apt installed no CJK font (fonts-wqy-zenhei or fonts-noto-cjk)"
in_root dpkg -L tavrin-config >"$work/owned.txt"
echo "tavrin-config owns $(wc -l <"$work/owned.txt") paths"

step "the installed programs: Read, then Config, under Xvfb (xvfb, xauth and xdotool for this check only)"
in_root apt-get install -y --no-install-recommends xvfb xauth xdotool >"$work/tools.log" 2>&1 || { cat "$work/tools.log"; fail "installing the check's tools failed"; }
cat >"$root/tmp/window-check.sh" <<EOF
#!/bin/bash
# Focus starts on Exit; the tab order is Exit, Config, Read. Read disables itself while it
# runs, which moves the focus on past it: two steps back reach Config.
set -u
[ -n "\${DISPLAY:-}" ] || exec xvfb-run -a -s "-screen 0 1280x800x24" "\$0"
export XDG_CONFIG_HOME=/tmp/check-home
mkdir -p "\$XDG_CONFIG_HOME"
. /tmp/simulator.sh
start_simulator /tmp/tavrin-sim.log tavrin-sim --link COM1 --verbose --config $module_config || exit 1
sim=\$sim_pid
Tavrin_Config 2>/tmp/window.log &
app=\$!
window=\$(timeout 30 xdotool search --sync --onlyvisible --name '^Norvane配置工具 V1.1\$' | head -n1)
[ -n "\$window" ] || { echo "no window appeared"; exit 1; }
echo "window \$window mapped"
answer_box() {
  box=\$(timeout 20 xdotool search --sync --onlyvisible --name '^Tavrin_Config\$' | head -n1)
  [ -n "\$box" ] || { echo "no message box after \$1"; exit 1; }
  echo "message box after \$1"
  xdotool windowfocus --sync "\$box" key Return
  sleep 0.5
  xdotool windowfocus --sync "\$window"
}
xdotool windowfocus --sync "\$window"
sleep 0.5
xdotool key Tab Tab Return
answer_box Read
xdotool key shift+Tab shift+Tab Return
answer_box Config
xdotool key Escape
wait \$app
echo "Tavrin_Config ended with status \$?"
kill \$sim
wait \$sim
echo "tavrin-sim ended with status \$?"
if [ -L "\$XDG_CONFIG_HOME/Tavrin_Config/ports/COM1" ]; then echo "tavrin-sim left its link behind"; fi
EOF
chmod 755 "$root/tmp/window-check.sh"
# A network namespace of its own keeps this X server apart from any other on the machine.
unshare --net chroot "$root" /usr/bin/env -i PATH=/usr/bin:/bin HOME=/root LANG=C.UTF-8 /tmp/window-check.sh |
  tee "$work/window-check.txt" || true
echo "Tavrin_Config's standard error:"
sed 's/^/  /' "$root/tmp/window.log"
echo "tavrin-sim printed:"
sed 's/^/  /' "$root/tmp/tavrin-sim.log"
expected="read
write $module_config
read"
[ "$(tail -n +3 "$root/tmp/tavrin-sim.log")" = "$expected" ] || fail "tavrin-sim did not see a read, a write of $module_config and its read-back"
grep -q "Tavrin_Config ended with status 0" "$work/window-check.txt" || fail "Tavrin_Config did not end with status 0"
grep -q "tavrin-sim ended with status 0" "$work/window-check.txt" || fail "tavrin-sim did not end with status 0"
grep -q "left its link" "$work/window-check.txt" && fail "tavrin-sim left its link behind"

step "the installed tavrin-cli: read the module, no display needed"
cat >"$root/tmp/cli-check.sh" <<EOF
set -u
export XDG_CONFIG_HOME=/tmp/cli-home
mkdir -p "\$XDG_CONFIG_HOME"
. /tmp/simulator.sh
start_simulator /tmp/cli-sim.log tavrin-sim --link COM2 --config $module_config || exit 1
sim=\$sim_pid
tavrin-cli read COM2 --json
echo "tavrin-cli ended with status \$?"
kill \$sim
wait \$sim
EOF
chmod 755 "$root/tmp/cli-check.sh"
unshare --net chroot "$root" /usr/bin/env -i PATH=/usr/bin:/bin HOME=/root LANG=C.UTF-8 /tmp/cli-check.sh |
  tee "$work/cli-check.txt" || true
grep -q '"ok":true' "$work/cli-check.txt" && grep -q "\"text\":\"$module_config\"" "$work/cli-check.txt" ||
  fail "tavrin-cli did not read the module's configuration $module_config"
grep -q "tavrin-cli ended with status 0" "$work/cli-check.txt" || fail "tavrin-cli did not end with status 0"

step "apt-get remove, then dpkg --purge"
in_root apt-get remove -y tavrin-config >"$work/remove.log" 2>&1 || { cat "$work/remove.log"; fail "apt-get remove failed"; }
left=()
while IFS= read -r path; do
  [ "$path" = /. ] && continue
  if [ -d "$root$path" ] && [ ! -L "$root$path" ]; then
    # A folder may stay while another package has files in it.
    in_root dpkg -S "$path" >/dev/null 2>&1 || [ -n "$(ls -A "$root$path")" ] || left+=("$path/")
  elif [ -e "$root$path" ] || [ -L "$root$path" ]; then
    left+=("$path")
  fi
done <"$work/owned.txt"
[ ${#left[@]} -eq 0 ] || fail "after apt-get remove these remain: ${left[*]}"
echo "nothing of the $(wc -l <"$work/owned.txt") paths remains"
# The package has no configuration files, so removing it may have made dpkg forget it already.
in_root dpkg --purge tavrin-config >>"$work/remove.log" 2>&1 || { cat "$work/remove.log"; fail "dpkg --purge failed"; }
status=$(in_root dpkg-query -W -f='${db:Status-Abbrev}' tavrin-config 2>/dev/null || true)
[ -z "$status" ] || [[ $status == "un"* ]] || [[ $status == "pn"* ]] || fail "dpkg still knows tavrin-config as '$status'"
echo "dpkg knows nothing of tavrin-config"

step "purge what came with it, and compare the system with before"
in_root apt-get purge -y xvfb xauth xdotool >>"$work/remove.log" 2>&1
in_root apt-get autoremove --purge -y >>"$work/remove.log" 2>&1 || { cat "$work/remove.log"; fail "apt-get autoremove failed"; }
file_list >"$work/after.txt"
comm -3 "$work/before.txt" "$work/after.txt" | sed 's/^\t/+ /; t; s/^/- /' >"$work/difference.txt"
ours=$(grep -i tavrin "$work/difference.txt" || true)
[ -z "$ours" ] || fail "after the purge these differ from before the install:"$'\n'"$ours"
if [ -s "$work/difference.txt" ]; then
  echo "left by the packages that came with it (none is tavrin-config's; + new, - gone):"
  sed 's/^/  /' "$work/difference.txt"
else
  echo "the same $(wc -l <"$work/after.txt") paths as before the install"
fi

step "passed"
