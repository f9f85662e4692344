import gc
import os
import sys
import threading
import unittest

import _tarvo_probe as probe

from tarvo_testing import DotSeparated, Other, SemVer, Version, outcome, scaled


def collected_refcount(obj):
    gc.collect()
    gc.collect()
    return probe.refcount(obj)


def resident_bytes():
    gc.collect()
    gc.collect()
    with open("/proc/self/statm") as statm:
        return int(statm.read().split()[1]) * os.sysconf("SC_PAGE_SIZE")


def every_path(source_semver, source_version, source_parts, source_name):
    """One call along each path that borrows or fails, on the sources; the
    kind of each outcome ("ok" or the exception type)."""
    outcomes = [
        outcome(lambda: SemVer(source_semver)),
        outcome(lambda: SemVer(source_version)),
        outcome(lambda: Version(source_semver)),
        outcome(lambda: Version(source_version)),
        outcome(lambda: SemVer(Version("1.2"))),
        outcome(lambda: SemVer("1.2")),
        outcome(lambda: Version("1.2.3.")),
        outcome(lambda: SemVer(5)),
        outcome(lambda: Version(b"x")),
        outcome(lambda: SemVer(major=1, minor=2, patch=3, build=1)),
        outcome(lambda: SemVer(major=1, minor=2, patch=3, rc=["a", 1])),
        outcome(lambda: setattr(source_semver, "rc", "abc")),
        outcome(lambda: setattr(source_semver, "major", 2**32)),
        outcome(lambda: setattr(source_semver, "patch", source_semver.patch)),
        outcome(lambda: setattr(source_semver, "meta", ["m", "n"])),
        outcome(lambda: delattr(source_semver, "meta")),
        outcome(lambda: setattr(source_semver, "nothing", 1)),
        outcome(lambda: (source_semver.rc, source_semver.meta, source_semver.major)),
        outcome(lambda: (str(source_semver), repr(source_version))),
        outcome(lambda: source_semver < source_version),
        outcome(lambda: (source_semver == source_semver, source_version >= source_version)),
        outcome(lambda: DotSeparated.__repr__(source_version)),
        outcome(lambda: DotSeparated("1.2")),
        outcome(lambda: DotSeparated(source_parts)),
        outcome(lambda: Other(source_name)),
        outcome(lambda: Version(source_parts)),
        outcome(lambda: Version(source_name)),
        outcome(lambda: DotSeparated(Version("1.2"))),
        outcome(lambda: Other(Version("a_b"))),
        outcome(lambda: DotSeparated(parts=("a", "b"))),
        outcome(lambda: Other(value="x.y")),
        outcome(lambda: DotSeparated(source_version)),
        outcome(lambda: Other(source_version)),
        outcome(lambda: DotSeparated("1..2")),
        outcome(lambda: Other("1abc")),
        outcome(lambda: DotSeparated(parts=["a", 1])),
        outcome(lambda: DotSeparated(parts=["a"], x=1)),
        outcome(lambda: Other(value="x", y=1)),
        outcome(lambda: Other(1)),
        outcome(lambda: setattr(source_parts, "parts", ["a", 1])),
        outcome(lambda: setattr(source_parts, "parts", ["p", "q"])),
        outcome(lambda: setattr(source_name, "value", None)),
        outcome(lambda: setattr(source_name, "value", "n_1")),
        outcome(lambda: (source_parts.parts, source_name.value, str(source_parts), repr(source_name))),
        outcome(lambda: (source_parts <= source_parts, source_name == source_name, source_parts < source_name)),
    ]
    return [kind if kind == "ok" else kind.__name__ for kind, _ in outcomes]


EVERY_PATH_KINDS = (
    ["ok"] * 4
    + ["TypeError", "RuntimeError", "RuntimeError", "TypeError", "TypeError", "ValueError", "TypeError"]
    + ["TypeError", "OverflowError", "ok", "ok", "AttributeError", "ok"]
    + ["ok", "ok", "TypeError", "ok"]
    + ["TypeError", "ok"]
    + ["ok"] * 8
    + ["TypeError", "TypeError", "RuntimeError", "RuntimeError", "TypeError", "ValueError", "ValueError", "TypeError"]
    + ["TypeError", "ok", "TypeError", "ok", "ok", "TypeError"]
)


