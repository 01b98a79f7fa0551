#!/usr/bin/python3
"""Runs checks against morvane.exe under Wine, each on a stage of its own:

    run_checks.py --build BUILD-WIN32 --prefix DIR [--pictures DIR] [CHECK...]
    run_checks.py --make-prefix DIR

BUILD-WIN32 holds morvane.exe, its help file and wine_driver.exe
(tools/build-windows.sh). DIR is the Wine prefix every check copies; it is
made first when it does not exist. Without names, every check runs, one
after another. Exit status: 0 passed, 1 failed, 77 skipped (Wine or a tool
of the stage is not installed)."""

import argparse
import os
import sys
import time
import traceback

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import wine_stage  # noqa: E402

SKIP = 77


def run_one(name, check, options):
    from harness.procs import StageError
    from harness.report import Report, Stop
    report = Report(name)
    print(f"{name}: {check.__doc__.strip().splitlines()[0]}", flush=True)
    began = time.monotonic()
    try:
        with wine_stage.WineStage(options.build, options.prefix, keep_dir=options.pictures) as stage:
            try:
                check(stage, report)
            except (StageError, Stop) as failure:
                if isinstance(failure, StageError):
                    report.expect(False, "the check ran to its end", str(failure))
                if stage.program is not None:
                    report.note("morvane's output:\n" + stage.program.log_tail())
    except Exception:
        report.expect(False, "the check ran without an error of its own", traceback.format_exc())
    report.figure("time", time.monotonic() - began, "s")
    return report.finish()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build")
    parser.add_argument("--prefix", required=False)
    parser.add_argument("--make-prefix")
    parser.add_argument("--pictures", default=None)
    parser.add_argument("checks", nargs="*")
    options = parser.parse_args()
    missing = wine_stage.missing_tools()
    if missing:
        print(f"skipped: not installed: {', '.join(missing)} (see tools/packages.txt)")
        return SKIP
    if options.make_prefix:
        began = time.monotonic()
        wine_stage.make_prefix(os.path.abspath(options.make_prefix))
        print(f"prefix made in {time.monotonic() - began:.1f} s")
        return 0
    if not options.build or not options.prefix:
        parser.error("--build and --prefix are needed to run checks")
    options.build = os.path.abspath(options.build)
    options.prefix = os.path.abspath(options.prefix)
    for name in ("morvane.exe", "morvane.HLP", "wine_driver.exe"):
        if not os.path.exists(os.path.join(options.build, name)):
            print(f"{name} is not in {options.build}; build it with tools/build-windows.sh")
            return 1
    if not os.path.isdir(options.prefix):
        wine_stage.make_prefix(options.prefix)
    from wine_checks import CHECKS
    names = options.checks or list(CHECKS)
    unknown = [name for name in names if name not in CHECKS]
    if unknown:
        print(f"no check named {', '.join(unknown)}; there are {', '.join(CHECKS)}")
        return 2
    failed = [name for name in names if run_one(name, CHECKS[name], options) != 0]
    if failed:
        print(f"failed: {', '.join(failed)}")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
