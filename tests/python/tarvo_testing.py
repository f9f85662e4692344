"""What the Python tests share: the module, its classes, table helpers and
the contract that every value class keeps."""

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


def check_reports(case, source_id, rows):
    """rows: (label, call, "line:column", label line) for texts a parse
    refuses. The type raised, the location line and the label line are the
    class's to check; the layout around them is the report tests' to hold."""
    for label, call, position, message in rows:
        with case.subTest(label):
            kind, text = outcome(call)
            lines = text.split("\n")
            got = (kind, lines[1], lines[5]) if len(lines) > 5 else (kind, text)
            case.assertEqual(got, (RuntimeError, "   ╭─[ %s:%s ]" % (source_id, position), message))


def texts(value):
    return (str(value), repr(value))


# Per value class: a text its parse takes, a whole keyword form that makes a
# different value, and what the empty keyword form raises.
CONTRACTS = {
    SemVer: ("1.2.3", {"major": 4, "minor": 5, "patch": 6, "rc": ["r"], "meta": ["m"]},
             (TypeError, "Missing required keyword argument 'major'")),
    DotSeparated: ("1.2", {"parts": ["a", "b"]}, (ValueError, "invalid input to argument 'parts'")),
    Other: ("abc", {"value": "x"}, (ValueError, "invalid input to argument 'value'")),
}


def constructor_rows(cls):
    """The constructor cases that read alike for every value class."""
    text, keywords, empty_keywords = CONTRACTS[cls]
    name = cls.__name__
    both = (TypeError, "Constructor expects *args or **kwargs, but not both")

    def cannot(type_name):
        return (TypeError, "Cannot construct %s from type '%s'" % (name, type_name))

    return [
        ("both forms", lambda: cls(text, **keywords), both),
        ("both forms, empty dict", lambda: cls(text, **{}), both),
        ("empty dict", lambda: cls(**{}), empty_keywords),
        ("unknown key", lambda: cls(**keywords, build=4),
         (ValueError, "'build' is an invalid keyword argument for %s()" % name)),
        ("first unknown key", lambda: cls(zeta=0, **keywords, alpha=4),
         (ValueError, "'zeta' is an invalid keyword argument for %s()" % name)),
        ("key without UTF-8 form", lambda: cls(**keywords, **{"\ud800": 1}), SURROGATE_ERROR),
        ("none", lambda: cls(), (ValueError, "%s() requires arguments" % name)),
        ("two", lambda: cls(text, text), (TypeError, "%s() takes 1 positional argument but 2 were given" % name)),
        ("int", lambda: cls(5), cannot("int")),
        ("None", lambda: cls(None), cannot("NoneType")),
        ("bytes", lambda: cls(text.encode()), cannot("bytes")),
        ("plain name, not qualified", lambda: cls(local_instance()), cannot("Local")),
        # (A `__name__` that is no str cannot be tried on PyPy: the
        # interpreter itself fails on such a class first.)
        ("type name raises", lambda: cls(NameRaises()), (LookupError, "no name")),
        ("surrogate", lambda: cls("\ud800"), SURROGATE_ERROR),
    ]


class SharedContract:
    """Mixed into a unittest.TestCase whose `cls` is one of CONTRACTS."""

    cls = None

    def test_shared_constructor_cases(self):
        check_table(self, constructor_rows(self.cls))

    def test_subclass_is_constructed_as_itself(self):
        text, keywords, _ = CONTRACTS[self.cls]

        class Sub(self.cls):
            pass

        made = Sub(text)
        self.assertIs(type(made), Sub)
        self.assertIs(type(Sub(made)), Sub)
        self.assertEqual(texts(Sub(made)), texts(self.cls(text)))
        self.assertEqual(texts(self.cls(made)), texts(self.cls(text)))
        from_keywords = Sub(**keywords)
        self.assertIs(type(from_keywords), Sub)
        self.assertEqual(texts(from_keywords), texts(self.cls(**keywords)))
        for name, value in keywords.items():
            setattr(made, name, value)
        self.assertEqual(texts(made), texts(self.cls(**keywords)))

    def test_delete_is_refused(self):
        text, keywords, _ = CONTRACTS[self.cls]
        target = self.cls(text)
        for name in keywords:
            with self.subTest(name):
                self.assertEqual(outcome(lambda: delattr(target, name)), (AttributeError, "can't delete attribute"))
                self.assertEqual(texts(target), texts(self.cls(text)))
