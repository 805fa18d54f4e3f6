#!/usr/bin/python3
"""The frame benchmark behind scripts/bench (run by Debian's Python; needs
both builds, build/linux and build/windows, with their bench/ targets).

1. Frame cost: corvelle-bench at 1920 x 1080, 1280 x 720 and the preview
   window's 152 x 112 draws frames of four fragment shaders in turn, in one
   process with the product's scene code: the floor (a one-line shader that
   writes a constant colour, the cheapest full-screen pass), the product,
   the previous version of the hearts shader and the literal one (the
   baseline). It compares the hearts pictures with the picture test's
   measure.
2. Start-up and memory: on a private 1920 x 1080 Xvfb screen,
   first-frame-probe starts the screensaver full screen ("/s") and measures
   the time to its first frame on the screen and its peak resident memory:
   corvelle and Corvelle.scr (under Wine) as built, beside corvelle-previous
   and corvelle-baseline (Corvelle-previous.scr, Corvelle-baseline.scr), the
   same programs with the previous and the literal shader. Runs go round
   the programs in turn; each compiles its shaders afresh (Mesa's shader
   cache is off). The Linux programs once more on a 152 x 112 screen, the
   preview window's size, where the first frame is cheap and compile time
   shows.

Usage: run_bench.py [--frames N] [--runs N]
"""
import argparse
import os
import platform
import re
import statistics
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE_DIR = os.path.dirname(HERE)
sys.path.insert(0, os.path.join(SOURCE_DIR, "tests", "support"))
from harness import Desktop, WinePrefix  # noqa: E402

LINUX = os.path.join(SOURCE_DIR, "build", "linux")
WINDOWS = os.path.join(SOURCE_DIR, "build", "windows")
BENCH = os.path.join(LINUX, "bench", "corvelle-bench")
PROBE = os.path.join(LINUX, "bench", "first-frame-probe")
SIZES = [(1920, 1080), (1280, 720), (152, 112)]
SHADERS = ["floor", "product", "previous", "baseline"]
SCREEN = (1920, 1080)
SMALL_SCREEN = (152, 112)
COLD_SHADERS = {"MESA_SHADER_CACHE_DISABLE": "true"}

# Safety nets only: a baseline frame at 1920 x 1080 takes about a second here.
FRAMES_TIMEOUT = 900
START_TIMEOUT = 300


def machine():
    cpu = "unknown CPU"
    with open("/proc/cpuinfo") as info:
        for line in info:
            if line.startswith("model name"):
                cpu = line.split(":", 1)[1].strip()
                break
    return "%s, %d cores, %s" % (cpu, os.cpu_count(), platform.platform(terse=True))


def renderer(desktop):
    result = subprocess.run(["glxinfo", "-B"], env=desktop.env(), capture_output=True, text=True, timeout=60)
    found = re.search(r"OpenGL renderer string: (.*)", result.stdout)
    version = re.search(r"OpenGL version string: (.*)", result.stdout)
    return "%s; %s" % (found.group(1) if found else "unknown renderer", version.group(1) if version else "")


def frame_costs(desktop, width, height, frames):
    """{"floor": (wall, cpu), "product": ..., "previous": ..., "baseline": ..., "similar": {what: bool}}
    from one corvelle-bench run."""
    result = subprocess.run([BENCH, "--size", "%dx%d" % (width, height), "--frames", str(frames)],
                            env=desktop.env(**COLD_SHADERS), capture_output=True, text=True,
                            timeout=FRAMES_TIMEOUT)
    if result.returncode != 0:
        raise SystemExit("corvelle-bench failed:\n%s%s" % (result.stdout, result.stderr))
    costs = {"similar": {}, "build": {}}
    for line in result.stdout.splitlines():
        fields = line.split()
        if fields[:2] == ["RESULT", "ms"]:
            costs[fields[2]] = (float(fields[3]), float(fields[4]))
        elif fields[:2] == ["RESULT", "build"]:
            costs["build"][fields[2]] = (float(fields[3]), float(fields[4]))
        elif fields[:2] == ["RESULT", "similar"]:
            costs["similar"][fields[2]] = fields[3] == "1"
        elif "FAILED" in line:
            print("    %s %dx%d: %s" % ("failed check at", width, height, line))
    return costs


def start_up(command, env):
    """(seconds to the first frame, peak resident MB) of one start of `command`."""
    result = subprocess.run([PROBE, "--"] + command, env=env, capture_output=True, text=True,
                            timeout=START_TIMEOUT)
    if result.returncode != 0:
        raise SystemExit("first-frame-probe %s failed: %s" % (" ".join(command), result.stderr.strip()))
    values = dict(line.split() for line in result.stdout.splitlines())
    return float(values["first-frame-ms"]) / 1e3, float(values["peak-rss-kb"]) / 1024


