"""Times the module under PyPy against a floor and pure-Python peers.

Run by hand, after a native build (the preset's build folder by default):

    pypy3 bench/pypy_bench.py [--build build/native] [--cpu 0] [--quick]

On a shared machine pin the run to one quiet CPU (--cpu): neighbouring
work can halve the speed of some cores, and the ratios assume both sides of a
row ran alike.

The floor (bench/floor) is the cheapest extension type there is: it copies its
str argument's UTF-8 bytes, gives them back as str and compares bytewise. The
peers are Debian's python3-packaging, python3-semver and
python3-semantic-version, copied into a private folder for this run only.
"""

import argparse
import gc
import os
import shutil
import statistics
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
DIST_PACKAGES = "/usr/lib/python3/dist-packages"
PEER_FILES = ["packaging", "semver.py", "semantic_version"]


def parse_args():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", default=os.path.join(HERE, "..", "build", "native"), help="a native build folder")
    parser.add_argument("--cpu", type=int, help="run on this CPU only")
    parser.add_argument("--quick", action="store_true", help="fewer rounds, for a smoke run")
    return parser.parse_args()


def load(build):
    sys.path.insert(0, os.path.join(build, "src", "python"))
    sys.path.insert(0, os.path.join(build, "bench", "floor"))
    peers = tempfile.mkdtemp(prefix="tarvo-peers-")
    for name in PEER_FILES:
        source = os.path.join(DIST_PACKAGES, name)
        target = os.path.join(peers, name)
        if os.path.isdir(source):
            shutil.copytree(source, target, ignore=shutil.ignore_patterns("__pycache__"))
        elif os.path.exists(source):
            shutil.copy(source, target)
    sys.path.insert(0, peers)
    return peers


def distinct(text, count):
    """`count` distinct str objects equal to `text`, so nothing folds away."""
    half = len(text) // 2
    return ["".join([text[:half], text[half:]]) for _ in range(count)]


# Each case gets its own code object, so the JIT traces it on its own.
LOOP = """
def loop(items, times):
    for _ in range(times):
        for item in items:
            {body}
"""


def make_loop(body, **names):
    scope = dict(names)
    exec(compile(LOOP.format(body=body), "<%s>" % body, "exec"), scope)
    return scope["loop"]


