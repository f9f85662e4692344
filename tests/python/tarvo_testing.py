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


SURROGATE_ERROR = (
    UnicodeEncodeError,
    "'utf-8' codec can't encode character '\\ud800' in position 0: surrogates not allowed",
)


class Text(str):
    pass


class NameRaisesMeta(type):
    def __getattribute__(cls, name):
        if name == "__name__":
            raise LookupError("no name")
        return super().__getattribute__(name)


class NameRaises(metaclass=NameRaisesMeta):
    """Its type's `__name__` cannot be read."""


def local_instance():
    """An object whose type's qualified name differs from its plain name."""

    class Local:
        pass

    return Local()


def setter_outcome(case, target, name, value):
    """The outcome of setting and reading back a property; a failed set must
    leave the instance's texts as they were."""
    before = (str(target), repr(target))

    def call():
        setattr(target, name, value)
        return getattr(target, name)

    got = outcome(call)
    if got[0] != "ok":
        case.assertEqual((str(target), repr(target)), before, "changed by a failed set")
    return got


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
