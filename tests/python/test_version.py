import unittest

from tarvo_testing import DotSeparated, Other, SemVer, Text, Version, check_reports, check_table, outcome


def texts(value):
    return (str(value), repr(value))


class ConstructorTest(unittest.TestCase):
    def test_steps(self):
        check_table(
            self,
            [
                ("keyword only", lambda: Version(x=1),
                 (TypeError, "Version.__new__() got an unexpected keyword argument 'x'")),
                ("keyword before count", lambda: Version("1.2.3", x=1),
                 (TypeError, "Version.__new__() got an unexpected keyword argument 'x'")),
                ("first keyword", lambda: Version("1.2.3", zeta=1, alpha=2),
                 (TypeError, "Version.__new__() got an unexpected keyword argument 'zeta'")),
                ("empty keywords count as none", lambda: str(Version("1.2.3", **{})), ("ok", "1.2.3")),
                ("none", lambda: Version(), (ValueError, "Version() requires arguments")),
                ("two", lambda: Version("1", "2"), (ValueError, "Version() requires arguments")),
                ("semver text", lambda: texts(Version("1.2.3")),
                 ("ok", ("1.2.3", "Version::SemVer { major: 1, minor: 2, patch: 3, rc: None, meta: None }"))),
                ("dotted text", lambda: texts(Version("1.2")),
                 ("ok", ("1.2", 'Version::DotSeparated { parts: ["1", "2"] }'))),
                ("word is dotted", lambda: repr(Version("latest")),
                 ("ok", 'Version::DotSeparated { parts: ["latest"] }')),
                ("identifier", lambda: texts(Version("my_tag")),
                 ("ok", ("my_tag", 'Version::Other { value: "my_tag" }'))),
                ("empty text", lambda: texts(Version("")), ("ok", ("", "Version::DotSeparated { parts: [] }"))),
                ("str subclass", lambda: str(Version(Text("1.2"))), ("ok", "1.2")),
                ("surrogate", lambda: Version("a\udc80"),
                 (UnicodeEncodeError,
                  "'utf-8' codec can't encode character '\\udc80' in position 1: surrogates not allowed")),
                ("from SemVer", lambda: repr(Version(SemVer("1.2.3-rc.1"))),
                 ("ok", 'Version::SemVer { major: 1, minor: 2, patch: 3, rc: Some(["rc", "1"]), meta: None }')),
                ("from Version", lambda: texts(Version(Version("x"))),
                 ("ok", ("x", 'Version::DotSeparated { parts: ["x"] }'))),
                ("from DotSeparated", lambda: texts(Version(DotSeparated("a.b"))),
                 ("ok", ("a.b", 'Version::DotSeparated { parts: ["a", "b"] }'))),
                ("from unchecked parts", lambda: texts(Version(DotSeparated(parts=["a.b", ""]))),
                 ("ok", ("a.b.", 'Version::DotSeparated { parts: ["a.b", ""] }'))),
                ("from Other", lambda: texts(Version(Other("x"))), ("ok", ("x", 'Version::Other { value: "x" }'))),
                ("from an empty Other", lambda: texts(Version(Other(value=""))),
                 ("ok", ("", 'Version::Other { value: "" }'))),
                ("from a Version of an Other", lambda: repr(Version(Version(Other("my_tag")))),
                 ("ok", 'Version::Other { value: "my_tag" }')),
                ("int", lambda: Version(5), (TypeError, "Cannot construct Version from type 'int'")),
                ("None", lambda: Version(None), (TypeError, "Cannot construct Version from type 'NoneType'")),
                ("bytes", lambda: Version(b"1.2.3"), (TypeError, "Cannot construct Version from type 'bytes'")),
                ("class object", lambda: Version(SemVer), (TypeError, "Cannot construct Version from type 'type'")),
            ],
        )

    def test_failed_parse_raises_its_report(self):
        check_reports(
            self,
            "tarvo::package::version::Version",
            [
                ("trailing dot", lambda: Version("1.2.3."), "1:7",
                 "   │       ╰─ found end of input expected alphanumeric or '-'"),
            ],
        )

    def test_copies_are_independent(self):
        source = SemVer("1.2.3-rc.1")
        copy = Version(source)
        source.major = 9
        source.rc = None
        self.assertEqual(str(copy), "1.2.3-rc.1")
        parts, name = DotSeparated("a.b"), Other("x")
        parts_copy, name_copy = Version(parts), Version(name)
        parts.parts = ["c"]
        name.value = "y"
        self.assertEqual((str(parts_copy), str(name_copy)), ("a.b", "x"))
        self.assertEqual((DotSeparated(parts_copy).parts, Other(name_copy).value), (["a", "b"], "x"))
        original = Version("a.b")
        self.assertEqual(Version(original), original)
        self.assertIsNot(Version(original), original)

    def test_subclass(self):
        class Sub(Version):
            pass

        made = Sub("1.2")
        self.assertIs(type(made), Sub)
        self.assertEqual(repr(Version(made)), 'Version::DotSeparated { parts: ["1", "2"] }')


class SlotTest(unittest.TestCase):
    def test_slots_refuse_foreign_self(self):
        # (Property descriptors never get so far on PyPy: the interpreter
        # checks their instance's type itself.)
        check_table(
            self,
            [
                ("SemVer.__repr__", lambda: SemVer.__repr__(Version("1.2.3")),
                 (TypeError, "'Version' object cannot be converted to 'SemVer'")),
                ("Version.__str__", lambda: Version.__str__(5),
                 (TypeError, "'int' object cannot be converted to 'Version'")),
                ("DotSeparated.__str__", lambda: DotSeparated.__str__(SemVer("1.2.3")),
                 (TypeError, "'SemVer' object cannot be converted to 'DotSeparated'")),
                ("DotSeparated.__repr__", lambda: DotSeparated.__repr__(Version("1.2")),
                 (TypeError, "'Version' object cannot be converted to 'DotSeparated'")),
                ("Other.__repr__", lambda: Other.__repr__(Version("a_b")),
                 (TypeError, "'Version' object cannot be converted to 'Other'")),
                ("Other.__str__", lambda: Other.__str__("a_b"),
                 (TypeError, "'str' object cannot be converted to 'Other'")),
            ],
        )


class AttributeTest(unittest.TestCase):
    def test_unknown_attributes_leave_the_value_alone(self):
        # PyPy gives every instance a dictionary whatever the type's flags, so
        # an unknown name is stored there; properties still go to the value.
        target = SemVer("1.2.3")
        target.build = 1
        target.patch = 4
        self.assertEqual((target.build, str(target)), (1, "1.2.4"))
        self.assertEqual(outcome(lambda: Version("1.2").missing)[0], AttributeError)

    def test_subclass_instances_keep_their_dictionary(self):
        class Sub(SemVer):
            pass

        target = Sub("1.2.3")
        target.build = 5
        target.patch = 4
        self.assertEqual((target.build, str(target)), (5, "1.2.4"))
        del target.build
        self.assertEqual(outcome(lambda: delattr(target, "patch")), (AttributeError, "can't delete attribute"))


if __name__ == "__main__":
    unittest.main()
