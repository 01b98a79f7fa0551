"""What a check says: each expectation met or not, and the figures measured.

A check goes on after a failed expectation where it can, so one run shows
every fault it reaches; a failure that leaves nothing to look at stops it."""

import sys


class Stop(Exception):
    """A failure after which the check cannot go on."""


class Report:
    def __init__(self, name):
        self.name = name
        self.failures = []

    def note(self, text):
        print(f"  {text}", flush=True)

    def figure(self, label, value, unit=""):
        if isinstance(value, float):
            value = f"{value:.2f}"
        print(f"  figure: {label} = {value}{(' ' + unit) if unit else ''}", flush=True)

    def expect(self, condition, what, detail=""):
        mark = "ok  " if condition else "FAIL"
        print(f"  {mark} {what}" + (f": {detail}" if detail and not condition else ""), flush=True)
        if not condition:
            self.failures.append(what + (f": {detail}" if detail else ""))
        return bool(condition)

    def expect_equal(self, actual, expected, what):
        return self.expect(actual == expected, what, f"got {actual!r}, expected {expected!r}")

    def require(self, condition, what, detail=""):
        if not self.expect(condition, what, detail):
            raise Stop(what)

    def finish(self):
        if self.failures:
            print(f"{self.name}: {len(self.failures)} failed", flush=True)
            for failure in self.failures:
                print(f"  - {failure}", flush=True)
            return 1
        print(f"{self.name}: passed", flush=True)
        return 0


def fail_run(message):
    print(message, file=sys.stderr, flush=True)
    return 1
