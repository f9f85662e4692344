"""What the Python tests share: the module, its classes and table helpers."""

import os
import platform

# Report texts carry colour codes only when forced here (stderr is no
# terminal under ctest); the decision is taken at the first parse failure.
os.environ.pop("CLICOLOR_FORCE", None)

import tarvo  # noqa: E402

version = tarvo.package.version
SemVer = version.SemVer
Version = version.Version
DotSeparated = version.DotSeparated
Other = version.Other
CLASSES = (Version, SemVer, DotSeparated, Other)

# Under the emulator the interpreter and its JIT are many times slower.
EMULATED = platform.machine().startswith("arm")


def scaled(native, emulated):
    return emulated if EMULATED else native


def interpreter_command():
    """How to start another interpreter like this one."""
    import sys

    if EMULATED:
        # Under the emulator sys.executable lies in the sysroot: <root>/usr/bin/pypy3.
        root = os.path.dirname(os.path.dirname(os.path.dirname(sys.executable)))
        return ["qemu-arm-static", "-L", root, sys.executable]
    return [sys.executable]


def outcome(call):
    """The result of `call`, or the type and text of what it raised."""
    try:
        return ("ok", call())
    except Exception as error:  # noqa: BLE001 - the tables name every type
        return (type(error), str(error))


def index_error_text(value):
    """The interpreter's own message for an object without `__index__`."""
    import operator

    try:
        operator.index(value)
    except TypeError as error:
        return str(error)
    raise AssertionError("%r has __index__" % (value,))


def check_table(case, rows):
    """rows: (label, call, expected) with expected either ("ok", value) or
    (exception type, exact text)."""
    for label, call, expected in rows:
        with case.subTest(label):
            got = outcome(call)
            if expected[0] == "ok":
                case.assertEqual(got[0], "ok", got)
                case.assertEqual(got[1], expected[1])
            else:
                case.assertEqual(got, expected)
