#!/usr/bin/python3
"""The end-to-end figures of morvane beside those of other players, on the
same five tone files through the same sound server, on each server:

    bench_e2e.py --program build/morvane [--runs 3] [--servers pulseaudio,pipewire]

For each player: the start latency (from the key press, or from starting the
player, to the first sample at the sink), the silence between consecutive
files, how long each file lasted at the sink against its own length, and
the stop time (from Esc, or from interrupting the player, in the middle of
the second file to the last sample at the sink), and the breaks inside
files where the output ran dry. The other players play the files one after
another in a loop, one process per file, as a shell script would: paplay
on both servers, aplay through the ALSA plugin of PulseAudio, and pw-play,
PipeWire's own player, on PipeWire. Medians over the runs, with the range.
A moment at the sink is known to a few milliseconds (the null sink renders
a little ahead of the clock), so a stop time near zero, even below it,
means at once.

The stage is the one of the end-to-end checks (tests/e2e): Xvfb, the sound
server with a null sink and a 5 ms recorder on its monitor, an
accessibility bus to find the program's buttons. PulseAudio's sink runs at
44.1 kHz, PipeWire's at 48 kHz as it does by default. The harness counts
in the sink's rate for the whole process, so each server is measured in a
process of its own (this script, started again with MORVANE_E2E_SERVER)."""

import argparse
import os
import signal
import statistics
import subprocess
import sys
import time

# The checks run from the source tree; they leave no bytecode in it.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tests", "e2e"))

from harness import stage as stage_module  # noqa: E402
from harness import sound, tones, waves  # noqa: E402
from harness.procs import StageError  # noqa: E402
from harness.program import Morvane  # noqa: E402
from harness.sound import SINK_RATE  # noqa: E402

QUEUE = waves.MAIN_TONES
MS = SINK_RATE / 1000


class Figures:
    def __init__(self):
        self.values = {}

    def add(self, key, value):
        self.values.setdefault(key, []).append(value)

    def text(self, key, unit_ms=True):
        values = self.values.get(key)
        if not values:
            return "-"
        if not unit_ms:
            # Each value seen, the most frequent first, with how many runs gave it.
            counts = {}
            for value in values:
                counts[str(value)] = counts.get(str(value), 0) + 1
            if len(counts) == 1:
                return next(iter(counts))
            return ", ".join(f"{value} x{count}" for value, count in sorted(counts.items(), key=lambda item: -item[1]))
        middle = statistics.median(values)
        if len(values) == 1 or max(values) - min(values) < 0.05:
            return f"{middle:.1f}"
        return f"{middle:.1f} ({min(values):.1f}-{max(values):.1f})"


def measure_queue(stage, figures, begin, started, label):
    stage.recorder.wait_sound(begin, 10)
    stage.recorder.wait_quiet(begin, quiet_s=0.5, timeout_s=30)
    sequence = tones.find_sequence(stage.recorder.left(begin), QUEUE)
    if sequence.failure:
        print(f"  {label}: {sequence.failure}")
    if sequence.found:
        first = stage.recorder.time_of(begin + sequence.found[0].start)
        figures.add("start", (first - started) * 1000)
    for index, gap in enumerate(sequence.gaps):
        figures.add(f"gap{index}", gap / MS)
    figures.add("breaks", sum(len(found.dropouts) for found in sequence.found))
    for index, found in enumerate(sequence.found):
        figures.add(f"length{index}", found.error_frames / MS)
    whole = sum(1 for found in sequence.found if found.complete())
    figures.add("whole", f"{whole}/{len(QUEUE)}")
    short = [f"{found.tone.name[:1]}{found.error_frames:+.0f}" for found in sequence.found if not found.complete()]
    figures.add("short", " ".join(short) if short else "none")


def measure_stop(stage, figures, begin, pressed):
    stage.recorder.wait_quiet(begin, quiet_s=0.5, timeout_s=30)
    sequence = tones.find_sequence(stage.recorder.left(begin), QUEUE[:3])
    if len(sequence.found) >= 2:
        cut = sequence.found[1]
        figures.add("stop", (stage.recorder.time_of(begin + cut.end) - pressed) * 1000)
        after = len(sequence.found) > 2
        figures.add("after", "yes" if after else "no")


def until_second_file(stage, begin):
    """Waits until the second file has played 200 ms by the sink's clock."""
    first = stage.recorder.wait_sound(begin, 10)
    stage.recorder.wait_frames(first + QUEUE[0].frames + int(0.2 * SINK_RATE), 20)


def select_queue(mv):
    """The five files selected as a person does it: a click on the first, a
    Shift-click on the last; the focus stays in the list, so Enter is Play."""
    mv.click_entry(" " + QUEUE[0].name)
    mv.click_entry(" " + QUEUE[-1].name, modifiers=["Shift_L"])
    mv.wait(lambda: len(mv.selected()) == len(QUEUE), "the five files selected", 5)


