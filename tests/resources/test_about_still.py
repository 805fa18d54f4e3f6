#!/usr/bin/python3
"""BITMAP 101, the About window's picture, is what tools/gen_about_still.py
makes from a still that corvelle-still renders now: the committed file is
that output, header and all, and its pixels are those of a fresh render."""
import io
import os
import subprocess
import sys
import tempfile
import unittest

import numpy
from PIL import Image

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE_DIR = os.environ.get("CORVELLE_SOURCE_DIR", os.path.join(HERE, "..", ".."))
GENERATOR = os.path.join(SOURCE_DIR, "tools", "gen_about_still.py")
COMMITTED = os.path.join(SOURCE_DIR, "resources", "bitmaps", "about_hearts.bmp")
CORVELLE_STILL = os.path.join(os.environ["CORVELLE_LINUX_BIN"], "corvelle-still")
PIXELS_AT = 14 + 40  # file header, then the 40-byte info header
# llvmpipe may round a last bit differently on another processor; after 64
# pixels are averaged into one that moves a channel by a level or two at most.
# Another moment, another scaling or another way of laying the frame on
# black moves many pixels by far more.
LEVELS = 2


def pixels(bmp_bytes):
    with Image.open(io.BytesIO(bmp_bytes)) as image:
        return numpy.asarray(image.convert("RGB"), dtype=int)


class AboutStillTest(unittest.TestCase):
    def test_committed_picture_is_the_generators_output(self):
        with tempfile.TemporaryDirectory() as out, open(COMMITTED, "rb") as f:
            committed = f.read()
            subprocess.run([sys.executable, GENERATOR, CORVELLE_STILL, out], check=True, timeout=600)
            with open(os.path.join(out, "bitmaps", "about_hearts.bmp"), "rb") as f:
                made = f.read()
        self.assertEqual(len(made), len(committed))
        self.assertEqual(made[:PIXELS_AT], committed[:PIXELS_AT], "headers differ")
        self.assertEqual(made[-2:], committed[-2:])
        difference = numpy.abs(pixels(made) - pixels(committed))
        self.assertLessEqual(int(difference.max()), LEVELS, "%d channel values differ by more than %d levels"
                             % (int((difference > LEVELS).sum()), LEVELS))


if __name__ == "__main__":
    unittest.main()
