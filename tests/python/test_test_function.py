"""test_function: its argument rules, and the line it writes to descriptor 1.

Whatever writes to descriptor 1 runs in a child interpreter (this file, run
with the name of a scenario); the child reports what it saw as JSON on
standard error, and the parent reads the child's standard output.
"""

import errno
import io
import json
import os
import subprocess
import sys
import threading
import unittest

from tarvo_testing import SemVer, Version, check_table, interpreter_command, tarvo

test_function = tarvo.test_function

MISSING = (TypeError, "test_function() missing 1 required positional argument: 'version'")
MULTIPLE = (TypeError, "test_function() got multiple values for argument 'version'")


def given(n):
    return (TypeError, "test_function() takes 1 positional arguments but %d were given" % n)


def unexpected(key):
    return (TypeError, "test_function() got an unexpected keyword argument '%s'" % key)


def not_a_version(type_name):
    return (TypeError, "argument 'version': '%s' object cannot be converted to 'Version'" % type_name)


def run_child(scenario):
    result = subprocess.run(
        interpreter_command() + [os.path.abspath(__file__), scenario],
        capture_output=True,
        env=dict(os.environ),
        timeout=600,
    )
    if result.returncode != 0:
        raise AssertionError("child %s ended with %d:\n%s" % (scenario, result.returncode, result.stderr.decode()))
    report = result.stderr.decode().strip().splitlines()[-1]
    return result.stdout, json.loads(report)


def semver_with_rc(*rc):
    semver = SemVer("1.2.3")
    semver.rc = list(rc)
    return Version(semver)


# ---------------------------------------------------------------- the children

# (version, the bytes of its line), in the order the child writes them.
LINES = [
    (lambda: Version("1.2.3"), b"Got version: 1.2.3\n"),
    (lambda: Version("1.2.3-rc.1+build.5"), b"Got version: 1.2.3-rc.1+build.5\n"),
    (lambda: Version("1.2"), b"Got version: 1.2\n"),
    (lambda: Version("2024.10.1.7"), b"Got version: 2024.10.1.7\n"),
    (lambda: Version("latest"), b"Got version: latest\n"),
    (lambda: semver_with_rc("a\nb", "\n"), b"Got version: 1.2.3-a\nb.\n\n"),
    (lambda: semver_with_rc("\u00e9\u2713"), "Got version: 1.2.3-\u00e9\u2713\n".encode()),
    (
        lambda: semver_with_rc("x" * 3000 + "\n" + "y" * 10),
        b"Got version: 1.2.3-" + b"x" * 3000 + b"\n" + b"y" * 10 + b"\n",
    ),
]
# After them: the first line twice more, the line written while sys.stdout
# is replaced, the lines of the threads, then what sys.stdout held back.
AGAIN = LINES[0][1] * 2
WHILE_REPLACED = b"Got version: 9.9.9\n"
HELD_BACK = b"printed first, still in sys.stdout's buffer\n"
THREADS = 8
CALLS_PER_THREAD = 25


def thread_text(number):
    """Lines longer than the writer's buffer, with line feeds inside."""
    return ("t%d" % number) + ("-" + chr(ord("a") + number) * 700 + "\n") * 3


def child_lines():
    import _tarvo_probe as probe

    report = {}
    # PyPy's own sys.stdout writes through at once; a buffered one shows
    # that test_function neither uses nor flushes it.
    sys.stdout = io.TextIOWrapper(io.BufferedWriter(io.FileIO(1, "w", closefd=False)), write_through=False)
    sys.stdout.write(HELD_BACK.decode())
    versions = [make() for make, _ in LINES]
    results = [test_function(versions[0]), test_function(version=versions[1])]
    results += [test_function(v) for v in versions[2:]]
    report["results"] = [repr(result) for result in results]
    report["borrow_flags"] = [probe.borrow_flag(v) for v in versions]
    refs = probe.refcount(versions[0])
    test_function(versions[0])
    test_function(version=versions[0])
    report["refcount_change"] = probe.refcount(versions[0]) - refs

    saved = sys.stdout
    sys.stdout = io.StringIO()
    try:
        test_function(Version("9.9.9"))
        report["captured"] = sys.stdout.getvalue()
    finally:
        sys.stdout = saved

    def run(number):
        version = semver_with_rc(thread_text(number))
        for _ in range(CALLS_PER_THREAD):
            test_function(version)

    threads = [threading.Thread(target=run, args=(n,)) for n in range(THREADS)]
    for thread in threads:
        thread.start()
    for thread in threads:
        thread.join()
    sys.stdout.flush()
    sys.stderr.write(json.dumps(report) + "\n")


def child_descriptors():
    report = {}
    version = Version("1.2.3")
    sys.stdout.flush()
    saved = os.dup(1)

    def outcome(call):
        try:
            return ["ok", repr(call())]
        except OSError as error:
            return [type(error).__name__, error.errno]

    os.close(1)
    report["closed"] = outcome(lambda: test_function(version))

    read_end, write_end = os.pipe()
    os.close(read_end)
    os.dup2(write_end, 1)
    os.close(write_end)
    report["broken_pipe"] = outcome(lambda: test_function(version))

    full = os.open("/dev/full", os.O_WRONLY)
    os.dup2(full, 1)
    os.close(full)
    report["device_full"] = outcome(lambda: test_function(semver_with_rc("a\nb")))

    read_end, write_end = os.pipe()
    os.dup2(write_end, 1)
    os.close(write_end)
    report["good_pipe"] = outcome(lambda: test_function(version))
    os.dup2(saved, 1)
    report["written"] = os.read(read_end, 4096).decode()
    sys.stderr.write(json.dumps(report) + "\n")


