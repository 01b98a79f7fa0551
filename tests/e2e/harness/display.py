"""The X server and what a user does on it: find a window by its title, give
it the keyboard focus, press keys, move and click the mouse, take a picture.

There is no window manager: windows are never activated on their own, so the
focus is given with XSetInputFocus (and awaited) before keys are pressed.
Input goes through the XTEST extension, so the moment a key reaches the
server is known to the millisecond."""

import os
import time

from Xlib import X, XK, display as xdisplay
from Xlib.ext import xtest

from . import png
from .procs import StageError, wait_until

SCREEN_W, SCREEN_H = 1280, 1024


def start_xvfb(procs, workdir, env):
    """Starts Xvfb on a free display number (it picks one and tells us through
    -displayfd) and returns (process, ':N')."""
    read_fd, write_fd = os.pipe()
    process = procs.start(
        "Xvfb",
        ["Xvfb", "-displayfd", str(write_fd), "-screen", "0", f"{SCREEN_W}x{SCREEN_H}x24",
         "-nolisten", "tcp", "-noreset", "+extension", "XTEST"],
        env=env, log_path=os.path.join(workdir, "xvfb.log"), pass_fds=(write_fd,))
    os.close(write_fd)
    number = b""
    deadline = time.monotonic() + 20
    os.set_blocking(read_fd, False)
    while not number.endswith(b"\n"):
        if not process.running():
            raise StageError("Xvfb ended at start:\n" + process.log_tail())
        if time.monotonic() > deadline:
            raise StageError("Xvfb did not report its display within 20 s")
        try:
            chunk = os.read(read_fd, 64)
            if chunk:
                number += chunk
                continue
        except BlockingIOError:
            pass
        time.sleep(0.01)
    os.close(read_fd)
    return process, ":" + number.decode().strip()


class Window:
    def __init__(self, client, xwindow):
        self.client = client
        self.xwindow = xwindow
        self.id = xwindow.id

    def title(self):
        return self.client.title_of(self.xwindow)

    def geometry(self):
        """(x, y, width, height) on the screen."""
        geometry = self.xwindow.get_geometry()
        origin = self.xwindow.translate_coords(self.client.root, 0, 0)
        return (-origin.x, -origin.y, geometry.width, geometry.height)

    def viewable(self):
        try:
            return self.xwindow.get_attributes().map_state == X.IsViewable
        except Exception:
            return False


class XClient:
    """One connection to the test's X server, for input and inspection."""

    def __init__(self, name):
        self.display = xdisplay.Display(name)
        if not self.display.has_extension("XTEST"):
            raise StageError("the X server has no XTEST extension")
        self.root = self.display.screen().root
        self.utf8 = self.display.intern_atom("UTF8_STRING")
        self.net_wm_name = self.display.intern_atom("_NET_WM_NAME")

    def close(self):
        self.display.close()

    # Windows ------------------------------------------------------------

    def title_of(self, xwindow):
        try:
            prop = xwindow.get_full_property(self.net_wm_name, self.utf8)
            if prop is not None and prop.value:
                value = prop.value
                return value.decode("utf-8", "replace") if isinstance(value, bytes) else str(value)
            name = xwindow.get_wm_name()
            if isinstance(name, bytes):
                return name.decode("latin-1")
            return name or ""
        except Exception:
            return ""

    def top_windows(self):
        """The viewable top-level windows, bottom first."""
        found = []
        for child in self.root.query_tree().children:
            window = Window(self, child)
            if window.viewable():
                found.append(window)
        return found

    def find_window(self, title):
        for window in self.top_windows():
            if window.title() == title:
                return window
        return None

    def wait_window(self, title, timeout_s=20):
        return wait_until(lambda: self.find_window(title), timeout_s, f"a window titled {title!r}")

    def focus(self, window, timeout_s=5):
        """Gives window the keyboard focus and waits until it has it."""
        def focused():
            return self.display.get_input_focus().focus == window.xwindow
        self.display.set_input_focus(window.xwindow, X.RevertToParent, X.CurrentTime)
        self.display.sync()
        wait_until(focused, timeout_s, f"the focus on {window.title()!r}")
        # The toolkit's own idea of its active window follows the FocusIn event.
        time.sleep(0.05)

    def focused_window_id(self):
        return self.display.get_input_focus().focus

    # Keys ---------------------------------------------------------------

    def keycode(self, name):
        keysym = XK.string_to_keysym(name)
        if keysym == 0:
            raise StageError(f"no keysym named {name!r}")
        code = self.display.keysym_to_keycode(keysym)
        if code == 0:
            raise StageError(f"no key for {name!r} in the server's keymap")
        return code

    def _send(self, event, detail, **kwargs):
        xtest.fake_input(self.display, event, detail, **kwargs)
        self.display.sync()

    def key(self, name, modifiers=(), hold_s=0.0):
        """Presses and releases one key, holding modifiers around it. Returns
        the monotonic time at which the key went down at the server.
        hold_s: how long the modifiers are held before the key, as a person
        holds Alt a moment before the letter."""
        codes = [self.keycode(m) for m in modifiers]
        for code in codes:
            self._send(X.KeyPress, code)
        if codes and hold_s:
            time.sleep(hold_s)
        code = self.keycode(name)
        pressed_at = time.monotonic()
        self._send(X.KeyPress, code)
        time.sleep(0.02)
        self._send(X.KeyRelease, code)
        for modifier in reversed(codes):
            self._send(X.KeyRelease, modifier)
        return pressed_at

    # Mouse --------------------------------------------------------------

    def move(self, x, y):
        self._send(X.MotionNotify, 0, x=int(x), y=int(y))

    def click(self, x, y, button=1, count=1, modifiers=()):
        """Clicks at screen position (x, y); count 2 is a double-click.
        Returns the monotonic time of the first press."""
        self.move(x, y)
        time.sleep(0.03)
        codes = [self.keycode(m) for m in modifiers]
        for code in codes:
            self._send(X.KeyPress, code)
        first = None
        for _ in range(count):
            at = time.monotonic()
            first = first or at
            self._send(X.ButtonPress, button)
            time.sleep(0.02)
            self._send(X.ButtonRelease, button)
            time.sleep(0.04)
        for code in reversed(codes):
            self._send(X.KeyRelease, code)
        return first

    # Pictures -----------------------------------------------------------

    def screenshot(self, window, path):
        """Writes the window's picture as a PNG file; returns the number of
        distinct colours in it (a blank window has one)."""
        x, y, width, height = window.geometry()
        image = self.root.get_image(x, y, width, height, X.ZPixmap, 0xFFFFFFFF)
        data = image.data
        rows = []
        colours = set()
        for row in range(height):
            line = data[row * width * 4:(row + 1) * width * 4]
            rgb = bytearray(width * 3)
            rgb[0::3] = line[2::4]
            rgb[1::3] = line[1::4]
            rgb[2::3] = line[0::4]
            rows.append(bytes(rgb))
            if row % 4 == 0:
                colours.update(line[i:i + 3] for i in range(0, len(line), 16))
        png.write_rgb(path, width, height, rows)
        return len(colours)
