import importlib.util
import os
import subprocess
import sys
import unittest

from tarvo_testing import CLASSES, DotSeparated, Other, SemVer, Version, interpreter_command, outcome, tarvo, version

DOCS = {
    SemVer: ("(*args, **kwargs)", "Python wrapper type for [`SemVer`]"),
    DotSeparated: ("(*args, **kwargs)", "Python wrapper around [`DotSeparated`]"),
    Other: ("(*args, **kwargs)", "Python wrapper around the [`Other`] version type"),
    Version: ("(*args)", "Python wrapper around a [`Version`]"),
}

PROPERTIES = {
    SemVer: ["major", "minor", "patch", "rc", "meta"],
    DotSeparated: ["parts"],
    Other: ["value"],
    Version: [],
}


class ModuleTreeTest(unittest.TestCase):
    def test_all_lists_and_names(self):
        self.assertEqual(tarvo.__all__, ["package", "test_function", "init_tracing"])
        self.assertEqual(tarvo.package.__all__, ["version"])
        self.assertEqual(version.__all__, ["Version", "SemVer", "DotSeparated", "Other"])
        self.assertEqual(tarvo.__name__, "tarvo")
        self.assertEqual(tarvo.package.__name__, "package")
        self.assertEqual(version.__name__, "version")
        self.assertTrue(tarvo.__doc__)

    def test_functions(self):
        # PyPy moves the signature block of the doc text here; nothing is left.
        for name, signature in (("test_function", "(version)"), ("init_tracing", "()")):
            with self.subTest(name):
                function = getattr(tarvo, name)
                self.assertEqual(function.__name__, name)
                self.assertEqual(function.__qualname__, name)
                self.assertEqual(function.__module__, "tarvo")
                self.assertEqual(function.__text_signature__, signature)
                self.assertIsNone(function.__doc__)

    def test_submodules_are_attributes_only(self):
        from tarvo import package

        self.assertIs(package, tarvo.package)
        self.assertNotIn("package", sys.modules)
        self.assertNotIn("tarvo.package", sys.modules)
        self.assertNotIn("tarvo.package.version", sys.modules)
        self.assertFalse(hasattr(tarvo, "__path__"))
        with self.assertRaises(ImportError):
            importlib.import_module("tarvo.package")

    def test_classes(self):
        for cls in CLASSES:
            with self.subTest(cls.__name__):
                self.assertIs(getattr(version, cls.__name__), cls)
                self.assertEqual(cls.__module__, "builtins")
                self.assertEqual(cls.__qualname__, cls.__name__)
                self.assertEqual(cls.__bases__, (object,))
                # PyPy moves the signature block of the doc text here.
                signature, doc = DOCS[cls]
                self.assertEqual(cls.__text_signature__, signature)
                self.assertEqual(cls.__doc__, doc)
                # PyPy adds __dict__ and __weakref__ to every class.
                found = [
                    name
                    for name, value in vars(cls).items()
                    if type(value).__name__ == "getset_descriptor" and not name.startswith("__")
                ]
                self.assertEqual(found, PROPERTIES[cls])


class FailedParseTest(unittest.TestCase):
    def test_raises_the_core_report_unchanged(self):
        # The one whole report on the Python side: the class tests check only
        # its location and label lines. A non-ASCII text shows that the
        # source line and columns survive the crossing both ways.
        self.assertEqual(
            outcome(lambda: Other("é!")),
            (RuntimeError,
             "Error: \n"
             "   ╭─[ tarvo::package::version::other::Other:1:2 ]\n"
             "   │\n"
             " 1 │ é!\n"
             "   │  ┬  \n"
             "   │  ╰── found '!' expected identifier, or end of input\n"
             "───╯\n"),
        )


class InitTwiceTest(unittest.TestCase):
    def test_same_module_again(self):
        spec = importlib.util.find_spec("tarvo")
        again = importlib.util.module_from_spec(spec)
        self.assertIs(again, tarvo)
        self.assertIs(again.package.version.SemVer, SemVer)
        self.assertEqual(tarvo.__all__, ["package", "test_function", "init_tracing"])  # the body ran once

    def test_entry_point_called_again(self):
        import _tarvo_probe

        self.assertIs(_tarvo_probe.call_init(tarvo.__file__), tarvo)
        self.assertIs(_tarvo_probe.call_init(tarvo.__file__), tarvo)
        self.assertEqual(tarvo.package.__all__, ["version"])

    def test_import_after_sys_modules_entry_goes(self):
        # PyPy does not call the entry point again: it makes a new module
        # object from the kept one's dictionary, so the members are the same.
        saved = sys.modules.pop("tarvo")
        try:
            fresh = importlib.import_module("tarvo")
            self.assertIs(fresh.package, saved.package)
            self.assertEqual(fresh.__all__, ["package", "test_function", "init_tracing"])
        finally:
            sys.modules["tarvo"] = saved

    def test_first_import_from_two_threads(self):
        script = (
            "import threading\n"
            "found = []\n"
            "start = threading.Barrier(2)\n"
            "def run():\n"
            "    start.wait()\n"
            "    import tarvo\n"
            "    found.append(tarvo)\n"
            "threads = [threading.Thread(target=run) for _ in range(2)]\n"
            "[t.start() for t in threads]\n"
            "[t.join() for t in threads]\n"
            "assert found[0] is found[1], found\n"
            "assert found[0].package.version.__all__ == ['Version', 'SemVer', 'DotSeparated', 'Other']\n"
            "print('same')\n"
        )
        result = subprocess.run(
            interpreter_command() + ["-c", script], capture_output=True, text=True, env=dict(os.environ), timeout=300
        )
        self.assertEqual((result.returncode, result.stdout.strip()), (0, "same"), result.stderr)


if __name__ == "__main__":
    unittest.main()
