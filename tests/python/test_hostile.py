"""Calls no documented use makes, each in a child interpreter of its own, so
that a crash or a freeze shows as a failed row instead of ending the run.
PyPy lets through what CPython refuses: `X.__new__(Y)` for any Y, a class
deriving from two of the module's classes, `object.__new__(SemVer)`."""

import ast
import os
import subprocess
import textwrap
import unittest

from tarvo_testing import EMULATED, interpreter_command, scaled

SANITIZED = "libasan" in os.environ.get("LD_PRELOAD", "")

PRELUDE = """\
import sys, threading
import tarvo
V = tarvo.package.version

def show(call):
    try:
        result = call()
    except Exception as error:
        print(type(error).__name__, ascii(str(error)))
    else:
        print("ok", ascii(result))

class Nest:
    def __init__(self, left):
        self.left = left
    def __index__(self):
        if self.left:
            V.SemVer(major=Nest(self.left - 1), minor=0, patch=0)
        return self.left

def nested(levels):
    # A chain that stops by itself: legitimate nesting, `levels` deep.
    return str(V.SemVer(major=Nest(levels), minor=0, patch=0))
"""

# (label, child code, what it prints: one line per `show`)
ROWS = [
    ("new with a foreign class, then dropped", """
        show(lambda: V.SemVer.__new__(object, "1.2.3-rc.1+b"))
        show(lambda: V.Version.__new__(object, "1.2.3-a+b"))
        show(lambda: V.DotSeparated.__new__(int, "1.2"))
        show(lambda: V.Other.__new__(str, "abc"))
        import gc; gc.collect(); gc.collect()
     """, [
        "TypeError 'SemVer.__new__(object): object is not a subtype of SemVer'",
        "TypeError 'Version.__new__(object): object is not a subtype of Version'",
        "TypeError 'DotSeparated.__new__(int): int is not a subtype of DotSeparated'",
        "TypeError 'Other.__new__(str): str is not a subtype of Other'",
    ]),
    ("new with another of the classes, a metaclass or no class", """
        show(lambda: repr(V.SemVer.__new__(V.Other, "1.2.3")))
        show(lambda: V.SemVer.__new__(type, "1.2.3"))
        show(lambda: V.Version.__new__(V.SemVer, "a.b").major)
        show(lambda: V.SemVer.__new__(5, "1.2.3"))
        show(lambda: V.Version.__new__(None))
        show(lambda: V.SemVer.__new__(V.SemVer))
     """, [
        "TypeError 'SemVer.__new__(Other): Other is not a subtype of SemVer'",
        "TypeError 'SemVer.__new__(type): type is not a subtype of SemVer'",
        "TypeError 'Version.__new__(SemVer): SemVer is not a subtype of Version'",
        "TypeError 'SemVer.__new__(X): X is not a type object (int)'",
        "TypeError 'Version.__new__(X): X is not a type object (NoneType)'",
        "ValueError 'SemVer() requires arguments'",
    ]),
    ("subclasses: one base works, two bases pass as neither", """
        class Sub(V.SemVer):
            pass
        class Both(V.SemVer, V.Other):
            pass
        show(lambda: str(V.SemVer.__new__(Sub, "1.2.3")))
        show(lambda: V.SemVer.__str__(Sub(major=1, minor=2, patch=3)))
        show(lambda: Sub("1.2.3") == V.SemVer("1.2.3"))
        show(lambda: Both("1.2.3"))
        both = object.__new__(Both)
        show(lambda: V.Other.__repr__(both))
        show(lambda: V.SemVer.__repr__(both))
        show(lambda: V.Other.value.__get__(both))
        show(lambda: V.Version(both))
        show(lambda: V.SemVer.__eq__(both, both))
     """, [
        "ok '1.2.3'",
        "ok '1.2.3'",
        "ok True",
        "TypeError 'SemVer.__new__(Both): Both is not a subtype of SemVer'",
        "TypeError \"'Both' object cannot be converted to 'Other'\"",
        "TypeError \"'Both' object cannot be converted to 'SemVer'\"",
        "TypeError \"'Both' object cannot be converted to 'Other'\"",
        "TypeError \"Cannot construct Version from type 'Both'\"",
        "ok NotImplemented",
    ]),
    ("instances made without the constructor", """
        other = object.__new__(V.Other)
        semver = object.__new__(V.SemVer)
        show(lambda: setattr(other, "value", "abc"))
        show(lambda: other.value)
        show(lambda: repr(other))
        show(lambda: str(semver))
        show(lambda: semver.major)
        show(lambda: setattr(semver, "rc", ["a"]))
        show(lambda: semver == semver)
        show(lambda: V.SemVer(semver))
        show(lambda: V.Version(semver))
        show(lambda: V.SemVer("1.2.3") < semver)
        del other, semver
        import gc; gc.collect(); gc.collect()
     """, [
        "TypeError 'Other object is not initialized; make it with Other()'",
        "TypeError 'Other object is not initialized; make it with Other()'",
        "TypeError 'Other object is not initialized; make it with Other()'",
        "TypeError 'SemVer object is not initialized; make it with SemVer()'",
        "TypeError 'SemVer object is not initialized; make it with SemVer()'",
        "TypeError 'SemVer object is not initialized; make it with SemVer()'",
        "ok True",
        "TypeError \"Cannot construct SemVer from type 'SemVer'\"",
        "TypeError \"Cannot construct Version from type 'SemVer'\"",
        "TypeError \"'<' not supported between instances of 'SemVer' and 'SemVer'\"",
    ]),
    ("a conversion that sets the same property again, without end", """
        s = V.SemVer("1.2.3")
        class Idx:
            def __index__(self):
                s.patch = Idx()
                return 1
        def deep():
            try:
                s.patch = Idx()
            except RecursionError as error:
                return f"RecursionError {error}"
        show(deep)
        show(lambda: str(s))
     """, [
        "ok 'RecursionError maximum recursion depth exceeded'",
        "ok '1.2.3'",
    ]),
    ("exceptions of Python code keep their type, text and cause", """
        s = V.SemVer("1.2.3")
        class Lone:
            def __index__(self):
                raise TypeError("\\ud800")
        class Caused:
            def __index__(self):
                raise TypeError("bad index") from KeyError("why")
        class Sub(TypeError):
            pass
        class Subclassed:
            def __index__(self):
                raise Sub("kept")
        def cause():
            try:
                s.minor = Caused()
            except TypeError as error:
                return (str(error), repr(error.__cause__))
        show(lambda: setattr(s, "major", Lone()))
        show(cause)
        show(lambda: setattr(s, "patch", Subclassed()))
        show(lambda: str(s))
     """, [
        "TypeError \"argument 'new_major': \\ud800\"",
        "ok (\"argument 'new_minor': bad index\", \"KeyError('why')\")",
        "Sub 'kept'",
        "ok '1.2.3'",
    ]),
    ("an iteration that changes the object it is converted for", """
        s = V.SemVer("1.2.3-x")
        class Parts:
            def __len__(self):
                raise ValueError("no length")
            def __getitem__(self, i):
                return "p"
            def __iter__(self):
                s.rc = ["inner"]
                yield str(s)
        show(lambda: setattr(s, "rc", Parts()))
        show(lambda: s.rc)
     """, [
        "ok None",
        "ok ['1.2.3-inner']",
    ]),
    # The sweep runs at the child's top level: a few frames deeper, a limit
    # of 5 leaves no room to call setrecursionlimit again.
    ("re-entry without end, at every recursion limit", """
        d = V.DotSeparated("a.b")
        s = V.SemVer("1.2.3-x")
        class Len:
            def __getitem__(self, i):
                raise IndexError
            def __len__(self):
                d.parts = Len()
                return 0
        class Iter:
            def __len__(self):
                return 1
            def __getitem__(self, i):
                return "x"
            def __iter__(self):
                V.DotSeparated(parts=Iter())
                return iter(["x"])
        class RcIter(Iter):
            def __iter__(self):
                s.rc = RcIter()
                return iter(["x"])
        class Next(Iter):
            def __iter__(self):
                return self
            def __next__(self):
                V.Other(value=str(V.DotSeparated(parts=Next())))
                raise StopIteration
        class MetaLen(Len):
            def __len__(self):
                V.SemVer(major=1, minor=2, patch=3, meta=MetaLen())
                return 0
        class Index:
            def __index__(self):
                s.patch = Index()
                return 1
        class MajorIndex:
            def __index__(self):
                V.SemVer(major=MajorIndex(), minor=2, patch=3)
                return 1
        class FunctionKey(str):
            def __str__(self):
                tarvo.test_function(V.Version("1.2.3"), **{FunctionKey("k"): 1})
                return "k"
        class VersionKey(str):
            def __str__(self):
                V.Version("1.2.3", **{VersionKey("k"): 1})
                return "k"
        state = lambda: (str(d), str(s))
        limits = (5, 6, 7, 8, 9, 10, 12, 15, 20, 25, 30, 40, 50, 70, 100, 200, 500, 1000, 3000, 10000)
        # (chain, the state it leaves where its inner failures are only a
        # length hint's and it succeeds; otherwise RecursionError, nothing
        # changed)
        chains = [
            (lambda: setattr(d, "parts", Len()), ("", "1.2.3-x")),
            (lambda: V.DotSeparated(parts=Iter()), None),
            (lambda: setattr(s, "rc", RcIter()), None),
            (lambda: V.DotSeparated(parts=Next()), None),
            (lambda: V.SemVer(major=1, minor=2, patch=3, meta=MetaLen()), ("a.b", "1.2.3-x")),
            (lambda: setattr(s, "patch", Index()), None),
            (lambda: V.SemVer(major=MajorIndex(), minor=2, patch=3), None),
            (lambda: tarvo.test_function(V.Version("1.2.3"), **{FunctionKey("k"): 1}), None),
            (lambda: V.Version("1.2.3", **{VersionKey("k"): 1}), None),
        ]
        # PyPy breaks a class whose first object to cross its C API is
        # refused there for want of stack: the next crossing ends the
        # process, whatever the extension. Every class crosses once at the
        # default limit first.
        for chain, _ in chains:
            try:
                chain()
            except RecursionError:
                pass
            d.parts, s.rc = ["a", "b"], ["x"]
        for chain, succeeds_with in chains:
            odd = []
            for limit in limits:
                before = state()
                sys.setrecursionlimit(limit)
                try:
                    chain()
                    failure = None
                except BaseException as error:
                    failure = error
                finally:
                    sys.setrecursionlimit(1000)
                if failure is not None:
                    if not isinstance(failure, RecursionError) or state() != before:
                        odd.append((limit, repr(failure), state()))
                elif succeeds_with is None or state() != succeeds_with:
                    odd.append((limit, "ok", state()))
                d.parts, s.rc = ["a", "b"], ["x"]
            print("ok", ascii(odd or "clean"))
     """, ["ok 'clean'"] * 9),
    ("a keyword whose hash clears the keyword dict", """
        import gc
        class Clearing(str):
            def __hash__(self):
                for holder in gc.get_referrers(self):
                    if isinstance(holder, dict) and any(key is self for key in holder):
                        if not any(seen is holder for seen in self.spared):
                            if len(self.spared) < self.copies:
                                self.spared.append(holder)
                            else:
                                holder.clear()
                return str.__hash__(self)
        def clearing(text, copies):
            # The key spares the caller's dict and the `copies` that PyPy
            # makes of it before the constructor's: one more when the call
            # names other keywords.
            key = Clearing(text)
            literal = {key: 1}
            key.spared, key.copies = [literal], 1 + copies
            return literal
        show(lambda: str(V.SemVer(major=1, minor=2, patch=3, **clearing("x", 1))))
        show(lambda: str(V.SemVer(minor=2, patch=3, **clearing("major", 1))))
        show(lambda: str(V.DotSeparated(parts=["a"], **clearing("x", 1))))
        show(lambda: str(V.Other(value="a", **clearing("x", 1))))
        show(lambda: str(V.Version("1.2.3", **clearing("x", 0))))
     """, [
        "ValueError \"'x' is an invalid keyword argument for SemVer()\"",
        "RuntimeError 'dictionary changed size during iteration'",
        "ValueError \"'x' is an invalid keyword argument for DotSeparated()\"",
        "ValueError \"'x' is an invalid keyword argument for Other()\"",
        "TypeError \"Version.__new__() got an unexpected keyword argument 'x'\"",
    ]),
]

