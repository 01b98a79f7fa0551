#!/usr/bin/python3
"""Runs the list box scenarios (scenarios/list_scenarios.cpp) on both
backends of the window system, the Linux one (Qt, offscreen) and the Windows
one (under Wine, on a stage of its own), prints each answer side by side and
checks that they agree where the program relies on them:

    compare_scenarios.py --linux build/list_scenarios --build BUILD-WIN32 --prefix DIR

Exit status: 0 agreed, 1 not, 77 skipped (Wine or a tool is not installed)."""

import os
import subprocess
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import wine_stage  # noqa: E402

# Scenarios whose answers must agree between the backends, and for the order
# what must agree of it: the file entries first, in their order.
SAME = ("setsel", "selitems", "long_text", "posted")


def answers(text):
    found = {}
    for line in text.splitlines():
        name, _, value = line.partition(": ")
        found[name] = value
    return found


def file_entries(order):
    return [entry for entry in order.split("|") if entry.startswith(" ")]


def leading_files(order):
    entries = order.split("|")
    count = len(file_entries(order))
    return entries[:count] == file_entries(order)


def main():
    options = wine_stage.comparison_options()
    if options is None:
        return wine_stage.SKIP
    # The collation the Wine stage's users have.
    env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "QT_QPA_PLATFORM": "offscreen", "LANG": "C.UTF-8"}
    locales = wine_stage.locale_dir(os.path.abspath(options.prefix))
    if wine_stage.has_japanese_locale(locales):
        env["LC_COLLATE"] = wine_stage.JAPANESE
        if os.path.isdir(os.path.join(locales, wine_stage.JAPANESE)):
            env["LOCPATH"] = locales
    linux = subprocess.run([os.path.abspath(options.linux)], env=env, capture_output=True, text=True, timeout=60)
    if linux.returncode != 0:
        print(f"the Linux scenarios failed ({linux.returncode}):\n{linux.stderr}")
        return 1
    if not os.path.isdir(options.prefix):
        wine_stage.make_prefix(os.path.abspath(options.prefix))
    with wine_stage.WineStage(os.path.abspath(options.build), os.path.abspath(options.prefix)) as stage:
        # Into a file: what this Wine starts beside the program may keep a
        # pipe open after the program has ended.
        out_path = os.path.join(stage.workdir, "scenarios.out")
        with open(out_path, "w") as out:
            code = subprocess.run(["wine", os.path.join(stage.build, "list_scenarios.exe")], env=stage.env,
                                  stdout=out, stderr=subprocess.DEVNULL, timeout=60).returncode
        with open(out_path, encoding="utf-8", errors="replace") as result:
            windows_out = result.read()
    if code != 0:
        print(f"the Windows scenarios failed ({code}):\n{windows_out}")
        return 1
    ours, theirs = answers(linux.stdout), answers(windows_out)
    failed = []
    for name in sorted(set(ours) | set(theirs)):
        same = ours.get(name) == theirs.get(name)
        print(f"{name}{'' if same else '  (differs)'}\n  Linux:   {ours.get(name)}\n  Windows: {theirs.get(name)}")
        if name in SAME and not same:
            failed.append(name)
    for side, found in (("Linux", ours), ("Windows", theirs)):
        order = found.get("order", "")
        if not leading_files(order) or not file_entries(order):
            failed.append(f"order on {side}: the file entries are not first")
    if file_entries(ours.get("order", "")) != file_entries(theirs.get("order", "")):
        failed.append("order: the file entries differ")
    if failed:
        print("disagree where the program relies on them: " + ", ".join(failed))
        return 1
    print("the backends agree where the program relies on them")
    return 0


if __name__ == "__main__":
    sys.exit(main())
