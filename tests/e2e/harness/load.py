"""Load for a check that plays on a busy machine: processes that keep every
core this process may run on busy, as a user's other programs do."""

import os
import subprocess


class Spinners:
    """Processes that keep every core this process may run on busy (as
    nproc counts them), each ending by itself after limit_s, stopped by
    their process ids."""

    def __init__(self, per_core, limit_s):
        spin = f"import time\nend = time.monotonic() + {limit_s}\nwhile time.monotonic() < end: pass\n"
        self.processes = [subprocess.Popen(["/usr/bin/python3", "-c", spin])
                          for _ in range(per_core * len(os.sched_getaffinity(0)))]

    def stop(self):
        for process in self.processes:
            process.kill()
        for process in self.processes:
            process.wait()
