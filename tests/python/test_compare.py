import operator
import unittest

import _tarvo_probe as probe

from tarvo_testing import DotSeparated, Other, SemVer, Version

OPERATORS = [
    (operator.lt, 0),
    (operator.le, 1),
    (operator.eq, 2),
    (operator.ne, 3),
    (operator.gt, 4),
    (operator.ge, 5),
]


def three_way(a, b):
    return (a > b) - (a < b)


class OrderTest(unittest.TestCase):
    def check_order(self, a, b, expected):
        """All six operators agree with the three-way result, both ways round."""
        self.assertEqual(three_way(a, b), expected)
        self.assertEqual(three_way(b, a), -expected)
        self.assertEqual(a == b, expected == 0)
        self.assertEqual(a != b, expected != 0)
        self.assertEqual(a <= b, expected <= 0)
        self.assertEqual(a >= b, expected >= 0)

    def test_semver_order(self):
        # (first, second, three-way result)
        rows = [
            ("1.2.3-rc.1", "1.2.3", -1),
            ("1.2.3-alpha", "1.2.3-alpha.1", -1),
            ("1.2.3-alpha.1", "1.2.3-alpha.beta", -1),
            ("1.2.3-10", "1.2.3-9", -1),
            ("1.2.3-RC", "1.2.3-rc", -1),
            ("1.9.0", "1.10.0", -1),
            ("1.0.0", "2147483648.0.0", -1),
            ("1.2.3+a", "1.2.3+b", 0),
            ("1.2.3", "1.2.3+b", 0),
            ("2.0.0", "1.99.99", 1),
        ]
        for first, second, expected in rows:
            for cls in (SemVer, Version):
                with self.subTest(cls=cls.__name__, first=first, second=second):
                    self.check_order(cls(first), cls(second), expected)

    def test_parts_and_name_order(self):
        # (first, second, three-way result); keyword forms reach the values
        # that no text parses to.
        rows = [
            (DotSeparated(parts=[]), DotSeparated(parts=[""]), -1),
            (DotSeparated(parts=[""]), DotSeparated("0"), -1),
            (DotSeparated("1.10"), DotSeparated("1.9"), -1),
            (DotSeparated("1.2"), DotSeparated("1.2.0"), -1),
            (DotSeparated("A"), DotSeparated("a"), -1),
            (DotSeparated("a.b"), DotSeparated(parts=["a.b"]), -1),  # same display text
            (DotSeparated("1.2.x"), DotSeparated(parts=("1", "2", "x")), 0),
            (Other(value=""), Other("_"), -1),
            (Other("Z"), Other("a"), -1),
            (Other("z"), Other("é"), -1),
            (Other(value="10"), Other(value="9"), -1),
            (Other("ab"), Other("ab_"), -1),
            (Other("my_tag"), Other(value="my_tag"), 0),
        ]
        for first, second, expected in rows:
            for wrap in (lambda value: value, Version):
                a, b = wrap(first), wrap(second)
                with self.subTest(first=repr(a), second=repr(b)):
                    self.check_order(a, b, expected)

    def test_kinds_decide_before_contents(self):
        ordered = [Version(SemVer("999.0.0")), Version(DotSeparated(parts=[])), Version(Other(value=""))]
        for i, a in enumerate(ordered):
            for j, b in enumerate(ordered):
                with self.subTest(a=repr(a), b=repr(b)):
                    self.assertEqual((three_way(a, b), a == b), ((i > j) - (i < j), i == j))

    def test_present_empty_rc(self):
        empty = SemVer(major=1, minor=2, patch=3, rc=[])
        self.assertLess(empty, SemVer("1.2.3"))
        self.assertLess(empty, SemVer("1.2.3-a"))
        self.assertNotEqual(empty, SemVer("1.2.3"))

    def test_equal_ignores_meta_but_texts_do_not(self):
        a, b = SemVer("1.2.3+a"), SemVer("1.2.3+b")
        self.assertEqual(a, b)
        self.assertNotEqual((str(a), repr(a)), (str(b), repr(b)))

    def test_versions_sort_by_kind_first(self):
        texts = ["zed_1", "b.a", "1.2.3", "", "_a", "999.0.0", "1.2.3-rc.1", "a.b", "10", "Z_"]
        ordered = [str(v) for v in sorted(Version(t) for t in texts)]
        self.assertEqual(ordered, ["1.2.3-rc.1", "1.2.3", "999.0.0", "", "10", "a.b", "b.a", "Z_", "_a", "zed_1"])

    def test_self_comparison(self):
        for value in (SemVer("1.2.3-rc.1"), Version("1.2"), Version("my_tag"), DotSeparated("1.2"), Other("x")):
            for op, code in OPERATORS:
                with self.subTest(value=repr(value), op=op.__name__):
                    self.assertIs(op(value, value), code in (1, 2, 5))
                    self.assertEqual(probe.borrow_flag(value), 0)


class ForeignOperandTest(unittest.TestCase):
    def test_other_classes_fall_back_to_the_interpreter(self):
        # Each value with operands that look alike but are of another class.
        rows = [
            (SemVer("1.2.3"), (Version("1.2.3"), 1, "1.2.3", None)),
            (DotSeparated("1.2"), (Version("1.2"), Other(value="1.2"), SemVer("1.2.0"), "1.2", ["1", "2"])),
            (Other("a_b"), (Version("a_b"), DotSeparated(parts=["a_b"]), "a_b", None)),
            (Version("my_tag"), (Other("my_tag"), "my_tag")),
        ]
        for mine, others in rows:
            for other in others:
                with self.subTest(mine=repr(mine), other=other):
                    self.assertFalse(mine == other)
                    self.assertTrue(mine != other)
                    self.assertFalse(other == mine)
                    for op in (operator.lt, operator.le, operator.gt, operator.ge):
                        with self.assertRaises(TypeError):
                            op(mine, other)
                    self.assertEqual(probe.borrow_flag(mine), 0)

    def test_slot_answers_not_implemented(self):
        rows = [
            (SemVer("1.2.3"), SemVer("1.2.4"), Version("1.2.3")),
            (DotSeparated("1.2"), DotSeparated("1.3"), Version("1.2")),
            (Other("a_b"), Other("a_c"), Version("a_b")),
        ]
        for a, b, foreign in rows:
            with self.subTest(cls=type(a).__name__):
                refs = probe.refcount(b)
                for code in (6, -1, 100):
                    self.assertIs(probe.richcompare(a, b, code), NotImplemented, code)
                self.assertIs(probe.richcompare(a, foreign, 2), NotImplemented)
                self.assertIs(probe.richcompare(foreign, a, 0), NotImplemented)
                self.assertIs(probe.richcompare(a, b, 0), True)
                self.assertEqual((probe.borrow_flag(a), probe.borrow_flag(b)), (0, 0))
                self.assertEqual(probe.refcount(b), refs)

    def test_subclass_operands(self):
        for cls, low, high in ((SemVer, "1.2.3", "1.2.4"), (DotSeparated, "1.2", "1.3"), (Other, "a_b", "a_c")):
            with self.subTest(cls.__name__):

                class Sub(cls):
                    pass

                self.assertEqual(Sub(low), cls(low))
                self.assertLess(cls(low), Sub(high))


if __name__ == "__main__":
    unittest.main()
