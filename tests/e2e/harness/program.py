"""The program as its user meets it: started in a directory with no
arguments, seen on the screen and through the accessibility bus, driven by
the keyboard and the mouse."""

import os
import time

from .procs import StageError

MAIN_TITLE = "Morvane 2.1"
ABOUT_TITLE = "ﾊﾞｰｼﾞｮﾝ情報 Morvane"
PLAY, STOP = "Play(P)", "Stop(S)"
BUTTONS = [PLAY, "ALL(A)", "CLEAR(L)", "終了(X)", "ﾍﾙﾌﾟ(H)"]
OPEN_ERROR = "オープンエラー - このプログラムには, 波形出力装置が必要です."
ABOUT_ENTRY = "ﾊﾞｰｼﾞｮﾝ情報(mv) (A)..."


class Morvane:
    def __init__(self, stage, program, cwd):
        self.stage = stage
        self.x = stage.x
        self.reader = stage.reader
        self.title = os.path.splitext(os.path.basename(program))[0]
        self.started_at = time.monotonic()
        self.process = stage.start_program([program], cwd=cwd, name="morvane")
        try:
            self.window = self.x.wait_window(MAIN_TITLE, 20)
        except StageError:
            raise StageError(self._ended_or("the main window never appeared"))
        self.shown_at = time.monotonic()
        self.app = self.reader.application(self.title, self.process.pid)
        self.node = self.reader.window(self.app, MAIN_TITLE)
        self.focus()

    def _ended_or(self, message):
        if not self.process.running():
            return f"morvane ended with code {self.process.exit_code()}:\n{self.process.log_tail()}"
        return message + "\n" + self.process.log_tail()

    def running(self):
        return self.process.running()

    def focus(self):
        self.x.focus(self.window)

    # What the reader sees ---------------------------------------------

    def button(self, name):
        found = self.node.find(role="push button", name=name)
        if not found:
            names = [node.name() for node in self.node.find(role="push button")]
            raise StageError(f"no button named {name!r}; the buttons are {names}")
        return found[0]

    def buttons(self):
        return [node.name() for node in self.node.find(role="push button")]

    def caption(self):
        """The Play/Stop button's caption: whichever of the two is there."""
        names = self.buttons()
        for name in (PLAY, STOP):
            if name in names:
                return name
        return f"neither {PLAY!r} nor {STOP!r} among {names}"

    def list_node(self):
        found = self.node.find(role="list")
        if not found:
            raise StageError("the window has no list")
        return found[0]

    def entries(self):
        """(text, selected) of every list row, in order."""
        return [(item.name(), "selected" in item.states())
                for item in self.list_node().children() if item.role() == "list item"]

    def entry_texts(self):
        return [text for text, _ in self.entries()]

    def selected(self):
        return [text for text, selected in self.entries() if selected]

    def entry(self, text):
        for item in self.list_node().children():
            if item.role() == "list item" and item.name() == text:
                return item
        raise StageError(f"no list entry {text!r}; the list holds {self.entry_texts()}")

    def labels(self):
        """(text, x, y) of every label, top to bottom, left to right."""
        found = []
        for node in self.node.find(role="label"):
            x, y, _, _ = node.extents()
            found.append((node.name(), x, y))
        return sorted(found, key=lambda item: (item[2], item[1]))

    def label_node_after(self, caption):
        """The label to the right of the label caption, on its row."""
        rows = []
        for node in self.node.find(role="label"):
            x, y, _, _ = node.extents()
            rows.append((node.name(), x, y, node))
        for text, x, y, _ in rows:
            if text == caption:
                beside = [(other_x, node) for _, other_x, other_y, node in rows if abs(other_y - y) <= 4 and other_x > x]
                if not beside:
                    raise StageError(f"nothing beside {caption!r} among the labels {[row[:3] for row in rows]}")
                return min(beside, key=lambda item: item[0])[1]
        raise StageError(f"no label {caption!r} among {[row[:3] for row in rows]}")

    def label_after(self, caption):
        return self.label_node_after(caption).name()

    def play_file(self):
        return self.label_after("Play File:")

    def directory(self):
        return self.label_after("Directory:")

    def watcher(self):
        """A quick reader of (Play File label, selected entries, caption) for
        following a queue: the objects are looked up once, so each look is a
        handful of reads. Valid until the list is filled anew."""
        label = self.label_node_after("Play File:")
        button = next(node for node in self.node.find(role="push button") if node.name() in (PLAY, STOP))
        items = [item for item in self.list_node().children() if item.role() == "list item"]
        names = [item.name() for item in items]

        def look():
            selected = tuple(name for name, item in zip(names, items) if "selected" in item.states())
            return (label.name(), selected, button.name())
        return look

    def wait(self, condition, what, timeout_s=10):
        def checked():
            if not self.process.running():
                raise StageError(self._ended_or(f"morvane ended while waiting for {what}"))
            return condition()
        return self.reader.wait(checked, timeout_s, what)

    # What the user does -----------------------------------------------

    def key(self, name, modifiers=(), hold_s=0.0):
        return self.x.key(name, modifiers, hold_s)

    def alt(self, letter):
        """Alt and a letter, Alt held a moment first as a person holds it."""
        return self.x.key(letter, ["Alt_L"], hold_s=0.08)

    def click(self, node, count=1, modifiers=()):
        x, y = node.centre()
        return self.x.click(x, y, count=count, modifiers=modifiers)

    def click_entry(self, text, count=1, modifiers=()):
        return self.click(self.entry(text), count=count, modifiers=modifiers)

    def entry_visible(self, text):
        x, y, width, height = self.entry(text).extents()
        lx, ly, lwidth, lheight = self.list_node().extents()
        return ly <= y and y + height <= ly + lheight

    def double_click_entry(self, text):
        """Double-clicks an entry as a person does: an entry cut off at the
        list's edge is first clicked once, which scrolls it into view."""
        if not self.entry_visible(text):
            self.click_entry(text)
            self.wait(lambda: self.entry_visible(text), f"{text!r} to scroll into view", 5)
        return self.click_entry(text, count=2)

    def press_button(self, name):
        return self.click(self.button(name))

    def window_point(self, fx, fy):
        """A point of the window at fractions of its width and height."""
        x, y, width, height = self.window.geometry()
        return x + int(width * fx), y + int(height * fy)

    # Windows that open over it ------------------------------------------

    def wait_child_window(self, name, timeout_s=10):
        """A top-level accessible of the program, other than the main window,
        with this name (a message box, the About box)."""
        def found():
            for child in self.app.children():
                if child.name() == name and "showing" in child.states():
                    return child
            return None
        return self.wait(found, f"a window named {name!r}", timeout_s)

    def child_window_names(self):
        return [child.name() for child in self.app.children() if "showing" in child.states()]

    def exit_and_wait(self, key="Escape", timeout_s=10):
        """Presses the key (Esc by default) with the focus on the main window
        and waits for the program to end; returns the moment of the press."""
        self.focus()
        pressed = self.key(key)
        code = self.stage.wait_exit(self.process, timeout_s)
        return pressed, code
