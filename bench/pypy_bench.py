"""Times the module under PyPy against a floor and pure-Python peers.

Run by hand, after a native build (the preset's build folder by default):

    pypy3 bench/pypy_bench.py [--build build/native] [--cpu 4] [--repetitions 8]
                              [--against OTHER_BUILD] [--only TEXT] [--quick]

--against times tarvo's cases of another build (say, of main) in the same
turns, for a before-and-after column that one machine state measured.

Every case runs in a pypy3 process of its own, pinned to one CPU, and the
cases take turns, one process each, over several repetitions. In one shared
process a case would inherit the heap that the cases before it left behind:
a major collection that their garbage made due would be billed to whichever
case happened to be running, and the JIT's state and the heap's size would
carry over as well. Alone in a fresh process each case pays only for its own
garbage; taking turns spreads a change of machine load over all cases alike. Within a process the figure is the mean over all its
timed samples, so that the collections an operation causes are paid in full
(a median of short samples holds a major collection or not, and flips
between the two). The rows give the median of those means over the
repetitions, the best single sample of any, and the garbage collections per
million operations that `gc.hooks` saw while the samples ran.

The floor (bench/floor) is the cheapest extension type there is: it copies its
str argument's UTF-8 bytes, gives them back as str and compares bytewise; its
repr is a text as long as tarvo's debug text. The peers are Debian's
python3-packaging, python3-semver and python3-semantic-version, copied into a
private folder for the run. Pick a quiet CPU with --cpu, and on a machine
whose cores differ in speed the same one for every run that is compared: the
ratios assume both sides of a row ran alike.
"""

import argparse
import gc
import json
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
DIST_PACKAGES = "/usr/lib/python3/dist-packages"
PEER_FILES = ["packaging", "semver.py", "semantic_version"]

FULL = "1.2.3-rc.1+build.5"
SHORT = "1.2.3"
MEMORY_OBJECTS = 10**5

# ---- the cases ----------------------------------------------------------------
#
# A case is the setup that makes its items and the statement timed on each
# item; `keep` holds a result so that the JIT cannot drop an allocation whose
# result nobody reads. Setups see `tarvo`'s classes, `Floor`, the peers and
# the helpers below.

SETUP_PRELUDE = """
import tarvo
import tarvo_floor
Version = tarvo.package.version.Version
SemVer = tarvo.package.version.SemVer
DotSeparated = tarvo.package.version.DotSeparated
Other = tarvo.package.version.Other
Floor = tarvo_floor.Floor
Keywords = tarvo_floor.Keywords
"""


def construct(cls, text):
    return {"setup": "items = distinct(%r, 1000)\ncls = %s" % (text, cls), "body": "keep[0] = cls(item)"}


def objects(cls, text, body):
    return {"setup": "items = [%s(t) for t in distinct(%r, 1000)]" % (cls, text), "body": body}


def pairs(cls, text, body):
    return {
        "setup": "made = [%s(t) for t in distinct(%r, 1000)]\nitems = list(zip(made, made[1:] + made[:1]))"
        % (cls, text),
        "body": body,
    }


def keywords(cls, arguments, parts=None, text=None):
    """`cls(arguments)` on each item: the parts of `parts` as a new list, or
    `text` as a distinct str."""
    if parts is not None:
        items = "[text.split('.') for text in distinct(%r, 1000)]" % parts
    elif text is not None:
        items = "distinct(%r, 1000)" % text
    else:
        items = "list(range(1000))"
    return {"setup": "items = %s\ncls = %s" % (items, cls), "body": "keep[0] = cls(%s)" % arguments}


def peer(module, call, text):
    return {"setup": "import %s\nitems = distinct(%r, 1000)\ncls = %s" % (module, text, call), "body": "keep[0] = cls(item)"}


REPR_FLOOR = {
    "setup": "tarvo_floor.set_repr_length(len(repr(SemVer(%r))))\nitems = [Floor(t) for t in distinct(%r, 1000)]"
    % (FULL, FULL),
    "body": "repr(item)",
}

