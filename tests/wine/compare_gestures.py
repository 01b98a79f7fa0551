#!/usr/bin/python3
"""Plays the gesture table (gesture_table.py) through the display on both
window systems, the Linux one (Qt, under Xvfb) and the Windows one (under
Wine), sets what each shows after every step side by side, and checks that
they agree but for the differences named in KNOWN:

    compare_gestures.py --linux build/gesture_scenarios --build BUILD-WIN32 --prefix DIR

Exit status: 0 agreed, 1 not (or a named difference is gone: then the name
is to go too), 77 skipped (Wine or a tool is not installed)."""

import os
import sys
import time

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import wine_stage  # noqa: E402
from gesture_table import SCENARIOS  # noqa: E402

SHOWN = ("heard", "selected", "caret", "focus")

# Where the two differ, by scenario and the step it affects, and why: each is
# a choice of our layer where the platform's documentation says nothing or
# sides with it. Where the documentation sides with Wine, our layer follows
# it and the step is to agree (an arrow key is noticed even when it changes
# nothing, the list hears of the focus, Esc carries the Cancel button).
KNOWN = {
    ("click", 2): "a click on the one selected entry: Wine notices it, our layer does not, as nothing changed",
    ("shift_click_first", 0): "Shift+click in a fresh list, no anchor set: Wine selects nothing, our layer takes "
                              "the clicked entry as the anchor",
    **{("shift_key_first", step): "Shift+Down in a fresh list, no anchor set: Wine selects nothing, our layer takes "
       "the caret as the anchor" for step in range(2)},
    ("ctrl_click", 3): "Ctrl+Shift+click: Wine toggles the entry alone, our layer adds the range from the anchor",
    **{("ctrl_keys", step): "Ctrl with a movement key: Wine moves the selection, our layer the caret only"
       for step in range(1, 7)},
    ("space", 1): "Space: Wine also takes it as a typed character and moves on to the next entry beginning with one",
    ("ctrl_space", 1): "Ctrl+Space: Wine selects and moves on as for Space, our layer toggles the caret's entry",
    ("shift_space", 1): "Ctrl+Down before it: Wine moves the selection, our layer the caret only",
    ("shift_space", 2): "Shift+Space: Wine moves on as for Space",
    **{("type_ahead", step): "a typed letter: our layer looks past the leading space or bracket and selects; "
       "Wine matches after a bracket only and moves the caret alone" for step in range(7)},
    ("enter", 2): "Ctrl+Enter: our layer opens the caret's entry (LBN_DBLCLK); Wine presses the default button",
    ("backspace", 1): "Backspace: our layer opens [..] (LBN_DBLCLK); Wine's list does nothing",
}


def seen(look):
    return {name: look[name] for name in SHOWN}


def drag_below_ok(before, look):
    """Held below the list, a drag selects from where it began to at least
    the entry past the last one shown, in one notice."""
    shown = [row[0] for row in before["geometry"]["rows"]]
    first, caret = 2, look["caret"]
    return (look["selected"] == list(range(first, caret + 1)) and shown and caret > shown[-1]
            and len(look["heard"]) == 1 and look["heard"][0].startswith("selchange"))


def play_both(options):
    import gesture_run
    results, times = {}, {}
    sides = (("Linux", dict(linux_program=os.path.abspath(options.linux))),
             ("Windows", dict(win32_build=os.path.abspath(options.build), prefix=os.path.abspath(options.prefix))))
    for side, where in sides:
        began = time.monotonic()
        with gesture_run.GestureStage(**where) as stage:
            player = gesture_run.Player(stage)
            results[side] = {scenario["name"]: player.scenario(scenario) for scenario in SCENARIOS}
        times[side] = time.monotonic() - began
    return results, times


def main():
    options = wine_stage.comparison_options()
    if options is None:
        return wine_stage.SKIP
    if not os.path.isdir(options.prefix):
        wine_stage.make_prefix(os.path.abspath(options.prefix))
    results, times = play_both(options)
    failed, differences = [], 0
    for scenario in SCENARIOS:
        name = scenario["name"]
        print(f"{name} (focus on {scenario['focus']})")
        for index, step in enumerate(scenario["steps"]):
            ours, theirs = results["Linux"][name][index + 1], results["Windows"][name][index + 1]
            if step[0] == "drag_below":
                fine = all(drag_below_ok(results[side][name][index], results[side][name][index + 1])
                           for side in results)
                print(f"  {step}: {'as documented on both' if fine else 'differs'}")
                print(f"    Linux:   {seen(ours)}\n    Windows: {seen(theirs)}")
                if not fine:
                    failed.append(f"{name} step {index}: a drag held below the list")
                continue
            same = seen(ours) == seen(theirs)
            known = KNOWN.get((name, index))
            mark = "same" if same else ("differs, known" if known else "DIFFERS")
            print(f"  {step}: {mark}")
            print(f"    Linux:   {seen(ours)}")
            if not same:
                differences += 1
                print(f"    Windows: {seen(theirs)}")
                if known:
                    print(f"    why: {known}")
                else:
                    failed.append(f"{name} step {index} {step}")
            elif known:
                failed.append(f"{name} step {index}: named as a difference, but the two agree now")
    for side, seconds in times.items():
        print(f"figure: {side} side = {seconds:.1f} s")
    print(f"{differences} steps differ, each named in KNOWN" if not failed else "")
    if failed:
        print("the backends disagree where they should not:\n  " + "\n  ".join(failed))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
