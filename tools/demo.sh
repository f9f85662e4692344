#!/usr/bin/env bash
# The main job: build the module natively, then run the PyPy demo with it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/deps.sh
cmake --preset native >/dev/null
cmake --build --preset native -j"$(nproc)" --target tarvo_module
PYTHONPATH="$PWD/build/native/src/python" pypy3 examples/demo.py