SORT_SETUP = "texts = ['%%d.%%d.%%d' %% (i %% 7, i %% 13, i) for i in range(10000)]\nitems = [[%s(t) for t in texts]]"

# Parts from a sequence whose length says far more than it holds, against
# the same parts from a list: what the false length reserved is given back.
OVERSTATED = """
class Overstated:
    def __init__(self, parts):
        self.parts = parts
    def __len__(self):
        return 10**9
    def __getitem__(self, index):
        return self.parts[index]
make = lambda text: DotSeparated(parts=Overstated(text.split('.')))
"""
LISTED = "make = lambda text: DotSeparated(parts=text.split('.'))"

FAILING = {
    "setup": "items = distinct('1.2.3.', 200)\ncls = Version",
    "body": "try:\n                cls(item)\n            except RuntimeError:\n                pass",
}

# (operation, goal, tarvo, floor, peers); a goal is a ratio to the floor, or
# bytes for the memory row. A case whose setup raises is reported as not
# available, so a constructor that is not there yet costs its row only.
ROWS = [
    (
        "SemVer(%r)" % FULL,
        1.3,
        construct("SemVer", FULL),
        construct("Floor", FULL),
        [
            ("packaging", peer("packaging.version", "packaging.version.Version", FULL)),
            ("semver", peer("semver", "semver.VersionInfo.parse", FULL)),
            ("semantic_version", peer("semantic_version", "semantic_version.Version", FULL)),
        ],
    ),
    ("Version(%r)" % SHORT, 1.2, construct("Version", SHORT), construct("Floor", SHORT), []),
    ("DotSeparated('2024.05.17')", None, construct("DotSeparated", "2024.05.17"), construct("Floor", "2024.05.17"), []),
    ("Other('nightly_build')", None, construct("Other", "nightly_build"), construct("Floor", "nightly_build"), []),
    # The keyword forms against the floor's keyword type, given the same keywords.
    ("SemVer(major=1, minor=2, patch=3)", 1.2, keywords("SemVer", "major=1, minor=2, patch=3"),
     keywords("Keywords", "major=1, minor=2, patch=3"), []),
    ("SemVer(major=1, minor=2, patch=3, rc=[...])", 1.2, keywords("SemVer", "major=1, minor=2, patch=3, rc=item", "rc.1"),
     keywords("Keywords", "major=1, minor=2, patch=3, rc=item", "rc.1"), []),
    ("DotSeparated(parts=[...])", 1.2, keywords("DotSeparated", "parts=item", "2024.05.17"),
     keywords("Keywords", "parts=item", "2024.05.17"), []),
    ("Other(value='nightly')", 1.2, keywords("Other", "value=item", text="nightly"),
     keywords("Keywords", "value=item", text="nightly"), []),
    ("str", 1.2, objects("SemVer", FULL, "str(item)"), objects("Floor", FULL, "str(item)"), []),
    ("repr (floor: a text as long)", 1.3, objects("SemVer", FULL, "repr(item)"), REPR_FLOOR, []),
    ("a < b", 1.3, pairs("SemVer", FULL, "item[0] < item[1]"), pairs("Floor", FULL, "item[0] < item[1]"), []),
    ("a == b", 1.3, pairs("SemVer", FULL, "item[0] == item[1]"), pairs("Floor", FULL, "item[0] == item[1]"), []),
    ("get .major", None, objects("SemVer", FULL, "keep[0] = item.major"), None, []),
    ("get .rc", None, objects("SemVer", FULL, "keep[0] = item.rc"), None, []),
    ("set .major", None, objects("SemVer", FULL, "item.major = 7"), None, []),
    ("set .rc", None, dict(objects("SemVer", FULL, "item.rc = parts"), names={"parts": ["rc", "2"]}), None, []),
    (
        "sorted(10,000)",
        None,
        {"setup": SORT_SETUP % "Version", "body": "keep[0] = sorted(item)"},
        {"setup": SORT_SETUP % "Floor", "body": "keep[0] = sorted(item)"},
        [],
    ),
    ("failing parse caught", None, FAILING, None, []),
    (
        "RSS per live SemVer(%r)" % FULL,
        300,
        {"memory": "SemVer", "text": FULL},
        {"memory": "Floor", "text": FULL},
        [],
    ),
    (
        "RSS per live DotSeparated (floor: from a list)",
        None,
        {"memory": "DotSeparated", "text": "2024.05", "setup": OVERSTATED},
        {"memory": "DotSeparated", "text": "2024.05", "setup": LISTED},
        [],
    ),
]


