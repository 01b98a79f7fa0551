"""The checks against morvane.exe under Wine. Each runs on a stage of its own
(wine_stage.py) and says what a user sees and hears there.

Wine's sound device closes and reopens per file as the platform's does: the
files are 18 to 29 ms apart at the sink rather than gapless, a file may lose
its last couple of milliseconds, and the completion notice comes some 20 ms
after the last sample. The checks allow for that and no more."""

import os
import struct
import time

from harness import tones, waves
from harness.load import Spinners
from harness.procs import StageError
from harness.sound import SINK_RATE
from wine_program import (ID_HELP, IDC_ALL, IDC_CLEAR, IDC_DIRECTORY, IDC_FILE_LIST, IDC_PLAY, IDC_PLAY_FILE, IDCANCEL,
                     PLAY, STOP, TITLE, Morvane)

A, B, C = waves.MAIN_TONES[:3]
# Long enough to be stopped in the middle: Wine's wave driver hands the
# device a third of a second at a time and stops only between those.
LONG = waves.tone("a_long_441Hz_s16_44k.wav", 441.0, 0.50, 44100, 2, "s16", 3.0)
STOP_WITHIN_S = 1.0
# What a file may lose at its end on Wine's device, and the longest silence
# between two files of a queue.
END_LOSS_S = 0.006
LONGEST_GAP_S = 0.150

WS_POPUP, WS_VISIBLE, WS_CAPTION, WS_SYSMENU = 0x80000000, 0x10000000, 0x00C00000, 0x00080000
DS_MODALFRAME, WS_EX_APPWINDOW, WS_EX_CLIENTEDGE = 0x0080, 0x00040000, 0x00000200
LBS_NOTIFY, LBS_SORT, LBS_EXTENDEDSEL, LBS_DISABLENOSCROLL = 0x0001, 0x0002, 0x0800, 0x1000
WS_VSCROLL, WS_BORDER, WS_TABSTOP = 0x00200000, 0x00800000, 0x00010000

OPEN_ERROR = "オープンエラー - このプログラムには, 波形出力装置が必要です."
HELP_FAILED = "ﾍﾙﾌﾟの起動に失敗しました。"
ABOUT_TITLE = "ﾊﾞｰｼﾞｮﾝ情報 Morvane"
HELP_TITLE = "Morvane 2.1 の使い方"

# The main window's controls in template order: identifier, class, text.
TEMPLATE = [
    (IDC_PLAY, "Button", PLAY), (IDC_FILE_LIST, "ListBox", ""), (IDC_ALL, "Button", "ALL(&A)"),
    (IDC_CLEAR, "Button", "CLEAR(&L)"), (IDCANCEL, "Button", "終了(&X)"), (ID_HELP, "Button", "ﾍﾙﾌﾟ(&H)"),
    (-1, "Static", "Play File:"), (-1, "Static", "Directory:"), (IDC_PLAY_FILE, "Static", ""),
    (IDC_DIRECTORY, "Static", ""),
]


def write_tones(stage, items=(A, B, C)):
    for item in items:
        waves.write_wave(os.path.join(stage.waves, item.name), item)


def wine_path(stage, unix_path):
    """The path as the program's Windows sees it: drive z is the Unix root."""
    return "Z:" + os.path.realpath(unix_path).replace("/", "\\")


def exit_program(stage, mv, report, key="esc"):
    mv.keys(key)
    code = stage.wait_exit(10)
    report.expect(code == 0, "morvane ends when asked, with status 0", f"status {code}")


def select_first(mv, report, count):
    """Tab to the list, Home, Shift+Down for the rest: the first count
    entries selected with the keyboard."""
    mv.keys("tab", "home", *["shift+down"] * (count - 1))
    mv.wait(lambda: mv.selected() == list(range(count)), f"entries 0 to {count - 1} selected", 5)


def wait_played_out(mv, what, timeout):
    """Waits for what Play began to end: "ended" once the caption reads Play
    again with nothing selected, "box" as soon as an error box comes up
    (closed with Enter)."""
    def ended():
        box = mv.window_titled("morvane")
        if box is not None:
            mv.keys("enter", hwnd=box["hwnd"])
            return "box"
        return "ended" if mv.caption() == PLAY and mv.selected() == [] else None
    return mv.wait(ended, what, timeout)


def analyse(stage, report, begin, expected):
    samples = stage.recorder.left(begin)
    sequence = tones.find_sequence(samples, expected)
    for line in sequence.summary_lines():
        report.note(line)
    return sequence


