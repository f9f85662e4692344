import operator
import unittest

import _tarvo_probe as probe

from tarvo_testing import SemVer, Version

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
                    a, b = cls(first), cls(second)
                    self.assertEqual(three_way(a, b), expected)
                    self.assertEqual(three_way(b, a), -expected)
                    self.assertEqual(a == b, expected == 0)
                    self.assertEqual(a != b, expected != 0)
                    self.assertEqual(a <= b, expected <= 0)
                    self.assertEqual(a >= b, expected >= 0)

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
        for value in (SemVer("1.2.3-rc.1"), Version("1.2"), Version("my_tag")):
            for op, code in OPERATORS:
                with self.subTest(value=repr(value), op=op.__name__):
                    self.assertIs(op(value, value), code in (1, 2, 5))
                    self.assertEqual(probe.borrow_flag(value), 0)


class ForeignOperandTest(unittest.TestCase):
    def test_other_classes_fall_back_to_the_interpreter(self):
        semver = SemVer("1.2.3")
        for other in (Version("1.2.3"), 1, "1.2.3", None):
            with self.subTest(other=other):
                self.assertFalse(semver == other)
                self.assertTrue(semver != other)
                self.assertFalse(other == semver)
                for op in (operator.lt, operator.le, operator.gt, operator.ge):
                    with self.assertRaises(TypeError):
                        op(semver, other)
                self.assertEqual(probe.borrow_flag(semver), 0)

    def test_slot_answers_not_implemented(self):
        a, b = SemVer("1.2.3"), SemVer("1.2.4")
        refs = probe.refcount(b)
        for code in (6, -1, 100):
            with self.subTest(code=code):
                self.assertIs(probe.richcompare(a, b, code), NotImplemented)
        self.assertIs(probe.richcompare(a, Version("1.2.3"), 2), NotImplemented)
        self.assertIs(probe.richcompare(Version("1.2.3"), a, 0), NotImplemented)
        self.assertIs(probe.richcompare(a, b, 0), True)
        self.assertEqual((probe.borrow_flag(a), probe.borrow_flag(b)), (0, 0))
        self.assertEqual(probe.refcount(b), refs)

    def test_subclass_operands(self):
        class Sub(SemVer):
            pass

        self.assertEqual(Sub("1.2.3"), SemVer("1.2.3"))
        self.assertLess(SemVer("1.2.3"), Sub("1.2.4"))


if __name__ == "__main__":
    unittest.main()
