#!/usr/bin/python3
"""Writes the About window's picture, BITMAP 101, as a still of the screensaver itself.

    resources/bitmaps/about_hearts.bmp   110 x 83, 24 bits a pixel, no colour table;
                                         the resource (without the file header) ends
                                         with two zero bytes: 27,598 bytes

corvelle-still renders the frame at STILL_TIME seconds SCALE times as large each
way (880 x 664: the same view, since the height spans the screensaver's view
whatever the size). The frame is laid over black by its alpha, and each
SCALE x SCALE block becomes one pixel, averaged in linear light so that small
bright edges keep their weight as they do for the eye, then written in sRGB.

Needs a display for corvelle-still (DISPLAY; tests/support/with_xvfb.py gives a
private one) and numpy and PIL (Debian's python3-numpy and python3-pil, hence
/usr/bin/python3).

Usage: gen_about_still.py CORVELLE_STILL [OUTPUT_DIR]   (default: the resources folder)
"""
import os
import subprocess
import sys
import tempfile

import numpy as np
from PIL import Image

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import dib  # noqa: E402

DEFAULT_OUTPUT_DIR = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "resources")
ABOUT_PATH = os.path.join("bitmaps", "about_hearts.bmp")

WIDTH, HEIGHT = 110, 83
SCALE = 8
# A moment with sharp, plainly heart-shaped hearts at the right, small far
# ones and a blurred near one at the left: the depth the screensaver shows.
STILL_TIME = 33.0


def render(corvelle_still):
    """The frame as floats 0..1, RGBA, rows top-down, SCALE times the picture's size."""
    with tempfile.TemporaryDirectory(prefix="corvelle-about-") as folder:
        path = os.path.join(folder, "still.png")
        subprocess.run([corvelle_still, "--time", repr(STILL_TIME), "--size",
                        "%dx%d" % (WIDTH * SCALE, HEIGHT * SCALE), "--out", path],
                       check=True, stdout=subprocess.DEVNULL, timeout=300)
        with Image.open(path) as image:
            return np.asarray(image.convert("RGBA"), dtype=np.float64) / 255


def to_linear(srgb):
    return np.where(srgb <= 0.04045, srgb / 12.92, ((srgb + 0.055) / 1.055) ** 2.4)


def to_srgb(linear):
    return np.where(linear <= 0.0031308, linear * 12.92, 1.055 * linear ** (1 / 2.4) - 0.055)


def scaled_down(frame):
    """8-bit RGB rows, top-down: the frame over black, SCALE x SCALE blocks averaged."""
    over_black = frame[..., :3] * frame[..., 3:4]
    blocks = to_linear(over_black).reshape(HEIGHT, SCALE, WIDTH, SCALE, 3).mean(axis=(1, 3))
    return np.round(np.clip(to_srgb(blocks), 0, 1) * 255).astype(np.uint8)


def bitmap_file(rgb):
    rows = [rgb[row, :, ::-1].tobytes() for row in range(HEIGHT - 1, -1, -1)]  # bottom-up, B G R
    pixels = dib.pack_rows(rows, WIDTH, 24)
    resource = dib.info_header(WIDTH, HEIGHT, 24, len(pixels), pixels_per_metre=2835) + pixels + bytes(2)
    return dib.bmp_file(resource)


def main():
    if len(sys.argv) not in (2, 3):
        sys.exit(__doc__)
    output_dir = sys.argv[2] if len(sys.argv) == 3 else DEFAULT_OUTPUT_DIR
    data = bitmap_file(scaled_down(render(sys.argv[1])))
    path = os.path.join(output_dir, ABOUT_PATH)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)


if __name__ == "__main__":
    main()
