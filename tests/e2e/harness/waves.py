"""Wave files of pure tones, and what each should sound like at the sink.

Every tone is a cosine that starts on its positive peak and lasts a whole
number of periods, so that its first and last samples are near the peak and
its edges can be found to the sample. Each tone has its own frequency (which
names it in the recording) and its own amplitude (which shows where one tone
ends and the next begins when there is no silence between them)."""

import math
import os
import struct
from dataclasses import dataclass


@dataclass(frozen=True)
class Tone:
    name: str           # file name in its directory
    frequency: float    # Hz
    amplitude: float    # of full scale
    rate: int           # the file's sample rate
    channels: int
    encoding: str       # 'u8', 's16', 's24' or 'f32'
    periods: int        # length in whole periods of the tone

    @property
    def frames(self):
        frames = self.periods * self.rate / self.frequency
        assert abs(frames - round(frames)) < 1e-9, f"{self.name}: periods must be whole samples"
        return round(frames)

    @property
    def seconds(self):
        return self.frames / self.rate

    def format_key(self):
        return (self.rate, self.channels, self.encoding)

    def describe(self):
        kind = {"u8": "8-bit", "s16": "16-bit", "s24": "24-bit", "f32": "float"}[self.encoding]
        layout = "mono" if self.channels == 1 else "stereo"
        return f"{self.frequency:g} Hz, {self.rate / 1000:g} kHz {kind} {layout}, {self.frames} frames ({self.seconds * 1000:.1f} ms)"


def _periods_for(frequency, rate, seconds):
    """Whole periods close to seconds, each a whole number of samples long."""
    period = rate / frequency
    step = 1
    while abs(period * step - round(period * step)) > 1e-9:
        step += 1
    return max(step, round(seconds * frequency / step) * step)


def tone(name, frequency, amplitude, rate, channels, encoding, seconds):
    return Tone(name, frequency, amplitude, rate, channels, encoding,
                _periods_for(frequency, rate, seconds))


def _sample_bytes(encoding, value):
    if encoding == "u8":
        return bytes([max(0, min(255, 128 + round(value * 128)))])
    if encoding == "s16":
        return struct.pack("<h", max(-32768, min(32767, round(value * 32768))))
    if encoding == "s24":
        scaled = max(-8388608, min(8388607, round(value * 8388608)))
        return struct.pack("<i", scaled)[:3]
    if encoding == "f32":
        return struct.pack("<f", value)
    raise ValueError(encoding)


def write_wave(path, tone):
    bits = {"u8": 8, "s16": 16, "s24": 24, "f32": 32}[tone.encoding]
    tag = 3 if tone.encoding == "f32" else 1
    block = tone.channels * bits // 8
    omega = 2 * math.pi * tone.frequency / tone.rate
    frames = bytearray()
    for n in range(tone.frames):
        sample = _sample_bytes(tone.encoding, tone.amplitude * math.cos(omega * n))
        frames += sample * tone.channels
    fmt = struct.pack("<HHIIHH", tag, tone.channels, tone.rate, tone.rate * block, block, bits)
    chunks = b"fmt " + struct.pack("<I", len(fmt)) + fmt
    if tag == 3:
        chunks += b"fact" + struct.pack("<II", 4, tone.frames)
    chunks += b"data" + struct.pack("<I", len(frames)) + bytes(frames)
    with open(path, "wb") as out:
        out.write(b"RIFF" + struct.pack("<I", 4 + len(chunks)) + b"WAVE" + chunks)


# The directory the program starts in: five tones in five formats, the first
# two alike so that a format-free change of file can be heard for gaps, and a
# subdirectory with a float tone and a file that only calls itself a wave.
MAIN_TONES = [
    tone("a_441Hz_s16_44k.wav", 441.0, 0.50, 44100, 2, "s16", 0.60),
    tone("b_630Hz_s16_44k.wav", 630.0, 0.25, 44100, 2, "s16", 0.50),
    tone("c_800Hz_s16_48k.wav", 800.0, 0.60, 48000, 2, "s16", 0.45),
    tone("d_735Hz_u8_22k_mono.wav", 735.0, 0.30, 22050, 1, "u8", 0.40),
    tone("e_551Hz_s24_44k.wav", 551.25, 0.55, 44100, 2, "s24", 0.40),
]
SUBDIR = "sub"
SUB_TONES = [
    tone("f_980Hz_f32_44k.wav", 980.0, 0.40, 44100, 2, "f32", 0.35),
]
NOT_A_WAVE = "notes.wav"

def make_tree(root):
    """Writes the tone files under root; returns root."""
    os.makedirs(os.path.join(root, SUBDIR), exist_ok=True)
    for item in MAIN_TONES:
        write_wave(os.path.join(root, item.name), item)
    for item in SUB_TONES:
        write_wave(os.path.join(root, SUBDIR, item.name), item)
    with open(os.path.join(root, SUBDIR, NOT_A_WAVE), "w") as out:
        out.write("These are notes, not sound.\n")
    return root