class Timer:
    """Medians of samples taken in turns: the cases of one row alternate, so
    a change of machine load mid-run hits every case of the row alike."""

    def __init__(self, quick):
        self.rounds = 5 if quick else 21
        self.warm = 3 if quick else 10
        self.budget = 0.005 if quick else 0.02  # seconds a sample should last

    def calibrate(self, loop, items):
        times = 1
        while True:
            start = time.perf_counter()
            loop(items, times)
            if time.perf_counter() - start >= self.budget:
                return times
            times *= 2

    def per_op(self, *cases):
        """cases: (loop, items) pairs; the time of one item for each."""
        plans = [(loop, items, self.calibrate(loop, items)) for loop, items in cases]
        for loop, items, times in plans:
            for _ in range(self.warm):
                loop(items, times)
        samples = [[] for _ in plans]
        for _ in range(self.rounds):
            for index, (loop, items, times) in enumerate(plans):
                start = time.perf_counter()
                loop(items, times)
                samples[index].append((time.perf_counter() - start) / (times * len(items)))
        return [statistics.median(taken) for taken in samples]

    def once(self, *calls):
        for call in calls:
            for _ in range(max(2, self.warm // 3)):
                call()
        samples = [[] for _ in calls]
        for _ in range(max(3, self.rounds // 3)):
            for index, call in enumerate(calls):
                start = time.perf_counter()
                call()
                samples[index].append(time.perf_counter() - start)
        return [statistics.median(taken) for taken in samples]


def resident_kib():
    gc.collect()
    gc.collect()
    with open("/proc/self/statm") as statm:
        return int(statm.read().split()[1]) * os.sysconf("SC_PAGE_SIZE") // 1024


def format_time(seconds):
    if seconds is None:
        return "-"
    if seconds >= 1e-3:
        return "%.2f ms" % (seconds * 1e3)
    if seconds >= 1e-6:
        return "%.2f us" % (seconds * 1e6)
    return "%.1f ns" % (seconds * 1e9)


def main():
    args = parse_args()
    if args.cpu is not None and os.environ.get("TARVO_BENCH_PINNED") != str(args.cpu):
        # PyPy has no os.sched_setaffinity: run again under taskset.
        os.environ["TARVO_BENCH_PINNED"] = str(args.cpu)
        os.execvp("taskset", ["taskset", "-c", str(args.cpu), sys.executable] + sys.argv)
    peers_dir = load(args.build)
    try:
        run(Timer(args.quick), args.quick)
    finally:
        shutil.rmtree(peers_dir, ignore_errors=True)


def run(timer, quick):
    import tarvo
    import tarvo_floor

    import packaging.version
    import semantic_version
    import semver

    Version = tarvo.package.version.Version
    SemVer = tarvo.package.version.SemVer
    DotSeparated = tarvo.package.version.DotSeparated
    Other = tarvo.package.version.Other
    Floor = tarvo_floor.Floor

    full = "1.2.3-rc.1+build.5"
    short = distinct("1.2.3", 1000)
    fulls = distinct(full, 1000)
    rows = []  # (operation, tarvo, floor, peers)

    def construct(cls):
        # Kept, so that the JIT cannot drop the allocation of a pure-Python
        # peer's object whose result nobody reads.
        return make_loop("keep[0] = cls(item)", cls=cls, keep=[None])

    def pair(name, ours, floor, peers=None):
        times = timer.per_op(ours, floor, *(peers or {}).values())
        named_peers = list(zip((peers or {}).keys(), times[2:]))
        rows.append((name, times[0], times[1], named_peers))

    pair("Version('1.2.3')", (construct(Version), short), (construct(Floor), short))
    pair(
        "SemVer('%s')" % full,
        (construct(SemVer), fulls),
        (construct(Floor), fulls),
        {
            "packaging": (construct(packaging.version.Version), fulls),
            "semver": (construct(semver.VersionInfo.parse), fulls),
            "semantic_version": (construct(semantic_version.Version), fulls),
        },
    )

    dated = distinct("2024.05.17", 1000)
    pair("DotSeparated('2024.05.17')", (construct(DotSeparated), dated), (construct(Floor), dated))
    names = distinct("nightly_build", 1000)
    pair("Other('nightly_build')", (construct(Other), names), (construct(Floor), names))
    # The keyword form against the floor's construct from the same parts'
    # text: both make one object from one argument.
    part_lists = [text.split(".") for text in dated]
    by_keyword = make_loop("keep[0] = cls(parts=item)", cls=DotSeparated, keep=[None])
    pair("DotSeparated(parts=[...])", (by_keyword, part_lists), (construct(Floor), dated))

    objects = [SemVer(text) for text in fulls]
    floors = [Floor(text) for text in fulls]
    pair("str", (make_loop("str(item)"), objects), (make_loop("str(item)"), floors))
    pair("repr", (make_loop("repr(item)"), objects), (make_loop("repr(item)"), floors))

    pairs = list(zip(objects, objects[1:] + objects[:1]))
    floor_pairs = list(zip(floors, floors[1:] + floors[:1]))
    pair("a < b", (make_loop("item[0] < item[1]"), pairs), (make_loop("item[0] < item[1]"), floor_pairs))
    pair("a == b", (make_loop("item[0] == item[1]"), pairs), (make_loop("item[0] == item[1]"), floor_pairs))

    for name, body, names in (
        ("get .major", "item.major", {}),
        ("get .rc", "item.rc", {}),
        ("set .major", "item.major = 7", {}),
        ("set .rc", "item.rc = parts", {"parts": ["rc", "2"]}),
    ):
        rows.append((name, timer.per_op((make_loop(body, **names), objects))[0], None, None))

    sort_texts = ["%d.%d.%d" % (i % 7, i % 13, i) for i in range(10000)]
    sort_versions = [Version(t) for t in sort_texts]
    sort_floors = [Floor(t) for t in sort_texts]
    ours, floor = timer.once(lambda: sorted(sort_versions), lambda: sorted(sort_floors))
    rows.append(("sorted(10,000)", ours, floor, None))

    bad = distinct("1.2.3.", 200)
    failing = make_loop("""try:
                cls(item)
            except RuntimeError:
                pass""", cls=Version)
    rows.append(("failing parse caught", timer.per_op((failing, bad))[0], None, None))

    print("%-34s %12s %12s %7s   %s" % ("operation", "tarvo", "floor", "ratio", "peers"))
    for name, ours, floor, peer_times in rows:
        ratio = "%.2fx" % (ours / floor) if floor else "-"
        peer_text = ""
        if peer_times:
            peer_text = ", ".join("%s %s" % (peer, format_time(t)) for peer, t in peer_times)
        print("%-34s %12s %12s %7s   %s" % (name, format_time(ours), format_time(floor), ratio, peer_text))

    cycles = 10**5 if quick else 10**6
    batch = distinct(full, 1000)
    for text in batch:
        SemVer(text)
    before = resident_kib()
    for _ in range(cycles // len(batch)):
        for text in batch:
            SemVer(text)
    after = resident_kib()
    print()
    print("resident memory over %d create-and-drop cycles: %d KiB -> %d KiB" % (cycles, before, after))


if __name__ == "__main__":
    main()
