#!/usr/bin/python3
"""Runs one end-to-end check by name on a stage of its own:

    run_check.py --program build/morvane --base-units build/.../e2e_base_units \
        [--pictures DIR] [--server pulseaudio|pipewire] CHECK

Exit status: 0 passed, 1 failed, 77 skipped (a tool the stage needs is not
installed)."""

import argparse
import os
import signal
import sys
import time
import traceback

# The checks run from the source tree; they leave no bytecode in it.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

SKIP = 77


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--program", required=True)
    parser.add_argument("--base-units", required=True)
    parser.add_argument("--pictures", default=None)
    parser.add_argument("--server", choices=("pulseaudio", "pipewire"), default="pulseaudio",
                        help="the sound server the stage brings up")
    parser.add_argument("check")
    options = parser.parse_args()
    # The checks send SIGINT and SIGTERM and expect the signal's own end. A
    # run started in the background of a script has SIGINT ignored, and the
    # program keeps a signal it was started with ignored: the programs
    # started here get the default.
    for sig in (signal.SIGINT, signal.SIGTERM):
        if signal.getsignal(sig) == signal.SIG_IGN:
            signal.signal(sig, signal.SIG_DFL)
    # Read by the harness when it is imported: the server and its rate hold
    # for the whole run.
    os.environ["MORVANE_E2E_SERVER"] = options.server
    options.program = os.path.abspath(options.program)
    options.base_units = os.path.abspath(options.base_units)

    from harness import stage as stage_module
    missing = stage_module.missing_tools()
    if missing:
        print(f"skipped: not installed: {', '.join(missing)} (see tools/packages/test.txt)")
        return SKIP
    from checks import CHECKS
    from harness.procs import StageError
    from harness.report import Report, Stop

    check = CHECKS.get(options.check)
    if check is None:
        print(f"no check named {options.check!r}; there are {', '.join(CHECKS)}")
        return 2
    for path in (options.program, options.base_units):
        if not os.access(path, os.X_OK):
            print(f"{path} is not an executable file")
            return 1
    report = Report(options.check)
    print(f"{options.check}: {check.__doc__.strip().splitlines()[0]}")
    began = time.monotonic()
    stage = None
    try:
        with stage_module.Stage(keep_dir=options.pictures) as stage:
            try:
                check(stage, options, report)
            except (StageError, Stop) as failure:
                if isinstance(failure, StageError):
                    report.expect(False, "the check ran to its end", str(failure))
                logs = [p for p in stage.procs.processes if p.name == "morvane"]
                for process in logs:
                    tail = process.log_tail()
                    if tail:
                        print(f"  morvane's output:\n{tail}")
            if report.failures and options.pictures and stage.recorder is not None:
                os.makedirs(options.pictures, exist_ok=True)
                path = os.path.join(options.pictures, f"{options.check}-{options.server}-recording.wav")
                stage.recorder.save(path)
                print(f"  the sink's output is kept in {path} (frame 0 is the recorder's first)")
                for sink, recorder in stage.sink_recorders.items():
                    path = os.path.join(options.pictures, f"{options.check}-{options.server}-{sink}-recording.wav")
                    recorder.save(path)
                    print(f"  the output of the sink {sink} is kept in {path} (frame 0 is its recorder's first)")
    except StageError as failure:
        report.expect(False, "the stage came up", str(failure))
    except Exception:
        traceback.print_exc()
        report.expect(False, "the check ran without an error in the harness")
    print(f"  took {time.monotonic() - began:.1f} s")
    return report.finish()


if __name__ == "__main__":
    sys.exit(main())
