#!/usr/bin/python3
"""The Debian package as a user gets it: unpacked into a scratch root,
started through its bin/morvane link on the end-to-end stage (Xvfb, a sound
server with a null sink, the accessibility bus), it shows its window, opens
its help with F1 and is heard at the sink when a file plays. The program
file keeps its version block through the package's stripping.

    package_check.py DEB

Exit status: 0 passed, 1 failed, 77 skipped (a tool the stage needs is not
installed)."""

import os
import subprocess
import sys
import tempfile

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))

SKIP = 77
HELP_TITLE = "Morvane 2.1 の使い方"


def check(stage, program, report):
    from harness import waves
    from harness.program import MAIN_TITLE, PLAY, STOP, Morvane
    from harness.procs import StageError

    mv = Morvane(stage, program, stage.tree)
    report.expect_equal(mv.window.title(), MAIN_TITLE, "the installed program shows its main window")

    mv.key("F1")
    try:
        help_window = stage.x.wait_window(HELP_TITLE, 10)
        report.expect_equal(help_window.title(), HELP_TITLE, "F1 opens the installed help file")
    except StageError as failure:
        report.expect(False, "F1 opens the installed help file", str(failure))

    mv.focus()
    first = " " + waves.MAIN_TONES[0].name
    mv.click_entry(first)
    mv.wait(lambda: mv.selected() == [first], f"the selection [{first!r}]", 5)
    begin = stage.recorder.frames()
    mv.key("Return")
    try:
        mv.wait(lambda: mv.caption() == STOP, "the caption Stop(S)", 5)
        stage.recorder.wait_sound(begin)
        report.expect(True, "Play is heard at the sound server's sink")
    except StageError as failure:
        report.expect(False, "Play is heard at the sound server's sink", str(failure))
    mv.wait(lambda: mv.caption() == PLAY, "the caption Play(P) after the file", 15)
    _, code = mv.exit_and_wait()
    report.expect_equal(code, 0, "Esc ends the program")


def main():
    deb = os.path.abspath(sys.argv[1])
    from harness import stage as stage_module
    from harness.procs import StageError
    from harness.report import Report, Stop

    missing = stage_module.missing_tools()
    if missing:
        print(f"skipped: not installed: {', '.join(missing)} (see tools/packages/test.txt)")
        return SKIP
    report = Report("package")
    with tempfile.TemporaryDirectory(prefix="morvane-package-") as root:
        subprocess.run(["dpkg-deb", "-x", deb, root], check=True)
        program = os.path.join(root, "usr", "bin", "morvane")
        report.require(os.path.islink(program), "the package holds usr/bin/morvane as a link")
        print_version = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "print-version")
        block = subprocess.run([print_version, os.path.realpath(program)], capture_output=True, text=True)
        report.expect("FileVersion = 2.1.0.0" in block.stdout, "the packaged program file carries its version block",
                      block.stdout + block.stderr)
        try:
            with stage_module.Stage() as stage:
                check(stage, program, report)
        except (StageError, Stop) as failure:
            report.expect(False, "the check ran to its end", str(failure))
    return report.finish()


if __name__ == "__main__":
    sys.exit(main())
