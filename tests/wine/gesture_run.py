"""Plays the gesture table (gesture_table.py) on one window system through
the display's XTEST input and gathers what the program shows after each
step: the scenario program (scenarios/gesture_scenarios.cpp) on Linux over
Qt, or its Windows build under Wine. Each side runs on an X server of its
own; everything started here is stopped by process id."""

import json
import os
import queue
import shutil
import subprocess
import sys
import tempfile
import threading
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "e2e"))

import wine_stage  # noqa: E402
from harness import display  # noqa: E402
from harness.procs import ProcessSet, Scoped, StageError, _die_with_parent, _alive, _signal  # noqa: E402

TITLE = "Morvane 2.1"
ANSWER_S = 10  # the longest the program may take to answer
# Two clicks on one spot closer than the system's double-click time make a
# double-click; separate clicks on one spot are kept this far apart.
CLICKS_APART_S = 0.8
MODIFIER_KEYS = {"shift": "Shift_L", "ctrl": "Control_L", "alt": "Alt_L"}
FOCUS_IDS = {"list": 1000, "play": 1005}


class ScenarioProgram:
    """The scenario program with its commands on standard input and its looks,
    one JSON line each, on standard output."""

    def __init__(self, argv, env, workdir):
        self.log = open(os.path.join(workdir, "program.log"), "wb")
        self.popen = subprocess.Popen(argv, env=env, cwd=workdir, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                      stderr=self.log, preexec_fn=_die_with_parent)
        self.lines = queue.Queue()
        threading.Thread(target=self._read, daemon=True).start()

    def _read(self):
        for line in self.popen.stdout:
            self.lines.put(line)
        self.lines.put(None)

    def answer(self, what):
        while True:
            try:
                line = self.lines.get(timeout=ANSWER_S)
            except queue.Empty:
                raise StageError(f"the scenario program did not answer {what} within {ANSWER_S} s")
            if line is None:
                raise StageError(f"the scenario program ended before answering {what}")
            text = line.decode("utf-8", "replace").strip()
            if text.startswith("{"):
                return json.loads(text)

    def send(self, line):
        self.popen.stdin.write((line + "\n").encode())
        self.popen.stdin.flush()

    def stop(self):
        try:
            self.send("quit")
            self.popen.stdin.close()
            self.popen.wait(timeout=5)
        except (OSError, subprocess.TimeoutExpired):
            if _alive(self.popen.pid):
                _signal(self.popen.pid, 9)
            self.popen.wait()
        self.log.close()


class GestureStage(Scoped):
    """An X server and the scenario program on it, Linux's or Windows'."""

    def __init__(self, linux_program=None, win32_build=None, prefix=None):
        self.linux_program = linux_program
        self.win32_build = win32_build
        self.prefix_template = prefix
        self.workdir = tempfile.mkdtemp(prefix="morvane-gestures-")
        self.procs = ProcessSet()
        self.program = None
        self.x = None
        self.env = None

    def start(self):
        if self.linux_program:
            self.env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "HOME": os.path.join(self.workdir, "home"),
                        "XDG_RUNTIME_DIR": os.path.join(self.workdir, "runtime"), "LANG": "C.UTF-8",
                        "QT_QPA_PLATFORM": "xcb"}
            os.makedirs(self.env["HOME"])
            os.makedirs(self.env["XDG_RUNTIME_DIR"], mode=0o700)
            argv = [self.linux_program]
        else:
            prefix = os.path.join(self.workdir, "prefix")
            subprocess.run(["cp", "-a", self.prefix_template, prefix], check=True, timeout=wine_stage.STEP_S)
            self.env = wine_stage.base_env(self.workdir, prefix, wine_stage.locale_dir(self.prefix_template))
            argv = ["wine", os.path.join(self.win32_build, "gesture_scenarios.exe")]
        _, self.env["DISPLAY"] = display.start_xvfb(self.procs, self.workdir, self.env)
        self.x = display.XClient(self.env["DISPLAY"])
        self.program = ScenarioProgram(argv, self.env, self.workdir)
        self.program.answer("that it is ready")
        window = self.x.wait_window(TITLE, 20)
        self.x.focus(window)

    def close(self):
        if self.program is not None:
            self.program.stop()
            self.program = None
        if not self.linux_program and self.env is not None:
            wine_stage.end_wineserver(self.env)
        if self.x is not None:
            self.x.close()
            self.x = None
        self.procs.stop_all()
        shutil.rmtree(self.workdir, ignore_errors=True)


class Player:
    def __init__(self, stage):
        self.stage = stage
        self.x = stage.x
        self.last_press = 0.0
        self.last_at = None
        self.look = None

    def _modifiers(self, text):
        return [MODIFIER_KEYS[name] for name in text.split("+") if name]

    def _row(self, row):
        for index, x, y in self.look["geometry"].get("rows", []):
            if index == row:
                return x, y
        raise StageError(f"entry {row} is not shown: {self.look['geometry']}")

    def _pace(self, x, y):
        if (x, y) != self.last_at:
            return
        wait = self.last_press + CLICKS_APART_S - time.monotonic()
        if wait > 0:
            time.sleep(wait)

    def _press(self, x, y):
        self._pace(x, y)
        self.x.move(x, y)
        time.sleep(0.03)
        self.x._send(display.X.ButtonPress, 1)
        self.last_press, self.last_at = time.monotonic(), (x, y)

    def _drag_over(self, start, end):
        """Moves with the button held from start to end in small steps."""
        steps = 6
        for i in range(1, steps + 1):
            self.x.move(start[0] + (end[0] - start[0]) * i // steps, start[1] + (end[1] - start[1]) * i // steps)
            time.sleep(0.02)
        self.x._send(display.X.ButtonRelease, 1)

    def step(self, step):
        kind = step[0]
        if kind == "key":
            *mods, key = step[1].split("+")
            self.x.key(key, modifiers=[MODIFIER_KEYS[name] for name in mods])
        elif kind == "click":
            x, y = self._row(step[1])
            self._pace(x, y)
            self.last_press, self.last_at = self.x.click(x, y, modifiers=self._modifiers(step[2])), (x, y)
        elif kind == "double":
            x, y = self._row(step[1])
            self._pace(x, y)
            self.last_press, self.last_at = self.x.click(x, y, count=2), (x, y)
        elif kind == "drag":
            start, end = self._row(step[1]), self._row(step[2])
            self._press(*start)
            self._drag_over(start, end)
        elif kind == "press":
            self._press(*self._row(step[1]))
        elif kind == "move":
            x, y = self._row(step[1])
            self.x.move(x, y)
        elif kind == "release":
            self.x._send(display.X.ButtonRelease, 1)
        elif kind == "drag_below":
            start = self._row(step[1])
            self._press(*start)
            self._drag_over(start, tuple(self.look["geometry"]["below"]))
        else:
            raise ValueError(f"no step of kind {kind}")
        self.x.key("F1")
        self.look = self.stage.program.answer(f"F1 after {step}")
        return self.look

    def scenario(self, scenario):
        """The look after the reset, then the look after each step."""
        self.stage.program.send(f"reset {FOCUS_IDS[scenario['focus']]}")
        self.look = self.stage.program.answer(f"reset for {scenario['name']}")
        return [self.look] + [self.step(step) for step in scenario["steps"]]
