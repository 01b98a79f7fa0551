#!/usr/bin/python3
"""The package lists of tools/packages/ hold what the build reads: every
system header that the build folder's objects were compiled with belongs to
a Debian package that the lists install, with what those packages depend on.
The program's own objects (everything outside tests/ and bench/) take theirs
from run.txt alone, which tools/run-samples.sh installs on a fresh machine;
the tests and benchmarks may add test.txt.

    build_packages_check.py SOURCE BUILD

Exit status: 0 passed, 1 failed, 77 skipped (the build folder is not a Ninja
one, or the machine has no dpkg)."""

import glob
import os
import shutil
import subprocess
import sys

SKIP = 77


def listed(source, name):
    with open(os.path.join(source, "tools", "packages", name + ".txt"), encoding="utf-8") as lines:
        return [line.strip() for line in lines if line.strip() and not line.startswith("#")]


def closure(packages):
    """The packages named and all they depend on, alternatives included (a
    package is taken as installed with them if any path leads to it)."""
    out = subprocess.run(
        ["apt-cache", "depends", "--recurse", "--no-recommends", "--no-suggests", "--no-conflicts",
         "--no-breaks", "--no-replaces", "--no-enhances", *packages],
        capture_output=True, text=True, check=True).stdout
    return {line.split(":")[0] for line in out.splitlines() if line and not line[0].isspace() and line[0] != "<"}


def headers_by_object(build):
    out = subprocess.run(["ninja", "-C", build, "-t", "deps"], capture_output=True, text=True, check=True).stdout
    found = {}
    obj = None
    for line in out.splitlines():
        if line and not line[0].isspace():
            obj = line.split(":")[0]
        elif line.strip().startswith("/usr/"):
            found.setdefault(obj, set()).add(line.strip())
    return found


def owners():
    """Each file that dpkg installed, by its path, and the package it came from."""
    owner = {}
    for path in glob.glob("/var/lib/dpkg/info/*.list"):
        package = os.path.basename(path)[:-len(".list")].split(":")[0]
        with open(path, encoding="utf-8", errors="surrogateescape") as lines:
            for line in lines:
                owner[line.rstrip("\n")] = package
    return owner


def owner_of(header, owner):
    if header in owner:
        return owner[header]
    # A header reached through a link (or merged /usr) is listed by its real path.
    real = os.path.realpath(header)
    for path in (real, "/usr" + real if not real.startswith("/usr/") else real[len("/usr"):]):
        if path in owner:
            return owner[path]
    return None


def main():
    source, build = sys.argv[1], sys.argv[2]
    if not os.path.exists(os.path.join(build, "build.ninja")) or not shutil.which("dpkg") or not shutil.which("apt-cache"):
        print("skipped: needs a Ninja build folder and dpkg")
        return SKIP
    run = closure(listed(source, "run"))
    test = run | closure(listed(source, "test"))
    owner = owners()
    faults = []
    for obj, headers in sorted(headers_by_object(build).items()):
        allowed, list_name = (test, "run.txt or test.txt") if obj.startswith(("tests/", "bench/")) else (run, "run.txt")
        for header in sorted(headers):
            package = owner_of(header, owner)
            if package is None:
                faults.append(f"{header} (read by {obj}) belongs to no Debian package")
            elif package not in allowed:
                faults.append(f"{header} (read by {obj}) comes from {package}, which {list_name} does not install")
    # One line per package is enough to tell what is missing.
    seen = set()
    for fault in faults:
        key = fault.split(" comes from ")[-1]
        if key not in seen:
            seen.add(key)
            print("FAIL:", fault)
    if faults:
        return 1
    print("every system header of the build comes from a listed package")
    return 0


if __name__ == "__main__":
    sys.exit(main())
