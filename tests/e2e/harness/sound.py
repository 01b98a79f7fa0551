"""The sound server and the recorder on its output.

PulseAudio runs as the current user with folders of its own and no default
script: one null sink at the rate of the main test files (so they reach it
unresampled), loaded with norewinds=1 so that the first milliseconds of a
stream are not rewritten away from the monitor, and the native protocol on a
private socket. A recorder asking for 5 ms of latency runs on the sink's
monitor from the start; without such a stream the null sink renders up to
two seconds ahead of the clock.

The recording is kept whole, with the arrival time of every chunk, so a
sample's index maps to the moment it left the sink (within the recorder's
latency)."""

import array
import bisect
import os
import subprocess
import threading
import time

from .procs import StageError, wait_until

SINK_RATE = 44100
CHANNELS = 2
FRAME_BYTES = 4 * CHANNELS  # float32 samples


def start_pulseaudio(procs, workdir, env):
    """Starts the sound server; returns (process, socket path, env for its clients)."""
    socket_path = os.path.join(workdir, "pulse", "native")
    os.makedirs(os.path.dirname(socket_path), exist_ok=True)
    script = os.path.join(workdir, "pulse", "stage.pa")
    with open(script, "w") as out:
        out.write(
            f"load-module module-null-sink sink_name=stage rate={SINK_RATE} channels={CHANNELS} "
            f"format=float32le norewinds=1 sink_properties=device.description=Stage\n"
            "set-default-sink stage\n"
            "set-default-source stage.monitor\n"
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

    def answers():
        if not process.running():
            raise StageError("pulseaudio ended at start:\n" + process.log_tail())
        if not os.path.exists(socket_path):
            return False
        result = subprocess.run(["pactl", "info"], env=client_env, capture_output=True)
        return result.returncode == 0
    wait_until(answers, 20, "the sound server to answer", poll_s=0.05)
    return process, socket_path, client_env


class Recorder:
    """parec on the sink's monitor, read on a thread of its own."""

    def __init__(self, procs, workdir, client_env):
        self.data = bytearray()
        self.arrivals = []  # (monotonic seconds, frames received so far)
        self.lock = threading.Lock()
        self.process = procs.start(
            "parec",
            ["parec", "--device=stage.monitor", "--format=float32le", f"--rate={SINK_RATE}",
             f"--channels={CHANNELS}", "--latency-msec=5", "--raw",
             "--stream-name=stage recorder", "--client-name=stage"],
            env=client_env, log_path=os.path.join(workdir, "parec.log"), stdout=subprocess.PIPE)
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