def cases(rows=None, against=False):
    """(key, case) for every process that the rows (default all) start, in
    turn order."""
    for index, (_, _, ours, floor, peers) in enumerate(ROWS):
        if rows is not None and index not in rows:
            continue
        yield ("%d.tarvo" % index, ours)
        if against:
            yield ("%d.against" % index, ours)
        if floor is not None:
            yield ("%d.floor" % index, floor)
        for name, case in peers:
            yield ("%d.%s" % (index, name), case)


# ---- one case, in its own process ----------------------------------------------

LOOP = """
def loop(items, times):
    for _ in range(times):
        for item in items:
            {body}
"""


def distinct(text, count):
    """`count` distinct str objects equal to `text`, so nothing folds away."""
    half = len(text) // 2
    return ["".join([text[:half], text[half:]]) for _ in range(count)]


def resident_bytes():
    with open("/proc/self/statm") as statm:
        return int(statm.read().split()[1]) * os.sysconf("SC_PAGE_SIZE")


class Collections:
    """Counts the collections that `gc.hooks` reports while it is on."""

    def __init__(self):
        self.minor = 0
        self.major = 0

    def _on_minor(self, stats):
        self.minor += stats.count

    def _on_major(self, stats):
        self.major += stats.count

    def start(self):
        self.minor = self.major = 0
        gc.hooks.on_gc_minor = self._on_minor
        gc.hooks.on_gc_collect = self._on_major

    def stop(self):
        gc.hooks.reset()


def time_case(case, quick):
    scope = {"distinct": distinct, "keep": [None]}
    exec(SETUP_PRELUDE + case["setup"], scope)
    scope.update(case.get("names", {}))
    exec(compile(LOOP.format(body=case["body"]), "<%s>" % case["body"], "exec"), scope)
    loop, items = scope["loop"], scope["items"]

    budget = 0.005 if quick else 0.05  # seconds a sample should last
    times = 1
    while True:
        start = time.perf_counter()
        loop(items, times)
        if time.perf_counter() - start >= budget:
            break
        times *= 2
    warm_until = time.perf_counter() + (0.1 if quick else 0.3)
    while time.perf_counter() < warm_until:
        loop(items, times)

    collections = Collections()
    samples = []
    collections.start()
    for _ in range(5 if quick else 10):
        start = time.perf_counter()
        loop(items, times)
        samples.append((time.perf_counter() - start) / (times * len(items)))
    collections.stop()
    return {
        "mean": statistics.mean(samples),
        "best": min(samples),
        "ops": len(samples) * times * len(items),
        "minor": collections.minor,
        "major": collections.major,
    }


def memory_case(case):
    scope = {}
    exec(SETUP_PRELUDE + case.get("setup", ""), scope)
    cls = scope.get("make", scope[case["memory"]])
    # The texts stay alive, as a caller's would: the C-side copy that the
    # interpreter makes of a text passed to C counts with the object made
    # from it, on both sides alike.
    texts = distinct(case["text"], MEMORY_OBJECTS)
    kept = [None] * MEMORY_OBJECTS
    gc.collect()
    gc.collect()
    before = resident_bytes()
    for index, text in enumerate(texts):
        kept[index] = cls(text)
    gc.collect()
    gc.collect()
    after = resident_bytes()
    return {"bytes": (after - before) / MEMORY_OBJECTS}


