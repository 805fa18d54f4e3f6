"""The Linux program as a daemon's log and a terminal see it: nothing on
standard output over a whole run, and nothing on standard error when it ends
normally, also when another client destroys its own window (full screen or
--window) under it; then it ends with exit code 0, as a daemon's window
destroyed under it does."""
import os
import sys
import time
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
import harness  # noqa: E402
from harness import Desktop, SCREENSAVER_TITLE, linux_program, stop, wait_exit  # noqa: E402
from picture_checks import red_fraction  # noqa: E402

EXIT_TIMEOUT = 60  # a safety net, not a speed bound
DRAW_TIMEOUT = 120

# (name, switches, how the run ends): "key" presses a key in the window,
# "destroyed" has another client destroy the window (xdotool windowclose).
RUNS = [
    ("full screen, a key", ["/s"], "key"),
    ("--window, a key", ["--window"], "key"),
    ("full screen, its window destroyed", ["/s"], "destroyed"),
    ("--window, its window destroyed", ["--window"], "destroyed"),
]


class QuietEndTest(unittest.TestCase):
    def setUp(self):
        harness.require_file(self, linux_program())
        self.desktop = Desktop(160, 120).__enter__()
        self.addCleanup(self.desktop.__exit__, None, None, None)

    def wait_for_hearts(self, process):
        """Waits until hearts are on screen: the model is loaded and frames are swapped."""
        deadline = time.monotonic() + DRAW_TIMEOUT
        while red_fraction(self.desktop.screenshot()) < 0.01:
            self.assertIsNone(process.poll(), "the screensaver ended before it drew hearts")
            self.assertLess(time.monotonic(), deadline, "no hearts within %d s" % DRAW_TIMEOUT)
            time.sleep(0.3)

    def test_runs_write_nothing_and_end_with_zero(self):
        for name, args, end in RUNS:
            with self.subTest(name):
                process = self.desktop.start([linux_program()] + args)
                self.addCleanup(lambda p=process: (stop(p), p.stdout.close(), p.stderr.close()))
                window = self.desktop.wait_for_window(SCREENSAVER_TITLE, process=process)
                self.wait_for_hearts(process)
                # A few more frames after the first, each a chance to write.
                time.sleep(1)
                if end == "key":
                    self.desktop.key(window, "a")
                else:
                    self.desktop.xdotool("windowclose", str(window))
                code = wait_exit(process, EXIT_TIMEOUT)
                self.assertIsNotNone(code, "still running %d s after the end" % EXIT_TIMEOUT)
                self.assertEqual((code, process.stdout.read(), process.stderr.read()), (0, "", ""))


if __name__ == "__main__":
    harness.main()