def check_window(stage, report):
    """The window opens titled Morvane 2.1 with the template's controls, texts
    and styles, centred, the focus on Play, the Directory label showing the
    current directory."""
    write_tones(stage)
    mv = Morvane(stage)
    layout = mv.layout
    report.expect_equal(layout["title"], TITLE, "the window's title")
    style = layout["style"]
    for flag, name in ((WS_POPUP, "WS_POPUP"), (WS_CAPTION, "WS_CAPTION"), (WS_SYSMENU, "WS_SYSMENU"),
                       (DS_MODALFRAME, "DS_MODALFRAME"), (WS_VISIBLE, "WS_VISIBLE")):
        report.expect(style & flag == flag, f"the window has {name}", f"style {style:#x}")
    report.expect(layout["exstyle"] & WS_EX_APPWINDOW, "the window has WS_EX_APPWINDOW")
    report.expect_equal(layout["owner"], 0, "the main window has no owner")
    got = [(c["id"], c["class"], c["text"]) for c in layout["controls"]]
    # The Directory label already shows the directory.
    report.expect_equal(got[:-1], TEMPLATE[:-1], "the controls, their order, classes and texts")
    report.expect_equal(got[-1][:2], TEMPLATE[-1][:2], "the Directory label comes last")
    list_style = mv.controls[IDC_FILE_LIST]["style"]
    for flag, name in ((LBS_NOTIFY, "LBS_NOTIFY"), (LBS_SORT, "LBS_SORT"), (LBS_EXTENDEDSEL, "LBS_EXTENDEDSEL"),
                       (LBS_DISABLENOSCROLL, "LBS_DISABLENOSCROLL"), (WS_VSCROLL, "WS_VSCROLL"),
                       (WS_TABSTOP, "WS_TABSTOP")):
        report.expect(list_style & flag == flag, f"the list has {name}", f"style {list_style:#x}")
    # The dialog manager draws a control's border sunken, as WS_EX_CLIENTEDGE.
    list_ex = mv.controls[IDC_FILE_LIST]["exstyle"]
    report.expect(list_style & WS_BORDER or list_ex & WS_EX_CLIENTEDGE, "the list has its border",
                  f"style {list_style:#x}, extended {list_ex:#x}")
    report.expect(all(c["visible"] for c in layout["controls"]), "every control is shown, Help included")
    report.expect_equal(layout["focus"], IDC_PLAY, "the focus is on Play")
    directory = mv.text(IDC_DIRECTORY)
    report.expect_equal(directory.lower(), wine_path(stage, stage.waves).lower(), "the Directory label")
    left, top, right, bottom = layout["frame"]
    screen_w, screen_h = stage.x.root.get_geometry().width, stage.x.root.get_geometry().height
    report.expect(abs((left + right) - screen_w) <= 2 and abs((top + bottom) - screen_h) <= 2,
                  "the window is centred on the screen", f"frame {layout['frame']} on {screen_w}x{screen_h}")
    client = layout["client"]
    report.note(f"client area {client[2]} x {client[3]} pixels for 250 x 118 dialog units")
    stage.screenshot(TITLE, "main-window-wine")
    exit_program(stage, mv, report)


def check_list_order(stage, report):
    """A directory of wave files spelled in mixed case and subdirectories with
    brackets, hyphens and digits lists its files first, then the rest, in
    the order of the system's list box; the drives are there."""
    for name in ("b.wav", "A.wav", "c.WAV"):
        waves.write_wave(os.path.join(stage.waves, name), A)
    for name in ("Zed", "lib", "lib32", "-x-", "ab", "a-b"):
        os.makedirs(os.path.join(stage.waves, name))
    with open(os.path.join(stage.waves, "notes.txt"), "w") as out:
        out.write("not listed\n")
    mv = Morvane(stage)
    entries = mv.entries()
    report.note("list: " + " | ".join(entries))
    report.expect_equal(entries[:3], [" A.wav", " b.wav", " c.WAV"], "the wave files first, case ignored")
    rest = [entry for entry in entries[3:] if not entry.startswith("[-") or entry == "[-x-]"]
    report.expect_equal(sorted(rest), sorted(["[..]", "[Zed]", "[lib]", "[lib32]", "[-x-]", "[ab]", "[a-b]"]),
                        "every subdirectory and the parent, nothing else")
    drives = [entry for entry in entries if len(entry) == 5 and entry.startswith("[-") and entry.endswith("-]")
              and entry != "[-x-]"]
    report.expect("[-c-]" in drives and "[-z-]" in drives, "drives c and z are listed", f"drives {drives}")
    report.expect_equal(mv.selected(), [], "nothing is selected after the listing")
    # ALL selects exactly the wave files.
    mv.click(IDC_ALL)
    mv.wait(lambda: mv.selected() == [0, 1, 2], "ALL to select the three files", 5)
    exit_program(stage, mv, report)


