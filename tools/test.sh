#!/usr/bin/env bash
# Builds every target and runs every test through ctest: native (module and
# core), all of it again under ASan + UBSan, the fuzzers for a fixed number of inputs,
# the armhf build under qemu, and the module with its Python tests built with
# link-time optimisation on both targets, as distributions build it.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)

bash tools/deps.sh test
bash tools/armhf-sysroot.sh

for preset in native asan fuzz armhf native-lto armhf-lto; do
  echo "=== $preset"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j"$jobs"
  ctest --preset "$preset" -j"$jobs"
done
