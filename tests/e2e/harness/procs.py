"""Starting and stopping the helper processes, and waiting for conditions.

Every process is started here and stopped here by its process id, together
with whatever it started itself (found through /proc), so a failed check
leaves nothing running behind it."""

import os
import signal
import subprocess
import time


class StageError(Exception):
    """Something the checks need did not come up or did not happen in time."""


def wait_until(condition, timeout_s, what, poll_s=0.005, pump=None):
    """Polls condition() until it returns a true value, which is returned.
    pump, when given, runs between polls (an event loop that must turn)."""
    deadline = time.monotonic() + timeout_s
    while True:
        if pump is not None:
            pump()
        value = condition()
        if value:
            return value
        if time.monotonic() >= deadline:
            raise StageError(f"timed out after {timeout_s:g} s waiting for {what}")
        time.sleep(poll_s)


def children_of(pid):
    """The process ids whose parent is pid, read from /proc."""
    found = []
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open(f"/proc/{entry}/stat", "rb") as stat:
                fields = stat.read().rsplit(b")", 1)[1].split()
        except OSError:
            continue
        if int(fields[1]) == pid:
            found.append(int(entry))
    return found


def descendants_of(pid):
    found = []
    for child in children_of(pid):
        found.append(child)
        found.extend(descendants_of(child))
    return found


def _alive(pid):
    try:
        with open(f"/proc/{pid}/stat", "rb") as stat:
            state = stat.read().rsplit(b")", 1)[1].split()[0]
        return state != b"Z"
    except OSError:
        return False


def _signal(pid, sig):
    try:
        os.kill(pid, sig)
    except ProcessLookupError:
        pass


def _die_with_parent():
    """Runs in the child before exec: it is sent SIGTERM if the checks die
    without stopping it (a timeout's SIGKILL leaves no time to clean up)."""
    try:
        import ctypes
        ctypes.CDLL(None, use_errno=True).prctl(1, signal.SIGTERM)  # PR_SET_PDEATHSIG
    except Exception:
        pass


class Process:
    """One started helper: its Popen, its name for messages, its log file."""

    def __init__(self, name, argv, env, log_path, cwd=None, stdout=None, pass_fds=()):
        self.name = name
        self.argv = argv
        self.log_path = log_path
        self.log = open(log_path, "wb")
        self.popen = subprocess.Popen(
            argv, env=env, cwd=cwd, stdin=subprocess.DEVNULL,
            stdout=stdout if stdout is not None else self.log, stderr=self.log,
            pass_fds=pass_fds, preexec_fn=_die_with_parent)
        self.pid = self.popen.pid

    def running(self):
        return self.popen.poll() is None

    def exit_code(self):
        return self.popen.poll()

    def log_tail(self, lines=15):
        self.log.flush()
        try:
            with open(self.log_path, "rb") as log:
                text = log.read().decode("utf-8", "replace")
        except OSError:
            return ""
        return "\n".join(text.splitlines()[-lines:])

    def stop(self, grace_s=3.0):
        """Stops the process and its descendants by id: SIGTERM, then SIGKILL
        for whatever is still there after grace_s."""
        family = descendants_of(self.pid)
        if self.running():
            _signal(self.pid, signal.SIGTERM)
        deadline = time.monotonic() + grace_s
        while self.running() and time.monotonic() < deadline:
            time.sleep(0.01)
        if self.running():
            _signal(self.pid, signal.SIGKILL)
        self.popen.wait()
        # What it started may outlive it; those are ours too.
        family += [pid for pid in descendants_of(self.pid) if pid not in family]
        for pid in family:
            if _alive(pid):
                _signal(pid, signal.SIGTERM)
        deadline = time.monotonic() + grace_s
        while any(_alive(pid) for pid in family) and time.monotonic() < deadline:
            time.sleep(0.01)
        for pid in family:
            if _alive(pid):
                _signal(pid, signal.SIGKILL)
        self.log.close()


class ProcessSet:
    """The helpers of one stage, stopped in the reverse order of their start."""

    def __init__(self):
        self.processes = []

    def start(self, *args, **kwargs):
        process = Process(*args, **kwargs)
        self.processes.append(process)
        return process

    def stop(self, process):
        if process in self.processes:
            self.processes.remove(process)
            process.stop()

    def stop_all(self):
        while self.processes:
            self.processes.pop().stop()


class Scoped:
    """A stage's lifetime as a with-block: start() on entry, close() on the
    way out, and close() too when start() fails half-way, so that nothing it
    began outlives it."""

    def __enter__(self):
        try:
            self.start()
        except BaseException:
            self.close()
            raise
        return self

    def __exit__(self, *exc):
        self.close()
        return False
