import unittest

from tarvo_testing import (
    SURROGATE_ERROR,
    DotSeparated,
    Other,
    SemVer,
    SharedContract,
    Text,
    Version,
    check_reports,
    check_table,
    setter_outcome,
    texts,
)


def parts_and_text(value):
    return (value.parts, str(value))


def after_set(target, parts):
    target.parts = parts
    return target


class ConstructorTest(unittest.TestCase):
    def test_keyword_form(self):
        check_table(
            self,
            [
                ("other key only", lambda: DotSeparated(part=["a"]),
                 (ValueError, "invalid input to argument 'parts'")),
                ("case-sensitive", lambda: DotSeparated(Parts=["a"]),
                 (ValueError, "invalid input to argument 'parts'")),
                ("str", lambda: DotSeparated(parts="a.b"), (TypeError, "Can't extract `str` to `Vec`")),
                ("None", lambda: DotSeparated(parts=None),
                 (TypeError, "'NoneType' object cannot be converted to 'Sequence'")),
                ("set", lambda: DotSeparated(parts={"a"}),
                 (TypeError, "'set' object cannot be converted to 'Sequence'")),
                ("int item", lambda: DotSeparated(parts=[1]),
                 (TypeError, "'int' object cannot be converted to 'PyString'")),
                ("surrogate item", lambda: DotSeparated(parts=["a", "\ud800"]), SURROGATE_ERROR),
                ("bad value before unknown key", lambda: DotSeparated(parts="a", x=1),
                 (TypeError, "Can't extract `str` to `Vec`")),
                ("list", lambda: parts_and_text(DotSeparated(parts=["a", "b"])), ("ok", (["a", "b"], "a.b"))),
                ("tuple", lambda: parts_and_text(DotSeparated(parts=("a", "b"))), ("ok", (["a", "b"], "a.b"))),
                ("empty", lambda: parts_and_text(DotSeparated(parts=[])), ("ok", ([], ""))),
                ("unchecked parts", lambda: parts_and_text(DotSeparated(parts=["a.b", ""])),
                 ("ok", (["a.b", ""], "a.b."))),
                ("str subclass items", lambda: parts_and_text(DotSeparated(parts=[Text("x"), Text("y z")])),
                 ("ok", (["x", "y z"], "x.y z"))),
            ],
        )

    def test_positional_form(self):
        check_table(
            self,
            [
                ("text", lambda: parts_and_text(DotSeparated("1.2.3")), ("ok", (["1", "2", "3"], "1.2.3"))),
                ("parts with hyphens", lambda: DotSeparated("a-b.C-9").parts, ("ok", ["a-b", "C-9"])),
                ("empty text", lambda: parts_and_text(DotSeparated("")), ("ok", ([], ""))),
                ("str subclass", lambda: DotSeparated(Text("v1.2")).parts, ("ok", ["v1", "2"])),
                ("copy", lambda: DotSeparated(DotSeparated("1.2")).parts, ("ok", ["1", "2"])),
                ("from a Version", lambda: DotSeparated(Version("1.2")).parts, ("ok", ["1", "2"])),
                ("from an empty Version", lambda: DotSeparated(Version("")).parts, ("ok", [])),
                ("from a semver Version", lambda: DotSeparated(Version("1.2.3")),
                 (TypeError,
                  "Expected DotSeparated; found Version::SemVer { major: 1, minor: 2, patch: 3, rc: None, meta: None }")),
                ("from an identifier Version", lambda: DotSeparated(Version("my_tag")),
                 (TypeError, 'Expected DotSeparated; found Version::Other { value: "my_tag" }')),
                ("list", lambda: DotSeparated(["1", "2"]),
                 (TypeError, "Cannot construct DotSeparated from type 'list'")),
                ("SemVer", lambda: DotSeparated(SemVer("1.2.3")),
                 (TypeError, "Cannot construct DotSeparated from type 'SemVer'")),
                ("Other", lambda: DotSeparated(Other("x")),
                 (TypeError, "Cannot construct DotSeparated from type 'Other'")),
            ],
        )

    def test_failed_parse_raises_its_report(self):
        check_reports(
            self,
            "tarvo::package::version::dot_separated::DotSeparated",
            [
                ("double dot", lambda: DotSeparated("1..2"), "1:3",
                 "   │   ╰── found '.' expected alphanumeric or '-'"),
                ("underscore", lambda: DotSeparated("a_b"), "1:2",
                 "   │  ╰── found '_' expected alphanumeric or '-', '.', or end of input"),
                ("dot alone", lambda: DotSeparated("."), "1:1",
                 "   │ ╰── found '.' expected dot-separated list, or end of input"),
                ("trailing dot", lambda: DotSeparated("1."), "1:3",
                 "   │   ╰─ found end of input expected alphanumeric or '-'"),
            ],
        )

    def test_copies_are_independent(self):
        source = DotSeparated(parts=["a", "b"])
        copy = DotSeparated(source)
        held = Version("x.y")
        from_version = DotSeparated(held)
        copy.parts = ["c"]
        from_version.parts = []
        self.assertEqual(source.parts, ["a", "b"])
        self.assertEqual(copy.parts, ["c"])
        self.assertEqual(repr(held), 'Version::DotSeparated { parts: ["x", "y"] }')
        self.assertEqual(DotSeparated(copy), copy)