def check_three_files(stage, report):
    """Three files selected with the keyboard play one after another in list
    order, each complete; each entry is deselected as it ends; the caption
    and the Play File label follow the queue."""
    write_tones(stage)
    mv = Morvane(stage)
    select_first(mv, report, 3)
    begin = stage.recorder.frames()
    mv.keys("enter")
    seen = []
    def watch():
        state = (mv.caption(), mv.text(IDC_PLAY_FILE), tuple(mv.selected()))
        if not seen or seen[-1] != state:
            seen.append(state)
        return len(seen) > 1 and state[0] == PLAY
    mv.wait(watch, "the queue to end", 15)
    for state in seen:
        report.note(f"caption {state[0]!r}, label {state[1]!r}, selected {list(state[2])}")
    # Each look reads the controls one by one, so a look may fall between two
    # of them: the labels and the selections are compared each in its order.
    def in_order(values):
        return [value for index, value in enumerate(values) if index == 0 or values[index - 1] != value]
    report.expect_equal(in_order([s[1] for s in seen]), [A.name, B.name, C.name, ""], "the Play File label follows the queue")
    report.expect_equal(in_order([s[2] for s in seen]), [(0, 1, 2), (1, 2), (2,), ()],
                        "each entry is deselected as its file ends")
    report.expect_equal(in_order([s[0] for s in seen]), [STOP, PLAY], "the caption reads Stop(&S), then Play(&P)")
    stage.recorder.wait_quiet(begin)
    sequence = analyse(stage, report, begin, [A, B, C])
    report.expect(len(sequence.found) == 3, "the three tones are heard in list order", sequence.failure)
    for item in sequence.found:
        report.expect(item.frames >= item.expected_frames - END_LOSS_S * SINK_RATE and
                      item.frames <= item.expected_frames + SINK_RATE / 1000,
                      f"{item.tone.name} is heard whole", item.describe())
    for gap in sequence.gaps:
        report.figure("silence between files", gap * 1000 / SINK_RATE, "ms")
        report.expect(gap <= LONGEST_GAP_S * SINK_RATE, "the next file follows at once", f"{gap} frames")
    exit_program(stage, mv, report)


def play_long_tone(stage, report):
    """Starts the long tone and another after it, and returns (program, the
    recording's frame at the press, the tone's first frame) once 0.2 s of it
    has reached the sink."""
    write_tones(stage, [LONG, B])
    mv = Morvane(stage)
    select_first(mv, report, 2)
    begin = stage.recorder.frames()
    mv.keys("enter")
    first = stage.recorder.wait_sound(begin, 5)
    stage.recorder.wait_frames(first + int(0.2 * SINK_RATE), 10)
    return mv, begin, first


def check_stop(stage, report):
    """Play pressed again while a file plays (the button reads Stop) stops
    the sound; the caption returns to Play, the label shows the first
    selected name and the stopped file's entry stays selected."""
    mv, begin, _ = play_long_tone(stage, report)
    report.expect_equal(mv.caption(), STOP, "the caption while playing")
    pressed = time.monotonic()
    mv.click(IDC_PLAY)
    mv.wait(lambda: mv.caption() == PLAY, "the caption Play(&P)", 5)
    report.note(f"Stop pressed at frame {stage.recorder.frame_at(pressed) - begin}, "
                f"caption back after {(time.monotonic() - pressed) * 1000:.0f} ms")
    report.expect_equal(mv.text(IDC_PLAY_FILE), LONG.name, "the label shows the first selected name")
    report.expect(0 in mv.selected(), "the stopped file's entry stays selected", f"selected {mv.selected()}")
    expect_stopped(stage, report, begin, pressed)
    exit_program(stage, mv, report)