# ---------------------------------------------------------------- the tests


class ArgumentTest(unittest.TestCase):
    def test_messages(self):
        v = Version("1.2.3")

        class Local:
            pass

        check_table(
            self,
            [
                ("nothing", lambda: test_function(), MISSING),
                ("two positional", lambda: test_function(v, v), given(2)),
                ("three positional", lambda: test_function(v, v, v), given(3)),
                ("two positional and keywords", lambda: test_function(v, v, version=v, x=1), given(2)),
                ("positional and keyword", lambda: test_function(v, version=v), MULTIPLE),
                ("positional and a wrong keyword", lambda: test_function(v, x=1), unexpected("x")),
                ("wrong keyword after version", lambda: test_function(version=v, x=1), unexpected("x")),
                ("wrong keyword before version", lambda: test_function(x=1, version=v), unexpected("x")),
                ("the first wrong keyword wins", lambda: test_function(y=1, x=2), unexpected("y")),
                ("keyword before missing", lambda: test_function(x=1), unexpected("x")),
                ("names are case-sensitive", lambda: test_function(Version=v), unexpected("Version")),
                ("non-ASCII keyword", lambda: test_function(**{"\u00e9": v}), unexpected("\u00e9")),
                ("keyword without UTF-8", lambda: test_function(**{"\udc80": v}), unexpected("\udc80")),
                ("str", lambda: test_function("1.2.3"), not_a_version("str")),
                ("str by keyword", lambda: test_function(version="1.2.3"), not_a_version("str")),
                ("int", lambda: test_function(5), not_a_version("int")),
                ("None", lambda: test_function(None), not_a_version("NoneType")),
                ("SemVer", lambda: test_function(SemVer("1.2.3")), not_a_version("SemVer")),
                ("the class itself", lambda: test_function(Version), not_a_version("type")),
                (
                    "a local class",
                    lambda: test_function(Local()),
                    not_a_version("ArgumentTest.test_messages.<locals>.Local"),
                ),
            ],
        )


class WrittenLinesTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.stdout, cls.report = run_child("lines")

    def test_each_kind_writes_its_display_text(self):
        self.assertEqual(self.report["results"], ["None"] * len(LINES))
        expected = b"".join(line for _, line in LINES) + AGAIN
        self.assertEqual(self.stdout[: len(expected)], expected)

    def test_borrows_and_references_are_released(self):
        self.assertEqual(self.report["borrow_flags"], [0] * len(LINES))
        self.assertEqual(self.report["refcount_change"], 0)

    def test_sys_stdout_is_passed_by(self):
        self.assertEqual(self.report["captured"], "")
        start = sum(len(line) for _, line in LINES) + len(AGAIN)
        self.assertEqual(self.stdout[start : start + len(WHILE_REPLACED)], WHILE_REPLACED)
        # Python's own buffer reaches the descriptor when it is flushed.
        self.assertTrue(self.stdout.endswith(b"\n" + HELD_BACK), self.stdout[-200:])

    def test_threads_never_interleave_within_a_line(self):
        start = sum(len(line) for _, line in LINES) + len(AGAIN) + len(WHILE_REPLACED)
        written = self.stdout[start : len(self.stdout) - len(HELD_BACK)].decode()
        blocks = {"Got version: 1.2.3-%s\n" % thread_text(n): n for n in range(THREADS)}
        counts = [0] * THREADS
        at = 0
        while at < len(written):
            block = next((b for b in blocks if written.startswith(b, at)), None)
            self.assertIsNotNone(block, "torn line at %d: %r" % (at, written[at : at + 80]))
            counts[blocks[block]] += 1
            at += len(block)
        self.assertEqual(counts, [CALLS_PER_THREAD] * THREADS)


class DescriptorTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.stdout, cls.report = run_child("descriptors")

    def test_closed_descriptor_counts_as_written(self):
        self.assertEqual(self.report["closed"], ["ok", "None"])

    def test_broken_pipe_raises_and_the_process_goes_on(self):
        self.assertEqual(self.report["broken_pipe"], ["BrokenPipeError", errno.EPIPE])
        self.assertEqual(self.report["good_pipe"], ["ok", "None"])
        self.assertEqual(self.report["written"], "Got version: 1.2.3\n")

    def test_other_failures_raise_oserror_from_their_error_number(self):
        self.assertEqual(self.report["device_full"], ["OSError", errno.ENOSPC])

    def test_nothing_reaches_the_original_descriptor(self):
        self.assertEqual(self.stdout, b"")


if __name__ == "__main__":
    if len(sys.argv) == 2 and sys.argv[1] in ("lines", "descriptors"):
        {"lines": child_lines, "descriptors": child_descriptors}[sys.argv[1]]()
    else:
        unittest.main()
