"""The description records, read from the module file as a stub writer reads
them, without loading it; then held against the module that the interpreter
loads.

Usage: test_records.py MODULE INTERPRETER...  (run with /usr/bin/python3;
INTERPRETER is the command that starts the PyPy the module is built for)
"""

import json
import os
import subprocess
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools"))
import read_records  # noqa: E402
from elftools.elf.elffile import ELFFile  # noqa: E402

MODULE = None
INTERPRETER = None

COMPARISONS = ("__eq__", "__ne__", "__lt__", "__le__", "__gt__", "__ge__")

# Whether the constructor collects keyword arguments.
CLASSES = {"Version": False, "SemVer": True, "DotSeparated": True, "Other": True}

# class, property, getter returns, setter parameter, its annotation
PROPERTIES = [
    ("SemVer", "major", "int", "new_major", "int"),
    ("SemVer", "minor", "int", "new_minor", "int"),
    ("SemVer", "patch", "int", "new_patch", "int"),
    ("SemVer", "rc", "typing.Any", "new_rc", "typing.Any | None"),
    ("SemVer", "meta", "typing.Any", "new_meta", "typing.Any | None"),
    ("DotSeparated", "parts", "typing.Any", "new_parts", "typing.Any"),
    ("Other", "value", "str", "new_value", "str"),
]

# Stands for any "id" value in the expected records; a "parent" is given as
# the name of its class.
ID = "<id>"


def function(name, returns, posonly=(), args=(), vararg=None, kwarg=None, **links):
    arguments = {}
    if posonly:
        arguments["posonlyargs"] = [{"name": parameter} for parameter in posonly]
    if args:
        arguments["args"] = [{"name": parameter, "annotation": annotation} for parameter, annotation in args]
    if vararg:
        arguments["vararg"] = {"name": vararg}
    if kwarg:
        arguments["kwarg"] = {"name": kwarg}
    return dict({"type": "function", "name": name, "arguments": arguments, "returns": returns}, **links)


def expected_records():
    records = [
        {"type": "module", "name": "tarvo", "id": ID, "members": [], "incomplete": True},
        {"type": "class", "name": "Outline", "id": ID},
        function("test_function", "None", args=[("version", "Version")], id=ID),
        function("init_tracing", "typing.Any", id=ID),
    ]
    for cls, keywords in CLASSES.items():
        records.append({"type": "class", "name": cls, "id": ID})
        kwarg = "kwargs" if keywords else None
        records.append(function("__new__", "None", ["cls"], vararg="args", kwarg=kwarg, parent=cls))
        for name in ("__repr__", "__str__"):
            records.append(function(name, "str", ["self"], parent=cls))
        for name in COMPARISONS:
            records.append(function(name, "bool", ["self"], [("other", cls)], parent=cls))
    for cls, name, returns, parameter, annotation in PROPERTIES:
        records.append(function(name, returns, ["self"], parent=cls, decorators=["property"]))
        records.append(
            function(name, "None", ["self"], [(parameter, annotation)], parent=cls, decorators=[name + ".setter"])
        )
    return records


def canonical(record):
    return json.dumps(record, sort_keys=True)


class FileTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.records = read_records.read_records(MODULE)

    @property
    def values(self):
        return [record.value() for record in self.records]

    def test_each_record_is_one_compact_ascii_object(self):
        self.assertTrue(self.records)
        with open(MODULE, "rb") as stream:
            image = read_records.Image(ELFFile(stream))
            for record in self.records:
                with self.subTest(record.symbol):
                    self.assertEqual(record.symbol_size, 2 * image.word)
                    self.assertEqual((record.bind, record.visibility), ("STB_GLOBAL", "STV_DEFAULT"))
                    self.assertTrue(image.is_read_only(record.symbol_address, record.symbol_size))
                    self.assertTrue(image.is_read_only(record.text_address, len(record.text)))
                    self.assertNotIn(b"\0", record.text)
                    text = record.text.decode("ascii")
                    value, end = json.JSONDecoder().raw_decode(text)
                    self.assertEqual(end, len(text), "the length word counts more than the object")
                    self.assertIsInstance(value, dict)
                    self.assertEqual(json.dumps(value, separators=(",", ":")), text)

    def test_records_of_the_module_items(self):
        values = self.values
        names = {value["id"]: value["name"] for value in values if value["type"] == "class"}
        found = []
        for value in values:
            value = dict(value)
            if "id" in value:
                value["id"] = ID
            if "parent" in value:
                value["parent"] = names.get(value["parent"], value["parent"])
            found.append(canonical(value))
        self.assertEqual(len(values), 58)
        self.assertEqual(sorted(found), sorted(canonical(record) for record in expected_records()))

    def test_links(self):
        values = self.values
        ids = [value["id"] for value in values if "id" in value]
        self.assertEqual(len(ids), len(set(ids)))
        for number in ids:
            self.assertRegex(number, r"\A[0-9]+\Z")
            self.assertLess(int(number), 2**64)
        numbers = [record.number for record in self.records]
        self.assertEqual(len(numbers), len(set(numbers)))
        self.assertTrue(all(number < 2**64 for number in numbers))
        classes = [value["id"] for value in values if value["type"] == "class"]
        for value in values:
            if "parent" in value:
                with self.subTest(value["name"]):
                    self.assertEqual(classes.count(value["parent"]), 1)
                    self.assertNotIn("id", value)


