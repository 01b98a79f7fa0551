"""The stage the Wine checks run on: a Wine prefix copied from one made for
the run, an X server, the sound server with its recorder (both from the
end-to-end harness), the program's folder with morvane.exe and its help
file, a folder of wave files, and the driver (driver/driver.cpp) that reads
the program's windows and types and clicks as a user does.

Everything is started here and stopped by process id; the prefix's own
server is ended with `wineserver -k`."""

import argparse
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

from harness import display, sound  # noqa: E402
from harness.procs import ProcessSet, Scoped, StageError, _die_with_parent, wait_until  # noqa: E402

NEEDED = ["wine", "wineserver", "wineboot", "Xvfb", "pulseaudio", "parec", "pactl"]
# The dialog font of the templates, drawn with the Japanese font that Debian
# ships, so that dialog units come out as on a Japanese system.
DIALOG_FONT = "ＭＳ Ｐゴシック"
DIALOG_FONT_HERE = "VL PGothic"
STEP_S = 20  # the longest any one step may take


def missing_tools():
    return [tool for tool in NEEDED if shutil.which(tool) is None]


# What a comparison exits with when Wine or a tool is not installed.
SKIP = 77


def comparison_options():
    """The arguments of a script that runs one program on both window
    systems (--linux, --build, --prefix), or None, said in one line, when a
    tool the Wine side needs is not installed."""
    parser = argparse.ArgumentParser()
    parser.add_argument("--linux", required=True)
    parser.add_argument("--build", required=True)
    parser.add_argument("--prefix", required=True)
    options = parser.parse_args()
    missing = missing_tools()
    if missing:
        print(f"skipped: not installed: {', '.join(missing)}")
        return None
    return options


JAPANESE = "ja_JP.UTF-8"


def locale_dir(prefix_template):
    """Where the prefix's Japanese locale is made when the system has none:
    beside the prefix that every check copies."""
    return prefix_template.rstrip("/") + ".locale"


def has_japanese_locale(locales=None):
    """Whether the system, or the folder of locales made for the prefix, has
    the Japanese locale."""
    if locales and os.path.isdir(os.path.join(locales, JAPANESE)):
        return True
    listed = subprocess.run(["locale", "-a"], capture_output=True, text=True).stdout.split()
    return any(name.lower().replace("-", "") == "ja_jp.utf8" for name in listed)


def make_japanese_locale(locales):
    """Makes the Japanese locale into a folder of its own (localedef needs
    no root for that) where the system lacks it; nothing where it has it or
    has not the locale sources."""
    if has_japanese_locale() or shutil.which("localedef") is None:
        return
    os.makedirs(locales, exist_ok=True)
    subprocess.run(["localedef", "-i", "ja_JP", "-f", "UTF-8", os.path.join(locales, JAPANESE)],
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=60)


def base_env(workdir, prefix, locales=None):
    env = {
        "PATH": os.environ.get("PATH", "/usr/bin:/bin"),
        "HOME": os.path.join(workdir, "home"),
        "XDG_RUNTIME_DIR": os.path.join(workdir, "runtime"),
        "LANG": "C.UTF-8",
        "WINEPREFIX": prefix,
        "WINEDEBUG": "-all",
        # No offer to install the .NET and HTML engines.
        "WINEDLLOVERRIDES": "mscoree,mshtml=d",
    }
    # Wine takes its code page from the character type: Japanese, as the
    # program's users have it, from the system or from the prefix's locales.
    if has_japanese_locale(locales):
        env["LC_CTYPE"] = JAPANESE
        if locales and os.path.isdir(os.path.join(locales, JAPANESE)):
            env["LOCPATH"] = locales
    os.makedirs(env["HOME"], exist_ok=True)
    os.makedirs(env["XDG_RUNTIME_DIR"], mode=0o700, exist_ok=True)
    return env


def end_wineserver(env):
    subprocess.run(["wineserver", "-k"], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=STEP_S)


def make_prefix(prefix):
    """Makes a Wine prefix for the checks under a display of its own: no
    window manager (so windows close at once), the dialog font substituted."""
    workdir = tempfile.mkdtemp(prefix="morvane-wine-prefix-")
    procs = ProcessSet()
    make_japanese_locale(locale_dir(prefix))
    env = base_env(workdir, prefix, locale_dir(prefix))
    try:
        _, env["DISPLAY"] = display.start_xvfb(procs, workdir, env)
        subprocess.run(["wineboot", "-i"], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                       timeout=120, check=True)
        settings = os.path.join(workdir, "settings.reg")
        with open(settings, "w", encoding="utf-16") as out:
            out.write("Windows Registry Editor Version 5.00\r\n\r\n"
                      "[HKEY_CURRENT_USER\\Software\\Wine\\X11 Driver]\r\n\"Managed\"=\"N\"\r\n\r\n"
                      "[HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows NT\\CurrentVersion\\FontSubstitutes]\r\n"
                      f"\"{DIALOG_FONT}\"=\"{DIALOG_FONT_HERE}\"\r\n")
        subprocess.run(["wine", "regedit", "/S", settings], env=env, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL, timeout=60, check=True)
        subprocess.run(["wineserver", "-w"], env=env, timeout=60)
    finally:
        end_wineserver(env)
        procs.stop_all()
        shutil.rmtree(workdir, ignore_errors=True)