def expect_stopped(stage, report, begin, pressed):
    """The long tone, stopped at the moment pressed: cut short, soon, and
    nothing after it."""
    stage.recorder.wait_past(pressed + STOP_WITHIN_S + 0.5)
    sequence = analyse(stage, report, begin, [LONG, B])
    report.require(sequence.found, "the long tone was heard", sequence.failure)
    tone = sequence.found[0]
    report.expect(tone.frames < LONG.frames - 0.5 * SINK_RATE, "the tone is cut short", tone.describe())
    stopped = stage.recorder.time_of(begin + tone.end)
    report.figure("stop time, gesture to the last sample at the sink", (stopped - pressed) * 1000, "ms")
    report.expect(stopped - pressed <= STOP_WITHIN_S, "the sound stops within a second of the gesture")
    report.expect(len(sequence.found) == 1, "nothing plays after it")


def check_escape(stage, report):
    """Esc while a file plays stops the sound and ends the program."""
    mv, begin, _ = play_long_tone(stage, report)
    pressed = time.monotonic()
    exit_program(stage, mv, report)
    expect_stopped(stage, report, begin, pressed)


def check_open_error(stage, report):
    """A file that is not a wave file gives the open-error box, captioned with
    the program's name, over a disabled main window; OK closes it and the
    caption stays Play."""
    with open(os.path.join(stage.waves, "broken.wav"), "wb") as out:
        out.write(b"RIFF\x04\x00\x00\x00WAVEjunk" + b"\x00" * 64)
    mv = Morvane(stage)
    select_first(mv, report, 1)
    mv.keys("enter")
    box = mv.wait_window("morvane", 10)
    report.expect(OPEN_ERROR in box["texts"], "the open error's text", f"texts {box['texts']}")
    report.expect("OK" in box["texts"], "one OK button", f"texts {box['texts']}")
    report.expect_equal(box["owner"], mv.hwnd, "the box is owned by the main window")
    report.expect(not mv.describe()["enabled"], "the main window is disabled meanwhile")
    mv.keys("enter", hwnd=box["hwnd"])
    mv.wait(lambda: mv.window_titled("morvane") is None, "the box to close", 5)
    report.expect(mv.describe()["enabled"], "the main window is enabled again")
    report.expect_equal(mv.caption(), PLAY, "the caption stays Play(&P)")
    exit_program(stage, mv, report)


def check_about(stage, report):
    """Alt+Space, Up (the last entry), Enter: the About box from the system
    menu, with the version and the copyright line; Enter closes it."""
    mv = Morvane(stage)
    # Wine's system menu has an entry of its own with the same mnemonic, so
    # the entry is reached from the bottom of the menu.
    mv.keys("alt+space", "up", "enter")
    about = mv.wait_window(ABOUT_TITLE, 10)
    report.expect("Morvane Version 2.1" in about["texts"], "the version line", f"texts {about['texts']}")
    report.expect(any(text.startswith("Copyright") for text in about["texts"]), "the copyright line")
    report.expect_equal(about["owner"], mv.hwnd, "the About box is owned by the main window")
    mv.keys("enter", hwnd=about["hwnd"])
    mv.wait(lambda: mv.window_titled(ABOUT_TITLE) is None, "the About box to close", 5)
    exit_program(stage, mv, report)


def check_about_while_playing(stage, report):
    """A queue goes on while the About box is open: the completion notices
    reach the main window through the box's own loop."""
    write_tones(stage)
    mv = Morvane(stage)
    select_first(mv, report, 3)
    begin = stage.recorder.frames()
    mv.keys("enter")
    stage.recorder.wait_sound(begin, 5)
    mv.keys("alt+space", "up", "enter")
    about = mv.wait_window(ABOUT_TITLE, 10)
    mv.wait(lambda: mv.text(IDC_PLAY_FILE) == C.name, "the queue to reach the third file", 10)
    report.expect(mv.window_titled(ABOUT_TITLE) is not None, "the About box is still open")
    mv.wait(lambda: mv.caption() == PLAY, "the queue to end", 10)
    report.expect_equal(mv.selected(), [], "every entry of the queue is deselected")
    mv.keys("enter", hwnd=about["hwnd"])
    mv.wait(lambda: mv.window_titled(ABOUT_TITLE) is None, "the About box to close", 5)
    stage.recorder.wait_quiet(begin)
    sequence = analyse(stage, report, begin, [A, B, C])
    report.expect(len(sequence.found) == 3, "the three tones are heard", sequence.failure)
    exit_program(stage, mv, report)


