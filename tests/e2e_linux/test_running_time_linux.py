"""The Linux program's own frames move after days of running: the screensaver
full screen on a small screen with its clock started 30 days and a year out
(aged_clock.so, preloaded; the program itself is unchanged), and screenshots
a few frames apart show a new picture each time. When the clock is narrowed
to float without wrapping, the picture stands still for a quarter of a
second at 30 days and for two seconds at a year."""
import os
import sys
import time
import unittest

import numpy as np

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "support"))
sys.path.insert(0, os.path.join(HERE, "..", "soak"))
import harness  # noqa: E402
from harness import Desktop, SCREENSAVER_TITLE, linux_program, stop  # noqa: E402
from soak import read_clock_report  # noqa: E402

DAY = 86400.0
SHOTS = 12
SHOT_GAP = 0.1  # seconds between screenshots, several frames at 60 Hz
# A loaded machine may hold the program back for a moment: one pair of
# screenshots may show the same frame.
SAME_PAIRS_ALLOWED = 1
CLOCK_TIMEOUT = 60  # a safety net, not a speed bound


class RunningTimeLinuxTest(unittest.TestCase):
    def test_frames_move_after_days_of_running(self):
        aged_clock = linux_program("aged_clock.so")
        harness.require_file(self, linux_program())
        harness.require_file(self, aged_clock)
        for name, start in (("30 days", 30 * DAY), ("1 year", 365 * DAY)):
            with self.subTest(running=name), Desktop(96, 72) as desktop:
                clock_path = os.path.join(desktop.runtime_dir, "clock-report.txt")
                env = desktop.env(LD_PRELOAD=aged_clock, CORVELLE_SOAK_CLOCK_START=repr(start),
                                  CORVELLE_SOAK_CLOCK_REPORT=clock_path)
                process = desktop.start([linux_program(), "/s"], env=env)
                try:
                    desktop.wait_for_window(SCREENSAVER_TITLE, process=process)
                    deadline = time.monotonic() + CLOCK_TIMEOUT
                    while not read_clock_report(clock_path) and time.monotonic() < deadline:
                        time.sleep(0.2)
                    clocks = read_clock_report(clock_path)
                    self.assertTrue(clocks, "the clock was never read")
                    self.assertGreaterEqual(clocks[0], start, "the clock did not start %s out" % name)
                    time.sleep(0.5)  # past the first frames
                    shots = []
                    for _ in range(SHOTS):
                        shots.append(desktop.screenshot().astype(np.int32))
                        time.sleep(SHOT_GAP)
                    self.assertIsNone(process.poll(), "the screensaver ended early")
                finally:
                    stop(process)
                changes = [int(np.abs(shots[i + 1] - shots[i]).sum()) for i in range(SHOTS - 1)]
                print("%s: changes between screenshots %s" % (name, changes), flush=True)
                self.assertGreater(max(changes), 0, "the picture never moved")
                self.assertLessEqual(changes.count(0), SAME_PAIRS_ALLOWED,
                                     "the picture stood still between screenshots: %s" % changes)


if __name__ == "__main__":
    unittest.main()
