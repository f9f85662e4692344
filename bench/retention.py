"""Measures the memory that PyPy keeps of each str that crosses its C API.

PyPy 7.3.11 keeps a buffer of every str holding characters beyond U+00FF that
passes through its C API, for the life of the process. Every case here makes
a fresh str per crossing, in a loop of a million crossings, and reports the
growth of the resident set over the loop, after `gc.collect()`, per crossing
(and per character for the long texts). Into C, an extension reads the text's
UTF-8 (`Floor(text)`, `Other(text)`, `DotSeparated(parts=[text])`); out of C,
it returns a new str (`str()` of one of those). The floor (bench/floor) only
copies the text's bytes and gives them back, so its rows are the interpreter's
cost alone; the module's rows beside them show that it adds nothing. The
texts are short (2 to 11 characters, in turn) or 200 characters long, drawn
from a range of letters; the U+00C0 row is the control, which keeps nothing.

Run by hand with the pypy3 to measure, after a build that holds the floor
(the native preset's build folder by default):

    pypy3 bench/retention.py [--build build/native] [--cpu 7] [--only TEXT]

For armhf, build the floor with the armhf toolchain and run the cases under
qemu (the parent process only starts them and may run natively):

    cmake --preset armhf -B build/armhf-bench -DTARVO_BUILD_BENCH=ON
    cmake --build build/armhf-bench --target tarvo_module tarvo_floor
    pypy3 bench/retention.py --build build/armhf-bench --interpreter \\
        "qemu-arm-static -L .cache/armhf-sysroot .cache/armhf-sysroot/usr/bin/pypy3"

Every case runs in a process of its own, after a warm-up loop that lets the
JIT and the heap settle, so that one case's garbage is not billed to another.
"""

import argparse
import gc
import json
import os
import shlex
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
CROSSINGS = 10**6
WARM_UP = 10**5
LONG = 200
SOURCE_LENGTH = 1200
STARTS = 997  # distinct slices of the source per length

# (name, first character); the source cycles through 64 letters from there.
RANGES = [("U+00C0", 0xC0), ("U+0100", 0x100), ("U+4E00", 0x4E00), ("U+20000", 0x20000)]

# (name, setup, body); `text` is the fresh str of the crossing, `made(cls)`
# objects of `cls` from texts of the case's length.
OPERATIONS = [
    ("Floor(text)", "", "keep = Floor(text)"),
    ("str(Floor)", "items = made(Floor)", "keep = str(items[start])"),
    ("Other(text)", "", "keep = Other(text)"),
    ("str(Other)", "items = made(Other)", "keep = str(items[start])"),
    ("DotSeparated(parts=[text])", "", "keep = DotSeparated(parts=[text])"),
    ("str(DotSeparated)", "items = made(lambda t: DotSeparated(parts=[t]))", "keep = str(items[start])"),
]

LOOP = """
def loop(count):
    keep = None
    for index in range(count):
        start = index %% %d
        text = source[start:start + (length or 2 + start %% 10)]
        %s
    return keep
"""


def cases():
    for operation, setup, body in OPERATIONS:
        for range_name, first in RANGES:
            # The control range holds two non-letters; the module's rows need letters.
            if first < 0x100 and "Floor" not in operation:
                continue
            for length in (0, LONG):
                yield ("%s %s %s" % (operation, range_name, length or "short"), (setup, body, first, length))


def resident_bytes():
    with open("/proc/self/statm") as statm:
        return int(statm.read().split()[1]) * os.sysconf("SC_PAGE_SIZE")


def collect():
    gc.collect()
    gc.collect()


def child(build, key):
    sys.path.insert(0, os.path.join(build, "src", "python"))
    sys.path.insert(0, os.path.join(build, "bench", "floor"))
    import tarvo
    import tarvo_floor

    setup, body, first, length = dict(cases())[key]
    source = "".join(chr(first + index % 64) for index in range(SOURCE_LENGTH))

    def made(cls):
        return [cls(source[start:start + (length or 2 + start % 10)]) for start in range(STARTS)]

    version = tarvo.package.version
    scope = {"source": source, "length": length, "made": made, "Floor": tarvo_floor.Floor}
    scope.update(Other=version.Other, DotSeparated=version.DotSeparated)
    exec(setup, scope)
    exec(LOOP % (STARTS, body), scope)
    loop = scope["loop"]
    loop(WARM_UP)
    collect()
    before = resident_bytes()
    loop(CROSSINGS)
    collect()
    per_crossing = (resident_bytes() - before) / CROSSINGS
    characters = length or sum(2 + index % STARTS % 10 for index in range(CROSSINGS)) / CROSSINGS
    print(json.dumps({"crossing": per_crossing, "character": per_crossing / characters}))


def run_child(args, key):
    command = shlex.split(args.interpreter) + [os.path.abspath(__file__), "--child", key, "--build", args.build]
    if args.cpu >= 0:
        command = ["taskset", "-c", str(args.cpu)] + command
    done = subprocess.run(command, stdout=subprocess.PIPE, stderr=subprocess.PIPE, universal_newlines=True)
    if done.returncode != 0:
        sys.exit("%s: %s" % (key, (done.stderr.strip().splitlines() or ["exit code %d" % done.returncode])[-1]))
    return json.loads(done.stdout.strip().splitlines()[-1])


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", default=os.path.join(HERE, "..", "build", "native"), help="a build folder")
    parser.add_argument("--interpreter", default=shlex.quote(sys.executable), help="the pypy3 command of the cases")
    parser.add_argument("--cpu", type=int, default=7, help="run every case on this CPU (default 7; -1: any)")
    parser.add_argument("--only", help="run only the cases whose name contains this text")
    parser.add_argument("--child", help=argparse.SUPPRESS)
    args = parser.parse_args()
    args.build = os.path.abspath(args.build)
    if args.child is not None:
        child(args.build, args.child)
        return
    print("%-40s %16s %16s" % ("case", "bytes/crossing", "bytes/character"))
    for key, _ in cases():
        if args.only is None or args.only in key:
            result = run_child(args, key)
            print("%-40s %16.1f %16.2f" % (key, result["crossing"], result["character"]), flush=True)


if __name__ == "__main__":
    main()