def check_help(stage, report):
    """F1 shows the help topic of the main window in a window of its own;
    the help window goes with the program."""
    mv = Morvane(stage)
    mv.keys("f1")
    help_window = mv.wait_window(HELP_TITLE, 10)
    text = " ".join(help_window["texts"])
    report.expect("Morvane" in text and "[..]" in text, "the topic's text is shown", text[:120])
    report.expect("<" not in text, "as text, without its markup")
    mv.keys("esc")
    code = stage.wait_exit(10)
    report.expect(code == 0, "morvane ends with its help window open", f"status {code}")


def check_help_missing(stage, report):
    """Without the help file beside the program, Help shows the failure box
    and the window stays usable."""
    os.remove(os.path.join(stage.program_dir, "morvane.HLP"))
    write_tones(stage, [A])
    mv = Morvane(stage)
    mv.click(ID_HELP)
    box = mv.wait_window("morvane", 10)
    report.expect(HELP_FAILED in box["texts"], "the help failure's text", f"texts {box['texts']}")
    mv.keys("enter", hwnd=box["hwnd"])
    mv.wait(lambda: mv.window_titled("morvane") is None, "the box to close", 5)
    mv.click(IDC_ALL)
    mv.wait(lambda: mv.selected() == [0], "ALL still works", 5)
    exit_program(stage, mv, report)


def check_selection(stage, report):
    """Directory entries drop out of a selection made with the keyboard or the
    mouse; Ctrl+click adds and removes one file; CLEAR deselects them all."""
    write_tones(stage)
    os.makedirs(os.path.join(stage.waves, "sub"))
    mv = Morvane(stage)
    select_first(mv, report, 3)
    mv.keys("shift+down", "shift+down")
    mv.wait(lambda: mv.list()["caret"] == 4, "the caret on entry 4", 5)
    report.expect_equal(mv.selected(), [0, 1, 2], "Shift+Down into the directories leaves the files selected")
    mv.click_entry(1)
    mv.wait(lambda: mv.selected() == [1], "a click to select entry 1 alone", 5)
    mv.click_entry(4, modifiers="shift")
    mv.wait(lambda: mv.list()["caret"] == 4, "the caret on entry 4", 5)
    report.expect_equal(mv.selected(), [1, 2], "Shift+click onto a directory selects the files of the range")
    mv.click_entry(0, modifiers="ctrl")
    mv.wait(lambda: mv.selected() == [0, 1, 2], "Ctrl+click to add entry 0", 5)
    mv.click_entry(1, modifiers="ctrl")
    mv.wait(lambda: mv.selected() == [0, 2], "Ctrl+click to take entry 1 out", 5)
    mv.click(IDC_CLEAR)
    mv.wait(lambda: mv.selected() == [], "CLEAR to deselect them all", 5)
    exit_program(stage, mv, report)


def check_browse(stage, report):
    """A double-click on a directory lists it and shows its path; [..] leads
    back; a double-click on a file changes nothing; a drive entry leads to
    that drive's own current directory, which it keeps when left."""
    write_tones(stage, [A])
    sub = os.path.join(stage.waves, "sub")
    os.makedirs(sub)
    waves.write_wave(os.path.join(sub, B.name), B)
    mv = Morvane(stage)
    entries = mv.entries()
    mv.click_entry(0, count=2)
    time.sleep(0.3)  # nothing is to happen: give it the time it would take
    report.expect_equal(mv.entries(), entries, "a double-click on a file leaves the list as it was")
    report.expect_equal(mv.selected(), [0], "and the file selected")
    mv.click_entry(entries.index("[sub]"), count=2)
    mv.wait(lambda: mv.text(IDC_DIRECTORY).lower() == wine_path(stage, sub).lower(), "the Directory label of sub", 5)
    report.expect_equal(mv.entries()[:2], [" " + B.name, "[..]"], "sub's file, then the way back")
    report.expect_equal(mv.selected(), [], "nothing is selected in the new listing")
    mv.click_entry(1, count=2)
    mv.wait(lambda: mv.text(IDC_DIRECTORY).lower() == wine_path(stage, stage.waves).lower(),
            "the Directory label of the first directory", 5)
    report.expect_equal(mv.entries(), entries, "[..] lists the first directory again")
    mv.click_entry(mv.entries().index("[-c-]"), count=2)
    mv.wait(lambda: mv.text(IDC_DIRECTORY).upper().startswith("C:\\"), "the Directory label on drive c", 5)
    report.expect("[-c-]" in mv.entries(), "drive c lists the drives too")
    mv.click_entry(mv.entries().index("[-z-]"), count=2)
    mv.wait(lambda: mv.text(IDC_DIRECTORY).upper().startswith("Z:\\"), "the Directory label on drive z", 5)
    report.expect_equal(mv.text(IDC_DIRECTORY).lower(), wine_path(stage, stage.waves).lower(),
                        "drive z is back in the directory it was left in")
    exit_program(stage, mv, report)


