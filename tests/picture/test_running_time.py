#!/usr/bin/env python3
"""The hearts move as evenly after a year of running as in the first seconds:
stills written by corvelle-still (which takes the seconds since start, as the
screensaver's clock counts them) one display refresh apart.

- At 10 s, 18 h, 3 days, 7 days, 30 days and a year, seven stills at
  t + k/60 (k = 0..6): each differs from the one before, and the six steps
  are even, the largest change at most 1.6 times the smallest. Steps are
  compared within one moment only: how much a step changes depends on where
  the hearts are.
- Across a wrap of the shader's time to the picture's period (500/3 s; a
  multiple of it lies between the third and the fourth still) the stills
  change no more than neighbouring frames do: the same checks.

Runs under tests/support/with_xvfb.py; the stills are small (llvmpipe).
Without CORVELLE_STILL every test is skipped and the script exits with 77.
"""
import os
import subprocess
import sys
import unittest

import numpy as np
from PIL import Image

from still_folder import StillFolderTestCase  # noqa: E402

STILL = os.environ.get("CORVELLE_STILL")
SIZE = (128, 72)
REFRESH = 1.0 / 60.0
STEPS = 6
EVENNESS = 1.6  # the largest step over the smallest
RENDER_TIMEOUT = 120
PERIOD = 500.0 / 3.0  # the picture's period in seconds (math/shader_time.h)

DAY = 86400.0
AGES = [("10 s", 10.0), ("18 h", 18 * 3600.0), ("3 days", 3 * DAY), ("7 days", 7 * DAY),
        ("30 days", 30 * DAY), ("1 year", 365 * DAY)]


def wrap_after(seconds):
    """The first multiple of the period after `seconds` (whole periods)."""
    return (int(seconds / PERIOD) + 1) * PERIOD


# Wraps between the third and the fourth still: a few seconds in, after
# 7 days and after a year.
WRAPS = [("first wrap", PERIOD), ("after 7 days", wrap_after(7 * DAY)), ("after 1 year", wrap_after(365 * DAY))]


@unittest.skipUnless(STILL, "CORVELLE_STILL names no corvelle-still to take the stills")
class RunningTimeTest(StillFolderTestCase):
    folder_prefix = "running-time-"

    def setUp(self):
        self.assertTrue(os.path.isfile(STILL), "corvelle-still is in the build but not built: %s" % STILL)
        super().setUp()

    def still(self, seconds):
        out = os.path.join(self.folder, "still-%r.png" % seconds)
        result = subprocess.run([STILL, "--time", repr(seconds), "--size", "%dx%d" % SIZE, "--out", out],
                                stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=RENDER_TIMEOUT)
        self.assertEqual(result.returncode, 0, "corvelle-still failed:\n%s" % result.stdout.decode(errors="replace"))
        with Image.open(out) as image:
            return np.asarray(image.convert("RGBA"), dtype=np.int32)

    def steps(self, first):
        """How much each of six refresh steps from `first` on changes the
        picture: the sum of absolute differences over all channels."""
        stills = [self.still(first + k * REFRESH) for k in range(STEPS + 1)]
        return [int(np.abs(stills[k + 1] - stills[k]).sum()) for k in range(STEPS)]

    def check_even(self, name, first):
        steps = self.steps(first)
        message = "%s (from %r s): steps %s" % (name, first, steps)
        if min(steps) == 0 or max(steps) > EVENNESS * min(steps):
            self.keep = True
            message += "; stills kept in %s" % self.folder
        self.assertGreater(min(steps), 0, "a still repeats the one before: " + message)
        self.assertLessEqual(max(steps), EVENNESS * min(steps), "uneven steps: " + message)
        return steps

    def test_even_steps_at_every_running_time(self):
        for name, age in AGES:
            with self.subTest(running=name):
                print("%-8s %s" % (name, self.check_even(name, age)), flush=True)

    def test_a_wrap_changes_no_more_than_neighbouring_frames(self):
        for name, wrap in WRAPS:
            with self.subTest(wrap=name):
                # The wrap lies half a refresh after the third still.
                steps = self.check_even(name, wrap - 2.5 * REFRESH)
                across = steps[2]
                print("%-12s %s, across the wrap %d" % (name, steps, across), flush=True)
                self.assertLessEqual(across, EVENNESS * min(steps[:2] + steps[3:]))


def main():
    program = unittest.main(exit=False)
    result = program.result
    if result.testsRun and len(result.skipped) == result.testsRun:
        print("skipped: CORVELLE_STILL names no corvelle-still", file=sys.stderr)
        sys.exit(77)
    sys.exit(0 if result.wasSuccessful() else 1)


if __name__ == "__main__":
    main()
