"""The sound server and the recorders on its sinks.

The stage brings up one of two servers, named for the whole process by
MORVANE_E2E_SERVER (the sink's rate, which every figure is counted in,
follows from it):

- "pulseaudio" (the default): PulseAudio as the current user with folders
  of its own and no default script: one null sink at the rate of the main
  test files (so they reach it unresampled), loaded with norewinds=1 so that
  the first milliseconds of a stream are not rewritten away from the
  monitor, and the native protocol on a private socket. A recorder asking
  for 5 ms of latency runs on the sink's monitor from the start; without
  such a stream the null sink renders up to two seconds ahead of the clock.
- "pipewire": PipeWire with WirePlumber and its PulseAudio-compatible
  server, as a desktop runs them, in the stage's private runtime folder and
  on its session bus, with no hardware looked for. Its graph runs at 48 kHz
  as it does by default, so the files at 44.1 kHz are resampled by the
  server; its null sink renders at the pace of the clock. The graph runs
  in periods set by the shortest latency any of its streams asks for, in
  powers of two, so the recorder asks for more than the program's stream
  does: the graph then runs at the period the program's own stream sets,
  as on a desktop where the program plays alone (1024 frames, for a
  request of about 23 ms). A recorder asking for 5 ms held the graph at
  256 frames: a server held off the processor for 10 ms then breaks the
  sound of any player, and a stream whose end needs a longer period to be
  played out was never tried.

Either way the program and the recorders reach the server through the
PulseAudio protocol on a private socket. The recording is kept whole, with
the arrival time of every chunk, so a sample's index maps to the moment it
left the sink (within the recorder's latency)."""

import array
import bisect
import os
import subprocess
import threading
import time

from .procs import StageError, wait_until

SERVERS = {"pulseaudio": 44100, "pipewire": 48000}  # name: its sink's rate
SERVER = os.environ.get("MORVANE_E2E_SERVER") or "pulseaudio"
if SERVER not in SERVERS:
    raise ValueError(f"MORVANE_E2E_SERVER={SERVER!r}: the stage knows {', '.join(SERVERS)}")
SINK_RATE = SERVERS[SERVER]
SINK = "stage"
# What the recorder asks of the server, in ms (see above).
RECORDER_LATENCY_MS = {"pulseaudio": 5, "pipewire": 40}[SERVER]
CHANNELS = 2
FRAME_BYTES = 4 * CHANNELS  # float32 samples


def start_server(procs, workdir, env):
    """Starts the server SERVER names; returns (client env, its PulseAudio socket)."""
    if SERVER == "pipewire":
        return start_pipewire(procs, workdir, env)
    _, socket_path, client_env = start_pulseaudio(procs, workdir, env)
    return client_env, socket_path


def pactl(client_env, *args, check=True):
    result = subprocess.run(["pactl", *args], env=client_env, capture_output=True, text=True, timeout=20)
    if check and result.returncode != 0:
        raise StageError(f"pactl {' '.join(args)} failed: {result.stderr.strip()}")
    return result


def _wait_answers(process, socket_path, client_env, what):
    def answers():
        if not process.running():
            raise StageError(f"{what} ended at start:\n" + process.log_tail())
        return os.path.exists(socket_path) and pactl(client_env, "info", check=False).returncode == 0
    wait_until(answers, 20, f"{what} to answer", poll_s=0.05)


def start_pulseaudio(procs, workdir, env):
    """Starts PulseAudio; returns (process, socket path, env for its clients)."""
    socket_path = os.path.join(workdir, "pulse", "native")
    os.makedirs(os.path.dirname(socket_path), exist_ok=True)
    script = os.path.join(workdir, "pulse", "stage.pa")
    with open(script, "w") as out:
        out.write(
            f"load-module module-null-sink sink_name={SINK} rate={SINK_RATE} channels={CHANNELS} "
            f"format=float32le norewinds=1 sink_properties=device.description=Stage\n"
            f"set-default-sink {SINK}\n"
            f"set-default-source {SINK}.monitor\n"
            f"load-module module-native-protocol-unix socket={socket_path} auth-anonymous=1\n")
    server_env = dict(env)
    server_env["PULSE_RUNTIME_PATH"] = os.path.join(workdir, "pulse", "runtime")
    process = procs.start(
        "pulseaudio",
        ["pulseaudio", "-n", "--daemonize=no", "--exit-idle-time=-1", "--use-pid-file=no",
         "--disallow-exit", "--log-target=stderr", "--resample-method=soxr-vhq", "-F", script],
        env=server_env, log_path=os.path.join(workdir, "pulseaudio.log"))
    client_env = dict(env)
    client_env["PULSE_SERVER"] = "unix:" + socket_path
    _wait_answers(process, socket_path, client_env, "pulseaudio")
    return process, socket_path, client_env


