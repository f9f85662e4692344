import os
import signal
import unittest

from tarvo_testing import (
    DotSeparated,
    SemVer,
    SharedContract,
    Text,
    Version,
    check_reports,
    check_table,
    index_error_text,
    local_instance,
    outcome,
    setter_outcome,
)

OWN_OVERFLOW = "out of range integral type conversion attempted"


def fields(value):
    return (value.major, value.minor, value.patch, value.rc, value.meta)


class ConstructorTest(unittest.TestCase):
    def test_keyword_form(self):
        check_table(
            self,
            [
                ("no major", lambda: SemVer(minor="x", patch=3),
                 (TypeError, "Missing required keyword argument 'major'")),
                ("no minor", lambda: SemVer(major=1, patch=3),
                 (TypeError, "Missing required keyword argument 'minor'")),
                ("no patch", lambda: SemVer(major=1, minor=2),
                 (TypeError, "Missing required keyword argument 'patch'")),
                ("case-sensitive", lambda: SemVer(Major=1, minor=2, patch=3),
                 (TypeError, "Missing required keyword argument 'major'")),
                ("bad minor before missing patch", lambda: SemVer(major=1, minor="x"),
                 (TypeError, index_error_text("x"))),
                ("major too big", lambda: SemVer(major=2**32, minor=0, patch=0), (OverflowError, OWN_OVERFLOW)),
                ("patch float", lambda: SemVer(major=1, minor=2, patch=1.5), (TypeError, index_error_text(1.5))),
                ("major None", lambda: SemVer(major=None, minor=2, patch=3), (TypeError, index_error_text(None))),
                ("rc str", lambda: SemVer(major=1, minor=2, patch=3, rc="a"),
                 (TypeError, "Can't extract `str` to `Vec`")),
                ("rc set", lambda: SemVer(major=1, minor=2, patch=3, rc={"a"}),
                 (TypeError, "'set' object cannot be converted to 'Sequence'")),
                ("meta int item", lambda: SemVer(major=1, minor=2, patch=3, meta=["a", 1]),
                 (TypeError, "'int' object cannot be converted to 'PyString'")),
                ("bad value before unknown key", lambda: SemVer(major="1", minor=2, patch=3, build=4),
                 (TypeError, index_error_text("1"))),
                ("numbers", lambda: fields(SemVer(major=1, minor=2, patch=3)), ("ok", (1, 2, 3, None, None))),
                ("largest and bool", lambda: fields(SemVer(major=2**32 - 1, minor=True, patch=False)),
                 ("ok", (4294967295, 1, 0, None, None))),
                ("rc None", lambda: fields(SemVer(major=1, minor=2, patch=3, rc=None)),
                 ("ok", (1, 2, 3, None, None))),
                ("rc empty", lambda: str(SemVer(major=1, minor=2, patch=3, rc=[])), ("ok", "1.2.3-")),
                ("tuples, unchecked parts",
                 lambda: fields(SemVer(patch=3, minor=2, major=1, rc=("a b", ""), meta=("x.y",))),
                 ("ok", (1, 2, 3, ["a b", ""], ["x.y"]))),
            ],
        )

    def test_negative_number_keeps_interpreter_text(self):
        kind, text = outcome(lambda: SemVer(major=-1, minor=0, patch=0))
        self.assertIs(kind, OverflowError)
        self.assertNotEqual(text, OWN_OVERFLOW)
        self.assertFalse(text.startswith("argument"), text)

    def test_positional_form(self):
        check_table(
            self,
            [
                ("three", lambda: SemVer(1, 2, 3), (TypeError, "SemVer() takes 1 positional argument but 3 were given")),
                ("text", lambda: fields(SemVer("1.2.3")), ("ok", (1, 2, 3, None, None))),
                ("full text", lambda: fields(SemVer("1.2.3-rc.1+build.5")),
                 ("ok", (1, 2, 3, ["rc", "1"], ["build", "5"]))),
                ("str subclass", lambda: str(SemVer(Text("4.5.6"))), ("ok", "4.5.6")),
                ("from a Version", lambda: repr(SemVer(Version("1.2.3-rc.1"))),
                 ("ok", 'SemVer { major: 1, minor: 2, patch: 3, rc: Some(["rc", "1"]), meta: None }')),
                ("from a dot-separated Version", lambda: SemVer(Version("1.2")),
                 (TypeError, 'Expected SemVer; found Version::DotSeparated { parts: ["1", "2"] }')),
                ("from an identifier Version", lambda: SemVer(Version("my_tag")),
                 (TypeError, 'Expected SemVer; found Version::Other { value: "my_tag" }')),
            ],
        )

    def test_failed_parse_raises_its_report(self):
        check_reports(
            self,
            "tarvo::package::version::semver::SemVer",
            [
                ("missing patch", lambda: SemVer("1.2"), "1:4",
                 "   │    ╰─ found end of input expected digit, or '.'"),
            ],
        )

    def test_copies_are_independent(self):
        first = SemVer("1.2.3-rc.1+b")
        second = SemVer(first)
        from_version = SemVer(Version("1.2.3-rc.1+b"))
        second.rc = ["x"]
        from_version.major = 9
        self.assertEqual(str(first), "1.2.3-rc.1+b")
        self.assertEqual(str(second), "1.2.3-x+b")
        self.assertEqual(str(from_version), "9.2.3-rc.1+b")


