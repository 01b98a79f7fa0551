#!/usr/bin/python3
"""Breaks inside files while the machine is busy: morvane beside paplay,
SoX's play and a minimal SDL player, on the same queue of three tones
through the same sound server, in the same runs:

    bench_loaded.py --program build/morvane --floor build/sdl_floor_player
                    [--runs 10] [--seconds 10] [--spinners-per-core 2]

Each run keeps the machine busy with spinning processes, as many per core
as asked (each bounded in time by itself, and stopped by its process id at
the end of the run), while every player in turn plays the three files to
their end: morvane as a user plays them (the three selected, Enter), paplay
one process per file as a shell script would, play and the SDL player each
one process for the whole queue. The order of the players turns from run
to run. For each player the table gives the breaks inside files (silences
where the output ran dry) in every run, and the longest. The machine may be
busy with other work as well: the load average is printed at each run.

The stage is the one of the end-to-end checks (tests/e2e): Xvfb, PulseAudio
with a null sink and a 5 ms recorder on its monitor, an accessibility bus to
find the program's list. While morvane plays in the first run, the streams
the server lists are printed, as a volume mixer shows them."""

import argparse
import os
import shutil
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

PLAYERS = ["morvane", "paplay", "play", "sdl"]
MS = sound.SINK_RATE / 1000
STREAM_KEYS = ("application.name", "media.name", "media.role", "application.icon_name")


def queue_of(seconds):
    return [
        waves.tone("a_441Hz_s16_44k.wav", 441.0, 0.50, 44100, 2, "s16", seconds),
        waves.tone("b_630Hz_s16_44k.wav", 630.0, 0.25, 44100, 2, "s16", seconds),
        waves.tone("c_800Hz_s16_48k.wav", 800.0, 0.60, 48000, 2, "s16", seconds),
    ]


class Load:
    """Spinning processes, each ending by itself after limit_s, stopped by pid."""

    def __init__(self, count, limit_s):
        spin = f"import time\nend = time.monotonic() + {limit_s}\nwhile time.monotonic() < end: pass\n"
        self.processes = [subprocess.Popen([sys.executable, "-c", spin]) for _ in range(count)]

    def stop(self):
        for process in self.processes:
            process.kill()
        for process in self.processes:
            process.wait()


def breaks_in(stage, begin, queue, seconds):
    stage.recorder.wait_sound(begin, 20)
    stage.recorder.wait_quiet(begin, quiet_s=0.5, timeout_s=len(queue) * seconds * 3 + 30)
    sequence = tones.find_sequence(stage.recorder.left(begin), queue)
    if sequence.failure:
        raise StageError(sequence.failure)
    return [length for found in sequence.found for _, length in found.dropouts]


def show_streams(stage):
    for stream in stage.playing_streams():
        if stream.get("application.name") == "Morvane" or "morvane" in stream.get("application.process.binary", ""):
            print("  the program's stream, as the server lists it: " +
                  ", ".join(f"{key} = {stream.get(key, '(none)')}" for key in STREAM_KEYS))


def play_morvane(stage, program, tree, queue, seconds, first):
    mv = Morvane(stage, program, tree)
    try:
        mv.click_entry(" " + queue[0].name)
        mv.click_entry(" " + queue[-1].name, modifiers=["Shift_L"])
        mv.wait(lambda: len(mv.selected()) == len(queue), "the files selected", 5)
        begin = stage.recorder.frames()
        mv.key("Return")
        if first:
            stage.recorder.wait_sound(begin, 20)
            show_streams(stage)
        found = breaks_in(stage, begin, queue, seconds)
        mv.exit_and_wait()
        return found
    finally:
        stage.procs.stop(mv.process)


