"""The soak run behind scripts/soak: the Linux screensaver full screen on a
small private Xvfb screen for a long time, watched from outside.

- Resident memory (VmRSS) is sampled every few seconds; after the first
  minute it may grow by less than 1 MB.
- GL errors are counted per frame by gl_error_probe.so (preloaded, see its
  source): there must be none at all, in the set-up or in any frame; the
  check that every frame has the errors of the first steady frame stays, so
  that a report still tells a one-off error from one of every frame.
- The frame count must grow in every minute of the run.
- CPU time (the process's user and system time, llvmpipe's threads included)
  is sampled with the memory, so a report gives both at the start and at the
  end of the run.

--clock-start SECONDS starts the screensaver's clock that far out (preloaded
aged_clock.so, see its source), as if it had been running that long: days of
running in an hour's run. The clock's readings are checked: they must show
the clock that far out.

The product is run unchanged; everything is measured from outside it.
"""
import argparse
import os
import statistics
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
import harness  # noqa: E402
from harness import Desktop, SCREENSAVER_TITLE, linux_program, stop  # noqa: E402

MEMORY_GROWTH_LIMIT_KB = 1024
STEADY_FROM_FRAME = 2  # frames 0 and 1 hold the context's and the scene's set-up


def resident_kb(pid):
    with open("/proc/%d/status" % pid) as status:
        for line in status:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    raise RuntimeError("no VmRSS for process %d" % pid)


def cpu_ticks(pid):
    """User plus system time of the process so far, in 1/100 s."""
    with open("/proc/%d/stat" % pid) as stat:
        fields = stat.read().rsplit(")", 1)[1].split()
    return int(fields[11]) + int(fields[12])  # fields 14 and 15 of the line


def read_clock_report(path):
    """The screensaver's clock readings (seconds since its moved start)."""
    if not os.path.exists(path):
        return []
    with open(path) as report:
        return [float(line.split()[1]) for line in report if line.startswith("clock ")]


def read_probe_report(path):
    """(kinds, last status) from the probe's report: kinds as (number, first
    frame, text); status as a dict, or None before the first one."""
    kinds, status = [], None
    with open(path) as report:
        for line in report:
            fields = line.rstrip("\n").split(" ", 3)
            if fields[0] == "kind":
                kinds.append((int(fields[1]), int(fields[2]), fields[3]))
            elif fields[0] == "status":
                values = line.split()[1:]
                status = {"seconds": float(values[0]), "frames": int(values[1]), "changed": int(values[2]),
                          "kinds": int(values[3]), "more": int(values[4])}
    return kinds, status


def first_frames(path):
    with open(path) as report:
        return [line.strip() for line in report if line.startswith("frame ")]


def run(minutes, size, sample_seconds, out_dir, clock_start):
    os.makedirs(out_dir, exist_ok=True)
    probe = os.path.join(harness.LINUX_BIN, "gl_error_probe.so")
    aged_clock = os.path.join(harness.LINUX_BIN, "aged_clock.so")
    for path in (linux_program(), probe) + ((aged_clock,) if clock_start else ()):
        if not os.path.exists(path):
            raise SystemExit("soak: %s is missing; scripts/soak builds it" % path)
    report_path = os.path.join(out_dir, "probe-report.txt")
    clock_path = os.path.join(out_dir, "clock-report.txt")
    for path in (report_path, clock_path):
        if os.path.exists(path):
            os.unlink(path)

    samples = []  # (seconds since start, resident kB, frames, changed frames, CPU ticks)
    with Desktop(*size) as desktop:
        preload = probe + (" " + aged_clock if clock_start else "")
        env = desktop.env(LD_PRELOAD=preload, CORVELLE_SOAK_REPORT=report_path,
                          CORVELLE_SOAK_CLOCK_START=repr(float(clock_start)), CORVELLE_SOAK_CLOCK_REPORT=clock_path)
        process = desktop.start([linux_program(), "/s"], env=env)
        try:
            desktop.wait_for_window(SCREENSAVER_TITLE, process=process)
            start = time.monotonic()
            end = start + minutes * 60
            while time.monotonic() < end:
                time.sleep(sample_seconds)
                if process.poll() is not None:
                    raise SystemExit("soak: the screensaver ended (code %s) after %.0f s: %s"
                                     % (process.returncode, time.monotonic() - start, process.stderr.read()))
                _, status = read_probe_report(report_path)
                samples.append((time.monotonic() - start, resident_kb(process.pid),
                                status["frames"] if status else 0, status["changed"] if status else 0,
                                cpu_ticks(process.pid)))
                print("soak: %6.0f s  %7d kB  %8d frames" % samples[-1][:3], flush=True)
        finally:
            stop(process)
    kinds, status = read_probe_report(report_path)
    return samples, kinds, status, first_frames(report_path), read_clock_report(clock_path)


def cpu_percent(samples, first, last):
    """CPU use between two samples, in % of one core."""
    return 100.0 * (samples[last][4] - samples[first][4]) / 100.0 / (samples[last][0] - samples[first][0])


