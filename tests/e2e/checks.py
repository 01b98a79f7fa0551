"""The end-to-end checks: morvane started in a directory of tone files as a
user starts it, driven by keys and clicks, heard at the sound server's
output and read through the accessibility bus.

Each check is a function of (stage, options, report); run_check.py runs one
by name. Every figure a check measures is printed. Speeds (start latency,
stop time) are printed, not asserted; what is asserted about time is what a
person would notice: gaps between files, and the window running ahead of the
sound it shows."""

import math
import os
import re
import signal
import struct
import subprocess
import time

from harness import tones, waves
from harness.load import Spinners
from harness.display import SCREEN_H, SCREEN_W
from harness.procs import StageError
from harness.program import (ABOUT_ENTRY, ABOUT_TITLE, BUTTONS, MAIN_TITLE, OPEN_ERROR, PLAY, STOP,
                             Morvane)
from harness.report import Stop
from harness.sound import SINK_RATE

A, B, C, D, E = waves.MAIN_TONES
F = waves.SUB_TONES[0]
MS = SINK_RATE / 1000
DRIVE = re.compile(r"^\[-[a-z]-\]$")


def entry(tone):
    return " " + tone.name


def ms(frames):
    return frames / MS


# Shared steps ------------------------------------------------------------

def start(stage, options, report, cwd=None):
    mv = Morvane(stage, options.program, cwd or stage.tree)
    report.figure("start to main window shown", (mv.shown_at - mv.started_at) * 1000, "ms")
    return mv


def select_range(mv, report, first, count):
    """Clicks the first entry, then Shift+Down count-1 times."""
    mv.click_entry(entry(first))
    for _ in range(count - 1):
        mv.key("Down", ["Shift_L"])
    index = waves.MAIN_TONES.index(first)
    names = [entry(tone) for tone in waves.MAIN_TONES[index:index + count]]
    try:
        mv.wait(lambda: mv.selected() == names, f"the selection {names}", 5)
    except StageError:
        pass
    report.expect_equal(mv.selected(), names, f"{count} entries selected from the first by Shift+Down")


def play_into_first(stage, mv, report, count):
    """Selects count entries from the first, presses Enter and waits until
    the first tone has played for 200 ms at the sink; returns the recorder's
    frame at the press."""
    select_range(mv, report, A, count)
    begin = stage.recorder.frames()
    mv.key("Return")
    first = stage.recorder.wait_sound(begin, 5)
    stage.recorder.wait_frames(first + int(0.2 * SINK_RATE), 10)
    return begin


def watch_queue(mv, report, look, timeout_s, on_label=None):
    """Follows the window while the queue plays: each distinct state of
    (Play File label, selected entries, caption) with the moment it was first
    seen, until the caption has read Stop(S) and returns to Play(P) with the
    label empty. look comes from mv.watcher(), made before the queue starts.
    on_label: {name: action}, each action run once when the label first
    shows that name; the state seen just before and just after it are kept
    in .around[name]."""
    states = []
    ended = None
    pending = dict(on_label or {})
    watch_queue.around = {}
    deadline = time.monotonic() + timeout_s
    while True:
        state = look()
        seen = time.monotonic()
        if not states or states[-1][1] != state:
            states.append((seen, state))
        if state[0] in pending:
            pending.pop(state[0])()
            watch_queue.around[state[0]] = (state, look())
        if state[0] == "" and state[2] == PLAY and any(seen[2] == STOP for _, seen in states):
            # The label and the caption may be read a moment before the last
            # entry's deselection shows; give it half a second to follow.
            ended = ended or seen
            if not state[1] or seen > ended + 0.5:
                return states
        else:
            ended = None
        if not mv.running():
            raise StageError("morvane ended while its queue played")
        if seen > deadline:
            report.expect(False, "the queue ended in time", f"states seen: {[s for _, s in states]}")
            raise Stop("queue")
        mv.reader.pump()
        time.sleep(0.01)


def expect_queue_states(report, states, queue):
    """While file k plays the label shows its name and the entries of the
    files not yet finished are selected; at the end nothing of the queue is."""
    wanted = []
    for index, tone in enumerate(queue):
        wanted.append((tone.name, tuple(entry(t) for t in queue[index:]), STOP))
    wanted.append(("", (), PLAY))
    seen = [state for _, state in states if state in wanted]
    stray = [state for _, state in states if state not in wanted]
    report.expect(seen == wanted,
                  "the label follows the queue, each entry is deselected as its file ends, "
                  "then the label is empty and the caption Play(P)",
                  f"saw {[state for _, state in states]}")
    if stray:
        report.note(f"states between those (a read that fell between two updates): {stray}")


# How far the window may run ahead of the sound: the next file has to be
# opened a little before the current one ends for the two to join without a
# gap, which takes a few output buffers; a busy machine adds to that. A
# tenth of a second is about where a person sees the list change before the
# sound does.
AHEAD_SLACK_MS = 100


def queue_timing(stage, report, states, begin, sequence):
    """How the window's changes line up with the sound: when each file's entry
    was seen deselected, and the caption back to Play(P), against when its
    tone ended at the sink (negative: the window ran ahead of the sound). A
    look at the window takes a few milliseconds, so each moment seen is late
    by up to that, never early."""
    lags = []
    for index, found in enumerate(sequence.found):
        name = entry(found.tone)
        ended = stage.recorder.time_of(begin + found.end)
        seen = next((at for at, state in states if name not in state[1]), None)
        if seen is not None:
            lags.append((f"entry {index + 1} deselected", (seen - ended) * 1000))
    if sequence.found:
        ended = stage.recorder.time_of(begin + sequence.found[-1].end)
        lags.append(("caption back to Play(P)", (states[-1][0] - ended) * 1000))
    for what, lag in lags:
        report.figure(f"{what}, seen against the end of its sound", lag, "ms")
    if lags:
        what, lag = min(lags, key=lambda item: item[1])
        report.expect(lag >= -AHEAD_SLACK_MS,
                      "each entry is deselected, and the caption reads Play(P) again, when its file has been "
                      f"heard to the end (at most {AHEAD_SLACK_MS} ms before)",
                      f"{what} {-lag:.0f} ms before its sound ended")


def analyse(stage, report, begin, queue, label=""):
    """Finds the queue's tones in the recording from frame begin; checks
    each is complete and in order; returns the sequence found."""
    samples = stage.recorder.left(begin)
    report.note(f"frames below count from frame {begin} of the recording")
    sequence = tones.find_sequence(samples, queue)
    for line in sequence.summary_lines():
        report.note(line)
    report.expect(len(sequence.found) == len(queue),
                  f"{label}the {len(queue)} tones play in list order", sequence.failure)
    report.expect(not sequence.dropout, "the sound plays without a break (an output that ran dry)",
                  sequence.dropout)
    for index, found in enumerate(sequence.found):
        report.expect(found.complete(), f"tone {index + 1} ({found.tone.name}) is complete",
                      f"{found.frames} frames, expected {found.expected_frames:g} "
                      f"({found.error_frames:+g})")
    return samples, sequence


def expect_gaps(report, sequence):
    for index, gap in enumerate(sequence.gaps):
        before, after = sequence.found[index], sequence.found[index + 1]
        same = before.tone.format_key() == after.tone.format_key()
        limit = 1.0 if same else 5.0
        kind = "same format" if same else "format change"
        report.figure(f"gap {index + 1}->{index + 2} ({kind})", ms(gap), "ms")
        report.expect(ms(gap) <= limit, f"gap {index + 1}->{index + 2} at most {limit:g} ms ({kind})",
                      f"{ms(gap):.3f} ms")


def start_latency(stage, report, begin, sequence, pressed):
    if sequence.found:
        moment = stage.recorder.time_of(begin + sequence.found[0].start)
        report.figure("start latency, key press to first sample at the sink", (moment - pressed) * 1000, "ms")


def expect_silence_after(stage, report, samples, found, what):
    peak, at = tones.sound_after(samples, found)
    report.expect(peak <= tones.LOUD, f"nothing plays {what}",
                  f"sound of {peak:.3f} at frame {at}" if at is not None else "")


def exit_program(stage, mv, report, begin, last_found, button=False):
    """Esc (or a click on the Exit button) ends the program; nothing plays
    after the last tone."""
    if button:
        mv.press_button("終了(X)")
        code = stage.wait_exit(mv.process)
    else:
        _, code = mv.exit_and_wait()
    report.note(f"morvane exited with code {code} after {'a click on Exit' if button else 'Esc'}")
    stage.recorder.wait_past(time.monotonic() + 0.3)
    samples = stage.recorder.left(begin)
    expect_silence_after(stage, report, samples, last_found, "after the queue, up to and after Exit")


def base_units(stage, options):
    result = subprocess.run([options.base_units, "VL PGothic", "9"], env=stage.program_env(),
                            capture_output=True, text=True, timeout=30)
    if result.returncode != 0:
        raise StageError(f"base units helper failed: {result.stderr}")
    x, y, family = result.stdout.strip().split(" ", 2)
    return int(x), int(y), family


# The checks ------------------------------------------------------------------

