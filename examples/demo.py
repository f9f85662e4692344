"""A short tour: parse versions of each kind, sort them, print them, and show
the report that a text which does not parse carries."""

import sys

import tarvo

# The submodules are attributes of `tarvo`, not importable names of their own.
Version = tarvo.package.version.Version
SemVer = tarvo.package.version.SemVer
DotSeparated = tarvo.package.version.DotSeparated
Other = tarvo.package.version.Other

texts = [
    "1.10.0",
    "1.9.0",
    "1.2.3-rc.1+build.5",
    "1.2.3",
    "2.0.0-alpha",
    "2024.05",
    "latest",
    "1.2",
    "nightly_build",
    "_local",
]

versions = sorted(Version(text) for text in texts)
print("sorted (semantic versions, then dotted lists, then names):")
for value in versions:
    print("  %-20s %r" % (value, value))

release = SemVer("1.2.3-rc.1+build.5")
print()
print("fields of", release, "->", release.major, release.minor, release.patch, release.rc, release.meta)
release.rc = None
print("without its release candidate:", release)

print()
print("each class, made from a text and by keyword (Version: from an object):")
for value in (
    SemVer("2.0.0-beta.1"),
    SemVer(major=2, minor=0, patch=0, rc=["beta", "2"]),
    DotSeparated("2024.05.17"),
    DotSeparated(parts=["2024", "06"]),
    Other("nightly_build"),
    Other(value="local build"),  # keywords and setters take any text
    Version(DotSeparated(parts=["2024", "06"])),  # a copy of an object of any class
):
    print("  %-20s %r" % (value, value))

print()
try:
    Version("1.2.3.")
except RuntimeError as error:
    print("Version('1.2.3.') does not parse:")
    print(error)

print()
print("test_function writes straight to descriptor 1:")
sys.stdout.flush()
tarvo.test_function(Version("1.2.3-rc.1"))