def check_japanese_name(stage, report):
    """A file with a Japanese name lists, plays and shows its name as it is."""
    name = "ドレミ 音.wav"
    waves.write_wave(os.path.join(stage.waves, name), A)
    mv = Morvane(stage)
    report.expect_equal(mv.entries()[0], " " + name, "the file's entry")
    select_first(mv, report, 1)
    begin = stage.recorder.frames()
    mv.keys("enter")
    mv.wait(lambda: mv.caption() == STOP, "the caption Stop(&S)", 5)
    report.expect_equal(mv.text(IDC_PLAY_FILE), name, "the Play File label shows the name")
    mv.wait(lambda: mv.caption() == PLAY, "the file to end", 10)
    stage.recorder.wait_quiet(begin)
    sequence = analyse(stage, report, begin, [A])
    report.expect(len(sequence.found) == 1, "the file is heard", sequence.failure)
    exit_program(stage, mv, report)


def check_unspelled_names(stage, report):
    """Files the code page cannot spell, or whose path is too long for the
    wave driver, play as the list names them: accents and Hangul under the
    Japanese code page, a yen sign (which that code page would make a
    backslash), a name of 255 characters, and a plain name in a directory
    named in Hangul."""
    D = waves.MAIN_TONES[3]
    named = {"Ünïcødé ñ.wav": A, "한국어 ¥.wav": B, "L" * 251 + ".wav": C, "plain.wav": D}
    folder = os.path.join(stage.waves, "폴더")
    os.makedirs(folder)
    for name, item in named.items():
        waves.write_wave(os.path.join(folder, name), item)
    mv = Morvane(stage, cwd=folder)
    entries = mv.entries()
    report.require(sorted(entries[:4]) == sorted(" " + name for name in named), "the four files are listed",
                   f"entries {entries[:5]}")
    in_list = [named[entry[1:]] for entry in entries[:4]]
    mv.click(IDC_ALL)
    mv.wait(lambda: mv.selected() == [0, 1, 2, 3], "ALL to select the four files", 5)
    begin = stage.recorder.frames()
    mv.click(IDC_PLAY)
    outcome = wait_played_out(mv, "the queue to end or an error box", 15)
    report.expect_equal(outcome, "ended", "the queue plays to its end without an error box")
    stage.recorder.wait_quiet(begin)
    sequence = analyse(stage, report, begin, in_list)
    report.expect(len(sequence.found) == 4, "the four files are heard in list order", sequence.failure)
    exit_program(stage, mv, report)


def format_wave(channels, rate, frames=800, tag=1, align=None):
    """A wave file, byte by byte, whose format chunk says what it is told,
    however little sense that makes: 16-bit PCM unless told another tag."""
    if align is None:
        align = max(channels, 1) * 2
    data = b"\x00\x10" * (frames * max(channels, 1))
    fmt = struct.pack("<HHIIHH", tag, channels, rate, (rate * align) & 0xFFFFFFFF, align, 16 if tag == 1 else 8)
    if tag != 1:
        fmt += struct.pack("<H", 0)
    body = b"WAVE" + b"fmt " + struct.pack("<I", len(fmt)) + fmt + b"data" + struct.pack("<I", len(data)) + data
    return b"RIFF" + struct.pack("<I", len(body)) + body


WAVE_FORMAT_MULAW = 7

# Formats the system's wave driver under Wine does not refuse but dies of,
# taking the program with it: each row gives the open error instead.
DEADLY_FORMATS = [
    ("no_channels.wav", dict(channels=0, rate=8000)),
    ("rate_1MHz.wav", dict(channels=1, rate=1000000)),
    ("rate_4GHz.wav", dict(channels=1, rate=0xFFFFFFFF)),
    ("mulaw_no_block.wav", dict(channels=1, rate=8000, tag=WAVE_FORMAT_MULAW, align=0)),
]


