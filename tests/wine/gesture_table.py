"""The user's gestures on the main window's list and buttons, one table for
both window systems (compare_gestures.py plays it through the display).

The list (scenarios/gesture_scenarios.cpp) holds ten files, "[..]" and five
directories, sorted:
    0 alpha  1 apple  2 bell  3 cello  4 drum  5 echo  6 flute  7 gong
    8 harp  9 horn  10 [..]  11 [bass]  12 [choir]  13 [harp]  14 [sub]
    15 [zither]
and shows fewer than all of them. Every scenario starts afresh: nothing
selected, the caret on entry 0, the focus where "focus" says.

A step is one of
    ("key", "shift+Down")        a key, with modifiers held around it
    ("click", ROW, "ctrl")       a click on an entry, modifiers or ""
    ("double", ROW)              a double-click on an entry
    ("drag", FROM, TO)           press on FROM, move over to TO, release
    ("drag_below", FROM)         press on FROM, move under the list, release
    ("press", ROW), ("move", ROW), ("release",)
                                 the button pressed on an entry, moved with it
                                 held, let go: what shows in between
and after each the program is asked what it shows."""

SCENARIOS = [
    {"name": "click", "focus": "list", "steps": [("click", 2, ""), ("click", 5, ""), ("click", 5, "")]},
    {"name": "shift_click", "focus": "list",
     "steps": [("click", 2, ""), ("click", 5, "shift"), ("click", 0, "shift")]},
    {"name": "ctrl_click", "focus": "list",
     "steps": [("click", 1, ""), ("click", 3, "ctrl"), ("click", 1, "ctrl"), ("click", 6, "ctrl+shift")]},
    {"name": "click_from_play", "focus": "play", "steps": [("click", 4, "")]},
    {"name": "drag", "focus": "list", "steps": [("drag", 1, 4), ("drag", 5, 3)]},
    {"name": "drag_below", "focus": "list", "steps": [("drag_below", 2)]},
    {"name": "press_then_release", "focus": "list", "steps": [("press", 3), ("release",)]},
    {"name": "drag_held", "focus": "list", "steps": [("click", 6, ""), ("press", 1), ("move", 3), ("release",)]},
    {"name": "shift_click_first", "focus": "list", "steps": [("click", 3, "shift")]},
    {"name": "shift_key_first", "focus": "list", "steps": [("key", "shift+Down"), ("key", "shift+Down")]},
    {"name": "double_file", "focus": "list", "steps": [("double", 3)]},
    {"name": "double_directory", "focus": "list", "steps": [("click", 1, ""), ("key", "End"), ("double", 11)]},
    {"name": "arrows", "focus": "list",
     "steps": [("key", "Down"), ("key", "Down"), ("key", "Up"), ("key", "Right"), ("key", "Left")]},
    {"name": "edges", "focus": "list",
     "steps": [("key", "Up"), ("key", "Up"), ("key", "Home"), ("key", "End"), ("key", "Down")]},
    {"name": "pages", "focus": "list",
     "steps": [("key", "Next"), ("key", "Next"), ("key", "Next"), ("key", "Prior"), ("key", "Prior")]},
    {"name": "shift_keys", "focus": "list",
     "steps": [("key", "Down"), ("key", "shift+Down"), ("key", "shift+Down"), ("key", "shift+Up"),
               ("key", "shift+End"), ("key", "shift+Home"), ("key", "shift+Next")]},
    {"name": "ctrl_keys", "focus": "list",
     "steps": [("key", "Down"), ("key", "ctrl+Down"), ("key", "ctrl+Down"), ("key", "ctrl+Up"),
               ("key", "ctrl+End"), ("key", "ctrl+Home"), ("key", "ctrl+shift+Down")]},
    {"name": "space", "focus": "list", "steps": [("key", "Down"), ("key", "space")]},
    {"name": "ctrl_space", "focus": "list", "steps": [("key", "Down"), ("key", "ctrl+space")]},
    {"name": "shift_space", "focus": "list", "steps": [("key", "Down"), ("key", "ctrl+Down"), ("key", "shift+space")]},
    {"name": "type_ahead", "focus": "list",
     "steps": [("key", "b"), ("key", "h"), ("key", "h"), ("key", "h"), ("key", "shift+c"), ("key", "z"),
               ("key", "q")]},
    {"name": "enter", "focus": "list", "steps": [("key", "Down"), ("key", "Return"), ("key", "ctrl+Return")]},
    {"name": "backspace", "focus": "list", "steps": [("key", "Down"), ("key", "BackSpace")]},
    {"name": "escape", "focus": "list", "steps": [("key", "Escape")]},
    {"name": "tab_order", "focus": "play",
     "steps": [("key", "Tab"), ("key", "Tab"), ("key", "Tab"), ("key", "Tab"), ("key", "Tab"), ("key", "Tab"),
               ("key", "shift+Tab"), ("key", "shift+Tab")]},
    {"name": "enter_on_buttons", "focus": "play",
     "steps": [("key", "Tab"), ("key", "Tab"), ("key", "Return"), ("key", "Tab"), ("key", "space")]},
    {"name": "mnemonics", "focus": "list",
     "steps": [("key", "alt+a"), ("key", "alt+l"), ("key", "alt+h"), ("key", "alt+p"), ("key", "alt+x")]},
    {"name": "bare_letters", "focus": "play", "steps": [("key", "a"), ("key", "l"), ("key", "x")]},
]
