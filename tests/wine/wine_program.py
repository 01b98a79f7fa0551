"""Morvane under Wine as the checks see it, through the driver: the main
window's controls by identifier, the list's entries and selection, the
program's other windows (message boxes, the About box, help)."""

from harness.procs import StageError, wait_until

TITLE = "Morvane 2.1"
IDC_FILE_LIST, IDC_CLEAR, IDC_ALL, IDC_PLAY_FILE, IDC_DIRECTORY, IDC_PLAY = 1000, 1001, 1002, 1003, 1004, 1005
IDCANCEL, ID_HELP = 2, 57670
PLAY, STOP = "Play(&P)", "Stop(&S)"


class Morvane:
    def __init__(self, stage, cwd=None, timeout_s=20):
        self.stage = stage
        self.driver = stage.driver
        self.process = stage.start_program(cwd)
        found = self.driver.ask("find", int(timeout_s * 1000), TITLE, timeout_s=timeout_s + 5)
        if not found["ok"]:
            raise StageError(f"no window titled {TITLE!r} within {timeout_s:g} s\n" + self.process.log_tail())
        self.hwnd = found["hwnd"]
        self.layout = self.describe()
        self.controls = {control["id"]: control for control in self.layout["controls"] if control["id"] != -1}

    def describe(self, hwnd=None):
        return self.driver.ask("describe", hwnd or self.hwnd)

    def control(self, id_):
        return self.controls[id_]["hwnd"]

    def text(self, id_):
        return self.driver.ask("text", self.control(id_))["text"]

    def caption(self):
        return self.text(IDC_PLAY)

    def list(self):
        return self.driver.ask("list", self.control(IDC_FILE_LIST))

    def entries(self):
        return self.list()["entries"]

    def selected(self):
        return self.list()["selected"]

    def windows(self):
        return self.driver.ask("windows", self.hwnd)["windows"]

    def window_titled(self, title):
        for window in self.windows():
            if window["title"] == title:
                return window
        return None

    def wait_window(self, title, timeout_s=10):
        return wait_until(lambda: self.window_titled(title), timeout_s, f"a window titled {title!r}", poll_s=0.02)

    def wait(self, condition, what, timeout_s=10):
        return wait_until(condition, timeout_s, what, poll_s=0.01)

    def keys(self, *typed, hwnd=None):
        answer = self.driver.ask("keys", hwnd or self.hwnd, *typed)
        if not answer["ok"]:
            raise StageError(f"keys {typed} were not sent: {answer}")

    def click(self, id_, count=1, modifiers=""):
        left, top, right, bottom = self.controls[id_]["rect"]
        x, y = (right - left) // 2, (bottom - top) // 2
        self._click(self.control(id_), x, y, count, modifiers)

    def click_entry(self, index, count=1, modifiers=""):
        list_hwnd = self.control(IDC_FILE_LIST)
        rect = self.driver.ask("itemrect", list_hwnd, index)
        if not rect["ok"]:
            raise StageError(f"no entry {index} to click")
        left, top, right, bottom = rect["rect"]
        self._click(list_hwnd, (left + right) // 2, (top + bottom) // 2, count, modifiers)

    def _click(self, hwnd, x, y, count, modifiers):
        if not modifiers:
            answer = self.driver.ask("click", hwnd, x, y, count, "-")
            if not answer["ok"]:
                raise StageError(f"the click was not sent: {answer}")
            return
        # With modifiers, through the X server: a mouse event from SendInput
        # under Wine does not carry the modifiers that SendInput holds down.
        point = self.driver.ask("screen", hwnd, x, y)
        names = {"shift": "Shift_L", "ctrl": "Control_L"}
        self.stage.x.click(point["x"], point["y"], count=count,
                           modifiers=[names[name] for name in modifiers.split("+")])