# Runs in the module's interpreter: the classes and functions as it sees them.
SURFACE = r"""
import json
import tarvo

version = tarvo.package.version
classes = {}
for name in version.__all__:
    cls = getattr(version, name)
    members = {}
    for key, value in vars(cls).items():
        if type(value).__name__ == "getset_descriptor" and not key.startswith("__"):
            members[key] = "property"
        elif callable(value):
            members[key] = "method"
    classes[name] = {"members": members, "attributes": dir(cls), "signature": cls.__text_signature__}
functions = {}
for name in tarvo.__all__:
    value = getattr(tarvo, name)
    if callable(value):
        functions[name] = value.__text_signature__
print(json.dumps({"classes": classes, "functions": functions}))
"""


def signature(arguments):
    """The text signature that matches a record's arguments, without cls or self."""
    parameters = [parameter["name"] for parameter in arguments.get("args", [])]
    if "vararg" in arguments:
        parameters.append("*" + arguments["vararg"]["name"])
    if "kwarg" in arguments:
        parameters.append("**" + arguments["kwarg"]["name"])
    return "(" + ", ".join(parameters) + ")"


class LiveModuleTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        environment = dict(os.environ, PYTHONPATH=os.path.dirname(os.path.abspath(MODULE)))
        run = subprocess.run(
            INTERPRETER + ["-c", SURFACE], env=environment, stdout=subprocess.PIPE, check=True, timeout=600
        )
        cls.surface = json.loads(run.stdout)
        cls.values = [record.value() for record in read_records.read_records(MODULE)]

    def members_of(self, cls_id):
        return [value for value in self.values if value.get("parent") == cls_id]

    def test_classes(self):
        described = {value["name"]: value["id"] for value in self.values if value["type"] == "class"}
        live = self.surface["classes"]
        self.assertEqual(set(described) - {"Outline"}, set(live))
        for name, facts in live.items():
            with self.subTest(name):
                members = self.members_of(described[name])
                for member in members:
                    self.assertIn(member["name"], facts["attributes"])
                accessors = [member for member in members if "decorators" in member]
                methods = {member["name"] for member in members if "decorators" not in member}
                properties = sorted(key for key, kind in facts["members"].items() if kind == "property")
                self.assertEqual(methods, {key for key, kind in facts["members"].items() if kind == "method"})
                expected_accessors = [(key, ["property"]) for key in properties]
                expected_accessors += [(key, [key + ".setter"]) for key in properties]
                self.assertEqual(
                    sorted((member["name"], member["decorators"]) for member in accessors), sorted(expected_accessors)
                )
                (construct,) = [member for member in members if member["name"] == "__new__"]
                self.assertEqual(signature(construct["arguments"]), facts["signature"])
        self.assertEqual(self.members_of(described["Outline"]), [])

    def test_functions(self):
        described = {value["name"]: value for value in self.values if value["type"] == "function" and "id" in value}
        self.assertEqual(set(described), set(self.surface["functions"]))
        for name, text_signature in self.surface["functions"].items():
            with self.subTest(name):
                self.assertEqual(signature(described[name]["arguments"]), text_signature)


if __name__ == "__main__":
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    MODULE, INTERPRETER = sys.argv[1], sys.argv[2:]
    unittest.main(argv=sys.argv[:1])
