"""init_tracing: installed once per process, and silent afterwards.

The installation cannot be undone, so every call runs in a child
interpreter (this file, run with the argument "child"), which reports what
it saw as JSON on standard error.
"""

import json
import os
import subprocess
import sys
import threading
import unittest

from tarvo_testing import SemVer, Version, interpreter_command, tarvo

ALREADY_SET = ["RuntimeError", "a global default trace dispatcher has already been set"]
THREADS = 8


def outcome(call):
    try:
        return ["ok", repr(call())]
    except Exception as error:  # noqa: BLE001 - the report names the type
        return [type(error).__name__, str(error)]


def child():
    report = {}
    report["with_argument"] = outcome(lambda: tarvo.init_tracing(1))

    start = threading.Barrier(THREADS)
    racing = []

    def race():
        start.wait()
        racing.append(outcome(tarvo.init_tracing))

    threads = [threading.Thread(target=race) for _ in range(THREADS)]
    for thread in threads:
        thread.start()
    for thread in threads:
        thread.join()
    report["racing"] = sorted(racing)
    report["later"] = [outcome(tarvo.init_tracing) for _ in range(2)]

    # What the module does besides writing lines of its own: none of it
    # may reach the installed output.
    semver = SemVer("1.2.3")
    semver.rc = ["a\x1b"]
    values = [Version("1.2.3"), Version("1.2"), Version("latest"), Version(semver), semver]
    for v in values:
        str(v), repr(v)
    report["order"] = sorted(str(v) for v in values[:3]) == ["1.2", "1.2.3", "latest"]
    report["equal"] = values[0] == Version("1.2.3")
    report["failed_parse"] = outcome(lambda: Version("1.2.3."))[0]
    sys.stdout.flush()
    sys.stderr.write(json.dumps(report) + "\n")


class InitTracingTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        env = dict(os.environ)
        env["NO_COLOR"] = b"\xff"  # not UTF-8: read, and no reason to fail
        result = subprocess.run(
            interpreter_command() + [os.path.abspath(__file__), "child"],
            capture_output=True,
            env=env,
            timeout=600,
        )
        if result.returncode != 0:
            raise AssertionError("child ended with %d:\n%s" % (result.returncode, result.stderr.decode()))
        cls.stdout = result.stdout
        cls.report = json.loads(result.stderr.decode().strip().splitlines()[-1])

    def test_an_argument_is_refused_by_the_interpreter_and_installs_nothing(self):
        self.assertEqual(self.report["with_argument"][0], "TypeError")
        self.assertIn(["ok", "None"], self.report["racing"])

    def test_exactly_one_call_installs(self):
        self.assertEqual(self.report["racing"], [ALREADY_SET] * (THREADS - 1) + [["ok", "None"]])
        self.assertEqual(self.report["later"], [ALREADY_SET] * 2)

    def test_the_module_writes_nothing_to_the_installed_output(self):
        self.assertEqual(self.report["failed_parse"], "RuntimeError")
        self.assertTrue(self.report["order"])
        self.assertTrue(self.report["equal"])
        self.assertEqual(self.stdout, b"")


if __name__ == "__main__":
    if sys.argv[1:] == ["child"]:
        child()
    else:
        unittest.main()