# Greenlets (and the continulets under them) that wait inside an entry, as
# I/O does under gevent: every other call on the thread goes on, and those
# abandoned while they wait leave nothing behind. What it prints, in order:
# the waiting count, calls and nesting meanwhile, the finished values.
GREENLETS = """
        import gc, greenlet, _continuation
        s = V.SemVer("1.2.3")
        def deepest():
            # How far a chain of setters nests before it is refused.
            depth = [0]
            class Index:
                def __index__(self):
                    depth[0] += 1
                    s.patch = Index()
                    return 1
            try:
                s.patch = Index()
            except RecursionError:
                pass
            return depth[0]
        before = deepest()
        main = greenlet.getcurrent()
        class Park:
            def __index__(self):
                main.switch()
                return 7
        waiting = [greenlet.greenlet(lambda: str(V.SemVer(major=Park(), minor=0, patch=0))) for _ in range(100)]
        for g in waiting:
            g.switch()
        show(lambda: sum(not g.dead for g in waiting))
        show(lambda: (str(V.SemVer("1.2.3")), nested(8)))
        show(lambda: {g.switch() for g in waiting})
        def start(c):
            class Parked:
                def __index__(self):
                    c.switch()
                    return 7
            return str(V.SemVer(major=Parked(), minor=0, patch=0))
        continulets = [_continuation.continulet(start) for _ in range(100)]
        for c in continulets:
            c.switch()
        show(lambda: nested(8))
        show(lambda: {c.switch() for c in continulets})
        # Abandoned while they wait: PyPy does not unwind them.
        abandoned = [greenlet.greenlet(lambda: V.SemVer(major=Park(), minor=0, patch=0)) for _ in range(100)]
        for g in abandoned:
            g.switch()
        abandoned = [_continuation.continulet(start) for _ in range(100)] + abandoned
        for c in abandoned[:100]:
            c.switch()
        del abandoned, g, c
        gc.collect()
        after = deepest()
        show(lambda: (nested(8), after == before, before >= 8))
"""
GREENLETS_SHOW = [
    "ok 100",
    "ok ('1.2.3', '8.0.0')",
    "ok {'7.0.0'}",
    "ok '8.0.0'",
    "ok {'7.0.0'}",
    "ok ('8.0.0', True, True)",
]

