"""The Linux program's --fps, as a user sees it: light text in the lower left
corner of the screen that the plain run lacks, while the rest of the picture
stays red hearts on black. (tests/scene/frame_rate_text_test.cpp compares a
frame with and without the line pixel by pixel.)"""
import os
import sys
import time
import unittest

import numpy

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
import harness  # noqa: E402
from harness import Desktop, SCREENSAVER_TITLE, linux_program, stop, wait_exit  # noqa: E402
from picture_checks import off_palette_fraction, red_fraction  # noqa: E402

EXIT_TIMEOUT = 60  # a safety net, not a speed bound
DRAW_TIMEOUT = 120

# Screen sizes: a preview's, and one where the text is drawn twice as large.
SCREENS = [(160, 120), (480, 480)]


def light(rgb):
    """Where a pixel is near white: the text, never a heart."""
    return (rgb[..., 0] > 200) & (rgb[..., 1] > 200) & (rgb[..., 2] > 200)


class FrameRateTest(unittest.TestCase):
    def screenshot_of_a_run(self, desktop, args):
        """A screenshot taken once the hearts are drawn and the line has had
        two seconds to show its first figures; the run then ends on a key."""
        process = desktop.start([linux_program()] + args)
        self.addCleanup(lambda: (stop(process), process.stdout.close(), process.stderr.close()))
        window = desktop.wait_for_window(SCREENSAVER_TITLE, process=process)
        deadline = time.monotonic() + DRAW_TIMEOUT
        while red_fraction(desktop.screenshot()) < 0.01:
            self.assertIsNone(process.poll(), "the screensaver ended before it drew hearts")
            self.assertLess(time.monotonic(), deadline, "no hearts within %d s" % DRAW_TIMEOUT)
            time.sleep(0.3)
        time.sleep(2)
        rgb = desktop.screenshot()
        desktop.key(window, "a")
        self.assertEqual((wait_exit(process, EXIT_TIMEOUT), process.stdout.read(), process.stderr.read()),
                         (0, "", ""))
        return rgb

    def test_fps_puts_light_text_in_the_lower_left_corner_only(self):
        harness.require_file(self, linux_program())
        for width, height in SCREENS:
            with self.subTest(screen="%dx%d" % (width, height)):
                with Desktop(width, height) as desktop:
                    plain = self.screenshot_of_a_run(desktop, ["/s"])
                    shown = self.screenshot_of_a_run(desktop, ["--fps", "/s"])
                self.assertEqual(int(light(plain).sum()), 0, "the plain run shows light pixels")
                # The corner: the left half of the bottom quarter.
                corner = numpy.zeros(light(shown).shape, dtype=bool)
                corner[height * 3 // 4:, :width // 2] = True
                text = light(shown)
                scale = max(1, min(width, height) // 240)
                self.assertGreater(int(text[corner].sum()), 60 * scale * scale, "too few light text pixels")
                self.assertEqual(int(text[~corner].sum()), 0, "light pixels outside the lower left corner")
                # The text grows with the screen: its lit rows span about 15 font pixels.
                rows = numpy.nonzero(text.any(axis=1))[0]
                self.assertGreaterEqual(rows.max() - rows.min() + 1, 14 * scale)
                # Elsewhere the picture is what the plain run shows: red hearts on black.
                self.assertGreater(red_fraction(shown[~corner]), 0.01)
                self.assertLess(off_palette_fraction(shown[~corner]), 0.001)


if __name__ == "__main__":
    harness.main()