def sources():
    return SemVer("1.2.3-rc.1+b"), Version("1.2.3"), DotSeparated("1.2"), Other("a_b")


class BorrowFlagTest(unittest.TestCase):
    def test_every_path_leaves_flags_free_and_no_error(self):
        made = sources()
        semver, version, parts, name = made
        self.assertEqual(every_path(*made), EVERY_PATH_KINDS)
        self.assertEqual([probe.borrow_flag(source) for source in made], [0, 0, 0, 0])
        self.assertEqual(sys.exc_info(), (None, None, None))
        semver.major = 4  # needs the exclusive borrow
        self.assertEqual(str(semver), "4.2.3-rc.1+m.n")
        self.assertEqual((str(parts), str(name)), ("p.q", "n_1"))

    def test_new_instances_start_free(self):
        for made in (
            SemVer("1.2.3"),
            SemVer(major=1, minor=2, patch=3),
            Version("x"),
            Version(SemVer("1.2.3")),
            DotSeparated("1.2"),
            DotSeparated(parts=[]),
            DotSeparated(Version("1.2")),
            Other("x"),
            Other(value=""),
            Other(Other("x")),
        ):
            self.assertEqual(probe.borrow_flag(made), 0)


class LifetimeTest(unittest.TestCase):
    def test_type_refcounts_stay_put(self):
        class Sub(SemVer):
            pass

        rounds = scaled(20000, 2000)
        for cls, make, copy in (
            (SemVer, lambda: SemVer("1.2.3"), SemVer),
            (Version, lambda: Version("a.b"), Version),
            (Sub, lambda: Sub("1.2.3"), SemVer),
            (DotSeparated, lambda: DotSeparated(parts=["a"]), DotSeparated),
            (Other, lambda: Other("a_b"), Other),
        ):
            with self.subTest(cls.__name__):
                make()
                before = collected_refcount(cls)
                for _ in range(rounds):
                    make()
                    copy(make())
                self.assertEqual(collected_refcount(cls), before)

    def test_memory_stays_flat(self):
        # A leak of one text or list per call shows in every round; the JIT's
        # own growth levels off after the first rounds, and PyPy's heap now
        # and then grows by 16 MB at once, in one round only.
        rounds = scaled(30000, 1500)
        made = sources()

        def run():
            for _ in range(rounds):
                every_path(*made)

        run()
        run()
        growth = []
        for _ in range(3):
            start = resident_bytes()
            run()
            growth.append(resident_bytes() - start)
        self.assertLess(min(growth), 8 * 1024 * 1024, "resident memory grew by %s bytes a round" % growth)
        self.assertEqual([probe.borrow_flag(source) for source in made], [0, 0, 0, 0])


class ThreadTest(unittest.TestCase):
    def test_two_threads_construct_and_compare(self):
        shared = SemVer("1.2.3-rc.1")
        rounds = scaled(20000, 1000)
        failures = []
        start = threading.Barrier(2)

        def work(offset):
            start.wait()
            try:
                for i in range(rounds):
                    mine = SemVer("%d.%d.3" % (offset, i))
                    if (mine > shared) != ((offset, i) >= (1, 2)):
                        failures.append((offset, i))
                    copy = Version(shared)
                    if str(copy) != "1.2.3-rc.1" or not copy == Version(shared):
                        failures.append(("copy", offset, i))
                    sorted([mine, shared, SemVer(shared)])
            except Exception as error:  # noqa: BLE001
                failures.append(error)

        threads = [threading.Thread(target=work, args=(offset,)) for offset in (1, 2)]
        for thread in threads:
            thread.start()
        for thread in threads:
            thread.join()
        self.assertEqual(failures, [])
        self.assertEqual(probe.borrow_flag(shared), 0)


if __name__ == "__main__":
    unittest.main()
