#!/usr/bin/env bash
# Builds the armhf sysroot (PyPy with its C API headers, libstdc++) that the
# cross build compiles against and that qemu runs the tests in.
# Unattended and cached: does nothing when the sysroot is already complete.
# Never installs pypy3:armhf through apt: that would remove the native pypy3.
set -euo pipefail

root=${1:-"$(cd "$(dirname "$0")/.." && pwd)/.cache/armhf-sysroot"}
stamp="$root/.complete"
[ -f "$stamp" ] && { echo "armhf sysroot: $root (cached)"; exit 0; }

need=()
command -v arm-linux-gnueabihf-g++ >/dev/null || need+=(g++-arm-linux-gnueabihf)
command -v qemu-arm-static >/dev/null || need+=(qemu-user-static)
if ! dpkg --print-foreign-architectures | grep -qx armhf; then
  dpkg --add-architecture armhf
  apt-get update -q
fi
if [ ${#need[@]} -gt 0 ]; then
  apt-get install -y -q --no-install-recommends "${need[@]}"
fi
apt-cache show pypy3:armhf >/dev/null 2>&1 || apt-get update -q

rm -rf "$root"
mkdir -p "$root/.debs"
cd "$root/.debs"
# The closure of the interpreter and the C++ runtime; virtual packages have no
# archive of their own and show up as <name>.
pkgs=$(apt-cache depends --recurse --no-recommends --no-suggests --no-conflicts \
         --no-breaks --no-replaces --no-enhances pypy3:armhf libstdc++6:armhf \
       | grep -v '^ ' | grep -v '^<' | grep ':armhf$' | sort -u)
# shellcheck disable=SC2086
apt-get download -q $pkgs pypy3-dev >/dev/null
for deb in ./*.deb; do dpkg -x "$deb" "$root"; done
cd "$root"
rm -rf .debs

# The C API headers come from pypy3-dev, the same for every architecture;
# pypy_decl.h, which declares the interpreter's functions, shows they are there.
test -f usr/include/pypy3.9/pypy_decl.h
# Byte-compile the standard library once: every later start under qemu is faster.
QEMU_LD_PREFIX="$root" qemu-arm-static -L "$root" "$root/usr/bin/pypy3" -m compileall -q \
  "$root/usr/lib/pypy3.9" >/dev/null 2>&1 || true
touch "$stamp"
echo "armhf sysroot: $root"
