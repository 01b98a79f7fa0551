"""Finding the test tones in a recording of the sink.

The tones that should have played are known: their frequencies, amplitudes
and lengths. Each is looked for in turn after the one before it: the first
loud sample is a rough start; a least-squares fit of the tone's cosine a few
milliseconds in gives its phase and so the sample of its first peak, which
is where it starts (every tone starts on its peak). The tone lasts as long
as the recording keeps to that cosine, checked block by block with the fit
renewed in each block, and to the sample in the block where it stops."""

import math
from dataclasses import dataclass, field

from .sound import SINK_RATE

LOUD = 0.01        # of full scale: anything above is sound, not silence
FIT_RESIDUAL = 0.05  # of the tone's amplitude: rms misfit of a block that is the tone
EDGE_MISFIT = 0.10   # of the tone's amplitude: a sample this far off is not the tone


@dataclass
class Found:
    tone: object
    start: int          # first frame of the tone at the sink
    end: int            # one past its last frame
    amplitude: float
    expected_frames: float
    resampled: bool
    dropouts: list = field(default_factory=list)  # (frame, frames of silence) inside the tone

    @property
    def frames(self):
        """Frames of the tone heard, leaving out any silence inside it."""
        return self.end - self.start - sum(length for _, length in self.dropouts)

    def dropout_text(self):
        return ", ".join((f"{length} frames ({length * 1000 / SINK_RATE:.2f} ms) of silence" if length else
                          "a jump in its phase (frames lost or repeated)")
                         + f" {(at - self.start) * 1000 / SINK_RATE:.1f} ms into it (frame {at})"
                         for at, length in self.dropouts)

    @property
    def error_frames(self):
        return self.frames - self.expected_frames

    def complete(self):
        # Where the output ran dry, each silence's edges are found to a
        # sample or two only; the length then holds to a millisecond.
        if self.resampled or self.dropouts:
            return abs(self.error_frames) <= SINK_RATE / 1000
        return self.frames == self.expected_frames

    def describe(self):
        how = "within 1 ms" if self.resampled else "to the sample"
        return (f"{self.tone.frequency:g} Hz at frame {self.start}: {self.frames} frames "
                f"({self.frames * 1000 / SINK_RATE:.3f} ms), expected {self.expected_frames:g} "
                f"({how}), amplitude {self.amplitude:.3f} of {self.tone.amplitude:.3f}")


class Mismatch(Exception):
    pass


def first_loud(samples, begin, end=None):
    end = len(samples) if end is None else min(end, len(samples))
    for n in range(begin, end):
        value = samples[n]
        if value > LOUD or value < -LOUD:
            return n
    return None


def loudest(samples, begin, end):
    peak, at = 0.0, None
    for n in range(begin, min(end, len(samples))):
        value = abs(samples[n])
        if value > peak:
            peak, at = value, n
    return peak, at


def zero_crossing_frequency(samples, begin, count):
    end = min(len(samples), begin + count)
    crossings = 0
    for n in range(begin + 1, end):
        if (samples[n - 1] < 0) != (samples[n] < 0):
            crossings += 1
    return crossings / 2 / ((end - begin) / SINK_RATE) if end > begin else 0.0


def fit(samples, omega, begin, count, skip_silence=False):
    """Least squares of a cos(omega (n - begin)) + b sin(omega (n - begin))
    over count samples; returns (a, b, rms misfit). skip_silence leaves out
    samples that are exactly zero, as those of an output that ran dry are
    (the tone's own zero crossings lie on the cosine anyway)."""
    scc = sss = scs = sxc = sxs = 0.0
    end = min(len(samples), begin + count)
    used = 0
    for n in range(begin, end):
        if skip_silence and samples[n] == 0.0:
            continue
        used += 1
        c = math.cos(omega * (n - begin))
        s = math.sin(omega * (n - begin))
        x = samples[n]
        scc += c * c
        sss += s * s
        scs += c * s
        sxc += x * c
        sxs += x * s
    det = scc * sss - scs * scs
    if used < 8 or abs(det) < 1e-12:
        return 0.0, 0.0, float("inf")
    a = (sxc * sss - sxs * scs) / det
    b = (sxs * scc - sxc * scs) / det
    misfit = 0.0
    for n in range(begin, end):
        if skip_silence and samples[n] == 0.0:
            continue
        d = samples[n] - a * math.cos(omega * (n - begin)) - b * math.sin(omega * (n - begin))
        misfit += d * d
    return a, b, math.sqrt(misfit / used)


