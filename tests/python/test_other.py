import unittest

from tarvo_testing import (
    SURROGATE_ERROR,
    DotSeparated,
    NameRaises,
    Other,
    SemVer,
    Text,
    Version,
    check_table,
    local_instance,
    outcome,
    setter_outcome,
)

REPORTS = {
    "1abc": (
        "Error: \n"
        "   ╭─[ tarvo::package::version::other::Other:1:1 ]\n"
        "   │\n"
        " 1 │ 1abc\n"
        "   │ ┬  \n"
        "   │ ╰── found '1' expected identifier\n"
        "───╯\n"
    ),
    "a-b": (
        "Error: \n"
        "   ╭─[ tarvo::package::version::other::Other:1:2 ]\n"
        "   │\n"
        " 1 │ a-b\n"
        "   │  ┬  \n"
        "   │  ╰── found '-' expected identifier, or end of input\n"
        "───╯\n"
    ),
    "a.b": (
        "Error: \n"
        "   ╭─[ tarvo::package::version::other::Other:1:2 ]\n"
        "   │\n"
        " 1 │ a.b\n"
        "   │  ┬  \n"
        "   │  ╰── found '.' expected identifier, or end of input\n"
        "───╯\n"
    ),
    "": (
        "Error: \n"
        "   ╭─[ tarvo::package::version::other::Other:1:1 ]\n"
        "   │\n"
        " 1 │ \n"
        "   │ │ \n"
        "   │ ╰─ found end of input expected identifier\n"
        "───╯\n"
    ),
}


def texts(value):
    return (str(value), repr(value))


def after_set(target, value):
    target.value = value
    return target


class ConstructorTest(unittest.TestCase):
    def test_keyword_form(self):
        check_table(
            self,
            [
                ("both forms", lambda: Other("x", value="y"),
                 (TypeError, "Constructor expects *args or **kwargs, but not both")),
                ("both forms, empty dict", lambda: Other("x", **{}),
                 (TypeError, "Constructor expects *args or **kwargs, but not both")),
                ("empty dict", lambda: Other(**{}), (ValueError, "invalid input to argument 'value'")),
                ("other key only", lambda: Other(val="x"), (ValueError, "invalid input to argument 'value'")),
                ("case-sensitive", lambda: Other(Value="x"), (ValueError, "invalid input to argument 'value'")),
                ("int", lambda: Other(value=1), (TypeError, "'int' object cannot be converted to 'PyString'")),
                ("None", lambda: Other(value=None),
                 (TypeError, "'NoneType' object cannot be converted to 'PyString'")),
                ("list", lambda: Other(value=["x"]), (TypeError, "'list' object cannot be converted to 'PyString'")),
                ("surrogate", lambda: Other(value="\ud800"), SURROGATE_ERROR),
                ("bad value before unknown key", lambda: Other(value=1, y=2),
                 (TypeError, "'int' object cannot be converted to 'PyString'")),
                ("unknown key", lambda: Other(value="x", y=1),
                 (ValueError, "'y' is an invalid keyword argument for Other()")),
                ("first unknown key", lambda: Other(zeta=0, value="x", alpha=1),
                 (ValueError, "'zeta' is an invalid keyword argument for Other()")),
                ("key without UTF-8 form", lambda: Other(value="x", **{"\ud800": 1}), SURROGATE_ERROR),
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
                ("none", lambda: Other(), (ValueError, "Other() requires arguments")),
                ("two", lambda: Other("a", "b"), (TypeError, "Other() takes 1 positional argument but 2 were given")),
                ("identifier", lambda: texts(Other("abc")), ("ok", ("abc", 'Other { value: "abc" }'))),
                ("underscore first", lambda: Other("_x1").value, ("ok", "_x1")),
                ("non-ASCII letter", lambda: Other("é").value, ("ok", "é")),
                ("str subclass", lambda: Other(Text("my_tag")).value, ("ok", "my_tag")),
                ("digit first", lambda: Other("1abc"), (RuntimeError, REPORTS["1abc"])),
                ("hyphen", lambda: Other("a-b"), (RuntimeError, REPORTS["a-b"])),
                ("dot", lambda: Other("a.b"), (RuntimeError, REPORTS["a.b"])),
                ("empty text", lambda: Other(""), (RuntimeError, REPORTS[""])),
                ("surrogate", lambda: Other("\ud800"), SURROGATE_ERROR),
                ("copy", lambda: Other(Other("abc")).value, ("ok", "abc")),
                ("copy of an unchecked text", lambda: Other(Other(value="a.b")).value, ("ok", "a.b")),
                ("from a Version", lambda: Other(Version("a_b")).value, ("ok", "a_b")),
                ("from a dot-separated Version", lambda: Other(Version("abc")),
                 (TypeError, 'Expected Other; found Version::DotSeparated { parts: ["abc"] }')),
                ("from a semver Version", lambda: Other(Version("1.2.3")),
                 (TypeError,
                  "Expected Other; found Version::SemVer { major: 1, minor: 2, patch: 3, rc: None, meta: None }")),
                ("int", lambda: Other(1), (TypeError, "Cannot construct Other from type 'int'")),
                ("None", lambda: Other(None), (TypeError, "Cannot construct Other from type 'NoneType'")),
                ("bytes", lambda: Other(b"abc"), (TypeError, "Cannot construct Other from type 'bytes'")),
                ("DotSeparated", lambda: Other(DotSeparated("1.2")),
                 (TypeError, "Cannot construct Other from type 'DotSeparated'")),
                ("SemVer", lambda: Other(SemVer("1.2.3")), (TypeError, "Cannot construct Other from type 'SemVer'")),
                ("plain name, not qualified", lambda: Other(local_instance()),
                 (TypeError, "Cannot construct Other from type 'Local'")),
                ("type name raises", lambda: Other(NameRaises()), (LookupError, "no name")),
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

    def test_subclass_is_constructed_as_itself(self):
        class Sub(Other):
            pass

        made = Sub("abc")
        self.assertIs(type(made), Sub)
        self.assertIs(type(Sub(value="x")), Sub)
        self.assertEqual(Other(made).value, "abc")
        made.value = "z"
        self.assertEqual(str(made), "z")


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

    def test_delete_is_refused(self):
        target = Other("abc")
        self.assertEqual(outcome(lambda: delattr(target, "value")), (AttributeError, "can't delete attribute"))
        self.assertEqual(target.value, "abc")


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


if __name__ == "__main__":
    unittest.main()