# WirePlumber looks for sound cards, cameras and Bluetooth devices by default;
# the stage has its null sinks only.
WIREPLUMBER_CONFIG = {
    "main.lua.d/51-stage.lua":
        "alsa_monitor.enabled = false\nv4l2_monitor.enabled = false\nlibcamera_monitor.enabled = false\n",
    "bluetooth.lua.d/51-stage.lua": "bluez_monitor.enabled = false\n",
}


def start_pipewire(procs, workdir, env):
    """Starts PipeWire, WirePlumber and pipewire-pulse with the stage's
    folders (env must hold them and the session bus); returns (env for
    clients, the PulseAudio socket)."""
    runtime = env["XDG_RUNTIME_DIR"]
    server_env = {key: value for key, value in env.items() if key != "DISPLAY"}
    for name, text in WIREPLUMBER_CONFIG.items():
        path = os.path.join(env["XDG_CONFIG_HOME"], "wireplumber", name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w") as out:
            out.write(text)
    core = procs.start("pipewire", ["pipewire"], env=server_env, log_path=os.path.join(workdir, "pipewire.log"))
    core_socket = os.path.join(runtime, "pipewire-0")

    def core_up():
        if not core.running():
            raise StageError("pipewire ended at start:\n" + core.log_tail())
        return os.path.exists(core_socket)
    wait_until(core_up, 20, "pipewire's socket", poll_s=0.02)
    procs.start("wireplumber", ["wireplumber"], env=server_env, log_path=os.path.join(workdir, "wireplumber.log"))
    pulse = procs.start("pipewire-pulse", ["pipewire-pulse"], env=server_env,
                        log_path=os.path.join(workdir, "pipewire-pulse.log"))
    socket_path = os.path.join(runtime, "pulse", "native")
    client_env = dict(env)
    client_env["PULSE_SERVER"] = "unix:" + socket_path
    _wait_answers(pulse, socket_path, client_env, "pipewire-pulse")
    add_sink(client_env, SINK, "Stage")
    set_default_sink(client_env, SINK)
    return client_env, socket_path


def add_sink(client_env, name, description):
    """Another null sink on the running server, at the sink's rate."""
    pactl(client_env, "load-module", "module-null-sink", f"sink_name={name}", f"rate={SINK_RATE}",
          f"channels={CHANNELS}", "format=float32le", f"sink_properties=device.description={description}",
          *(["norewinds=1"] if SERVER == "pulseaudio" else []))
    wait_until(lambda: name in pactl(client_env, "list", "short", "sinks").stdout.split(), 20,
               f"the sink {name}", poll_s=0.02)


def set_default_sink(client_env, name):
    """Makes name the default sink and waits until the server says it is
    (PipeWire's session manager takes it up a moment later); returns the
    moment of the request."""
    asked = time.monotonic()
    pactl(client_env, "set-default-sink", name)
    wait_until(lambda: pactl(client_env, "get-default-sink").stdout.strip() == name, 20,
               f"{name} to become the default sink", poll_s=0.02)
    return asked


def playing_streams(client_env):
    """The properties of each stream playing to a sink, as the server lists
    them (and a mixer shows them): [{'application.name': ..., ...}]."""
    streams = []
    for line in pactl(client_env, "list", "sink-inputs").stdout.splitlines():
        if line.startswith("Sink Input #"):
            streams.append({})
        elif streams and line.startswith("\t\t") and " = " in line:
            key, value = line.strip().split(" = ", 1)
            streams[-1][key] = value.strip('"')
    return streams


class Recorder:
    """parec on a sink's monitor, read on a thread of its own. On PipeWire
    a recorder follows the default sink when it changes, whichever sink it
    asked for."""

    def __init__(self, procs, workdir, client_env, sink=SINK):
        self.sink = sink
        self.data = bytearray()
        self.arrivals = []  # (monotonic seconds, frames received so far)
        self.lock = threading.Lock()
        self.process = procs.start(
            f"parec {sink}",
            ["parec", f"--device={sink}.monitor", "--format=float32le", f"--rate={SINK_RATE}",
             f"--channels={CHANNELS}", f"--latency-msec={RECORDER_LATENCY_MS}", "--raw",
             f"--stream-name={sink} recorder", "--client-name=stage"],
            env=client_env, log_path=os.path.join(workdir, f"parec-{sink}.log"), stdout=subprocess.PIPE)
        self.reader = threading.Thread(target=self._read, daemon=True)
        self.reader.start()
        wait_until(lambda: self.frames() > SINK_RATE // 20, 20, "the recorder's first 50 ms of sound",
                   poll_s=0.01)

    def _read(self):
        stream = self.process.popen.stdout
        while True:
            chunk = os.read(stream.fileno(), 65536)
            now = time.monotonic()
            if not chunk:
                break
            with self.lock:
                self.data += chunk
                self.arrivals.append((now, len(self.data) // FRAME_BYTES))

    def frames(self):
        with self.lock:
            return len(self.data) // FRAME_BYTES

    def left(self, first_frame=0):
        """The left channel from first_frame on, as an array of floats."""
        with self.lock:
            whole = len(self.data) // FRAME_BYTES
            samples = array.array("f", bytes(self.data[first_frame * FRAME_BYTES:whole * FRAME_BYTES]))
        return samples[0::2]

    def channels(self, first_frame=0):
        """(left, right) from first_frame on."""
        with self.lock:
            whole = len(self.data) // FRAME_BYTES
            samples = array.array("f", bytes(self.data[first_frame * FRAME_BYTES:whole * FRAME_BYTES]))
        return samples[0::2], samples[1::2]

    def clock(self, near_frame=None):
        """The monotonic time at which frame 0 reached the recorder, taken
        from the chunk that came with the least delay within a second of
        near_frame (the sink's clock drifts a little against the system's)."""
        with self.lock:
            arrivals = self.arrivals
            if near_frame is None:
                window = arrivals
            else:
                low = bisect.bisect_left(arrivals, near_frame - SINK_RATE, key=lambda item: item[1])
                high = bisect.bisect_right(arrivals, near_frame + SINK_RATE, key=lambda item: item[1])
                window = arrivals[low:high] or arrivals[-50:]
            return min(at - frames / SINK_RATE for at, frames in window)

    def time_of(self, frame):
        return self.clock(frame) + frame / SINK_RATE

    def frame_at(self, moment):
        return round((moment - self.clock(self.frames())) * SINK_RATE)

    def wait_frames(self, frame, timeout_s=30):
        wait_until(lambda: self.frames() >= frame, timeout_s, f"the recording to reach frame {frame}")

    def wait_sound(self, from_frame, timeout_s=10, level=0.01):
        """Waits for the first frame after from_frame whose left sample is
        louder than level; returns its index."""
        position = [from_frame]

        def heard():
            samples = self.left(position[0])
            for index, value in enumerate(samples):
                if value > level or value < -level:
                    return position[0] + index
            position[0] += len(samples)
            return None
        return wait_until(heard, timeout_s, "sound at the sink", poll_s=0.005)

    def wait_quiet(self, from_frame, quiet_s=0.3, timeout_s=15, level=0.01):
        """Waits until the recording after from_frame ends in quiet_s of
        silence: whatever was playing has finished at the sink."""
        need = int(quiet_s * SINK_RATE)
        state = {"checked": from_frame, "last_loud": from_frame}

        def quiet():
            samples = self.left(state["checked"])
            for index in range(len(samples) - 1, -1, -1):
                value = samples[index]
                if value > level or value < -level:
                    state["last_loud"] = state["checked"] + index
                    break
            state["checked"] += len(samples)
            return state["checked"] - state["last_loud"] > need
        wait_until(quiet, timeout_s, f"{quiet_s:g} s of silence at the sink", poll_s=0.02)

    def save(self, path):
        """Writes the whole recording as a float wave file, for a person to hear."""
        import struct
        with self.lock:
            data = bytes(self.data[:len(self.data) // FRAME_BYTES * FRAME_BYTES])
        fmt = struct.pack("<HHIIHH", 3, CHANNELS, SINK_RATE, SINK_RATE * FRAME_BYTES, FRAME_BYTES, 32)
        chunks = (b"fmt " + struct.pack("<I", len(fmt)) + fmt
                  + b"fact" + struct.pack("<II", 4, len(data) // FRAME_BYTES)
                  + b"data" + struct.pack("<I", len(data)) + data)
        with open(path, "wb") as out:
            out.write(b"RIFF" + struct.pack("<I", 4 + len(chunks)) + b"WAVE" + chunks)

    def wait_past(self, moment, timeout_s=30):
        """Waits until everything the sink played up to moment has been recorded."""
        wait_until(lambda: self.frames() > 0 and self.time_of(self.frames()) >= moment, timeout_s,
                   "the recording to catch up")
