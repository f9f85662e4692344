"""A short tour: parse versions of each kind, sort them, print them, and show
the report that a text which does not parse carries."""

import tarvo

# The submodules are attributes of `tarvo`, not importable names of their own.
Version = tarvo.package.version.Version
SemVer = tarvo.package.version.SemVer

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
try:
    Version("1.2.3.")
except RuntimeError as error:
    print("Version('1.2.3.') does not parse:")
    print(error)
