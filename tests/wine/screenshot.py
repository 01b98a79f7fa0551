#!/usr/bin/python3
"""Takes the picture of morvane.exe's window under Wine for docs/:

    screenshot.py --build BUILD-WIN32 --prefix DIR OUT.png

The program runs in a music folder of the prefix's drive c, with a few tone
files (one of them named in Japanese) and a subfolder; two files are
selected."""

import argparse
import os
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import wine_stage  # noqa: E402
from harness import waves  # noqa: E402
from wine_program import TITLE, Morvane  # noqa: E402


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", required=True)
    parser.add_argument("--prefix", required=True)
    parser.add_argument("out")
    options = parser.parse_args()
    if not os.path.isdir(options.prefix):
        wine_stage.make_prefix(os.path.abspath(options.prefix))
    with wine_stage.WineStage(os.path.abspath(options.build), os.path.abspath(options.prefix),
                              keep_dir=os.path.dirname(os.path.abspath(options.out))) as stage:
        music = os.path.join(stage.prefix, "drive_c", "users", "Public", "Music")
        os.makedirs(os.path.join(music, "Sounds"), exist_ok=True)
        for name, tone in (("Chime.wav", waves.MAIN_TONES[0]), ("Fanfare.wav", waves.MAIN_TONES[1]),
                           ("夕焼け.wav", waves.MAIN_TONES[2]), ("Rain.wav", waves.MAIN_TONES[3])):
            waves.write_wave(os.path.join(music, name), tone)
        mv = Morvane(stage, cwd=music)
        mv.keys("tab", "home", "shift+down")
        mv.wait(lambda: mv.selected() == [0, 1], "two files selected", 5)
        stage.screenshot(TITLE, os.path.splitext(os.path.basename(options.out))[0])
        mv.keys("esc")
        stage.wait_exit(10)
    return 0


if __name__ == "__main__":
    sys.exit(main())