def child(build, floor_build, peers_dir, key, quick):
    sys.path.insert(0, os.path.join(build, "src", "python"))
    sys.path.insert(0, os.path.join(floor_build, "bench", "floor"))
    sys.path.insert(0, peers_dir)
    case = dict(cases(against=True))[key]
    try:
        result = memory_case(case) if "memory" in case else time_case(case, quick)
    except Exception as error:  # a class that cannot be built yet, a missing peer
        result = {"unavailable": "%s: %s" % (type(error).__name__, str(error).splitlines()[0] if str(error) else "")}
    print(json.dumps(result))


# ---- the run -------------------------------------------------------------------


def copy_peers():
    peers = tempfile.mkdtemp(prefix="tarvo-peers-")
    for name in PEER_FILES:
        source = os.path.join(DIST_PACKAGES, name)
        target = os.path.join(peers, name)
        if os.path.isdir(source):
            shutil.copytree(source, target, ignore=shutil.ignore_patterns("__pycache__"))
        elif os.path.exists(source):
            shutil.copy(source, target)
    return peers


def run_child(args, peers_dir, key):
    build = args.against if key.endswith(".against") else args.build
    command = [sys.executable, os.path.abspath(__file__), "--child", key, "--build", build, "--peers", peers_dir]
    command += ["--floor-build", args.build]
    if args.quick:
        command.append("--quick")
    if args.cpu is not None:
        command = ["taskset", "-c", str(args.cpu)] + command
    env = dict(os.environ, PYTHONDONTWRITEBYTECODE="1")
    done = subprocess.run(command, stdout=subprocess.PIPE, stderr=subprocess.PIPE, env=env, universal_newlines=True)
    if done.returncode != 0:
        last = (done.stderr.strip().splitlines() or ["exit code %d" % done.returncode])[-1]
        return {"unavailable": "crashed: " + last}
    return json.loads(done.stdout.strip().splitlines()[-1])


def format_time(seconds):
    if seconds is None:
        return "-"
    if seconds >= 1e-3:
        return "%.2f ms" % (seconds * 1e3)
    if seconds >= 1e-6:
        return "%.2f us" % (seconds * 1e6)
    return "%.1f ns" % (seconds * 1e9)


def format_count(count):
    if count >= 1e5:
        return "%.0e" % count
    return "%.0f" % count if count >= 10 or count == 0 else "%.1f" % count


class Summary:
    """What the repetitions of one case gave."""

    def __init__(self, results):
        usable = [r for r in results if "unavailable" not in r]
        self.unavailable = None if usable else results[0]["unavailable"]
        self.memory = bool(usable) and "bytes" in usable[0]
        if not usable:
            return
        if self.memory:
            self.median = statistics.median(r["bytes"] for r in usable)
            self.best = min(r["bytes"] for r in usable)
            return
        self.median = statistics.median(r["mean"] for r in usable)
        self.best = min(r["best"] for r in usable)
        ops = sum(r["ops"] for r in usable)
        self.minor = sum(r["minor"] for r in usable) * 1e6 / ops
        self.major = sum(r["major"] for r in usable) * 1e6 / ops

    def value(self):
        if self.unavailable:
            return "n/a"
        if self.memory:
            return "%.0f B" % self.median
        return format_time(self.median)

    def best_text(self):
        if self.unavailable:
            return ""
        return "%.0f B" % self.best if self.memory else format_time(self.best)

    def collections(self):
        if self.unavailable or self.memory:
            return ""
        return "%s/%s" % (format_count(self.minor), format_count(self.major))