class Driver:
    """The driver program under Wine, one command per line, one JSON answer
    per line; every answer has a time limit."""

    def __init__(self, exe, env, log_path):
        self.log = open(log_path, "wb")
        self.popen = subprocess.Popen(["wine", exe], env=env, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                      stderr=self.log, preexec_fn=_die_with_parent)
        self.answers = queue.Queue()
        threading.Thread(target=self._read, daemon=True).start()

    def _read(self):
        for line in self.popen.stdout:
            self.answers.put(line)
        self.answers.put(None)

    def ask(self, *words, timeout_s=STEP_S):
        line = " ".join(str(word) for word in words) + "\n"
        self.popen.stdin.write(line.encode("utf-8"))
        self.popen.stdin.flush()
        try:
            answer = self.answers.get(timeout=timeout_s)
        except queue.Empty:
            raise StageError(f"the driver did not answer {words[0]!r} within {timeout_s:g} s")
        if answer is None:
            raise StageError("the driver ended")
        return json.loads(answer.decode("utf-8"))

    def stop(self):
        try:
            self.popen.stdin.close()
            self.popen.wait(timeout=5)
        except (OSError, subprocess.TimeoutExpired):
            self.popen.kill()
            self.popen.wait()
        self.log.close()


class WineStage(Scoped):
    def __init__(self, build, prefix_template, keep_dir=None):
        self.build = build
        self.prefix_template = prefix_template
        self.keep_dir = keep_dir
        self.workdir = tempfile.mkdtemp(prefix="morvane-wine-")
        self.procs = ProcessSet()
        self.prefix = os.path.join(self.workdir, "prefix")
        self.env = base_env(self.workdir, self.prefix, locale_dir(prefix_template))
        self.program_dir = os.path.join(self.workdir, "program")
        self.waves = os.path.join(self.workdir, "waves")
        self.driver = None
        self.program = None
        self.recorder = None
        self.x = None

    def start(self):
        began = time.monotonic()
        subprocess.run(["cp", "-a", self.prefix_template, self.prefix], check=True, timeout=STEP_S)
        _, self.env["DISPLAY"] = display.start_xvfb(self.procs, self.workdir, self.env)
        _, _, self.env = sound.start_pulseaudio(self.procs, self.workdir, self.env)
        self.recorder = sound.Recorder(self.procs, self.workdir, self.env)
        self.x = display.XClient(self.env["DISPLAY"])
        os.makedirs(self.program_dir)
        for name in ("morvane.exe", "morvane.HLP"):
            shutil.copy2(os.path.join(self.build, name), self.program_dir)
        os.makedirs(self.waves)
        self.driver = Driver(os.path.join(self.build, "wine_driver.exe"), self.env,
                             os.path.join(self.workdir, "driver.log"))
        print(f"stage: display {self.env['DISPLAY']}, up in {time.monotonic() - began:.2f} s")

    def start_program(self, cwd=None):
        exe = os.path.join(self.program_dir, "morvane.exe")
        self.program = self.procs.start("morvane", ["wine", exe], env=self.env, cwd=cwd or self.waves,
                                        log_path=os.path.join(self.workdir, "morvane.log"))
        return self.program

    def wait_exit(self, timeout_s=10):
        wait_until(lambda: not self.program.running(), timeout_s, "morvane to exit", poll_s=0.01)
        return self.program.exit_code()

    def screenshot(self, title, name):
        if not self.keep_dir:
            return None
        os.makedirs(self.keep_dir, exist_ok=True)
        path = os.path.join(self.keep_dir, name + ".png")
        colours = self.x.screenshot(self.x.find_window(title), path)
        print(f"screenshot: {path} ({colours} colours)")
        return path

    def close(self):
        if self.driver is not None:
            self.driver.stop()
            self.driver = None
        end_wineserver(self.env)
        if self.x is not None:
            self.x.close()
            self.x = None
        self.procs.stop_all()
        shutil.rmtree(self.workdir, ignore_errors=True)