# The lowest recursion limits: at the top level, then 1 and 8 levels deep.
# What it prints: for each limit from 5 up, one column per call, the value
# or None for RecursionError.
LOW_LIMITS = """
        nested(8)  # at the default limit first, for PyPy's sake (see the limits row)
        rows = []
        for limit in range(5, 61):
            row = [limit]
            sys.setrecursionlimit(limit)
            try:
                row.append(str(V.SemVer("1.2.3")))
            except RecursionError:
                row.append(None)
            finally:
                sys.setrecursionlimit(1000)
            for levels in (1, 8):
                sys.setrecursionlimit(limit)
                try:
                    row.append(nested(levels))
                except RecursionError:
                    row.append(None)
                finally:
                    sys.setrecursionlimit(1000)
            rows.append(row)
        print(rows)
"""
LOW_LIMIT_VALUES = ("1.2.3", "1.0.0", "8.0.0")
# From these limits up every call gives its value.
LOW_LIMIT_GOALS = (20, 20, 50)

# K plain frames, then one call of the module, on a thread of a small stack,
# for K = 0, 1, 2, ... until the process ends. Before each K a builtin call
# that raises and catches runs AHEAD frames deeper on the same thread: the
# process is to end there, never in a call of the module. Interpreted
# frames only, so that a frame takes the same stack at every K. What it
# prints: "b K" once the builtin call lived, "m K name outcome" per call.
THREAD_STACK = """
        import os, pypyjit
        pypyjit.set_param("off")
        size, ahead = %d, %d
        out = os.fdopen(1, "w", buffering=1)
        def builtin():
            try:
                int("x")
            except ValueError:
                return "raised"
        def value():
            return str(V.SemVer("1.2.3"))
        def report():
            try:
                V.Version("1.2.3-\\u00e9 x")
            except RuntimeError as error:
                if type(error) is not RuntimeError:
                    raise
                return "report"
        class Reenter:
            def __index__(self):
                return V.SemVer("1.2.3").major
        def reentered():
            return str(V.SemVer(major=Reenter(), minor=0, patch=0))
        calls = [(value, "1.2.3"), (report, "report"), (reentered, "1.0.0")]
        for call, _ in calls:
            call()
        def at(depth, call):
            if depth:
                return at(depth - 1, call)
            try:
                return call()
            except RecursionError:
                return RecursionError
        def sweep(k):
            at(k + ahead, builtin)
            out.write("b %%d\\n" %% k)
            for call, expected in calls:
                result = at(k, call)
                outcome = "value" if result == expected else "RecursionError" if result is RecursionError else ascii(result)
                out.write("m %%d %%s %%s\\n" %% (k, call.__name__, outcome))
        threading.stack_size(size)
        k = 0
        while True:
            thread = threading.Thread(target=sweep, args=(k,))
            thread.start()
            thread.join()
            k += 1
"""
THREAD_STACK_CALLS = ("value", "report", "reentered")