def report(results, rows, repetitions, cpu, against):
    print(
        "%d repetitions, one process per case, on %s; median of the processes' means, best sample of any;"
        % (repetitions, "CPU %d" % cpu if cpu is not None else "any CPU")
    )
    print("gc = minor/major collections per million operations while timed")
    print()
    head = "%-44s %10s %10s %9s %10s %10s %9s %7s %6s  %s"
    if against:
        print("before: tarvo of %s, in the same turns" % against)
        head = "%-44s %10s %10s %9s %10s %7s %10s %10s %9s %7s %6s  %s"
        print(head % ("operation", "tarvo", "best", "gc", "before", "change", "floor", "best", "gc", "ratio", "goal", "peers"))
    else:
        print(head % ("operation", "tarvo", "best", "gc", "floor", "best", "gc", "ratio", "goal", "peers"))
    missed = []
    notes = []
    for index, (name, goal, _, floor_case, peers) in enumerate(ROWS):
        if index not in rows:
            continue
        ours = Summary(results["%d.tarvo" % index])
        floor = Summary(results["%d.floor" % index]) if floor_case is not None else None
        ratio = goal_text = ""
        if ours.memory:
            goal_text = "%d B" % goal if goal else ""
            if floor is not None and not floor.unavailable and not ours.unavailable:
                ratio = "%.2fx" % (ours.median / floor.median)
            if goal and not ours.unavailable and ours.median > goal:
                missed.append(name)
        elif floor is not None and not floor.unavailable and not ours.unavailable:
            value = ours.median / floor.median
            ratio = "%.2fx" % value
            goal_text = "%.1fx" % goal if goal else ""
            if goal and value > goal:
                missed.append(name)
        peer_text = ", ".join(
            "%s %s" % (peer_name, Summary(results["%d.%s" % (index, peer_name)]).value()) for peer_name, _ in peers
        )
        columns = [name, ours.value(), ours.best_text(), ours.collections()]
        if against:
            before = Summary(results["%d.against" % index])
            change = ""
            if not before.unavailable and not ours.unavailable:
                change = "%+.0f%%" % ((ours.median / before.median - 1) * 100)
            columns += [before.value(), change]
        print(
            head
            % tuple(
                columns
                + [
                    floor.value() if floor else "-",
                    floor.best_text() if floor else "",
                    floor.collections() if floor else "",
                    ratio or "-",
                    goal_text,
                    peer_text,
                ]
            )
        )
        for summary, side in ((ours, "tarvo"), (floor, "floor")):
            if summary is not None and summary.unavailable:
                notes.append("%s (%s): not available: %s" % (name, side, summary.unavailable))
    print()
    for note in notes:
        print(note)
    print("goals missed: %s" % (", ".join(missed) if missed else "none"))


def parse_args():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", default=os.path.join(HERE, "..", "build", "native"), help="a native build folder")
    parser.add_argument("--cpu", type=int, default=4, help="run every case on this CPU (default 4; -1: any)")
    parser.add_argument("--repetitions", type=int, help="turns of every case (default 8, 2 with --quick)")
    parser.add_argument("--quick", action="store_true", help="fewer samples and turns, for a smoke run")
    parser.add_argument("--only", help="run only the rows whose operation contains this text")
    parser.add_argument("--against", help="also time tarvo's cases of this build, in the same turns")
    parser.add_argument("--floor-build", help=argparse.SUPPRESS)
    parser.add_argument("--child", help=argparse.SUPPRESS)
    parser.add_argument("--peers", help=argparse.SUPPRESS)
    args = parser.parse_args()
    args.build = os.path.abspath(args.build)
    if args.against:
        args.against = os.path.abspath(args.against)
    if args.cpu is not None and args.cpu < 0:
        args.cpu = None
    if args.repetitions is None:
        args.repetitions = 2 if args.quick else 8
    return args


def main():
    args = parse_args()
    if args.child:
        child(args.build, args.floor_build or args.build, args.peers, args.child, args.quick)
        return
    rows = [index for index, row in enumerate(ROWS) if not args.only or args.only in row[0]]
    keys = [key for key, _ in cases(rows, against=bool(args.against))]
    peers_dir = copy_peers()
    results = {key: [] for key in keys}
    try:
        for turn in range(args.repetitions):
            # Every other turn runs backwards, so no case always follows the same one.
            for key in keys if turn % 2 == 0 else reversed(keys):
                results[key].append(run_child(args, peers_dir, key))
            sys.stderr.write("turn %d of %d done\n" % (turn + 1, args.repetitions))
    finally:
        shutil.rmtree(peers_dir, ignore_errors=True)
    report(results, rows, args.repetitions, args.cpu, args.against)


if __name__ == "__main__":
    main()