def check_deadly_formats(stage, report):
    """A wave file that names no channels, a rate of a megahertz or more, or
    a compressed format with no block size gives the open error and the
    program goes on: a tone after them plays."""
    for name, fields in DEADLY_FORMATS:
        with open(os.path.join(stage.waves, name), "wb") as out:
            out.write(format_wave(**fields))
    write_tones(stage, [A])
    mv = Morvane(stage)
    entries = mv.entries()
    for name, _ in DEADLY_FORMATS:
        index = entries.index(" " + name)
        mv.click_entry(index)
        mv.wait(lambda: mv.selected() == [index], f"{name} selected", 5)
        mv.click(IDC_PLAY)
        def box_or_gone():
            return not stage.program.running() or mv.window_titled("morvane")
        outcome = mv.wait(box_or_gone, f"the open error for {name}, or the program's end", 10)
        if outcome is True:
            report.expect(False, f"{name}: the program is still running", stage.program.log_tail())
            return
        report.expect(OPEN_ERROR in outcome["texts"], f"{name}: the open error", f"texts {outcome['texts']}")
        mv.keys("enter", hwnd=outcome["hwnd"])
        mv.wait(lambda: mv.window_titled("morvane") is None, "the box to close", 5)
        report.expect_equal(mv.caption(), PLAY, f"{name}: the caption stays Play(&P)")
    index = entries.index(" " + A.name)
    mv.click_entry(index)
    mv.wait(lambda: mv.selected() == [index], "the tone selected", 5)
    begin = stage.recorder.frames()
    mv.click(IDC_PLAY)
    mv.wait(lambda: mv.caption() == PLAY and mv.selected() == [], "the tone to end", 10)
    stage.recorder.wait_quiet(begin)
    sequence = analyse(stage, report, begin, [A])
    report.expect(len(sequence.found) == 1, "the tone after them is heard", sequence.failure)
    exit_program(stage, mv, report)


def check_no_samples(stage, report):
    """A wave file whose data chunk holds no samples ends at once: the queue
    goes on to the next file, which is heard, and ends."""
    with open(os.path.join(stage.waves, "0_no_samples.wav"), "wb") as out:
        out.write(format_wave(1, 8000, frames=0))
    write_tones(stage, [A])
    mv = Morvane(stage)
    report.require(mv.entries()[:2] == [" 0_no_samples.wav", " " + A.name], "the two files are listed",
                   f"entries {mv.entries()[:3]}")
    mv.click(IDC_ALL)
    mv.wait(lambda: mv.selected() == [0, 1], "ALL to select the two files", 5)
    begin = stage.recorder.frames()
    mv.click(IDC_PLAY)
    mv.wait(lambda: mv.caption() == PLAY and mv.selected() == [], "the queue to end", 10)
    report.expect_equal(mv.text(IDC_PLAY_FILE), "", "the Play File label is empty at the end")
    stage.recorder.wait_quiet(begin)
    sequence = analyse(stage, report, begin, [A])
    report.expect(len(sequence.found) == 1, "the file after it is heard", sequence.failure)
    exit_program(stage, mv, report)


def check_long_path(stage, report):
    """A directory whose path is longer than MAX_PATH is entered, listed and
    named in the Directory label whole; its file plays; [..] leads back."""
    parent = stage.waves
    while len(wine_path(stage, parent)) < 240:
        parent = os.path.join(parent, "d" * 20)
    deep = os.path.join(parent, "x" * 60)
    os.makedirs(deep)
    waves.write_wave(os.path.join(deep, A.name), A)
    mv = Morvane(stage, cwd=parent)
    mv.click_entry(mv.entries().index("[" + "x" * 60 + "]"), count=2)
    mv.wait(lambda: mv.entries()[0] == " " + A.name, "the deep directory's listing", 5)
    report.note(f"a path of {len(wine_path(stage, deep))} characters")
    report.expect_equal(mv.text(IDC_DIRECTORY), wine_path(stage, deep), "the Directory label names it whole")
    mv.click_entry(0)
    mv.wait(lambda: mv.selected() == [0], "its file selected", 5)
    begin = stage.recorder.frames()
    mv.click(IDC_PLAY)
    report.expect_equal(wait_played_out(mv, "the file to end or an error box", 10), "ended", "the file plays to its end")
    stage.recorder.wait_quiet(begin)
    sequence = analyse(stage, report, begin, [A])
    report.expect(len(sequence.found) == 1, "the file is heard", sequence.failure)
    mv.click_entry(mv.entries().index("[..]"), count=2)
    mv.wait(lambda: "[" + "x" * 60 + "]" in mv.entries(), "the listing of the parent", 5)
    report.expect_equal(mv.text(IDC_DIRECTORY), wine_path(stage, parent), "the Directory label names the parent")
    exit_program(stage, mv, report)