def compare_starts(commands, env, runs, warm_up):
    """{name: [(seconds, MB), ...]} of `runs` starts of each command in turn, after `warm_up` rounds."""
    figures = {name: [] for name in commands}
    order = list(commands)
    for run in range(warm_up + runs):
        names = order[run % len(order):] + order[:run % len(order)]
        for name in names:
            measured = start_up(commands[name], env)
            if run >= warm_up:
                figures[name].append(measured)
    return figures


def median_of(figures, index):
    return statistics.median(f[index] for f in figures)


def print_start_table(title, figures):
    names = list(figures)
    print("  %-34s" % title + "".join("%10s" % name for name in names))
    print("  %-34s" % "start to first frame (median)" + "".join("%9.2fs" % median_of(figures[n], 0) for n in names))
    print("  %-34s" % "peak resident memory (median)" + "".join("%8.1fMB" % median_of(figures[n], 1) for n in names))


def print_frame_table(rows, index, what):
    print("  %-9s %9s %9s %9s %9s   %s" % (what, "floor", "product", "previous", "literal",
                                          "product/floor  product/previous  literal/product"))
    for size, costs in rows:
        f, p, v, b = (costs[name][index] for name in SHADERS)
        print("  %-9s %9.1f %9.1f %9.1f %9.1f   %12.1fx %17.2fx %16.1fx" % (size, f, p, v, b, p / f, p / v, b / p))


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--frames", type=int, default=7, help="timed frames of each shader per size")
    parser.add_argument("--runs", type=int, default=3, help="starts of each program per platform")
    args = parser.parse_args()
    for path in (BENCH, PROBE, os.path.join(LINUX, "bin", "corvelle"),
                 os.path.join(LINUX, "bench", "corvelle-previous"), os.path.join(LINUX, "bench", "corvelle-baseline"),
                 os.path.join(WINDOWS, "bin", "Corvelle.scr"), os.path.join(WINDOWS, "bench", "Corvelle-previous.scr"),
                 os.path.join(WINDOWS, "bench", "Corvelle-baseline.scr")):
        if not os.path.exists(path):
            raise SystemExit("%s is missing: scripts/bench builds it" % path)

    with Desktop(*SCREEN) as desktop:
        print("machine: %s" % machine())
        print("OpenGL:  %s" % renderer(desktop))
        print()
        print("Frame cost in ms, median of %d frames after one warm-up, the four shaders in turn:" % args.frames)
        rows = []
        for width, height in SIZES:
            costs = frame_costs(desktop, width, height, args.frames)
            rows.append(("%dx%d" % (width, height), costs))
        print_frame_table(rows, 0, "wall")
        print_frame_table(rows, 1, "CPU")
        print("  Build of each shader (a new program, then its first frame), wall ms (CPU ms):")
        print("  %-9s" % "" + "".join("%18s" % name for name in SHADERS))
        for size, costs in rows:
            print("  %-9s" % size + "".join("%18s" % ("%.0f (%.0f)" % costs["build"][name]) for name in SHADERS))
        print("  (wall: the frame's time on the clock; CPU: the time of all the process's threads, which")
        print("  other work on the machine disturbs less)")
        for size, costs in rows:
            print("  pictures at %s: %s" % (size, ", ".join(
                "%s %s" % (what.replace("-vs-", " vs "), "similar" if ok else "NOT SIMILAR")
                for what, ok in costs["similar"].items())))
        print()

        print("Start-up on a %dx%d screen, %d runs of each, in turn, shader cache off:" % (SCREEN + (args.runs,)))
        linux = {"product": [os.path.join(LINUX, "bin", "corvelle"), "/s"],
                 "previous": [os.path.join(LINUX, "bench", "corvelle-previous"), "/s"],
                 "literal": [os.path.join(LINUX, "bench", "corvelle-baseline"), "/s"]}
        print_start_table("Linux: corvelle /s", compare_starts(linux, desktop.env(**COLD_SHADERS), args.runs, 0))
        with WinePrefix(desktop) as prefix:
            wine = {"product": ["wine", os.path.join(WINDOWS, "bin", "Corvelle.scr"), "/s"],
                    "previous": ["wine", os.path.join(WINDOWS, "bench", "Corvelle-previous.scr"), "/s"],
                    "literal": ["wine", os.path.join(WINDOWS, "bench", "Corvelle-baseline.scr"), "/s"]}
            # One discarded round: the first start in a prefix also starts Wine's own services.
            print_start_table("Wine: Corvelle.scr /s", compare_starts(wine, prefix.env(**COLD_SHADERS), args.runs, 1))
    # On a small screen the first frame costs little and the shader's compile
    # time is most of the difference.
    with Desktop(*SMALL_SCREEN) as desktop:
        print()
        print("Start-up on a %dx%d screen, %d runs of each, in turn, shader cache off:"
              % (SMALL_SCREEN + (args.runs,)))
        print_start_table("Linux: corvelle /s", compare_starts(linux, desktop.env(**COLD_SHADERS), args.runs, 0))


if __name__ == "__main__":
    main()
