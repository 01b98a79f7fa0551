#!/usr/bin/python3
"""CPU time and wake-ups while playing through a real sound server: the
playback benchmark (bench/playback) run inside the end-to-end stage, whose
sound server (PulseAudio, or PipeWire with its PulseAudio server) it plays
to, beside the minimal SDL player on SDL's pulseaudio backend:

    bench_server_playback.py --bench build/bench_playback [--servers pulseaudio,pipewire]
                             [--cpu-seconds 20] [--runs 3]

Each run prints the benchmark's whole table; its last four rows are the
figures through the server, the program's own output and then SDL's."""

import argparse
import os
import subprocess
import sys

sys.dont_write_bytecode = True
HERE = os.path.dirname(os.path.abspath(__file__))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--bench", required=True)
    parser.add_argument("--servers", default="pulseaudio")
    parser.add_argument("--cpu-seconds", type=int, default=20)
    parser.add_argument("--runs", type=int, default=3)
    options = parser.parse_args()
    bench = os.path.abspath(options.bench)
    for server in options.servers.split(","):
        # The server is chosen when the harness is imported: one process per server.
        script = (
            "import sys, subprocess\n"
            f"sys.path.insert(0, {os.path.join(HERE, '..', '..', 'tests', 'e2e')!r})\n"
            "from harness import stage\n"
            "with stage.Stage() as s:\n"
            f"    for run in range({options.runs}):\n"
            f"        print(f'{server}, run {{run + 1}}:', flush=True)\n"
            f"        subprocess.run([{bench!r}, '--server', '--cpu-seconds', '{options.cpu_seconds}',"
            " '--large-mb', '16'], env=dict(s.env), check=True)\n")
        env = dict(os.environ, MORVANE_E2E_SERVER=server)
        subprocess.run([sys.executable, "-c", script], env=env, check=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