class PropertyTest(unittest.TestCase):
    def setter_outcome(self, name, value):
        return setter_outcome(self, SemVer("1.2.3-rc.1+b.7"), name, value)

    def test_setters(self):
        rows = [
            ("major", 4294967295, ("ok", 4294967295)),
            ("minor", True, ("ok", 1)),
            ("patch", 0, ("ok", 0)),
            ("major", 4294967296, (OverflowError, OWN_OVERFLOW)),
            ("major", 2**70, (OverflowError, outcome(lambda: SemVer(major=2**70, minor=0, patch=0))[1])),
            ("major", "1", (TypeError, "argument 'new_major': " + index_error_text("1"))),
            ("minor", 1.0, (TypeError, "argument 'new_minor': " + index_error_text(1.0))),
            ("patch", None, (TypeError, "argument 'new_patch': " + index_error_text(None))),
            ("rc", "abc", (TypeError, "argument 'new_rc': Can't extract `str` to `Vec`")),
            ("rc", ["a", 1], (TypeError, "argument 'new_rc': 'int' object cannot be converted to 'PyString'")),
            ("meta", {"a"}, (TypeError, "argument 'new_meta': 'set' object cannot be converted to 'Sequence'")),
            ("meta", (p for p in ["a"]),
             (TypeError, "argument 'new_meta': 'generator' object cannot be converted to 'Sequence'")),
            ("rc", [local_instance()],
             (TypeError, "argument 'new_rc': 'local_instance.<locals>.Local' object cannot be converted to 'PyString'")),
            ("rc", (), ("ok", [])),
            ("rc", None, ("ok", None)),
            ("rc", ("x", "y"), ("ok", ["x", "y"])),
            ("meta", ["x.y", "", "a b"], ("ok", ["x.y", "", "a b"])),
            ("rc", ["x" * 200, "", "y" * 128], ("ok", ["x" * 200, "", "y" * 128])),
            ("meta", [str(i) for i in range(300)], ("ok", [str(i) for i in range(300)])),
            ("rc", ["\ud800"],
             (UnicodeEncodeError,
              "'utf-8' codec can't encode character '\\ud800' in position 0: surrogates not allowed")),
        ]
        for name, value, expected in rows:
            with self.subTest(name=name, value=value):
                self.assertEqual(self.setter_outcome(name, value), expected)

    def test_negative_number_has_no_prefix(self):
        kind, text = self.setter_outcome("major", -1)
        self.assertIs(kind, OverflowError)
        self.assertFalse(text.startswith("argument"), text)

    def test_prefix_keeps_the_cause(self):
        root = ValueError("root")

        class Index:
            def __index__(self):
                raise TypeError("no index") from root

        target = SemVer("1.2.3")
        with self.assertRaises(TypeError) as caught:
            target.major = Index()
        self.assertEqual(str(caught.exception), "argument 'new_major': no index")
        self.assertIs(caught.exception.__cause__, root)

    def test_sequence_without_len_and_with_failing_len(self):
        class Items:
            def __getitem__(self, index):
                if index < 2:
                    return "p%d" % index
                raise IndexError(index)

        class LenRaises(Items):
            def __len__(self):
                raise KeyError("len")

        class IterRaises(Items):
            def __iter__(self):
                raise KeyError("iter")

        target = SemVer("1.2.3")
        target.rc = Items()
        self.assertEqual(target.rc, ["p0", "p1"])
        target.meta = LenRaises()
        self.assertEqual(target.meta, ["p0", "p1"])
        self.assertEqual(outcome(lambda: setattr(target, "rc", IterRaises())), (KeyError, "'iter'"))
        self.assertEqual(str(target), "1.2.3-p0.p1+p0.p1")

    def test_length_that_is_interrupted(self):
        # A failing length is dropped; what is no failure of it (Ctrl-C, an
        # exit) ends the conversion and nothing changes.
        def parts(length):
            class Parts:
                def __len__(self):
                    return length()

                def __getitem__(self, index):
                    if index < 2:
                        return "ab"[index]
                    raise IndexError(index)

            return Parts()

        def raising(error):
            def length():
                raise error

            return lambda: parts(length)

        def interrupted():
            os.kill(os.getpid(), signal.SIGINT)
            [0 for _ in range(1000)]  # the handler runs between bytecodes
            return 2

        for label, make, raised in [
            ("ValueError", raising(ValueError("len")), None),
            ("KeyboardInterrupt", raising(KeyboardInterrupt()), KeyboardInterrupt),
            ("SystemExit", raising(SystemExit(3)), SystemExit),
            ("GeneratorExit", raising(GeneratorExit()), GeneratorExit),
            ("SIGINT", lambda: parts(interrupted), KeyboardInterrupt),
        ]:
            for where, call, converted in [
                ("setter", lambda target: setattr(target, "rc", make()), "1.2.3-a.b"),
                ("keyword", lambda target: setattr(target, "meta", DotSeparated(parts=make()).parts), "1.2.3+a.b"),
            ]:
                with self.subTest(label, where=where):
                    target = SemVer("1.2.3")
                    came = None
                    try:
                        call(target)
                    except BaseException as error:  # noqa: BLE001 - what comes through is the point
                        came = type(error)
                    self.assertIs(came, raised)
                    self.assertEqual(str(target), "1.2.3" if raised else converted)

    def test_getters_return_fresh_lists(self):
        target = SemVer("1.2.3-a.b")
        first = target.rc
        first.append("c")
        self.assertIsNot(target.rc, first)
        self.assertEqual(target.rc, ["a", "b"])

    def test_meta_part_with_a_dot_reads_back_as_two(self):
        target = SemVer("1.2.3")
        target.meta = ["x.y"]
        self.assertEqual(str(target), "1.2.3+x.y")
        self.assertEqual(SemVer(str(target)).meta, ["x", "y"])


class TextTest(unittest.TestCase):
    def test_str_and_repr(self):
        check_table(
            self,
            [
                ("plain", lambda: (str(SemVer("1.2.3")), repr(SemVer("1.2.3"))),
                 ("ok", ("1.2.3", "SemVer { major: 1, minor: 2, patch: 3, rc: None, meta: None }"))),
                ("lists", lambda: repr(SemVer("1.2.3-alpha.1+b7")),
                 ("ok", 'SemVer { major: 1, minor: 2, patch: 3, rc: Some(["alpha", "1"]), meta: Some(["b7"]) }')),
                ("empty lists", lambda: repr(SemVer(major=0, minor=0, patch=4294967295, rc=[], meta=[])),
                 ("ok", "SemVer { major: 0, minor: 0, patch: 4294967295, rc: Some([]), meta: Some([]) }")),
                ("empty lists display", lambda: str(SemVer(major=1, minor=2, patch=3, rc=[], meta=[])),
                 ("ok", "1.2.3-+")),
            ],
        )

class SharedContractTest(SharedContract, unittest.TestCase):
    cls = SemVer


if __name__ == "__main__":
    unittest.main()
