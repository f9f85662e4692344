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
    local_instance,
    setter_outcome,
    texts,
)


def after_set(target, value):
    target.value = value
    return target


class ConstructorTest(unittest.TestCase):
    def test_keyword_form(self):
        check_table(
            self,
            [
                ("other key only", lambda: Other(val="x"), (ValueError, "invalid input to argument 'value'")),
                ("case-sensitive", lambda: Other(Value="x"), (ValueError, "invalid input to argument 'value'")),
                ("int", lambda: Other(value=1), (TypeError, "'int' object cannot be converted to 'PyString'")),
                ("None", lambda: Other(value=None),
                 (TypeError, "'NoneType' object cannot be converted to 'PyString'")),
                ("list", lambda: Other(value=["x"]), (TypeError, "'list' object cannot be converted to 'PyString'")),
                ("surrogate", lambda: Other(value="\ud800"), SURROGATE_ERROR),
                ("bad value before unknown key", lambda: Other(value=1, y=2),
                 (TypeError, "'int' object cannot be converted to 'PyString'")),
                ("unchecked text", lambda: Other(value="x.y").value, ("ok", "x.y")),
                ("empty text", lambda: texts(Other(value="")), ("ok", ("", 'Other { value: "" }'))),
                ("digits first, spaces", lambda: Other(value="1 a").value, ("ok", "1 a")),
                ("str subclass, read back as str", lambda: type(Other(value=Text("ab")).value), ("ok", str)),
            ],
        )

    def test_positional_form(self):
        check_table(
            self,
            [
                ("identifier", lambda: texts(Other("abc")), ("ok", ("abc", 'Other { value: "abc" }'))),
                ("underscore first", lambda: Other("_x1").value, ("ok", "_x1")),
                ("non-ASCII letter", lambda: Other("é").value, ("ok", "é")),
                ("str subclass", lambda: Other(Text("my_tag")).value, ("ok", "my_tag")),
                ("copy", lambda: Other(Other("abc")).value, ("ok", "abc")),
                ("copy of an unchecked text", lambda: Other(Other(value="a.b")).value, ("ok", "a.b")),
                ("from a Version", lambda: Other(Version("a_b")).value, ("ok", "a_b")),
                ("from a dot-separated Version", lambda: Other(Version("abc")),
                 (TypeError, 'Expected Other; found Version::DotSeparated { parts: ["abc"] }')),
                ("from a semver Version", lambda: Other(Version("1.2.3")),
                 (TypeError,
                  "Expected Other; found Version::SemVer { major: 1, minor: 2, patch: 3, rc: None, meta: None }")),
                ("DotSeparated", lambda: Other(DotSeparated("1.2")),
                 (TypeError, "Cannot construct Other from type 'DotSeparated'")),
                ("SemVer", lambda: Other(SemVer("1.2.3")), (TypeError, "Cannot construct Other from type 'SemVer'")),
            ],
        )

    def test_failed_parse_raises_its_report(self):
        check_reports(
            self,
            "tarvo::package::version::other::Other",
            [
                ("digit first", lambda: Other("1abc"), "1:1",
                 "   │ ╰── found '1' expected identifier"),
                ("hyphen", lambda: Other("a-b"), "1:2",
                 "   │  ╰── found '-' expected identifier, or end of input"),
                ("dot", lambda: Other("a.b"), "1:2",
                 "   │  ╰── found '.' expected identifier, or end of input"),
                ("empty text", lambda: Other(""), "1:1",
                 "   │ ╰─ found end of input expected identifier"),
            ],
        )

    def test_copies_are_independent(self):
        source = Other("abc")
        copy = Other(source)
        held = Version("a_b")
        from_version = Other(held)
        copy.value = "changed"
        from_version.value = ""
        self.assertEqual((source.value, copy.value), ("abc", "changed"))
        self.assertEqual(repr(held), 'Version::Other { value: "a_b" }')
        self.assertEqual(Other(copy), copy)


class PropertyTest(unittest.TestCase):
    def test_setter(self):
        rows = [
            ("1.2", ("ok", "1.2")),
            ("", ("ok", "")),
            ("a b\n", ("ok", "a b\n")),
            (1, (TypeError, "argument 'new_value': 'int' object cannot be converted to 'PyString'")),
            (None, (TypeError, "argument 'new_value': 'NoneType' object cannot be converted to 'PyString'")),
            (b"x", (TypeError, "argument 'new_value': 'bytes' object cannot be converted to 'PyString'")),
            (local_instance(),
             (TypeError,
              "argument 'new_value': 'local_instance.<locals>.Local' object cannot be converted to 'PyString'")),
            ("\ud800", SURROGATE_ERROR),
        ]
        for value, expected in rows:
            with self.subTest(value=value):
                self.assertEqual(setter_outcome(self, Other("abc"), "value", value), expected)


class TextTest(unittest.TestCase):
    def test_str_and_repr(self):
        check_table(
            self,
            [
                ("parsed", lambda: texts(Other("my_tag")), ("ok", ("my_tag", 'Other { value: "my_tag" }'))),
                ("after a set", lambda: texts(after_set(Other("abc"), "1.2")),
                 ("ok", ("1.2", 'Other { value: "1.2" }'))),
                ("escapes", lambda: texts(Other(value='a\tb\n"c"\\it\'s\x00')),
                 ("ok", ('a\tb\n"c"\\it\'s\x00', 'Other { value: "a\\tb\\n\\"c\\"\\\\it\'s\\0" }'))),
                ("non-ASCII", lambda: repr(Other(value="é\u200b\U0001f600")),
                 ("ok", 'Other { value: "é\\u{200b}\U0001f600" }')),
            ],
        )

class SharedContractTest(SharedContract, unittest.TestCase):
    cls = Other


if __name__ == "__main__":
    unittest.main()