def evaluate(samples, kinds, status, frames_record, size, clock_start, clocks):
    """The figures as Markdown lines, and whether every check passed."""
    after_first_minute = [s for s in samples if s[0] >= 60]
    base = after_first_minute[0][1]
    growth_max = max(s[1] for s in after_first_minute) - base
    growth_end = after_first_minute[-1][1] - base

    per_minute = []
    for minute in range(1, int(samples[-1][0] // 60) + 1):
        inside = [s for s in samples if minute - 1 <= s[0] / 60 < minute]
        before = [s for s in samples if s[0] / 60 < minute - 1]
        first = before[-1][2] if before else 0
        if inside:
            per_minute.append(inside[-1][2] - first)

    # CPU over the first minute and over the last one.
    minute_samples = max(1, int(round(60.0 / (samples[1][0] - samples[0][0])))) if len(samples) > 1 else 1
    cpu_start = cpu_percent(samples, 0, min(minute_samples, len(samples) - 1))
    cpu_end = cpu_percent(samples, max(0, len(samples) - 1 - minute_samples), len(samples) - 1)

    checks = {
        "memory grows by less than 1 MB after the first minute": growth_max < MEMORY_GROWTH_LIMIT_KB,
        "no GL error at all": not kinds and status["more"] == 0,
        "every frame after frame %d has the errors of frame %d" % (STEADY_FROM_FRAME, STEADY_FROM_FRAME):
            status["changed"] == 0,
        "frames are drawn in every minute": bool(per_minute) and min(per_minute) > 0,
    }
    if clock_start:
        checks["the screensaver's clock started at %g s" % clock_start] = (
            bool(clocks) and clock_start <= clocks[0] < clock_start + 120)
    lines = [
        "| figure | value |",
        "|---|---|",
        "| run | %.1f min at %dx%d, `corvelle /s` on Xvfb (Mesa llvmpipe) |" % (samples[-1][0] / 60, size[0], size[1]),
        "| frames | %d (%.0f a second on average) |" % (status["frames"], status["frames"] / status["seconds"]),
        "| frames per minute | lowest %d, median %d, highest %d |" % (
            min(per_minute), statistics.median(per_minute), max(per_minute)),
        "| screensaver's clock | %s |" % ("from %.0f s to %.0f s (%.2f to %.2f days)" % (
            clocks[0], clocks[-1], clocks[0] / 86400, clocks[-1] / 86400) if clocks else "from glfwInit (not moved)"),
        "| CPU, first minute / last minute | %.1f %% / %.1f %% of one core |" % (cpu_start, cpu_end),
        "| resident memory at the first sample / at the end | %d kB / %d kB |" % (samples[0][1], samples[-1][1]),
        "| resident memory at 1 min | %d kB |" % base,
        "| growth after 1 min | largest +%d kB, at the end %+d kB |" % (growth_max, growth_end),
        "| GL error kinds | %d, all first seen by frame %d |" % (len(kinds), max(k[1] for k in kinds) if kinds else 0),
        "| frames after frame %d with other errors | %d |" % (STEADY_FROM_FRAME, status["changed"]),
    ]
    lines.append("")
    lines.append("GL errors (kind: text, first frame):")
    lines.append("")
    lines += ["- %d: `%s`, frame %d" % (number, text, frame) for number, frame, text in kinds]
    lines.append("")
    lines.append("Per frame (kind:count): " + "; ".join("`%s`" % f for f in frames_record))
    lines.append("")
    lines += ["- [%s] %s" % ("x" if ok else " ", name) for name, ok in checks.items()]
    return lines, all(checks.values())


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--minutes", type=float, default=20)
    parser.add_argument("--size", default="96x72")
    parser.add_argument("--sample-seconds", type=float, default=10)
    parser.add_argument("--clock-start", type=float, default=0,
                        help="start the screensaver's clock this many seconds out (e.g. 2592000, 30 days)")
    parser.add_argument("--out", default=os.path.join(harness.SOURCE_DIR, "out", "soak"))
    args = parser.parse_args()
    size = tuple(int(v) for v in args.size.split("x"))
    if args.minutes < 2:
        raise SystemExit("soak: run at least 2 minutes (memory is compared from the first minute on)")

    samples, kinds, status, frames_record, clocks = run(args.minutes, size, args.sample_seconds, args.out,
                                                        args.clock_start)
    lines, passed = evaluate(samples, kinds, status, frames_record, size, args.clock_start, clocks)
    summary = os.path.join(args.out, "summary.md")
    with open(summary, "w") as out:
        out.write("\n".join(lines) + "\n")
    with open(os.path.join(args.out, "samples.tsv"), "w") as out:
        out.write("seconds\tresident_kb\tframes\tchanged_frames\tcpu_ticks\n")
        out.writelines("%.1f\t%d\t%d\t%d\t%d\n" % s for s in samples)
    print("\n".join(lines))
    print("soak: %s (figures in %s)" % ("passed" if passed else "FAILED", summary))
    return 0 if passed else 1


if __name__ == "__main__":
    sys.exit(main())
