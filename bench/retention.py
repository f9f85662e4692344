"""Measures the memory that PyPy keeps of each str that crosses its C API.

PyPy 7.3.11 keeps, for the life of the process, a buffer of every str holding
characters beyond U+00FF that passes through its C API, and a little of every
object of a str subclass that does. Every case here makes fresh objects per
crossing, in a loop of a million crossings, and reports the growth over the
loop of the bytes that malloc has handed out and not had back (`mallinfo2`),
after `gc.collect()` has run until it frees no more, per crossing (and per
character of the texts, and per fresh str-subclass object). Up to about a
byte and a half a crossing is the heap still settling, not a cost that grows.

Non-Latin-1 texts: into C, an extension reads the text's UTF-8 (`Floor(text)`,
`Other(text)`, `DotSeparated(parts=[text])`); out of C, it returns a new str
(`str()` of one of those). The texts are short (2 to 11 characters, in turn)
or 200 characters long, drawn from a range of letters; the U+00C0 row is the
control, which keeps nothing.

str subclasses (the rows marked ASCII): the three keys of a keyword call are
objects of `class K(str)`, made afresh for each call (`keys(**{K(key): n})`,
`Keywords(...)`, `SemVer(...)`), or a short text is passed as one
(`Floor(K(text))`, `Other(K(text))`). The controls beside them pass fresh
exact str keys and texts, or the same three `K` keys on every call, and keep
nothing.

The floor (bench/floor) only copies the texts' bytes in and out, or only walks
the keyword dict (`keys`), so its rows are the interpreter's cost alone; the
module's rows beside them show that it adds nothing.

Run by hand with the pypy3 to measure, after a build that holds the floor
(the native preset's build folder by default):

    pypy3 bench/retention.py [--build build/native] [--cpu 7] [--only TEXT]

For armhf, build the floor with the armhf toolchain and run the cases under
qemu (the parent process only starts them and may run natively):

    cmake --preset armhf -B build/armhf-bench -DTARVO_BUILD_BENCH=ON
    cmake --build build/armhf-bench --target tarvo_module tarvo_floor
    pypy3 bench/retention.py --build build/armhf-bench --interpreter \\
        "qemu-arm-static -L .cache/armhf-sysroot .cache/armhf-sysroot/usr/bin/pypy3"

Every case runs in a process of its own, after a warm-up loop as long as the
measured one that lets the JIT and the heap settle, so that one case's garbage
is not billed to another. The resident set is not the measure: malloc keeps
much of what it gets back, and under qemu it holds qemu's own translations.
"""

import argparse
import ctypes
import gc
import json
import os
import shlex
import string
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
CROSSINGS = 10**6
WARM_UP = 10**6  # a shorter one leaves the heap still growing towards its steady size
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

# (name, setup, body, fresh str-subclass objects per crossing, whether it
# passes `text`), on ASCII letters; `K` is a str subclass and `names` spells
# the keys "major", "minor" and "patch", sliced afresh each crossing. The rows
# without a fresh `K` are the controls: exact str keys and texts, or the same
# three `K` keys each time.
FRESH = "{K(names[0:5]): 1, K(names[5:10]): 2, K(names[10:15]): 3}"
EXACT = "{names[0:5]: 1, names[5:10]: 2, names[10:15]: 3}"
SAME = ("same = [K(names[0:5]), K(names[5:10]), K(names[10:15])]", "{same[0]: 1, same[1]: 2, same[2]: 3}")
SUBCLASS_OPERATIONS = [
    ("keys(**{K(key): n})", "", "keep = keys(**%s)" % FRESH, 3, False),
    ("keys(**{key: n})", "", "keep = keys(**%s)" % EXACT, 0, False),
    ("keys(**{same K: n})", SAME[0], "keep = keys(**%s)" % SAME[1], 0, False),
    ("Keywords(**{K(key): n})", "", "keep = Keywords(**%s)" % FRESH, 3, False),
    ("Keywords(**{key: n})", "", "keep = Keywords(**%s)" % EXACT, 0, False),
    ("SemVer(**{K(key): n})", "", "keep = SemVer(**%s)" % FRESH, 3, False),
    ("SemVer(**{key: n})", "", "keep = SemVer(**%s)" % EXACT, 0, False),
    ("SemVer(**{same K: n})", SAME[0], "keep = SemVer(**%s)" % SAME[1], 0, False),
    ("Floor(K(text))", "", "keep = Floor(K(text))", 1, True),
    ("Floor(text)", "", "keep = Floor(text)", 0, True),
    ("Other(K(text))", "", "keep = Other(K(text))", 1, True),
    ("Other(text)", "", "keep = Other(text)", 0, True),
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
            letters = "".join(chr(first + index) for index in range(64))
            for length in (0, LONG):
                yield ("%s %s %s" % (operation, range_name, length or "short"), (setup, body, letters, length, 0, True))
    for operation, setup, body, objects, texts in SUBCLASS_OPERATIONS:
        yield ("%s ASCII" % operation, (setup, body, string.ascii_letters, 0, objects, texts))


class MallocInfo(ctypes.Structure):
    _fields_ = [(name, ctypes.c_size_t) for name in (
        "arena", "ordblks", "smblks", "hblks", "hblkhd", "usmblks", "fsmblks", "uordblks", "fordblks", "keepcost")]


def allocated_bytes():
    mallinfo2 = ctypes.CDLL(None).mallinfo2
    mallinfo2.restype = MallocInfo
    info = mallinfo2()
    return info.uordblks + info.hblkhd


def collect():
    # One collection frees only the C side of what the one before let go.
    allocated = allocated_bytes()
    while True:
        gc.collect()
        before, allocated = allocated, allocated_bytes()
        if allocated >= before:
            return allocated


def child(build, key):
    sys.path.insert(0, os.path.join(build, "src", "python"))
    sys.path.insert(0, os.path.join(build, "bench", "floor"))
    import tarvo
    import tarvo_floor

    setup, body, letters, length, objects, texts = dict(cases())[key]
    source = "".join(letters[index % len(letters)] for index in range(SOURCE_LENGTH))

    class K(str):
        pass

    def made(cls):
        return [cls(source[start:start + (length or 2 + start % 10)]) for start in range(STARTS)]

    version = tarvo.package.version
    scope = {"source": source, "length": length, "made": made, "Floor": tarvo_floor.Floor}
    scope.update(Other=version.Other, DotSeparated=version.DotSeparated, SemVer=version.SemVer)
    scope.update(K=K, names="majorminorpatch", keys=tarvo_floor.keys, Keywords=tarvo_floor.Keywords)
    exec(setup, scope)
    exec(LOOP % (STARTS, body), scope)
    loop = scope["loop"]
    loop(WARM_UP)
    before = collect()
    loop(CROSSINGS)
    per_crossing = (collect() - before) / CROSSINGS
    characters = length or sum(2 + index % STARTS % 10 for index in range(CROSSINGS)) / CROSSINGS
    per_character = per_crossing / characters if texts else None
    per_object = per_crossing / objects if objects else None
    print(json.dumps({"crossing": per_crossing, "character": per_character, "object": per_object}))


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
    print("%-40s %16s %16s %16s" % ("case", "bytes/crossing", "bytes/character", "bytes/fresh K"))
    for key, _ in cases():
        if args.only is None or args.only in key:
            result = run_child(args, key)
            per_character = "-" if result["character"] is None else "%.2f" % result["character"]
            per_object = "-" if result["object"] is None else "%.1f" % result["object"]
            print("%-40s %16.1f %16s %16s" % (key, result["crossing"], per_character, per_object), flush=True)


if __name__ == "__main__":
    main()