def run_morvane(stage, program, figures):
    for part in ("queue", "stop"):
        mv = Morvane(stage, program, stage.tree)
        try:
            select_queue(mv)
            begin = stage.recorder.frames()
            pressed = mv.key("Return")
            if part == "queue":
                measure_queue(stage, figures, begin, pressed, "morvane")
                mv.exit_and_wait()
            else:
                until_second_file(stage, begin)
                pressed, _ = mv.exit_and_wait()
                measure_stop(stage, figures, begin, pressed)
        finally:
            stage.procs.stop(mv.process)


PLAYERS = {"pulseaudio": ["morvane", "paplay", "aplay"], "pipewire": ["morvane", "paplay", "pw-play"]}


def player_command(player, path):
    if player == "aplay":
        return ["aplay", "-q", "-D", "pulse", path]
    return [player, path]


def run_player(stage, player, figures):
    paths = [os.path.join(stage.tree, tone.name) for tone in QUEUE]
    begin = stage.recorder.frames()
    started = time.monotonic()
    for path in paths:
        subprocess.run(player_command(player, path), env=stage.env, check=True,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    measure_queue(stage, figures, begin, started, player)

    begin = stage.recorder.frames()
    subprocess.run(player_command(player, paths[0]), env=stage.env, check=True,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    second = subprocess.Popen(player_command(player, paths[1]), env=stage.env,
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    until_second_file(stage, begin)
    pressed = time.monotonic()
    second.send_signal(signal.SIGINT)
    second.wait()
    measure_stop(stage, figures, begin, pressed)


def missing_for(players):
    missing = stage_module.missing_tools() + [tool for tool in players[1:] if not _which(tool)]
    if "aplay" in players and not os.path.exists("/usr/share/alsa/alsa.conf.d/pulse.conf"):
        missing.append("the sound server's ALSA plugin for aplay (libasound2-plugins)")
    return missing


def measure_server(program, runs):
    """Every player on this process's server; returns {player: Figures}."""
    players = PLAYERS[sound.SERVER]
    figures = {player: Figures() for player in players}
    with stage_module.Stage() as stage:
        for run in range(runs):
            for player in players:
                try:
                    if player == "morvane":
                        run_morvane(stage, program, figures[player])
                    else:
                        run_player(stage, player, figures[player])
                except (StageError, subprocess.CalledProcessError) as failure:
                    print(f"  {player}, run {run + 1}: {failure}")
    return figures


def table_rows():
    """(label, key, numeric) of each row of the table."""
    rows = [("start latency", "start", True)]
    for index in range(len(QUEUE) - 1):
        same = QUEUE[index].format_key() == QUEUE[index + 1].format_key()
        rows.append((f"gap {index + 1}->{index + 2} ({'same format' if same else 'format change'})",
                     f"gap{index}", True))
    rows += [(f"file {index + 1} length, against its own", f"length{index}", True) for index in range(len(QUEUE))]
    rows += [("files whole", "whole", False), ("short by (frames)", "short", False),
             ("breaks inside files (ran dry)", "breaks", False),
             ("stop time, mid file 2", "stop", True), ("file 3 heard after stop", "after", False)]
    return rows


def print_table(figures, runs):
    print(f"\n{sound.SERVER}, sink at {SINK_RATE / 1000:g} kHz: five files, {runs} runs each; "
          "milliseconds, median (range)")
    for index, tone in enumerate(QUEUE):
        print(f"  {index + 1}: {tone.name}  {tone.describe()}")
    rows = table_rows()
    width = max(len(row[0]) for row in rows) + 2
    print("\n" + "".ljust(width) + "".join(" " + player.rjust(23) for player in figures))
    for label, key, numeric in rows:
        print(label.ljust(width) + "".join(" " + each.text(key, numeric).rjust(23) for each in figures.values()))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--program", required=True)
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--servers", default="pulseaudio,pipewire",
                        help="comma-separated, of " + ", ".join(PLAYERS))
    options = parser.parse_args()
    program = os.path.abspath(options.program)
    servers = options.servers.split(",")
    if any(server not in PLAYERS for server in servers):
        parser.error(f"--servers: the stage knows {', '.join(PLAYERS)}")
    if servers != [sound.SERVER]:
        # Each server in a process of its own, one after the other.
        failed = 0
        for server in servers:
            env = dict(os.environ, MORVANE_E2E_SERVER=server)
            argv = [sys.executable, os.path.abspath(__file__), "--program", program,
                    "--runs", str(options.runs), "--servers", server]
            failed |= subprocess.run(argv, env=env).returncode
        return 1 if failed else 0
    missing = missing_for(PLAYERS[sound.SERVER])
    if missing:
        print(f"{sound.SERVER}: not installed: {', '.join(missing)} (see tools/packages/test.txt)")
        return 1
    print_table(measure_server(program, options.runs), options.runs)
    return 0


def _which(tool):
    return any(os.access(os.path.join(folder, tool), os.X_OK)
               for folder in os.environ.get("PATH", "/usr/bin").split(os.pathsep))


if __name__ == "__main__":
    sys.exit(main())