def _until_silence(samples, begin, longest, shortest):
    """How many samples from begin come before three exact zeros in a row
    (where an output ran dry), between shortest and longest."""
    zeros = 0
    for n in range(begin, min(len(samples), begin + longest)):
        zeros = zeros + 1 if samples[n] == 0.0 else 0
        if zeros == 3:
            return max(shortest, n - 2 - begin)
    return longest


def expected_frames(tone):
    return tone.frames * SINK_RATE / tone.rate


# The program's output runs at the rate of the first file it plays, which
# is 44.1 kHz in every queue played here. A tone reaches the sink sample for
# sample only when its file, that output and the sink share one rate.
OUTPUT_RATE = 44100


def is_resampled(tone):
    return tone.rate != SINK_RATE or OUTPUT_RATE != SINK_RATE


def find_tone(samples, tone, rough):
    """The tone that begins near frame rough (within half a period)."""
    omega = 2 * math.pi * tone.frequency / SINK_RATE
    period = SINK_RATE / tone.frequency
    skip = int(max(3 * period, 0.003 * SINK_RATE))
    window = _until_silence(samples, rough + skip, int(max(8 * period, 0.010 * SINK_RATE)), int(period))
    a, b, misfit = fit(samples, omega, rough + skip, window)
    amplitude = math.hypot(a, b)
    if amplitude < LOUD or misfit > FIT_RESIDUAL * amplitude:
        heard = zero_crossing_frequency(samples, rough + skip, window)
        raise Mismatch(f"expected {tone.frequency:g} Hz from frame {rough}, heard about {heard:.0f} Hz "
                       f"(fit amplitude {amplitude:.3f}, misfit {misfit:.4f})")
    # a cos(w(n-r)) + b sin(w(n-r)) peaks where w(n-r) = atan2(b, a); that
    # peak is the start, the one within half a period of the rough start.
    shift = math.atan2(b, a) / omega + skip
    shift -= period * round(shift / period)
    start_exact = rough + shift
    start = round(start_exact)
    end = _find_end(samples, omega, rough + skip, a, b, amplitude, int(max(4 * period, 0.005 * SINK_RATE)))
    return Found(tone, start, end, amplitude, expected_frames(tone), is_resampled(tone))


def _find_end(samples, omega, begin, a, b, amplitude, block):
    """One past the last frame that follows the tone's cosine, which is
    a cos(omega (n - begin)) + b sin(omega (n - begin)) at frame begin."""
    origin = begin
    n = begin
    total = len(samples)
    while n < total:
        # Carry the fit of the last good block into this one; a block that
        # fits as well is the tone throughout, and renews the fit.
        count = min(block, total - n)
        na, nb, misfit = fit(samples, omega, n, count)
        if count == block and misfit <= FIT_RESIDUAL * amplitude and abs(math.hypot(na, nb) - amplitude) < 0.1 * amplitude:
            a, b, origin = na, nb, n
            n += count
            continue
        # The tone stops in this block (or the recording does): find the
        # first of three samples in a row that leave the last good fit.
        misses = 0
        for m in range(n, n + count):
            predicted = a * math.cos(omega * (m - origin)) + b * math.sin(omega * (m - origin))
            if abs(samples[m] - predicted) > EDGE_MISFIT * amplitude:
                misses += 1
                if misses == 3:
                    return m - 2
            else:
                misses = 0
        if count < block:
            return total
        n += count
    return total


def edge_frames(found):
    """How far a tone's edges may ring: a resampling filter spreads a hard
    start or stop over several milliseconds of fading ringing near half the
    sink's rate; an unresampled tone has sharp edges."""
    return SINK_RATE // 100 if found.resampled else 0


def sound_after(samples, found, until=None):
    """(peak, frame) of the loudest sound after the tone found (or after
    frame 0 when found is None)."""
    begin = 0 if found is None else found.end + edge_frames(found)
    return loudest(samples, begin, len(samples) if until is None else until)