def play_command(stage, commands, queue, seconds):
    begin = stage.recorder.frames()
    for command in commands:
        subprocess.run(command, env=stage.env, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return breaks_in(stage, begin, queue, seconds)


def play(stage, player, options, tree, queue, first):
    paths = [os.path.join(tree, tone.name) for tone in queue]
    if player == "morvane":
        return play_morvane(stage, options.program, tree, queue, options.seconds, first)
    if player == "paplay":
        return play_command(stage, [["paplay", path] for path in paths], queue, options.seconds)
    if player == "play":
        return play_command(stage, [["env", "AUDIODRIVER=pulseaudio", "play", "-q", *paths]], queue, options.seconds)
    floor = dict(stage.env, SDL_AUDIODRIVER="pulseaudio")
    begin = stage.recorder.frames()
    subprocess.run([options.floor, *paths], env=floor, check=True, stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL)
    return breaks_in(stage, begin, queue, options.seconds)


def row(values):
    return "".join(str(value).rjust(14) for value in values)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--program", required=True)
    parser.add_argument("--floor", required=True, help="the minimal SDL player (build/sdl_floor_player)")
    parser.add_argument("--runs", type=int, default=10)
    parser.add_argument("--seconds", type=float, default=10.0)
    parser.add_argument("--spinners-per-core", type=int, default=2)
    options = parser.parse_args()
    options.program = os.path.abspath(options.program)
    options.floor = os.path.abspath(options.floor)
    missing = stage_module.missing_tools() + [tool for tool in ("paplay", "play") if not shutil.which(tool)]
    if missing:
        print(f"not installed: {', '.join(missing)} (see tools/packages/test.txt)")
        return 1

    queue = queue_of(options.seconds)
    spinners = options.spinners_per_core * (os.cpu_count() or 1)
    # Long enough for the four players of a run, with room to spare; the run stops them sooner.
    limit_s = int(len(PLAYERS) * (len(queue) * options.seconds + 15) * 2)
    results = {player: [] for player in PLAYERS}
    with stage_module.Stage() as stage:
        tree = os.path.join(stage.workdir, "queue")
        os.makedirs(tree)
        for tone in queue:
            waves.write_wave(os.path.join(tree, tone.name), tone)
        for run in range(options.runs):
            print(f"run {run + 1}: {spinners} spinning processes; load average "
                  f"{', '.join(f'{value:.1f}' for value in os.getloadavg())}", flush=True)
            load = Load(spinners, limit_s)
            try:
                turn = run % len(PLAYERS)
                for player in PLAYERS[turn:] + PLAYERS[:turn]:
                    try:
                        results[player].append(play(stage, player, options, tree, queue, run == 0))
                    except (StageError, subprocess.CalledProcessError) as failure:
                        print(f"  {player}: {failure}")
                        results[player].append(None)
            finally:
                load.stop()

    print(f"\nThree files of {options.seconds:g} s ({', '.join(t.describe() for t in queue)}),"
          f" {options.runs} runs with {spinners} spinning processes; breaks inside files per run"
          " (- where the run failed), and the longest break in ms")
    print("".ljust(10) + row(PLAYERS))
    for run in range(options.runs):
        print(f"run {run + 1}".ljust(10) +
              row("-" if results[p][run] is None else len(results[p][run]) for p in PLAYERS))
    print("total".ljust(10) + row(sum(len(r) for r in results[p] if r is not None) for p in PLAYERS))
    print("longest".ljust(10) +
          row(f"{max((x for r in results[p] if r for x in r), default=0) / MS:.2f}" for p in PLAYERS))
    clean = [run for run in range(options.runs)
             if all(results[p][run] is not None and not results[p][run] for p in PLAYERS if p != "morvane")]
    broken = [run + 1 for run in clean if results["morvane"][run] is None or results["morvane"][run]]
    print(f"runs where every peer had no break: {len(clean)}; morvane broke in {len(broken)} of them"
          + (f" (runs {', '.join(map(str, broken))})" if broken else ""))
    return 0


if __name__ == "__main__":
    sys.exit(main())
