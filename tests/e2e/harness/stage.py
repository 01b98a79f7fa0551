"""The whole stage for one check: X server, sound server and recorder,
accessibility buses and reader, the tone files, and the program.

Everything runs as the current user in a temporary folder of its own, with
an environment built here from nothing but PATH, so nothing of the caller's
desktop (its display, its sound server, its buses) leaks in."""

import os
import shutil
import tempfile
import time

from . import a11y, display, sound, waves
from .procs import ProcessSet, Scoped, StageError, wait_until

NEEDED = ["Xvfb", "parec", "pactl", "dbus-daemon", "setxkbmap"]
SERVER_TOOLS = {"pulseaudio": ["pulseaudio"], "pipewire": ["pipewire", "wireplumber", "pipewire-pulse"]}


def missing_tools():
    missing = [tool for tool in NEEDED + SERVER_TOOLS[sound.SERVER] if shutil.which(tool) is None]
    for path in (a11y.LAUNCHER, a11y.REGISTRY):
        if not os.path.exists(path):
            missing.append(path)
    for module, package in (("Xlib", "python3-xlib"), ("gi", "python3-gi")):
        try:
            __import__(module)
        except ImportError:
            missing.append(package)
    try:
        import gi
        gi.require_version("Atspi", "2.0")
    except (ImportError, ValueError):
        missing.append("gir1.2-atspi-2.0")
    return missing


class Stage(Scoped):
    def __init__(self, keep_dir=None):
        self.workdir = tempfile.mkdtemp(prefix="morvane-e2e-")
        self.keep_dir = keep_dir
        self.procs = ProcessSet()
        self.env = {
            "PATH": os.environ.get("PATH", "/usr/bin:/bin"),
            "HOME": os.path.join(self.workdir, "home"),
            "XDG_RUNTIME_DIR": os.path.join(self.workdir, "runtime"),
            "XDG_CONFIG_HOME": os.path.join(self.workdir, "home", ".config"),
            "XDG_CACHE_HOME": os.path.join(self.workdir, "home", ".cache"),
            "XDG_DATA_HOME": os.path.join(self.workdir, "home", ".local", "share"),
            "XDG_STATE_HOME": os.path.join(self.workdir, "home", ".local", "state"),
            "LANG": "C.UTF-8",
        }
        os.makedirs(self.env["HOME"])
        os.makedirs(self.env["XDG_RUNTIME_DIR"], mode=0o700)
        self.x = None
        self.reader = None
        self.recorder = None
        # The recorders on other sinks, by sink, kept with the main one when a check fails.
        self.sink_recorders = {}

    def start(self):
        began = time.monotonic()
        _, self.display = display.start_xvfb(self.procs, self.workdir, self.env)
        self.env["DISPLAY"] = self.display
        session, bus = a11y.start_buses(self.procs, self.workdir, self.env)
        self.env["DBUS_SESSION_BUS_ADDRESS"] = session
        self.env, _ = sound.start_server(self.procs, self.workdir, self.env)
        self.recorder = sound.Recorder(self.procs, self.workdir, self.env)
        self.reader = a11y.Reader(session, bus)
        self.x = display.XClient(self.display)
        self.tree = waves.make_tree(os.path.join(self.workdir, "waves"))
        print(f"stage: display {self.display}, {sound.SERVER} with its sink at {sound.SINK_RATE} Hz, up in "
              f"{time.monotonic() - began:.2f} s, files in {self.tree}")

    def close(self):
        if self.x is not None:
            self.x.close()
            self.x = None
        self.procs.stop_all()
        shutil.rmtree(self.workdir, ignore_errors=True)

    def program_env(self):
        """What the program gets: the stage's desktop, and the switches its
        toolkit and sound library need to reach them."""
        env = dict(self.env)
        env.update({
            "QT_QPA_PLATFORM": "xcb",
            "QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1",
        })
        # The program picks its sound backend itself, as it does for a user;
        # MORVANE_E2E_SDL_AUDIODRIVER names one for it, as a user may.
        if os.environ.get("MORVANE_E2E_SDL_AUDIODRIVER"):
            env["SDL_AUDIODRIVER"] = os.environ["MORVANE_E2E_SDL_AUDIODRIVER"]
        # A sanitized build reports by the run's rules: without them the
        # libraries' own leaks would fail the program's exit.
        for name in ("ASAN_OPTIONS", "LSAN_OPTIONS", "UBSAN_OPTIONS"):
            if name in os.environ:
                env[name] = os.environ[name]
        env.pop("AT_SPI_BUS_ADDRESS", None)
        return env

    def add_sink(self, name, description):
        """A second null sink, idle: nothing plays to it, nothing records it."""
        sound.add_sink(self.env, name, description)

    def record(self, sink):
        """A recorder of its own on the sink's monitor, from now on."""
        recorder = sound.Recorder(self.procs, self.workdir, self.env, sink=sink)
        self.sink_recorders[sink] = recorder
        return recorder

    def set_default_sink(self, name):
        return sound.set_default_sink(self.env, name)

    def playing_streams(self):
        return sound.playing_streams(self.env)

    def start_program(self, argv, cwd, name="program"):
        process = self.procs.start(name, argv, env=self.program_env(), cwd=cwd,
                                   log_path=os.path.join(self.workdir, f"{name}.log"))
        return process

    def stop(self, process):
        self.procs.stop(process)

    def wait_exit(self, process, timeout_s=10):
        wait_until(lambda: not process.running(), timeout_s, f"{process.name} to exit", poll_s=0.01,
                   pump=self.reader.pump)
        return process.exit_code()

    def screenshot(self, window, name):
        if not self.keep_dir:
            return None
        os.makedirs(self.keep_dir, exist_ok=True)
        path = os.path.join(self.keep_dir, name + ".png")
        colours = self.x.screenshot(window, path)
        print(f"screenshot: {path} ({colours} colours)")
        return colours