def check_window(stage, options, report):
    """Title, size from the template's dialog units, centring, the controls
    where the template puts them, their captions, the labels and the list."""
    begin = stage.recorder.frames()
    mv = start(stage, options, report)
    report.expect_equal(mv.window.title(), MAIN_TITLE, "the window's title")
    bx, by, family = base_units(stage, options)
    report.note(f"dialog font VL PGothic 9 pt resolves to {family!r}: base units {bx} x {by}")
    report.expect_equal(family, "VL PGothic", "the dialog font is installed")

    def pixels(x, y, cx, cy):
        return (x * bx // 4, y * by // 8, cx * bx // 4, cy * by // 8)

    wx, wy, width, height = mv.window.geometry()
    report.figure("window", f"{width} x {height} at {wx}, {wy}")
    report.expect_equal((width, height), pixels(0, 0, 250, 118)[2:], "size of 250 x 118 dialog units")
    centre = ((SCREEN_W - width) // 2, (SCREEN_H - height) // 2)
    report.expect(abs(wx - centre[0]) <= 1 and abs(wy - centre[1]) <= 1,
                  "centred on the screen (no taskbar: the work area is the screen)",
                  f"at {wx}, {wy}; centred would be {centre}")
    report.expect_equal(sorted(mv.buttons()), sorted(BUTTONS), "the button captions")
    report.expect("focused" in mv.button(PLAY).states(), "the Play button has the focus at start",
                  f"states {sorted(mv.button(PLAY).states())}")
    report.expect("is-default" in mv.button(PLAY).states(), "Play is the default button")

    layout = [("push button", PLAY, (161, 40, 85, 15)), ("push button", "ALL(A)", (161, 58, 40, 15)),
              ("push button", "CLEAR(L)", (206, 58, 40, 15)), ("push button", "終了(X)", (161, 76, 85, 15)),
              ("push button", "ﾍﾙﾌﾟ(H)", (161, 95, 85, 15)), ("label", "Play File:", (5, 5, 35, 8)),
              ("label", "Directory:", (5, 20, 35, 8))]
    for role, name, rect in layout:
        found = mv.node.find(role=role, name=name)
        if not report.expect(found, f"{role} {name!r} is there"):
            continue
        x, y, cx, cy = found[0].extents()
        report.expect_equal((x - wx, y - wy, cx, cy), pixels(*rect), f"{name!r} at its template rectangle {rect}")
    x, y, cx, cy = mv.list_node().extents()
    report.expect_equal((x - wx, y - wy, cx, cy), pixels(5, 40, 150, 70), "the list at its template rectangle")

    report.expect_equal(mv.play_file(), "", "the Play File label is empty")
    report.expect_equal(mv.directory(), os.path.realpath(stage.tree), "the Directory label shows the current directory")
    entries = mv.entry_texts()
    report.note(f"list: {entries}")
    files = [entry(tone) for tone in waves.MAIN_TONES]
    report.expect_equal(entries[:len(files)], files, "the wave files first, in order")
    rest = entries[len(files):]
    report.expect("[..]" in rest and "[sub]" in rest, "then the directories [..] and [sub]", f"{rest}")
    drives = [text for text in rest if DRIVE.match(text)]
    report.expect(drives and len(drives) + 2 == len(rest), "and the drive entries", f"{rest}")
    # "[..]" first, then by what the brackets hold, a drive by its letter.
    inner = lambda text: (text != "[..]", (text[2] if DRIVE.match(text) else text[1:-1]).lower())
    report.expect_equal(rest, sorted(rest, key=inner), "directories and drives in their sorted order")
    report.expect_equal(mv.selected(), [], "nothing is selected")
    report.expect(stage.screenshot(mv.window, "idle") != 1, "the window is painted")
    exit_program(stage, mv, report, begin, None)


def check_three_files(stage, options, report):
    """Shift+Down from the first entry, Enter: three tones in list order,
    complete, gapless within a format; the window follows the queue."""
    mv = start(stage, options, report)
    select_range(mv, report, A, 3)
    look = mv.watcher()
    begin = stage.recorder.frames()
    pressed = mv.key("Return")
    try:
        mv.wait(lambda: mv.caption() == STOP, "the caption Stop(S)", 5)
        stage.screenshot(mv.window, "playing")
    except StageError:
        pass
    states = watch_queue(mv, report, look, 10)
    expect_queue_states(report, states, [A, B, C])
    stage.screenshot(mv.window, "after-queue")
    stage.recorder.wait_quiet(begin)
    samples, sequence = analyse(stage, report, begin, [A, B, C])
    expect_gaps(report, sequence)
    queue_timing(stage, report, states, begin, sequence)
    start_latency(stage, report, begin, sequence, pressed)
    exit_program(stage, mv, report, begin, sequence.found[-1] if sequence.found else None)


def check_escape(stage, options, report):
    """Esc in the middle of the second file: it stops short, the third never
    plays, the program exits."""
    mv = start(stage, options, report)
    select_range(mv, report, A, 3)
    begin = stage.recorder.frames()
    mv.key("Return")
    first = stage.recorder.wait_sound(begin, 5)
    # 200 ms into the second tone, by the sink's own clock.
    stage.recorder.wait_frames(first + A.frames + int(0.2 * SINK_RATE), 10)
    pressed, code = mv.exit_and_wait("Escape")
    report.note(f"morvane exited with code {code}")
    stage.recorder.wait_past(time.monotonic() + 0.5)
    samples = stage.recorder.left(begin)
    report.note(f"frames below count from frame {begin} of the recording")
    sequence = tones.find_sequence(samples, [A, B, C])
    for line in sequence.summary_lines():
        report.note(line)
    report.expect(not sequence.dropout, "the sound plays without a break (an output that ran dry)", sequence.dropout)
    report.require(len(sequence.found) >= 2, "the first two tones were heard", sequence.failure)
    first_tone, second = sequence.found[:2]
    report.expect(first_tone.complete(), "the first tone is complete")
    report.expect(second.frames < second.expected_frames - 0.1 * SINK_RATE,
                  "the second tone is cut short", f"{second.frames} of {second.expected_frames:g} frames")
    report.expect(len(sequence.found) == 2, "the third tone never plays")
    expect_silence_after(stage, report, samples, second, "after Esc")
    stopped = stage.recorder.time_of(begin + second.end)
    report.figure("stop time, Esc to the last sample at the sink", (stopped - pressed) * 1000, "ms")


def check_play_while_playing(stage, options, report):
    """Play pressed again while a file plays, with entries selected: the sound
    stops at once, the caption reads Play(P), the label shows the first
    selected name, and the stopped file's entry stays selected."""
    mv = start(stage, options, report)
    begin = play_into_first(stage, mv, report, 2)
    pressed = mv.key("Return")
    try:
        mv.wait(lambda: mv.caption() == PLAY, "the caption Play(P)", 5)
    except StageError:
        pass
    report.expect_equal(mv.caption(), PLAY, "the caption reads Play(P)")
    stage.recorder.wait_past(time.monotonic() + 1.0)
    report.expect_equal(mv.play_file(), A.name, "the Play File label shows the first selected name")
    report.expect_equal(mv.selected(), [entry(A), entry(B)], "the stopped file's entry stays selected")
    samples = stage.recorder.left(begin)
    report.note(f"frames below count from frame {begin} of the recording")
    sequence = tones.find_sequence(samples, [A])
    for line in sequence.summary_lines():
        report.note(line)
    report.expect(not sequence.dropout, "the sound plays without a break (an output that ran dry)", sequence.dropout)
    report.require(sequence.found, "the first tone was heard", sequence.failure)
    cut = sequence.found[0]
    report.expect(cut.frames < cut.expected_frames - 0.1 * SINK_RATE, "the tone is cut short",
                  f"{cut.frames} of {cut.expected_frames:g} frames")
    expect_silence_after(stage, report, samples, cut, "after the second press, for a second")
    report.figure("stop time, key press to the last sample at the sink",
                  (stage.recorder.time_of(begin + cut.end) - pressed) * 1000, "ms")
    exit_program(stage, mv, report, begin, cut)


def check_all_five(stage, options, report):
    """ALL, CLEAR and ALL again, then Alt+P: the five files play in order;
    CLEAR pressed during the queue changes nothing."""
    mv = start(stage, options, report)
    files = [entry(tone) for tone in waves.MAIN_TONES]
    mv.press_button("ALL(A)")
    mv.wait(lambda: mv.selected() == files, "ALL to select the five files", 5)
    mv.press_button("CLEAR(L)")
    mv.wait(lambda: mv.selected() == [], "CLEAR to deselect them", 5)
    mv.press_button("ALL(A)")
    mv.wait(lambda: mv.selected() == files, "ALL to select them again", 5)
    report.expect_equal(mv.selected(), files, "ALL selects every file entry and nothing else")
    mv.focus()
    look = mv.watcher()
    clear_at = mv.button("CLEAR(L)").centre()
    begin = stage.recorder.frames()
    pressed = mv.alt("p")
    # CLEAR pressed while the third file plays must leave the selection alone.
    states = watch_queue(mv, report, look, 15, on_label={C.name: lambda: mv.x.click(*clear_at)})
    around = watch_queue.around.get(C.name)
    if report.expect(around is not None, "CLEAR was pressed while the third file played"):
        report.expect(entry(D) in around[1][1] and entry(E) in around[1][1], "CLEAR does nothing while playing",
                      f"selected before the press {around[0][1]}, after {around[1][1]}")
    expect_queue_states(report, states, waves.MAIN_TONES)
    report.expect_equal(states[-1][1][:2], ("", ()), "after the queue the label is empty and nothing is selected")
    stage.recorder.wait_quiet(begin)
    samples, sequence = analyse(stage, report, begin, waves.MAIN_TONES)
    expect_gaps(report, sequence)
    queue_timing(stage, report, states, begin, sequence)
    start_latency(stage, report, begin, sequence, pressed)
    exit_program(stage, mv, report, begin, sequence.found[-1] if sequence.found else None)


def browse_scrolled_between_presses(stage, options, report):
    """A click on a folder, End, and a click at the same spot, in the time of
    a double-click: the list has scrolled in between, and the second click
    is on the entry now under the pointer. The list took it for a
    double-click on the folder clicked first, out of sight by then, and
    opened it."""
    from Xlib import X
    folder = os.path.join(stage.workdir, "folders")
    for n in range(24):
        os.makedirs(os.path.join(folder, f"d{n:02d}"), exist_ok=True)
    mv = start(stage, options, report, cwd=folder)
    at = mv.entry("[d01]").centre()
    end = mv.x.keycode("End")
    since = time.monotonic()
    queue_input(mv, [(X.MotionNotify, 0, at), (X.ButtonPress, 1, None), (X.ButtonRelease, 1, None),
                     (X.KeyPress, end, None), (X.KeyRelease, end, None),
                     (X.ButtonPress, 1, None), (X.ButtonRelease, 1, None)])
    mv.x.display.sync()

    def under_pointer(text):
        x, y, width, height = mv.entry(text).extents()
        return x <= at[0] < x + width and y <= at[1] < y + height

    # Folders are not kept selected: the entry clicked is the one that takes
    # the focus last.
    heard = lambda: mv.reader.focus_names(since, role="list item")
    clicked = lambda: len(heard()) >= 3 and heard()[-1] != "[d01]" and under_pointer(heard()[-1])
    try:
        mv.wait(lambda: mv.directory() != os.path.realpath(folder) or clicked(), "the second click", 5)
    except StageError:
        pass
    report.expect(mv.directory() == os.path.realpath(folder) and clicked(),
                  "a click on a folder, End and a click at the same spot in the time of a double-click: "
                  "the entry under the pointer takes the focus, the folder is not opened",
                  f"directory {mv.directory()!r}, entries heard taking the focus {heard()}")
    mv.exit_and_wait()


def check_browse(stage, options, report):
    """A click after End has scrolled the list away from a folder clicked
    just before is a click on the entry under it; a click on [..], then a
    turn of the wheel and a click on a file in the time of a double-click,
    selects the file; a double-click into the subdirectory lists it; a range
    over [..] keeps only files; its float file plays; a file that is no wave
    file shows the open error; [..] returns."""
    browse_scrolled_between_presses(stage, options, report)
    mv = start(stage, options, report)
    top = os.path.realpath(stage.tree)
    sub = os.path.join(top, waves.SUBDIR)
    main_entries = mv.entry_texts()

    # The pointer goes from [..] to a file, the wheel turns there (up, so
    # that the list, at its top, stays where it is), the pointer reports
    # itself where it is, and the file is clicked, all in the time of a
    # double-click. Qt under X loses the move in that run of events and
    # calls the click a double-click, and the list took it for one on the
    # entry pressed first: it opened [..], the parent.
    from Xlib import X
    folder_at, file_at = mv.entry("[..]").centre(), mv.entry(entry(A)).centre()
    events = [(X.MotionNotify, 0, folder_at), (X.ButtonPress, 1, None), (X.ButtonRelease, 1, None),
              (X.MotionNotify, 0, file_at), (X.ButtonPress, 4, None), (X.ButtonRelease, 4, None),
              (X.MotionNotify, 0, file_at), (X.ButtonPress, 1, None), (X.ButtonRelease, 1, None)]
    queue_input(mv, events)
    mv.x.display.sync()
    try:
        mv.wait(lambda: mv.selected() == [entry(A)], f"{entry(A)} selected", 5)
    except StageError:
        pass
    report.expect(mv.selected() == [entry(A)] and mv.directory() == top,
                  "a click on [..], the wheel turned over a file and a click on it, in the time of a double-click: "
                  "the file is selected, the folder not opened",
                  f"directory {mv.directory()!r}, selected {mv.selected()}")
    if mv.directory() != top:
        mv.exit_and_wait()
        mv = start(stage, options, report)

    mv.double_click_entry("[sub]")
    mv.wait(lambda: mv.directory() == sub, "the Directory label to show the subdirectory", 5)
    entries = mv.entry_texts()
    report.note(f"list: {entries}")
    report.expect_equal(entries[:2], [entry(F), " " + waves.NOT_A_WAVE], "the subdirectory's files first")
    report.expect("[..]" in entries[2:] and "[sub]" not in entries, "then [..] and the drives", f"{entries}")
    report.expect_equal(mv.selected(), [], "nothing is selected after the listing")

    mv.click_entry(entry(F))
    mv.click_entry("[..]", modifiers=["Shift_L"])
    time.sleep(0.1)
    mv.wait(lambda: "[..]" not in mv.selected(), "the selection filter", 5)
    report.expect_equal(mv.selected(), [entry(F), " " + waves.NOT_A_WAVE],
                        "a Shift-click range over [..] leaves only the file entries selected")

    mv.click_entry(entry(F))
    mv.wait(lambda: mv.selected() == [entry(F)], "a click to select the float file alone", 5)
    look = mv.watcher()
    begin = stage.recorder.frames()
    pressed = mv.key("Return")
    states = watch_queue(mv, report, look, 5)
    expect_queue_states(report, states, [F])
    stage.recorder.wait_quiet(begin)
    samples, sequence = analyse(stage, report, begin, [F])
    queue_timing(stage, report, states, begin, sequence)
    start_latency(stage, report, begin, sequence, pressed)

    mv.click_entry(" " + waves.NOT_A_WAVE)
    quiet_from = stage.recorder.frames()
    mv.key("Return")
    box = mv.wait_child_window(mv.title, 5)
    texts = [node.name() for node in box.walk() if node.role() == "label"]
    report.note(f"message box {box.role()} {box.name()!r}: {texts}")
    report.expect(OPEN_ERROR in texts, "the open error box shows its text", f"{texts}")
    report.expect([node.name() for node in box.find(role="push button")] == ["OK"], "with one OK button")
    report.expect_equal(mv.caption(), PLAY, "the caption stays Play(P)")
    x_box = mv.x.find_window(mv.title)
    if report.expect(x_box is not None, f"the box is a window titled {mv.title!r}"):
        stage.screenshot(x_box, "open-error")
        mv.x.focus(x_box)
    mv.key("Return")
    mv.wait(lambda: mv.title not in mv.child_window_names(), "the box to close", 5)
    quiet = stage.recorder.left(quiet_from)
    report.expect(tones.loudest(quiet, 0, len(quiet))[0] <= tones.LOUD, "nothing played for the broken file")

    mv.focus()
    mv.double_click_entry("[..]")
    mv.wait(lambda: mv.directory() == top, "the Directory label to show the top directory again", 5)
    report.expect_equal(mv.entry_texts(), main_entries, "[..] lists the top directory again")
    exit_program(stage, mv, report, begin, sequence.found[-1] if sequence.found else None)


def check_about(stage, options, report):
    """The system menu, opened by a right-click on the window outside its
    controls, ends with the About entry; the About box opens centred over the
    window; the queue goes on playing meanwhile."""
    mv = start(stage, options, report)
    select_range(mv, report, A, 2)
    look = mv.watcher()
    begin = stage.recorder.frames()
    mv.key("Return")
    stage.recorder.wait_sound(begin, 5)

    # Below the list, left of the buttons: the window itself.
    x, y = mv.window_point(80 / 250, 114 / 118)
    windows_before = len(mv.x.top_windows())
    opened = time.monotonic()
    mv.x.click(x, y, button=3)
    mv.wait(lambda: len(mv.x.top_windows()) > windows_before, "the system menu to open", 5)
    # Walk the menu down until it wraps; each entry is heard as it gets the focus.
    heard = []
    for _ in range(12):
        count = len(mv.reader.focus_names(opened, role="menu item"))
        mv.key("Down")
        try:
            mv.wait(lambda: len(mv.reader.focus_names(opened, role="menu item")) > count, "a menu entry", 2)
        except StageError:
            break
        heard = mv.reader.focus_names(opened, role="menu item")
        if len(heard) > 1 and heard[-1] == heard[0]:
            break
    entries = heard[:-1] if len(heard) > 1 and heard[-1] == heard[0] else heard
    report.note(f"system menu entries: {entries}")
    report.require(entries, "the system menu's entries are heard")
    report.expect_equal(entries[-1], ABOUT_ENTRY, "the system menu ends with the About entry")
    # The menu is back on its first entry: Up reaches the last one.
    count = len(mv.reader.focus_names(opened, role="menu item"))
    mv.key("Up")
    mv.wait(lambda: len(mv.reader.focus_names(opened, role="menu item")) > count, "the last entry", 2)
    report.expect_equal(mv.reader.focus_names(opened, role="menu item")[-1], ABOUT_ENTRY, "Up reaches the About entry")
    mv.key("Return")
    box = mv.wait_child_window(ABOUT_TITLE, 5)
    labels = [node.name() for node in box.walk() if node.role() == "label"]
    report.note(f"About box {box.role()} {box.name()!r}: labels {labels}")
    report.expect("Morvane Version 2.1" in labels, "the About box shows \"Morvane Version 2.1\"", f"{labels}")
    report.expect(any(text and text != "Morvane Version 2.1" for text in labels), "and a copyright line", f"{labels}")
    report.expect([node.name() for node in box.find(role="push button")] == ["OK"], "and one OK button")
    x_box = mv.x.find_window(ABOUT_TITLE)
    if report.expect(x_box is not None, f"the About box is a window titled {ABOUT_TITLE!r}"):
        bx, by, bw, bh = x_box.geometry()
        wx, wy, ww, wh = mv.window.geometry()
        report.figure("About box", f"{bw} x {bh} at {bx}, {by}")
        ux, uy, _ = base_units(stage, options)
        report.expect_equal((bw, bh), (217 * ux // 4, 45 * uy // 8), "the About box's size of 217 x 45 dialog units")
        centred = (wx + (ww - bw) // 2, wy + (wh - bh) // 2)
        report.expect(abs(bx - centred[0]) <= 1 and abs(by - centred[1]) <= 1, "centred over the main window",
                      f"at {bx}, {by}; centred would be {centred}")
        stage.screenshot(x_box, "about")
    states = watch_queue(mv, report, look, 10)
    report.expect(ABOUT_TITLE in mv.child_window_names(), "the About box stayed open while the queue ran")
    stage.recorder.wait_quiet(begin)
    samples, sequence = analyse(stage, report, begin, [A, B], "with the About box open, ")
    expect_gaps(report, sequence)
    # A reader's press of a button is the user's input, which the main
    # window under the box does not take: the press had closed the main
    # window, and the program went on with the box alone.
    exit_button = mv.node.find(role="push button", name="終了(X)")[0]
    exit_button.do_action("Press")
    report.expect("pressed" not in exit_button.states(),
                  "a reader's press of Exit under the About box does not press it", f"{exit_button.states()}")
    if x_box is not None:
        mv.x.focus(x_box)
    mv.key("Return")
    mv.wait(lambda: ABOUT_TITLE not in mv.child_window_names(), "the About box to close", 5)
    report.expect(mv.running() and "showing" in mv.node.states(),
                  "the main window is still there once the About box has closed")
    exit_program(stage, mv, report, begin, sequence.found[-1] if sequence.found else None, button=True)


# Presses in one batch ------------------------------------------------------

# Long enough that nothing ends on its own while a burst is looked at.
BURST_TONES = [
    waves.tone("p_523Hz_s16_44k.wav", 523.25, 0.40, 44100, 2, "s16", 4.0),
    waves.tone("q_659Hz_s16_44k.wav", 659.25, 0.30, 44100, 2, "s16", 4.0),
]
BURST_ROUNDS = 20


def send_burst(mv, count):
    """count presses of Return, every press and release queued at the server
    before one flush, so that the program reads them as one batch."""
    send_keys(mv, ["Return"] * count)


def heard_now(stage, window_s=0.1):
    """The loudest sound at the sink over the last window_s."""
    end = stage.recorder.frames()
    samples = stage.recorder.left(max(0, end - int(window_s * SINK_RATE)))
    return tones.loudest(samples, 0, len(samples))[0]


def check_bursts(stage, options, report):
    """Return pressed in bursts that reach the program as one batch of input:
    Stop then Play while a file plays, and Play, Stop, Play from idle, twenty
    times each; every time the queue is left playing its first file."""
    folder = os.path.join(stage.workdir, "bursts")
    os.makedirs(folder)
    for item in BURST_TONES:
        waves.write_wave(os.path.join(folder, item.name), item)
    first, second = (entry(item) for item in BURST_TONES)
    mv = start(stage, options, report, cwd=folder)
    mv.click_entry(first)
    mv.click_entry(second, modifiers=["Shift_L"])
    mv.wait(lambda: mv.selected() == [first, second], "both entries selected", 5)
    mv.press_button(PLAY)
    mv.wait(lambda: mv.caption() == STOP, "the caption Stop(S)", 5)
    mv.key("Return")
    mv.wait(lambda: mv.caption() == PLAY, "the caption Play(P)", 5)

    bursts = [("Stop, Play while playing", 2, True), ("Play, Stop, Play from idle", 3, False)]
    for name, presses, from_playing in bursts:
        wiped = []
        for round_number in range(BURST_ROUNDS):
            if from_playing:
                mv.key("Return")
                mv.wait(lambda: mv.caption() == STOP, "the caption Stop(S)", 5)
            send_burst(mv, presses)
            try:
                mv.wait(lambda: mv.caption() == STOP and heard_now(stage) > tones.LOUD, "the queue to play", 5)
            except StageError:
                pass
            # What a stale notice would have done, it has done by the time the sink hears the new play.
            state = (mv.caption(), mv.play_file(), mv.selected(), heard_now(stage) > tones.LOUD)
            if state != (STOP, BURST_TONES[0].name, [first, second], True):
                wiped.append((round_number + 1, state))
            mv.key("Return")
            mv.wait(lambda: mv.caption() == PLAY, "the caption Play(P) after the stop", 5)
            if mv.selected() != [first, second]:
                mv.click_entry(first)
                mv.click_entry(second, modifiers=["Shift_L"])
                mv.wait(lambda: mv.selected() == [first, second], "both entries selected again", 5)
                mv.focus()
        report.figure(f"{name}: queue left playing", f"{BURST_ROUNDS - len(wiped)} of {BURST_ROUNDS}")
        report.expect(not wiped, f"{name}: every burst leaves the caption Stop(S), the label {BURST_TONES[0].name}, "
                      "both entries selected and sound at the sink",
                      f"(round, (caption, label, selected, heard)): {wiped}")
    # The recorder hears the sink tens of milliseconds late (40 ms on
    # PipeWire), so what the last Stop cut off can still come in after the
    # caption has changed back: the silence is looked for from the first
    # silent stretch on. A Stop that left the queue playing never gets there.
    mv.wait(lambda: heard_now(stage, 0.05) <= tones.LOUD, "the sink silent after the last Stop", 2)
    exit_program(stage, mv, report, stage.recorder.frames(), None)


def queue_keys(mv, keys):
    """Each key pressed and released, queued at the server with what was
    queued before it."""
    from Xlib import X
    from Xlib.ext import xtest
    for name in keys:
        code = mv.x.keycode(name)
        xtest.fake_input(mv.x.display, X.KeyPress, code)
        xtest.fake_input(mv.x.display, X.KeyRelease, code)


def send_keys(mv, keys):
    """The keys queued before one flush, so that the program reads them as
    one batch of input."""
    queue_keys(mv, keys)
    mv.x.display.sync()


def queue_input(mv, events):
    """(kind, detail, position) events queued at the server: a key or button
    event's detail is its code, a motion's position where the pointer goes."""
    from Xlib.ext import xtest
    for kind, detail, at in events:
        if at is None:
            xtest.fake_input(mv.x.display, kind, detail)
        else:
            xtest.fake_input(mv.x.display, kind, 0, x=int(at[0]), y=int(at[1]))


TYPEAHEAD_TONE = waves.tone("t_587Hz_s16_44k.wav", 587.33, 0.40, 44100, 2, "s16", 4.0)
TYPEAHEAD_OTHER = waves.tone("u_659Hz_s16_44k.wav", 659.25, 0.30, 44100, 2, "s16", 4.0)


def send_alt(mv, letter):
    """Alt and a letter, queued at the server with what was queued before it."""
    send_alt_code(mv, mv.x.keycode(letter))


def send_alt_code(mv, code):
    from Xlib import X
    from Xlib.ext import xtest
    alt = mv.x.keycode("Alt_L")
    for key, down in ((alt, True), (code, True), (code, False), (alt, False)):
        xtest.fake_input(mv.x.display, X.KeyPress if down else X.KeyRelease, key)


def expect_playing_then_stop(stage, mv, report, name, selected, what):
    """Waits for the file name to play with the entries selected, heard at
    the sink; asserts it as what; then stops it and waits for the silence."""
    playing = lambda: (mv.caption(), mv.play_file(), mv.selected()) == (STOP, name, selected)
    try:
        mv.wait(lambda: playing() and heard_now(stage) > tones.LOUD, f"{name} to play", 5)
    except StageError:
        pass
    report.expect(playing() and heard_now(stage) > tones.LOUD, what,
                  f"caption {mv.caption()!r}, label {mv.play_file()!r}, selected {mv.selected()}, "
                  f"loudest at the sink {heard_now(stage):.3f}")
    if mv.caption() == STOP:
        mv.press_button(STOP)
        mv.wait(lambda: mv.caption() == PLAY, "the caption Play(P) after the stop", 5)
        mv.wait(lambda: heard_now(stage, 0.05) <= tones.LOUD, "the sink silent after the stop", 2)


def check_typeahead(stage, options, report):
    """Keys typed ahead are handled in the order typed, and in order with
    the clicks among them while a screen reader is attached: Return, Alt+L
    plays the selected file and then finds CLEAR refused while it plays; a
    click, Return, a click on another file plays the first; a Ctrl+click on
    a file and a click on Play(P) play it; Return,
    Return on a file that is no wave file opens the open error box and closes
    it again, as Return, Space does; with Return, Esc the Esc closes the box,
    not the program;
    Alt+Space, Up, Return, Return opens the About box from the system menu
    and closes it; Esc, then those keys and a click on Play(P), ends the
    program."""
    folder = os.path.join(stage.workdir, "typeahead")
    os.makedirs(folder)
    broken = ["x-text.wav", "y-text.wav", "z-text.wav"]
    for name in broken:
        with open(os.path.join(folder, name), "w") as out:
            out.write("not sound\n")
    for item in (TYPEAHEAD_TONE, TYPEAHEAD_OTHER):
        waves.write_wave(os.path.join(folder, item.name), item)
    mv = start(stage, options, report, cwd=folder)

    # A button's Alt+letter comes after the keys typed before it: had it
    # come first, CLEAR would have emptied the selection and the Return
    # would have found nothing to play.
    tone = entry(TYPEAHEAD_TONE)
    mv.click_entry(tone)
    mv.wait(lambda: mv.selected() == [tone], f"{TYPEAHEAD_TONE.name} selected", 5)
    mv.focus()
    from Xlib import X
    code = mv.x.keycode("Return")
    queue_keys(mv, ["Return"])
    send_alt(mv, "l")
    mv.x.display.sync()
    expect_playing_then_stop(stage, mv, report, TYPEAHEAD_TONE.name, [tone],
                             "Return, Alt+L in one batch: the file plays and stays selected, "
                             "CLEAR refused while it plays")

    # The reader's bridge keeps each key until the reader's registry has
    # answered; a click read after the Return went ahead of it, and the
    # Return played the file the click had selected.
    other = entry(TYPEAHEAD_OTHER)
    first_at, other_at = mv.entry(tone).centre(), mv.entry(other).centre()
    events = [(X.MotionNotify, 0, first_at), (X.ButtonPress, 1, None), (X.ButtonRelease, 1, None),
              (X.KeyPress, code, None), (X.KeyRelease, code, None),
              (X.MotionNotify, 0, other_at), (X.ButtonPress, 1, None), (X.ButtonRelease, 1, None)]
    queue_input(mv, events)
    mv.x.display.sync()
    expect_playing_then_stop(stage, mv, report, TYPEAHEAD_TONE.name, [other],
                             "a click, Return, a click on another file in one batch: the first plays, "
                             "the other is selected")

    # Both clicks wait for the Ctrl key read before them. Held, a click read
    # its position from where the pointer was later: the Play(P) button's
    # release came off the button, and nothing played.
    ctrl = mv.x.keycode("Control_L")
    play_at = mv.button(PLAY).centre()
    events = [(X.MotionNotify, 0, first_at), (X.KeyPress, ctrl, None), (X.ButtonPress, 1, None),
              (X.ButtonRelease, 1, None), (X.KeyRelease, ctrl, None),
              (X.MotionNotify, 0, play_at), (X.ButtonPress, 1, None), (X.ButtonRelease, 1, None)]
    queue_input(mv, events)
    mv.x.display.sync()
    expect_playing_then_stop(stage, mv, report, TYPEAHEAD_TONE.name, [tone, other],
                             "a Ctrl+click on a file and a click on Play(P) in one batch: both are selected "
                             "and the first plays")
    # The box has the focus on its button from the start: a Space typed
    # ahead of it, read before it was activated, was lost.
    for name, keys in zip(broken, (["Return", "Return"], ["Return", "Escape"], ["Return", "space"])):
        mv.click_entry(" " + name)
        mv.wait(lambda: mv.selected() == [" " + name], f"{name} selected", 5)
        mv.focus()
        send_keys(mv, keys)
        # The label is set as Play is pressed, before the box opens; the
        # main window reads disabled for as long as the box is up.
        done = lambda: (mv.play_file() == name and "enabled" in mv.node.states()
                        and mv.title not in mv.child_window_names())
        try:
            mv.wait(done, f"the box for {name} to open and close", 5)
        except StageError:
            pass
        report.expect(done(), f"{' then '.join(keys)} in one batch: the box opens and the second key closes it",
                      f"label {mv.play_file()!r}, windows {mv.child_window_names()}, "
                      f"main window {sorted(mv.node.states())}")
        if mv.title in mv.child_window_names():
            x_box = mv.x.find_window(mv.title)
            if x_box is not None:
                mv.x.focus(x_box)
            mv.key("Return")
            mv.wait(lambda: mv.title not in mv.child_window_names(), "the box to close", 5)

    # The system menu's choice opens the About box before the keys typed
    # after it are read: the last Return closes the box, instead of pressing
    # Play in the main window, whose open error box would be a second window.
    from Xlib import X
    from Xlib import display as xdisplay
    watch = xdisplay.Display(stage.display)
    watch.screen().root.change_attributes(event_mask=X.SubstructureNotifyMask)
    watch.sync()
    mv.click_entry(" " + broken[0])
    mv.wait(lambda: mv.selected() == [" " + broken[0]], f"{broken[0]} selected", 5)
    mv.focus()
    send_alt(mv, "space")
    send_keys(mv, ["Up", "Return", "Return"])
    closed = lambda: "enabled" in mv.node.states() and ABOUT_TITLE not in mv.child_window_names()
    try:
        mv.wait(lambda: closed() and watch.pending_events(), "the About box to open and close", 5)
    except StageError:
        pass
    mapped = []
    while watch.pending_events():
        event = watch.next_event()
        if event.type == X.MapNotify and not event.override:
            mapped.append(event.window.id)
    watch.close()
    report.expect(len(mapped) == 1 and closed(),
                  "Alt+Space, Up, Return, Return in one batch: the About box opens, alone, and the last Return "
                  "closes it", f"windows mapped {len(mapped)}, open now {mv.child_window_names()}")
    # Whatever box is left open is closed, the last one first.
    for _ in range(3):
        left = [title for title in (mv.title, ABOUT_TITLE) if title in mv.child_window_names()]
        if not left:
            break
        x_box = mv.x.find_window(left[0])
        if x_box is not None:
            mv.x.focus(x_box)
        mv.key("Return")
        mv.wait(lambda: left[0] not in mv.child_window_names() or "enabled" in mv.node.states(), "a box to close", 5)
    report.expect(mv.running(), "the program still runs")

    # With a Cyrillic layout in front of a Latin one, the P key gives no P,
    # and Alt with it still presses Play(P), as Qt matches a caption's
    # Latin letter from another layout.
    subprocess.run(["setxkbmap", "-display", stage.display, "-layout", "ru,us"], check=True, timeout=20)
    mv.click_entry(tone)
    mv.wait(lambda: mv.selected() == [tone], f"{TYPEAHEAD_TONE.name} selected", 5)
    mv.focus()
    p_key = mv.x.keycode("p")
    send_alt_code(mv, p_key)
    mv.x.display.sync()
    expect_playing_then_stop(stage, mv, report, TYPEAHEAD_TONE.name, [tone],
                             "Alt and the P key under a Cyrillic layout press Play(P)")

    # Esc, then Alt+Space, Up, Return and a click on Play(P), in one batch:
    # the Esc closes the window and ends the program, and what was typed
    # after it goes nowhere. The keys, handed back late by the reader's
    # bridge, opened the About box from the closed window's system menu, and
    # the click pressed Play there (the open error box for the file); either
    # kept the program running without its window.
    mv.click_entry(" " + broken[0])
    mv.wait(lambda: mv.selected() == [" " + broken[0]], f"{broken[0]} selected", 5)
    mv.focus()
    queue_keys(mv, ["Escape"])
    send_alt(mv, "space")
    queue_keys(mv, ["Up", "Return"])
    queue_input(mv, [(X.MotionNotify, 0, mv.button(PLAY).centre()), (X.ButtonPress, 1, None),
                     (X.ButtonRelease, 1, None)])
    mv.x.display.sync()
    try:
        code = stage.wait_exit(mv.process, 5)
    except StageError:
        code = None
    report.expect(code == 0, "Esc, then Alt+Space, Up, Return and a click on Play(P), in one batch: the program ends",
                  f"exit code {code}, windows {mv.child_window_names() if mv.running() else []}")


def check_quit_signals(stage, options, report):
    """SIGTERM and SIGINT, each sent while a file plays and once while idle,
    and SIGTERM while a message box is up: the program ends at once, killed
    by that signal as when idle, and the sound stops with it."""
    for sig in (signal.SIGTERM, signal.SIGINT):
        name = signal.Signals(sig).name
        mv = start(stage, options, report)
        os.kill(mv.process.pid, sig)
        code = stage.wait_exit(mv.process, 5)
        report.expect_equal(code, -sig, f"{name} while idle ends the program, killed by the signal")

        mv = start(stage, options, report)
        begin = play_into_first(stage, mv, report, 3)
        sent = time.monotonic()
        os.kill(mv.process.pid, sig)
        code = stage.wait_exit(mv.process, 5)
        report.figure(f"{name} to the program's end, while playing", (time.monotonic() - sent) * 1000, "ms")
        report.expect_equal(code, -sig, f"{name} while playing ends the program as when idle")
        stage.recorder.wait_past(time.monotonic() + 0.5)
        samples = stage.recorder.left(begin)
        sequence = tones.find_sequence(samples, [A])
        for line in sequence.summary_lines():
            report.note(line)
        report.require(sequence.found, "the first tone was heard", sequence.failure)
        cut = sequence.found[0]
        report.expect(cut.frames < cut.expected_frames - 0.1 * SINK_RATE, f"{name} cuts the tone short",
                      f"{cut.frames} of {cut.expected_frames:g} frames")
        expect_silence_after(stage, report, samples, cut, f"after {name}")
        report.figure(f"{name} to the last sample at the sink",
                      (stage.recorder.time_of(begin + cut.end) - sent) * 1000, "ms")

    # A message box runs a loop of its own; the signal must not wait for the user to close it.
    mv = start(stage, options, report, cwd=os.path.join(stage.tree, waves.SUBDIR))
    mv.click_entry(" " + waves.NOT_A_WAVE)
    mv.key("Return")
    mv.wait_child_window(mv.title, 5)
    os.kill(mv.process.pid, signal.SIGTERM)
    code = stage.wait_exit(mv.process, 5)
    report.expect_equal(code, -signal.SIGTERM, "SIGTERM with the open error box up ends the program")


def write_wave(path, tag, channels, rate, bits, data):
    """A wave file spelled out byte by byte: RIFF, a 16-byte format chunk, the data."""
    block = channels * bits // 8
    fmt = struct.pack("<HHIIHH", tag, channels, rate, rate * block, block, bits)
    body = b"WAVE" + b"fmt " + struct.pack("<I", len(fmt)) + fmt + b"data" + struct.pack("<I", len(data)) + data
    with open(path, "wb") as out:
        out.write(b"RIFF" + struct.pack("<I", len(body)) + body)


def rss_kb(pid):
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    return 0


def check_hostile_files(stage, options, report):
    """Lawful files with hostile values, made byte by byte: half a second of
    float silence holding NaN and infinities is heard as silence; a file of
    1 Hz (8 channels, 4,096 frames, 65 KB) plays without the program's
    memory growing, and Stop and Exit answer at once."""
    folder = os.path.join(stage.workdir, "hostile")
    os.makedirs(folder)
    silence = [0.0] * 11025
    silence[3000], silence[6000], silence[9000] = float("nan"), float("inf"), float("-inf")
    write_wave(os.path.join(folder, "a-nan.wav"), 3, 1, 22050, 32, struct.pack(f"<{len(silence)}f", *silence))
    noise = bytes((i * 2654435761 >> 13) & 0xFF for i in range(4096 * 8 * 2))
    write_wave(os.path.join(folder, "b-slow.wav"), 1, 8, 1, 16, noise)
    mv = start(stage, options, report, cwd=folder)

    mv.click_entry(" a-nan.wav")
    mv.wait(lambda: mv.selected() == [" a-nan.wav"], "the float file selected", 5)
    begin = stage.recorder.frames()
    mv.key("Return")
    mv.wait(lambda: mv.caption() == STOP, "the caption Stop(S)", 5)
    mv.wait(lambda: mv.caption() == PLAY, "the file's end", 10)
    stage.recorder.wait_past(time.monotonic() + 0.3)
    peak, at = tones.sound_after(stage.recorder.left(begin), None)
    report.expect(peak <= tones.LOUD, "NaN and infinities are heard as silence",
                  f"sound of {peak:.3f} at frame {at}" if at is not None else "")

    mv.click_entry(" b-slow.wav")
    mv.wait(lambda: mv.selected() == [" b-slow.wav"], "the 1 Hz file selected", 5)
    before = rss_kb(mv.process.pid)
    mv.key("Return")
    mv.wait(lambda: mv.caption() == STOP, "the caption Stop(S)", 5)
    most = before
    until = time.monotonic() + 2.0
    while time.monotonic() < until:
        most = max(most, rss_kb(mv.process.pid))
        time.sleep(0.05)
    report.figure("memory while the 1 Hz file plays, over the idle program's", (most - before) / 1024, "MB")
    report.expect(most - before < 64 * 1024, "the 1 Hz file plays in bounded memory",
                  f"{before / 1024:.0f} MB before, {most / 1024:.0f} MB at most")
    pressed = mv.key("Return")
    mv.wait(lambda: mv.caption() == PLAY, "Stop to answer", 5)
    report.figure("Stop to the caption Play(P), 1 Hz file", (time.monotonic() - pressed) * 1000, "ms")
    mv.key("Return")
    mv.wait(lambda: mv.caption() == STOP, "the 1 Hz file playing again", 5)
    pressed, code = mv.exit_and_wait("Escape", 5)
    report.figure("Esc to the program's end, 1 Hz file playing", (time.monotonic() - pressed) * 1000, "ms")
    report.note(f"morvane exited with code {code} after Esc, the 1 Hz file playing")


# A 5.1 file (WAVE_FORMAT_EXTENSIBLE, mask 0x3F) whose tone visits FL, FR,
# FC, LFE, BL and BR in turn, and what a stereo output must carry of each:
# centre and surrounds at -3 dB into their sides, the low-frequency channel
# left out, all scaled so that full scale cannot clip.
SLOT_FRAMES = int(0.3 * SINK_RATE)
_H = 2 ** -0.5
_K = 1 / (1 + 2 * _H)
FIVE_ONE_TO_STEREO = [("FL", _K, 0), ("FR", 0, _K), ("FC", _H * _K, _H * _K), ("LFE", 0, 0),
                      ("BL", _H * _K, 0), ("BR", 0, _H * _K)]


def write_five_one(path):
    frames = bytearray()
    for slot in range(6):
        for n in range(SLOT_FRAMES):
            value = round(0.5 * 32767 * math.cos(2 * math.pi * 1000 * n / SINK_RATE))
            frames += b"".join(struct.pack("<h", value if c == slot else 0) for c in range(6))
    fmt = struct.pack("<HHIIHH", 0xFFFE, 6, SINK_RATE, SINK_RATE * 12, 12, 16)
    fmt += struct.pack("<HHI", 22, 16, 0x3F) + struct.pack("<H", 1) + bytes.fromhex("000000001000800000aa00389b71")
    body = b"WAVE" + b"fmt " + struct.pack("<I", len(fmt)) + fmt + b"data" + struct.pack("<I", len(frames)) + frames
    with open(path, "wb") as out:
        out.write(b"RIFF" + struct.pack("<I", len(body)) + body)


def slot_levels(left, right, start):
    """(name, left dB, right dB) of each slot of the 5.1 file from frame
    start, relative to the file's amplitude: the median level of its blocks
    of 10 ms (ten periods of the tone), so that a break in the sound, which
    the gap checks report, does not move it; 10 ms left out at each end."""
    block = SINK_RATE // 100
    levels = []
    for slot, (name, _, _) in enumerate(FIVE_ONE_TO_STEREO):
        db = []
        for channel in (left, right):
            blocks = []
            for begin in range(start + slot * SLOT_FRAMES + block, start + (slot + 1) * SLOT_FRAMES - 2 * block, block):
                mean_square = sum(x * x for x in channel[begin:begin + block]) / block
                blocks.append(20 * math.log10(max(math.sqrt(2 * mean_square) / 0.5, 1e-9)))
            db.append(sorted(blocks)[len(blocks) // 2])
        levels.append((name, db[0], db[1]))
    return levels


def expect_five_one_levels(report, levels, when):
    for name, l_db, r_db in levels:
        expected = next((l, r) for n, l, r in FIVE_ONE_TO_STEREO if n == name)
        report.figure(f"5.1 {when}, tone in {name}", f"left {l_db:.2f} dB, right {r_db:.2f} dB")
        for side, level, gain in (("left", l_db, expected[0]), ("right", r_db, expected[1])):
            if gain == 0:
                report.expect(level < -60, f"{when}, tone in {name}: the {side} side is silent", f"{level:.2f} dB")
            else:
                want = 20 * math.log10(gain)
                report.expect(abs(level - want) <= 0.1, f"{when}, tone in {name}: the {side} side at {want:.2f} dB",
                              f"{level:.2f} dB")


def check_layouts(stage, options, report):
    """A 5.1 file after a stereo file and alone, at the sink: the tone in
    each of its channels comes out of the sides the mix gives it, at its
    level to 0.1 dB (the centre from both sides, the low-frequency channel not
    at all), the same either way."""
    folder = os.path.join(stage.workdir, "layouts")
    os.makedirs(folder)
    opener = waves.tone("a-stereo.wav", 441.0, 0.5, SINK_RATE, 2, "s16", 0.3)
    waves.write_wave(os.path.join(folder, opener.name), opener)
    write_five_one(os.path.join(folder, "b-five-one.wav"))
    mv = start(stage, options, report, cwd=folder)
    mv.click_entry(" a-stereo.wav")
    mv.key("Down", ["Shift_L"])
    mv.wait(lambda: mv.selected() == [" a-stereo.wav", " b-five-one.wav"], "both files selected", 5)
    begin = stage.recorder.frames()
    mv.key("Return")
    mv.wait(lambda: mv.caption() == STOP, "the caption Stop(S)", 5)
    mv.wait(lambda: mv.caption() == PLAY, "the queue's end", 10)
    stage.recorder.wait_quiet(begin)
    left, right = stage.recorder.channels(begin)
    sequence = tones.find_sequence(left, [opener])
    report.require(sequence.found, "the stereo file was heard", sequence.failure)
    expect_five_one_levels(report, slot_levels(left, right, sequence.found[0].end), "after stereo")

    # Alone, once the output has closed: the output opens in the sink's layout, and the file sounds the same.
    mv.wait(lambda: not stage.playing_streams(), "the output to close when idle", 20)
    mv.click_entry(" b-five-one.wav")
    mv.wait(lambda: mv.selected() == [" b-five-one.wav"], "the 5.1 file selected alone", 5)
    begin = stage.recorder.frames()
    mv.key("Return")
    start_frame = stage.recorder.wait_sound(begin, 5) - begin
    mv.wait(lambda: mv.caption() == PLAY, "the file's end", 10)
    stage.recorder.wait_quiet(begin)
    left, right = stage.recorder.channels(begin)
    expect_five_one_levels(report, slot_levels(left, right, start_frame), "alone")
    exit_program(stage, mv, report, stage.recorder.frames(), None)


def check_sink_change(stage, options, report):
    """The default sink changes to another, idle one while the first of two
    files plays: the rest of it, and the second file whole, are heard there."""
    stage.add_sink("other", "Other")
    mv = start(stage, options, report)
    select_range(mv, report, A, 2)
    look = mv.watcher()
    begin = stage.recorder.frames()
    mv.key("Return")
    first = stage.recorder.wait_sound(begin, 5)
    # 200 ms into the first tone, by the sink's own clock.
    stage.recorder.wait_frames(first + int(0.2 * SINK_RATE), 10)
    streams = stage.playing_streams()
    # A stream that came through the PulseAudio protocol says so (on
    # PipeWire with client.api); SDL's PipeWire backend's says nothing.
    report.note("streams playing: " + ", ".join(
        f"{stream.get('application.name')!r} through "
        + ("PulseAudio's protocol" if "native-protocol.peer" in stream or "client.api" in stream else "PipeWire's own")
        for stream in streams))
    report.expect_equal([stream.get("application.name") for stream in streams], ["Morvane"],
                        "the server lists one stream, under the program's name")
    mixer_shows = ("media.name", "media.role", "application.icon_name")
    report.expect_equal([tuple(stream.get(key) for key in mixer_shows) for stream in streams],
                        [("Morvane", "music", "morvane")],
                        "a mixer shows the stream as the program's music, with the program's icon")
    asked = stage.set_default_sink("other")
    report.figure("the server took the new default sink after", (time.monotonic() - asked) * 1000, "ms")
    # Recorded only from now on, so that the sink was idle when the stream
    # moved to it. (The recorder on the old sink may follow the default, as
    # PipeWire's do, so it cannot tell which sink a sound came from.)
    other = stage.record("other")
    states = watch_queue(mv, report, look, 10)
    expect_queue_states(report, states, [A, B])
    try:
        other.wait_sound(0, 2)
        other.wait_quiet(0)
    except StageError:
        pass
    samples = other.left(0)
    report.note("on the new sink, frames below count from its recorder's first")
    sequence = tones.find_sequence(samples, [A, B])
    for line in sequence.summary_lines():
        report.note(line)
    report.require(sequence.found, "the first file goes on playing on the new sink", sequence.failure)
    # Where the first file ends on the new sink, against where it was due
    # from its start on the old one: what the move lost comes off its end.
    due = stage.recorder.time_of(first) + A.seconds
    lost = (due - other.time_of(sequence.found[0].end)) * 1000
    report.figure("first file's end on the new sink, early (+: lost at the change) or late (-) against its due time",
                  lost, "ms")
    # A stream moved between sinks may lose what the old one still held;
    # a tenth of a second is where a person hears a piece missing.
    report.expect(abs(lost) <= 100, "the rest of the first file is heard on the new sink, "
                  "within a tenth of a second of it", f"{lost:+.0f} ms")
    report.expect(len(sequence.found) == 2, "the second file follows it there", sequence.failure)
    if len(sequence.found) == 2:
        report.expect(sequence.found[1].complete(), "the second file is complete on the new sink",
                      sequence.found[1].describe())
        expect_gaps(report, sequence)
    expect_silence_after(stage, report, samples, sequence.found[-1], "after the queue on the new sink")
    _, code = mv.exit_and_wait()
    report.note(f"morvane exited with code {code}")


# A screen reader and a folder of 100,000 files ------------------------------

BULK_FILES = 100000
BULK_LIMIT_S = 0.5


def make_many_waves(folder, count):
    """count wave files of one short tone: hard links, a file system's limit
    of links per file allowing, so that the folder is made in seconds."""
    tone = waves.tone("bulk.wav", 441.0, 0.30, 44100, 2, "s16", 2.0)
    source = None
    for index in range(count):
        path = os.path.join(folder, f"w{index:06d}.wav")
        if index % 50000 == 0:
            waves.write_wave(path, tone)
            source = path
        else:
            os.link(source, path)


def check_bulk_with_reader(stage, options, report):
    """With a reader listening to every object event, ALL, Play, Stop and
    CLEAR on a folder of 100,000 wave files each take effect within half a
    second, and a bulk change of the selection is told to the reader in a
    few events, not one per entry."""
    folder = os.path.join(stage.workdir, "many")
    os.makedirs(folder)
    make_many_waves(folder, BULK_FILES)
    mv = start(stage, options, report, cwd=folder)
    heard = []
    listener = stage.reader.Atspi.EventListener.new(lambda event: heard.append(event.type))
    listener.register("object:")
    # Looked up once: a walk of the whole tree would read 100,000 entries.
    children = mv.node.children()
    buttons = {node.name(): node for node in children if node.role() == "push button"}
    play = buttons[PLAY]
    items = next(node for node in children if node.role() == "list").acc
    last_file = items.get_child_at_index(BULK_FILES - 1)
    selected_state = stage.reader.Atspi.StateType.SELECTED

    def last_selected():
        return last_file.get_state_set().contains(selected_state)

    def timed(what, button, done):
        x, y = buttons[button].centre()
        before = len(heard)
        # The click is held 20 ms and the mouse moved 30 ms before it.
        clicked = mv.x.click(x, y)
        try:
            mv.wait(done, what, 60)
        except StageError:
            pass
        took = time.monotonic() - clicked
        report.figure(f"{what} on {BULK_FILES} entries with a reader", took * 1000, "ms")
        report.expect(done() and took <= BULK_LIMIT_S, f"{what} takes effect within {BULK_LIMIT_S} s",
                      f"{took:.2f} s, done: {done()}")
        mv.reader.pump()
        return len(heard) - before

    selection_events = timed("ALL", "ALL(A)", last_selected)
    report.figure("events the reader heard for ALL", selection_events)
    report.expect(selection_events <= 20, "ALL is told to the reader in a few events, not one per entry",
                  f"{selection_events} events")
    timed("Play", PLAY, lambda: play.name() == STOP)
    timed("Stop", PLAY, lambda: play.name() == PLAY)
    selection_events = timed("CLEAR", "CLEAR(L)", lambda: not last_selected())
    report.figure("events the reader heard for CLEAR", selection_events)
    exit_program(stage, mv, report, stage.recorder.frames(), None)


# What a screen reader hears, and names too long for their fields ----------

LONG_PATH = ("Music_Archive_2024", "Classical_Recordings_Collection", "Beethoven_Symphony_No9")
LONG_NAME = "Symphony_No9_in_D_minor_Op125_Fourth_Movement_Presto_Allegro_assai_take_2.wav"


def relation_targets(node, kind):
    """Names of the objects the node stands in this relation to."""
    names = []
    for relation in node.acc.get_relation_set() or []:
        if relation.get_relation_type() == kind:
            for index in range(relation.get_n_targets()):
                names.append(relation.get_target(index).get_name() or "")
    return names


# What a screen reader listens to besides the focus, to follow the list's
# selection and the texts of the window.
READER_FOLLOWS = ("object:state-changed:selected", "object:selection-changed", "object:children-changed",
                  "object:property-change:accessible-name", "object:text-changed", "object:visible-data-changed")


def selection_heard(reader, since):
    """Each entry heard changing its selected state after since, with the
    state it was last heard in."""
    return {name: bool(detail) for _, role, name, detail in reader.heard("object:state-changed:selected", since)
            if role == "list item"}


def hear_selection_follow(mv, report, press, what):
    """Presses a button that changes the selection of several entries: the
    reader hears each entry that changed, in the state it is left in."""
    before = set(mv.selected())
    since = time.monotonic()
    press()
    heard = lambda: selection_heard(mv.reader, since)
    wanted = lambda: {text: selected for text, selected in mv.entries() if (text in before) != selected}
    try:
        mv.wait(lambda: wanted() and heard() == wanted(), f"the reader to hear {what}", 5)
    except StageError:
        pass
    report.expect_equal(heard(), wanted(), f"{what}: the reader hears each entry that changed, in its new state")


def hear_two_files_play(mv, report):
    """Two files played to their end: each is heard deselected as it ends,
    and nothing else of the list; the Play/Stop button is heard changing its
    name both ways, the Play File field taking a file's name and losing it."""
    mv.click_entry(" &Play.wav")
    mv.click_entry(" " + LONG_NAME, modifiers=["Control_L"])
    mv.wait(lambda: len(mv.selected()) == 2, "two files selected", 5)
    order = mv.selected()
    since = time.monotonic()
    mv.key("Return")
    mv.wait(lambda: mv.caption() == PLAY and mv.selected() == [], "the two files to play to their end", 15)
    heard = lambda: [(name, bool(detail)) for _, role, name, detail
                     in mv.reader.heard("object:state-changed:selected", since) if role == "list item"]
    wanted = [(order[0], False), (order[1], False)]
    try:
        mv.wait(lambda: heard() == wanted, "the reader to hear both files deselected", 5)
    except StageError:
        pass
    report.expect_equal(heard(), wanted, "as each file ends the reader hears it deselected, and nothing more")
    renamed = [(role, name) for _, role, name, _ in mv.reader.heard("object:property-change:accessible-name", since)]
    buttons = [name for role, name in renamed if role == "push button"]
    report.expect(STOP in buttons and buttons[-1:] == [PLAY], "the reader hears Play(P) become Stop(S) and back",
                  f"heard {buttons}")
    fields = [name for role, name in renamed if role == "label"]
    report.expect(any(name in fields for name in (text.strip() for text in order)) and fields[-1:] == [""],
                  "the reader hears the Play File field take a file's name and lose it at the end",
                  f"heard {fields}")


def hear_many_selected(stage, options, report):
    """ALL in a directory of more files than the reader is told of one by
    one: it hears the entries in view selected, and only those."""
    folder = os.path.join(stage.workdir, "many")
    os.makedirs(folder)
    files = [f" {number:03}.wav" for number in range(300)]
    for name in files:
        open(os.path.join(folder, name.strip()), "w").close()
    mv = start(stage, options, report, cwd=folder)
    mv.reader.listen(READER_FOLLOWS)
    since = time.monotonic()
    mv.press_button("ALL(A)")
    mv.wait(lambda: mv.selected() == files, "ALL to select the 300 files", 10)
    in_view = [item.name() for item in mv.list_node().children()
               if item.role() == "list item" and "showing" in item.states()]
    wanted = {name: True for name in in_view if name in files}
    heard = lambda: selection_heard(mv.reader, since)
    try:
        mv.wait(lambda: heard() == wanted, "the reader to hear the entries in view selected", 5)
    except StageError:
        pass
    report.expect(0 < len(wanted) < len(files), "some of the files, not all, are in view", f"{in_view}")
    report.expect_equal(heard(), wanted, "ALL on 300 files: the reader hears the entries in view selected")
    mv.exit_and_wait()


def check_reader(stage, options, report):
    """Read through the accessibility bus: the list's name, the value fields
    labelled by their captions, entries named as shown, the window disabled
    while a box owns it, the help window a frame; a long path and a long
    file name keep their ends on screen and are read whole."""
    folder = os.path.join(stage.workdir, *LONG_PATH)
    os.makedirs(os.path.join(folder, "&amp folder"))
    tone = waves.MAIN_TONES[0]
    waves.write_wave(os.path.join(folder, LONG_NAME), tone)
    waves.write_wave(os.path.join(folder, "&Play.wav"), tone)
    with open(os.path.join(folder, "not a wave.wav"), "w") as out:
        out.write("text")
    mv = start(stage, options, report, cwd=folder)
    Atspi = stage.reader.Atspi
    stage.reader.listen(READER_FOLLOWS)
    list_node = mv.list_node()
    report.expect("multiselectable" in list_node.states(),
                  "the list reads as multi-selectable: several files may be selected", f"{sorted(list_node.states())}")
    report.expect(list_node.name() != "", "the list has an accessible name", f"{list_node.name()!r}")
    report.note(f"the list is read as {list_node.name()!r}")
    for caption in ("Play File:", "Directory:"):
        field = mv.label_node_after(caption)
        report.expect_equal(relation_targets(field, Atspi.RelationType.LABELLED_BY), [caption],
                            f"the field beside {caption!r} is labelled by it")
    report.expect_equal(mv.directory(), os.path.realpath(folder), "the Directory field is read whole")
    report.note(f"list: {mv.entry_texts()}")
    report.expect(" " + LONG_NAME in mv.entry_texts(), "a long entry is read whole")
    kinds = {item.name(): item.description() for item in list_node.children() if item.role() == "list item"}
    report.note(f"entries with their kinds: {kinds}")
    report.expect_equal([kinds.get(text) for text in (" &Play.wav", "[&amp folder]", "[..]")],
                        ["file", "directory", "parent directory"], "each entry is described by its kind")
    drives = [text for text in kinds if DRIVE.match(text)]
    report.expect(bool(drives) and all(kinds[text] == "drive" for text in drives),
                  "drive entries are described as drives", f"{drives}")
    stage.screenshot(mv.window, "long-path-and-order")

    mv.click_entry(" " + LONG_NAME)
    mv.key("Return")
    mv.wait(lambda: mv.caption() == STOP, "the long file to play", 5)
    report.expect_equal(mv.play_file(), LONG_NAME, "the Play File field is read whole")
    stage.screenshot(mv.window, "long-name")
    mv.key("Return")
    mv.wait(lambda: mv.caption() == PLAY, "the stop", 5)
    # ALL and CLEAR change several entries at once.
    hear_selection_follow(mv, report, lambda: mv.press_button("ALL(A)"), "ALL")
    hear_selection_follow(mv, report, lambda: mv.press_button("CLEAR(L)"), "CLEAR")
    hear_two_files_play(mv, report)
    # Back into the list by the keyboard: the list alone would not say
    # which entry has the caret.
    left = mv.key("Tab", ["Shift_L"])
    mv.wait(lambda: mv.reader.focus_names(left)[-1:] == [PLAY], "the focus on Play(P)", 5)
    back = mv.key("Tab")
    heard_back = lambda: mv.reader.focus_names(back)
    try:
        mv.wait(lambda: heard_back() == ["Directory:", " " + LONG_NAME], "the list and its caret heard", 5)
    except StageError:
        pass
    report.expect_equal(heard_back(), ["Directory:", " " + LONG_NAME],
                        "Tab back into the list: the reader hears the list, then the entry with the caret")
    # By a click on another entry: that entry, heard once.
    left = mv.key("Tab", ["Shift_L"])
    mv.wait(lambda: mv.reader.focus_names(left)[-1:] == [PLAY], "the focus on Play(P)", 5)
    back = mv.click_entry(" &Play.wav")
    try:
        mv.wait(lambda: heard_back()[-1:] == [" &Play.wav"] and mv.selected() == [" &Play.wav"], "the click heard", 5)
    except StageError:
        pass
    # A second telling would have come before the selection read back.
    mv.reader.pump()
    report.expect_equal(heard_back(), ["Directory:", " &Play.wav"],
                        "a click into the list: the reader hears the list, then the entry clicked, once")
    # A reader asks of entries by row and column, also of rows that a new
    # listing has taken away: such a question ended the program.
    table = list_node.acc.get_table_iface()
    row = mv.entry_texts().index(" &Play.wav")
    try:
        rows = Atspi.Table.get_n_rows(table)
        answers = [Atspi.Table.is_selected(table, asked, 0) for asked in (row, rows, rows + 1000, -1)]
        answers.append(Atspi.Table.get_row_extent_at(table, rows, 0))
    except Exception as error:
        answers = [f"no answer: {error}"]
    report.expect(mv.running() and answers == [True, False, False, False, 0],
                  "the reader asks whether rows are selected, the one clicked and three past the ends: "
                  "the program answers yes, then no, and keeps running", f"answers {answers}")

    report.expect("enabled" in mv.node.states(), "the main window reads enabled", f"{sorted(mv.node.states())}")
    mv.click_entry(" not a wave.wav")
    pressed = mv.key("Return")
    box = mv.wait_child_window(mv.title, 5)
    states = mv.node.states()
    report.expect("enabled" not in states and "sensitive" not in states,
                  "while the box is open the main window reads disabled", f"{sorted(states)}")
    # With no window manager to give it the keyboard, the box takes it itself.
    heard_ok = lambda: "OK" in mv.reader.focus_names(pressed, role="push button")
    try:
        mv.wait(heard_ok, "the focus on the box's OK button", 5)
    except StageError:
        pass
    report.expect(heard_ok(), "the box takes the focus as it opens: its OK button is heard",
                  f"heard {mv.reader.focus_names(pressed)}")
    # A click on the disabled main window moves nothing there: the box keeps
    # the keyboard, and once it is gone the list has the focus, not the
    # button clicked. What a click that did either would have done is heard
    # by the time the box, clicked after it, has closed.
    clicked = mv.press_button("ﾍﾙﾌﾟ(H)")
    box_ok = next(iter(box.find(role="push button", name="OK")), None)
    if box_ok is not None:
        mv.click(box_ok)
    else:
        mv.key("Return")
    mv.wait(lambda: mv.title not in mv.child_window_names(), "the box to close", 5)
    mv.wait(lambda: "enabled" in mv.node.states(), "the main window to read enabled again", 5)
    mv.wait(lambda: mv.reader.focus_names(clicked), "the focus back in the main window", 5)
    report.expect_equal(mv.reader.focus_names(clicked), ["Directory:", " not a wave.wav"],
                        "a click on the main window under the box: nothing of it is heard, and the list, then its "
                        "entry with the caret, has the focus again once the box is closed")

    # Into a directory: the entry the reader heard take the focus goes with
    # the old entries, and it hears the list, filled anew, take it instead.
    clicked = mv.double_click_entry("[&amp folder]")
    mv.wait(lambda: mv.directory().endswith("&amp folder"), "the directory &amp folder", 5)
    heard_list = lambda: mv.reader.focus_names(clicked)[-1:] == [list_node.name()]
    try:
        mv.wait(heard_list, "the list heard taking the focus", 5)
    except StageError:
        pass
    report.expect(heard_list(), "after a change of directory the list is heard taking the focus",
                  f"heard {mv.reader.focus_names(clicked)}")
    fields = [name for _, role, name, _ in mv.reader.heard("object:property-change:accessible-name", clicked)
              if role == "label"]
    report.expect(any(name.endswith("&amp folder") for name in fields),
                  "the reader hears the Directory field change to the new directory", f"heard {fields}")
    texts = [item.name() for item in list_node.children()]
    report.expect("[..]" in texts and not any(text in texts for text in (" &Play.wav", "[&amp folder]")),
                  "the list read after the change gives the new directory's entries, none of the old",
                  f"{texts}")

    mv.focus()
    mv.key("F1")
    help_window = None
    try:
        help_window = mv.wait(lambda: next((child for child in mv.app.children()
                                            if child.name() != MAIN_TITLE and "showing" in child.states()
                                            and child.role() != "dialog"), None), "the help window", 5)
    except StageError:
        pass
    if report.expect(help_window is not None, "F1 opens the help window"):
        report.expect_equal(help_window.role(), "frame", "the help window is a frame")
    exit_program(stage, mv, report, stage.recorder.frames(), None)
    hear_many_selected(stage, options, report)


CHECKS = {
    "window": check_window,
    "three_files": check_three_files,
    "escape": check_escape,
    "play_while_playing": check_play_while_playing,
    "all_five": check_all_five,
    "browse": check_browse,
    "about": check_about,
    "quit_signals": check_quit_signals,
    "hostile_files": check_hostile_files,
    "layouts": check_layouts,
    "bursts": check_bursts,
    "sink_change": check_sink_change,
    "bulk_with_reader": check_bulk_with_reader,
    "reader": check_reader,
    "typeahead": check_typeahead,
}


# A long queue on a busy machine ---------------------------------------------

LONG_QUEUE = 200
# Two tones in turn, so that each file's edges show in the recording.
LONG_QUEUE_TONES = (waves.tone("even.wav", 441.0, 0.50, 44100, 2, "s16", 0.12),
                    waves.tone("odd.wav", 630.0, 0.25, 44100, 2, "s16", 0.12))
# A break between two files that a person hears as the queue faltering;
# what a decoder kept from the processor for a moment leaves is well within.
LOADED_GAP_LIMIT_MS = 50
SPINNERS_PER_CORE = 2


def check_long_queue_loaded(stage, options, report):
    """ALL and Play on 200 short files while two processes per core spin:
    every file plays, in order, each joined to the one before it without a
    break a person hears; the label follows the queue to its end, then is
    empty, the caption Play(P) and nothing selected."""
    folder = os.path.join(stage.workdir, "queue")
    os.makedirs(folder)
    queue = []
    for index in range(LONG_QUEUE):
        tone = LONG_QUEUE_TONES[index % 2]
        path = os.path.join(folder, f"q{index:03d}.wav")
        if index < 2:
            waves.write_wave(path, tone)
        else:
            os.link(os.path.join(folder, f"q{index % 2:03d}.wav"), path)
        queue.append(tone)
    mv = start(stage, options, report, cwd=folder)
    names = [f"q{index:03d}.wav" for index in range(LONG_QUEUE)]
    mv.press_button("ALL(A)")
    mv.wait(lambda: len(mv.selected()) == LONG_QUEUE, "ALL to select the files", 10)
    label = mv.label_node_after("Play File:")
    play = mv.button(PLAY)
    load = Spinners(SPINNERS_PER_CORE, 120)
    try:
        mv.focus()
        begin = stage.recorder.frames()
        mv.alt("p")
        shown = []

        def ended():
            text = label.name()
            if not shown or shown[-1] != text:
                shown.append(text)
            return text == "" and play.name() == PLAY and len(shown) > 1
        try:
            mv.wait(ended, "the queue to end", 90)
        except StageError:
            pass
        stage.recorder.wait_quiet(begin, quiet_s=0.5, timeout_s=30)
    finally:
        load.stop()
    report.expect(shown and shown[-1] == "" and play.name() == PLAY, "the queue ends: the label empty, the caption Play(P)",
                  f"label {label.name()!r}, caption {play.name()!r}")
    labels = [text for text in shown if text]
    report.expect(labels == [name for name in names if name in labels] and labels[:1] == names[:1],
                  "the label shows the files in list order", f"{labels[:5]} … {labels[-5:]}")
    report.expect_equal(mv.selected(), [], "after the queue nothing is selected")
    samples = stage.recorder.left(begin)
    sequence = tones.find_sequence(samples, queue)
    report.expect(len(sequence.found) == LONG_QUEUE, f"the {LONG_QUEUE} files play", sequence.failure)
    report.expect(not sequence.dropout, "the sound plays without a break inside a file", sequence.dropout)
    gaps = [(index + 1, ms(gap)) for index, gap in enumerate(sequence.gaps) if ms(gap) > 1.0]
    for index, gap in gaps:
        report.note(f"gap {index}->{index + 1}: {gap:.1f} ms")
    longest = max((gap for _, gap in gaps), default=0.0)
    report.figure("longest gap between files", longest, "ms")
    report.expect(longest <= LOADED_GAP_LIMIT_MS,
                  f"no gap between two files is longer than {LOADED_GAP_LIMIT_MS} ms",
                  f"{len(gaps)} gaps over 1 ms, the longest {longest:.0f} ms")
    exit_program(stage, mv, report, begin, sequence.found[-1] if sequence.found else None)


CHECKS["long_queue_loaded"] = check_long_queue_loaded
