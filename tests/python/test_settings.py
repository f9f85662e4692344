"""The outside settings, read by the module itself: each case is a child
interpreter started with only the given environment (and, where the case
says, a terminal as its standard error), which reports whether a failed
parse's text is coloured and whether it carries the stack section."""

import json
import os
import pty
import subprocess
import unittest

from tarvo_testing import interpreter_command, scaled

CHILD = """
import json, tarvo
try:
    tarvo.package.version.Version("1.2.3.")
except RuntimeError as error:
    text = str(error)
print(json.dumps(["\\x1b[" in text, "\\n\\nStack backtrace:\\n" in text]))
"""

# What the children keep of this process's environment: how to find and run
# the module (and, under the sanitizer, its runtime).
KEPT = ("PATH", "PYTHONPATH", "PYTHONDONTWRITEBYTECODE", "LD_PRELOAD", "ASAN_OPTIONS", "UBSAN_OPTIONS")

COLOURED, PLAIN = True, False
STACK, NO_STACK = True, False

# (label, environment, standard error a terminal, coloured, stack section)
CASES = [
    ("nothing set", {}, False, PLAIN, NO_STACK),
    ("a terminal without TERM", {}, True, PLAIN, NO_STACK),
    ("TERM and a terminal", {"TERM": "xterm"}, True, COLOURED, NO_STACK),
    ("TERM without a terminal", {"TERM": "xterm"}, False, PLAIN, NO_STACK),
    ("TERM=dumb", {"TERM": "dumb"}, True, PLAIN, NO_STACK),
    ("NO_COLOR", {"TERM": "xterm", "NO_COLOR": "1"}, True, PLAIN, NO_STACK),
    ("NO_COLOR empty", {"TERM": "xterm", "NO_COLOR": ""}, True, COLOURED, NO_STACK),
    ("CLICOLOR=0", {"TERM": "xterm", "CLICOLOR": "0"}, True, PLAIN, NO_STACK),
    ("CLICOLOR=1", {"TERM": "xterm", "CLICOLOR": "1"}, True, COLOURED, NO_STACK),
    ("CLICOLOR_FORCE", {"CLICOLOR_FORCE": "1"}, False, COLOURED, NO_STACK),
    ("CLICOLOR_FORCE empty", {"CLICOLOR_FORCE": ""}, False, COLOURED, NO_STACK),
    ("CLICOLOR_FORCE=0", {"CLICOLOR_FORCE": "0"}, False, PLAIN, NO_STACK),
    ("CLICOLOR_FORCE over NO_COLOR", {"CLICOLOR_FORCE": "1", "NO_COLOR": "1", "CLICOLOR": "0"}, False, COLOURED,
     NO_STACK),
    ("COLORTERM has no effect", {"COLORTERM": "truecolor"}, False, PLAIN, NO_STACK),
    ("TARVO_BACKTRACE", {"TARVO_BACKTRACE": "1"}, False, PLAIN, STACK),
    ("TARVO_BACKTRACE empty", {"TARVO_BACKTRACE": ""}, False, PLAIN, STACK),
    ("TARVO_BACKTRACE=0", {"TARVO_BACKTRACE": "0"}, False, PLAIN, NO_STACK),
    ("TARVO_LIB_BACKTRACE", {"TARVO_LIB_BACKTRACE": "full"}, False, PLAIN, STACK),
    ("TARVO_LIB_BACKTRACE=0 first", {"TARVO_LIB_BACKTRACE": "0", "TARVO_BACKTRACE": "1"}, False, PLAIN, NO_STACK),
    ("TARVO_LIB_BACKTRACE not UTF-8 is passed over", {"TARVO_LIB_BACKTRACE": b"\xff", "TARVO_BACKTRACE": "1"}, False,
     PLAIN, STACK),
    ("both, coloured", {"CLICOLOR_FORCE": "1", "TARVO_BACKTRACE": "1"}, False, COLOURED, STACK),
]


def start(settings, terminal):
    env = {name.encode(): os.environb[name.encode()] for name in KEPT if name.encode() in os.environb}
    for name, value in settings.items():
        env[name.encode()] = value if isinstance(value, bytes) else value.encode()
    if terminal:
        leader, follower = pty.openpty()
    else:
        leader, follower = None, subprocess.PIPE
    child = subprocess.Popen(
        interpreter_command() + ["-c", CHILD], stdout=subprocess.PIPE, stderr=follower, env=env
    )
    if terminal:
        os.close(follower)
    return child, leader


def finish(child, leader):
    try:
        out, err = child.communicate(timeout=scaled(60, 600))
    finally:
        if leader is not None:
            os.close(leader)
    return child.returncode, out.decode(), (err or b"").decode()


class OutsideSettingsTest(unittest.TestCase):
    def test_each_setting_as_read_by_the_module(self):
        # All children at once: under the emulator each start costs seconds.
        children = [(label, start(env, terminal), expected) for label, env, terminal, *expected in CASES]
        for label, (child, leader), expected in children:
            with self.subTest(label):
                code, out, err = finish(child, leader)
                self.assertEqual(code, 0, err)
                self.assertEqual(json.loads(out), expected)


if __name__ == "__main__":
    unittest.main()