class PropertyTest(unittest.TestCase):
    def test_setter(self):
        class IterRaises:
            def __getitem__(self, index):
                return "p"

            def __iter__(self):
                raise KeyError("iter")

        rows = [
            (("x", "y"), ("ok", ["x", "y"])),
            ([], ("ok", [])),
            (["a.b", "", "c\nd"], ("ok", ["a.b", "", "c\nd"])),
            ("xy", (TypeError, "argument 'new_parts': Can't extract `str` to `Vec`")),
            (Text("xy"), (TypeError, "argument 'new_parts': Can't extract `str` to `Vec`")),
            (None, (TypeError, "argument 'new_parts': 'NoneType' object cannot be converted to 'Sequence'")),
            ({"a": 1}, (TypeError, "argument 'new_parts': 'dict' object cannot be converted to 'Sequence'")),
            ((p for p in "ab"), (TypeError, "argument 'new_parts': 'generator' object cannot be converted to 'Sequence'")),
            (["a", 1], (TypeError, "argument 'new_parts': 'int' object cannot be converted to 'PyString'")),
            (["\ud800"], SURROGATE_ERROR),
            (IterRaises(), (KeyError, "'iter'")),
        ]
        for value, expected in rows:
            with self.subTest(value=value):
                self.assertEqual(setter_outcome(self, DotSeparated("1.2.3"), "parts", value), expected)

    def test_getter_returns_a_fresh_list(self):
        target = DotSeparated("a.b")
        first = target.parts
        first.append("c")
        self.assertIsNot(target.parts, first)
        self.assertEqual((target.parts, str(target)), (["a", "b"], "a.b"))


class TextTest(unittest.TestCase):
    def test_str_and_repr(self):
        check_table(
            self,
            [
                ("parsed", lambda: (str(DotSeparated("1.2.x")), repr(DotSeparated("1.2.x"))),
                 ("ok", ("1.2.x", 'DotSeparated { parts: ["1", "2", "x"] }'))),
                ("no parts", lambda: (str(DotSeparated(parts=[])), repr(DotSeparated(parts=[]))),
                 ("ok", ("", "DotSeparated { parts: [] }"))),
                ("empty middle part", lambda: str(DotSeparated(parts=["a", "", "b"])), ("ok", "a..b")),
                ("one part with a dot", lambda: (str(DotSeparated(parts=["a.b"])), repr(DotSeparated(parts=["a.b"]))),
                 ("ok", ("a.b", 'DotSeparated { parts: ["a.b"] }'))),
                ("escapes", lambda: repr(DotSeparated(parts=["l\nf", 't\t"q"\\', "it's"])),
                 ("ok", 'DotSeparated { parts: ["l\\nf", "t\\t\\"q\\"\\\\", "it\'s"] }')),
                ("line feed displayed as is", lambda: str(DotSeparated(parts=["a\nb", "c"])), ("ok", "a\nb.c")),
                ("non-ASCII", lambda: repr(DotSeparated(parts=["é", "\u00a0", "e\u0301"])),
                 ("ok", 'DotSeparated { parts: ["é", "\\u{a0}", "e\\u{301}"] }')),
                ("after a set", lambda: texts(after_set(DotSeparated("1"), ("x.y", ""))),
                 ("ok", ("x.y.", 'DotSeparated { parts: ["x.y", ""] }'))),
            ],
        )

class SharedContractTest(SharedContract, unittest.TestCase):
    cls = DotSeparated


if __name__ == "__main__":
    unittest.main()