# Short files, many of them, so that many devices close right after their
# notices while every core is busy.
SHORT_QUEUE = 200
SHORT_QUEUE_TONES = (waves.tone("even.wav", 441.0, 0.50, 44100, 2, "s16", 0.03),
                     waves.tone("odd.wav", 630.0, 0.25, 44100, 2, "s16", 0.03))


def check_short_queue_loaded(stage, report):
    """ALL and Play on 200 files of 30 ms while two processes per core spin:
    the queue plays to its end, the caption reads Play again with nothing
    selected, and the program is still there to end when asked. Each file's
    device is closed as soon as its notice comes, which under Wine unloaded
    the wave driver under its own play thread."""
    for index in range(SHORT_QUEUE):
        path = os.path.join(stage.waves, f"s{index:03d}.wav")
        if index < 2:
            waves.write_wave(path, SHORT_QUEUE_TONES[index])
        else:
            os.link(os.path.join(stage.waves, f"s{index % 2:03d}.wav"), path)
    mv = Morvane(stage)
    mv.click(IDC_ALL)
    mv.wait(lambda: len(mv.selected()) == SHORT_QUEUE, "ALL to select the files", 5)
    load = Spinners(2, 90)
    try:
        mv.click(IDC_PLAY)
        outcome = wait_played_out(mv, "the queue to end or an error box", 80)
    finally:
        load.stop()
    report.expect_equal(outcome, "ended", "the queue plays to its end without an error box")
    report.expect_equal(mv.text(IDC_PLAY_FILE), "", "the Play File label is empty after the queue")
    exit_program(stage, mv, report)


def check_help_references(stage, report):
    """Character references a browser would not pass on (NUL, a surrogate,
    beyond U+10FFFF) show as the replacement character; the rest of the
    topic reads as written."""
    with open(os.path.join(stage.program_dir, "morvane.HLP"), "w", encoding="utf-8") as out:
        out.write(f"HELP 1\n@topic 0x20066 {HELP_TITLE}\n<p>前 &#xD800; &#0; &#x110000; 後</p>\n")
    mv = Morvane(stage)
    mv.keys("f1")
    help_window = mv.wait_window(HELP_TITLE, 10)
    report.expect("前 \ufffd \ufffd \ufffd 後" in help_window["texts"], "the topic's text, each reference replaced",
                  f"texts {help_window['texts']}")
    exit_program(stage, mv, report)


def check_browse_after_keys(stage, report):
    """After the arrow keys have moved the selection from one file to
    another, a double-click on a directory enters it: the entry the
    double-click opens is the one it lands on."""
    write_tones(stage)
    sub = os.path.join(stage.waves, "sub")
    os.makedirs(sub)
    mv = Morvane(stage)
    mv.click_entry(0)
    mv.wait(lambda: mv.selected() == [0], "entry 0 selected", 5)
    mv.keys("down", "down")
    mv.wait(lambda: mv.selected() == [2], "the arrows to select entry 2", 5)
    mv.click_entry(mv.entries().index("[sub]"), count=2)
    def entered():
        return mv.text(IDC_DIRECTORY).lower() == wine_path(stage, sub).lower()
    try:
        mv.wait(entered, "the Directory label of sub", 5)
    except StageError:
        pass
    report.expect(entered(), "the double-click enters sub", f"label {mv.text(IDC_DIRECTORY)!r}")
    report.expect_equal(mv.entries()[:1], ["[..]"], "sub's listing")
    exit_program(stage, mv, report)


CHECKS = {
    "window": check_window,
    "list_order": check_list_order,
    "three_files": check_three_files,
    "stop": check_stop,
    "escape": check_escape,
    "open_error": check_open_error,
    "about": check_about,
    "about_while_playing": check_about_while_playing,
    "help": check_help,
    "help_missing": check_help_missing,
    "help_references": check_help_references,
    "japanese_name": check_japanese_name,
    "unspelled_names": check_unspelled_names,
    "deadly_formats": check_deadly_formats,
    "no_samples": check_no_samples,
    "long_path": check_long_path,
    "short_queue_loaded": check_short_queue_loaded,
    "selection": check_selection,
    "browse": check_browse,
    "browse_after_keys": check_browse_after_keys,
}