FREEZE = """
import sys, threading
sys.setswitchinterval(1e-6)
import tarvo
V = tarvo.package.version
barrier = threading.Barrier(8)
def work():
    barrier.wait()
    for text in ("1.2", "1.2.3-\\u00e9", "\\u00e9."):
        try:
            V.SemVer(text)
        except RuntimeError:
            pass
threads = [threading.Thread(target=work) for _ in range(8)]
for t in threads:
    t.start()
for t in threads:
    t.join()
print("done")
"""


def start(code):
    return subprocess.Popen(interpreter_command() + ["-c", code], stdout=subprocess.PIPE, stderr=subprocess.PIPE)


def finish(child, timeout):
    try:
        out, err = child.communicate(timeout=timeout)
    except subprocess.TimeoutExpired:
        child.kill()
        child.communicate()
        return None, "no answer in %d s" % timeout
    return child.returncode, out.decode() + err.decode()


class HostileCallerTest(unittest.TestCase):
    def test_rows(self):
        # All children at once: under the emulator each start costs seconds.
        children = [(label, start(PRELUDE + textwrap.dedent(code)), lines) for label, code, lines in ROWS]
        for label, child, lines in children:
            with self.subTest(label):
                code, output = finish(child, scaled(60, 600))
                self.assertEqual(code, 0, output)
                self.assertEqual(output.splitlines(), lines)

    # PyPy switches greenlets by copying the C stack, the sanitizer's
    # redzones with it, which the sanitizer cannot tell from a stray read.
    @unittest.skipIf(SANITIZED, "the sanitizer cannot follow greenlet stack switching")
    def test_greenlets_and_continulets_that_wait_inside_an_entry(self):
        code, output = finish(start(PRELUDE + textwrap.dedent(GREENLETS)), scaled(60, 600))
        self.assertEqual(code, 0, output)
        self.assertEqual(output.splitlines(), GREENLETS_SHOW)

    def test_lowest_recursion_limits(self):
        code, output = finish(start(PRELUDE + textwrap.dedent(LOW_LIMITS)), scaled(60, 600))
        self.assertEqual(code, 0, output)
        rows = ast.literal_eval(output)
        self.assertEqual([row[0] for row in rows], list(range(5, 61)))
        for row in rows:
            for value, expected in zip(row[1:], LOW_LIMIT_VALUES):
                self.assertIn(value, (expected, None), row)
        if SANITIZED:
            return  # larger frames, so a larger step: no goal there
        for column, goal in enumerate(LOW_LIMIT_GOALS, 1):
            with self.subTest(levels=("top", 1, 8)[column - 1]):
                refused = [row[0] for row in rows if row[column] is None and row[0] >= goal]
                self.assertEqual(refused, [])

    def test_small_thread_stacks(self):
        # The sanitizer's frames are larger before the check can run.
        ahead = 8 if SANITIZED else 4
        children = [(size, start(PRELUDE + textwrap.dedent(THREAD_STACK % (size, ahead))))
                    for size in (32 * 1024, 64 * 1024, 256 * 1024)]
        for size, child in children:
            with self.subTest(stack=size):
                code, output = finish(child, scaled(60, 600))
                self.assertIsNotNone(code, output)
                lines = [line.split() for line in output.splitlines() if line[:2] in ("b ", "m ")]
                odd = [line for line in lines if line[0] == "m" and line[3] not in ("value", "RecursionError")]
                self.assertEqual(odd, [])
                # The last line ends a K: the builtin call of the next one
                # ended the process.
                last = lines[-1] if lines else ["none"]
                ended_in = "builtin" if last[0] == "m" and last[2] == THREAD_STACK_CALLS[-1] else "module"
                self.assertEqual((ended_in, code != 0), ("builtin", True), output[-1500:])
                self.assertGreater(int(last[1]), 10, output[-1500:])

    def test_first_failures_in_many_threads_do_not_freeze(self):
        # The first parse failures of a process take its once-only decisions
        # (report colour, stack capture) while eight threads switch at every
        # chance; a decision that waited on a lock held across a thread switch
        # would hang. Only the first failures race, so each try is a fresh
        # process.
        children = [start(FREEZE) for _ in range(scaled(10, 4))]
        for round_number, child in enumerate(children):
            with self.subTest(round=round_number):
                code, output = finish(child, scaled(60, 600))
                self.assertEqual((code, output), (0, "done\n"))


if __name__ == "__main__":
    unittest.main()
