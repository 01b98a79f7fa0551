#!/usr/bin/python3
"""The tone analysis of the end-to-end checks on recordings made up here,
whose right answers are known: a check that reads the sink through it can
only be as sharp as it is. Prints one line per case; exit status 1 if any
case is misread."""

import array
import math
import os
import sys

# The checks run from the source tree; they leave no bytecode in it.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from harness import tones, waves  # noqa: E402
from harness.sound import SINK_RATE  # noqa: E402

A, B, C = waves.MAIN_TONES[:3]


def render(tone, first=0, last=None):
    """The tone as an ideal output at the sink's rate would give it."""
    frames = round(tone.frames * SINK_RATE / tone.rate)
    omega = 2 * math.pi * tone.frequency / SINK_RATE
    return [tone.amplitude * math.cos(omega * n) for n in range(frames)][first:last]


def silence(frames):
    return [0.0] * frames


def dropout(tone, at, frames):
    whole = render(tone)
    return whole[:at] + silence(frames) + whole[at:]


# name, recording, tones expected, what the analysis must say
CASES = [
    ("gapless pair", silence(500) + render(A) + render(B) + silence(2000), [A, B],
     dict(found=2, complete=[True, True], gaps=[0])),
    ("30 frames between", silence(500) + render(A) + silence(30) + render(B) + silence(2000), [A, B],
     dict(found=2, complete=[True, True], gaps=[30])),
    # A frame short is heard only where nothing resamples the tone.
    ("one frame short", silence(500) + render(A, last=-1) + silence(2000), [A],
     dict(found=1, complete=[tones.is_resampled(A)])),
    ("two milliseconds short", silence(500) + render(A, last=-2 * SINK_RATE // 1000) + silence(2000), [A],
     dict(found=1, complete=[False])),
    ("cut in the middle", silence(500) + render(A) + render(B, last=9000) + silence(2000), [A, B],
     dict(found=2, complete=[True, False])),
    ("in the wrong order", silence(500) + render(B) + render(A) + silence(2000), [A, B],
     dict(found=0, failure=True)),
    ("resampled, gapless after", silence(500) + render(B) + render(C) + silence(2000), [B, C],
     dict(found=2, complete=[True, True], gaps=[0])),
    ("output ran dry twice", silence(500) + dropout(A, 5000, 64)[:20000] + silence(7) + dropout(A, 5000, 64)[20000:]
     + silence(2000), [A], dict(found=1, complete=[True], dropouts=2)),
    ("ran dry just before the next tone", silence(500) + dropout(A, A.frames - 300, 150) + render(B) + silence(2000),
     [A, B], dict(found=2, complete=[True, True], gaps=[0], dropouts=1)),
    ("never started", silence(5000), [A], dict(found=0, failure=True)),
    ("sound after the end", silence(500) + render(A) + silence(800) + render(B, last=300) + silence(500), [A],
     dict(found=1, complete=[True], after=True)),
]


def main():
    misread = 0
    for name, recording, expected, want in CASES:
        samples = array.array("f", recording)
        sequence = tones.find_sequence(samples, expected)
        problems = []
        if len(sequence.found) != want["found"]:
            problems.append(f"found {len(sequence.found)} tones, not {want['found']}")
        if "complete" in want and [f.complete() for f in sequence.found] != want["complete"]:
            problems.append(f"complete {[f.complete() for f in sequence.found]}, not {want['complete']}")
        if "gaps" in want and sequence.gaps != want["gaps"]:
            problems.append(f"gaps {sequence.gaps}, not {want['gaps']}")
        if want.get("failure") and not sequence.failure:
            problems.append("no failure reported")
        dropouts = sum(len(f.dropouts) for f in sequence.found)
        if dropouts != want.get("dropouts", 0):
            problems.append(f"{dropouts} dropouts, not {want.get('dropouts', 0)}")
        if "after" in want:
            peak, _ = tones.sound_after(samples, sequence.found[-1] if sequence.found else None)
            if (peak > tones.LOUD) != want["after"]:
                problems.append(f"sound after the last tone: peak {peak:.3f}")
        misread += bool(problems)
        print(f"{'ok  ' if not problems else 'FAIL'} {name}" + (f": {'; '.join(problems)}" if problems else ""))
        for line in sequence.summary_lines():
            print(f"       {line}")
    print(f"{len(CASES) - misread} passed, {misread} failed")
    return 1 if misread else 0


if __name__ == "__main__":
    sys.exit(main())
