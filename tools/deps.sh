#!/usr/bin/env bash
# Installs, with apt-get, whatever of the build and test tools is missing.
# Idempotent: a machine that has everything is left alone.
# Usage: tools/deps.sh [test]   ("test" adds the fuzzing toolchain)
set -euo pipefail

pkgs=(cmake ninja-build g++ googletest libbenchmark-dev pypy3 pypy3-dev python3-pyelftools)
if [ "${1:-}" = test ]; then
  pkgs+=(clang libclang-rt-14-dev)
fi

missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -q
  apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
