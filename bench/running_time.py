#!/usr/bin/env python3
"""How evenly the hearts move after a long run: for each running time, 61
stills from corvelle-still one 60 Hz refresh apart (t + n/60, n = 0..60),
on a private Xvfb screen.

For each running time it prints the step of the float time the shader sees
(the largest over the 61 times; worked out as the program makes it, the
seconds wrapped to the picture's period 500/3 s, then narrowed), how many of
the 60 steps repeat the picture exactly, and how much the steps change the
picture (the sum of absolute channel differences): smallest, median, largest
and largest over smallest.

    bench/running_time.py [--still PATH] [--size WxH] [--no-wrap]

--still measures another build's corvelle-still (e.g. an older one); with
--no-wrap the time column is worked out for a program that narrows the
seconds without wrapping them.
"""
import argparse
import os
import statistics
import subprocess
import sys
import tempfile

import numpy as np
from PIL import Image

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE_DIR = os.path.dirname(HERE)
sys.path.insert(0, os.path.join(SOURCE_DIR, "tests", "support"))
from harness import Desktop  # noqa: E402

PERIOD = 500.0 / 3.0  # math/shader_time.h
REFRESH = 1.0 / 60.0
TIMES = [("10 s", 10.0), ("18.2 h (65 536 s)", 65536.0), ("Friday 18:00 to Monday 09:00 (226 800 s)", 226800.0),
         ("72.8 h (262 144 s)", 262144.0), ("7 days", 7 * 86400.0), ("30 days", 30 * 86400.0),
         ("1 year", 365 * 86400.0)]


def float_step(seconds, wrap):
    shown = np.float32(seconds % PERIOD if wrap and seconds >= PERIOD else seconds)
    return float(np.spacing(shown))


def fraction(step):
    return "2^%d s" % round(np.log2(step))


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--still", default=os.path.join(SOURCE_DIR, "build", "linux", "bin", "corvelle-still"))
    parser.add_argument("--size", default="320x180")
    parser.add_argument("--no-wrap", action="store_true")
    args = parser.parse_args()
    width, height = (int(v) for v in args.size.split("x"))
    folder = tempfile.mkdtemp(prefix="running-time-")
    print("| running since | time step | repeated frames in 60 | change per step: smallest, median, largest "
          "| largest / smallest |")
    print("|---|---|---|---|---|")
    with Desktop(width + 16, height + 16) as desktop:
        for name, start in TIMES:
            stills = []
            for n in range(61):
                out = os.path.join(folder, "still-%d.png" % n)
                subprocess.run([args.still, "--time", repr(start + n * REFRESH), "--size", args.size, "--out", out],
                               env=desktop.env(), check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
                with Image.open(out) as image:
                    stills.append(np.asarray(image.convert("RGBA"), dtype=np.int64))
            steps = [int(np.abs(stills[n + 1] - stills[n]).sum()) for n in range(60)]
            repeats = sum(1 for s in steps if s == 0)
            step = max(float_step(start + n * REFRESH, not args.no_wrap) for n in range(61))
            moving = [s for s in steps if s > 0]
            ratio = "%.2f" % (max(moving) / min(moving)) if moving else "-"
            print("| %s | %s | %d | %d, %d, %d | %s |" % (name, fraction(step), repeats, min(steps),
                                                          statistics.median(steps), max(steps), ratio), flush=True)
    for entry in os.listdir(folder):
        os.unlink(os.path.join(folder, entry))
    os.rmdir(folder)


if __name__ == "__main__":
    main()