def _faint(samples, begin):
    """Whether the millisecond from begin on holds nothing louder than a
    few times the silence threshold."""
    peak, _ = loudest(samples, begin, begin + SINK_RATE // 1000)
    later, _ = loudest(samples, begin + SINK_RATE // 1000, begin + SINK_RATE // 100)
    return peak < 5 * LOUD and later < 5 * LOUD


def _resume_after_dropout(samples, item):
    """If the tone falls silent at its end found so far and goes on within
    100 ms, extends item over the rest and notes the silence; True then."""
    tone = item.tone
    after = first_loud(samples, item.end, item.end + SINK_RATE // 10)
    if after is None:
        return False
    omega = 2 * math.pi * tone.frequency / SINK_RATE
    period = SINK_RATE / tone.frequency
    # Up to the next silence: each time the output runs dry, what follows
    # comes late, so the tone's phase holds only between two of them.
    window = _until_silence(samples, after, int(max(8 * period, 0.010 * SINK_RATE)), 8)
    # A short rest of the tone may run straight into the next one: fit less.
    for count in (window, min(window, int(2 * period))):
        a, b, misfit = fit(samples, omega, after, count, skip_silence=True)
        amplitude = math.hypot(a, b)
        if abs(amplitude - item.amplitude) <= 0.1 * item.amplitude and misfit <= FIT_RESIDUAL * amplitude:
            break
    else:
        return False
    item.dropouts.append((item.end, after - item.end))
    item.end = _find_end(samples, omega, after, a, b, amplitude, int(max(4 * period, 0.005 * SINK_RATE)))
    return True


@dataclass
class Sequence:
    found: list
    gaps: list          # frames of silence before each tone after the first
    failure: str = ""

    @property
    def dropout(self):
        """Where tones fell silent for a moment and went on, as when the
        output runs dry; empty when none did."""
        return "; ".join(f"tone {index + 1} ({item.tone.frequency:g} Hz): {item.dropout_text()}"
                         for index, item in enumerate(self.found) if item.dropouts)

    def summary_lines(self):
        lines = []
        for index, item in enumerate(self.found):
            lines.append(f"tone {index + 1}: {item.describe()}")
            if item.dropouts:
                lines.append(f"  drops out: {item.dropout_text()}")
            if index < len(self.gaps):
                gap = self.gaps[index]
                lines.append(f"  gap to tone {index + 2}: {gap} frames ({gap * 1000 / SINK_RATE:.3f} ms)")
        if self.failure:
            lines.append("then: " + self.failure)
        return lines


def find_sequence(samples, tones, begin=0):
    """Looks for the tones one after another from frame begin. Stops at the
    first one that is not there, saying why in .failure."""
    found, gaps = [], []
    position = begin
    for index, tone in enumerate(tones):
        if position < len(samples) and abs(samples[position]) > LOUD:
            rough = position
        else:
            rough = first_loud(samples, position)
        if rough is None:
            return Sequence(found, gaps, f"tone {index + 1} ({tone.frequency:g} Hz) never started")
        item = None
        while item is None:
            try:
                item = find_tone(samples, tone, rough)
            except Mismatch as mismatch:
                # The ringing of a resampling filter after the tone before,
                # or a faint click, is no tone at all: look past it (the
                # silence check between the tones still reports a click).
                # Anything louder is the wrong sound.
                ringing_until = found[-1].end + edge_frames(found[-1]) if found else 0
                if rough < ringing_until:
                    rough = first_loud(samples, ringing_until)
                elif _faint(samples, rough):
                    rough = first_loud(samples, rough + SINK_RATE // 1000)
                else:
                    return Sequence(found, gaps, f"tone {index + 1}: {mismatch}")
                if rough is None:
                    return Sequence(found, gaps, f"tone {index + 1} ({tone.frequency:g} Hz) never started")
        # An output that runs dry for a moment delays the rest of the tone:
        # measure it as one tone with its silences, and say where they were.
        while _resume_after_dropout(samples, item):
            pass
        if found:
            gaps.append(item.start - found[-1].end)
            peak, at = loudest(samples, found[-1].end + edge_frames(found[-1]), item.start - edge_frames(item))
            if peak > LOUD:
                return Sequence(found, gaps, f"sound of {peak:.3f} at frame {at}, between tone {index} and tone {index + 1}")
        found.append(item)
        position = item.end
    return Sequence(found, gaps)
