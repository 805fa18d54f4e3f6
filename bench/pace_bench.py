#!/usr/bin/python3
"""The pace table of scripts/bench: CPU per wall second and frames per second
of the screensaver as built, beside the previous build (the commit before the
frame pacer came in), in the same run.

The previous build is made from that commit's files (git archive) in
build/bench-previous/COMMIT/ (only the screensaver targets: corvelle and
Corvelle.scr); it is kept for the next run.

Each row runs one program for --seconds seconds after --warm-up seconds on a
private Xvfb screen, under Mesa's llvmpipe:
- frames/s: Mesa's own counter (GALLIUM_HUD=fps, GALLIUM_HUD_DUMP_DIR,
  GALLIUM_HUD_PERIOD=1), the mean of the seconds measured;
- cores: /proc/PID/stat fields 14 and 15 (user and system time) of the
  screensaver's process over the same wall time (the X server's own work is
  not counted).

Usage: pace_bench.py [--seconds N] [--warm-up N] [--previous COMMIT] [--only TEXT]
"""
import argparse
import glob
import os
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE_DIR = os.path.dirname(HERE)
sys.path.insert(0, os.path.join(SOURCE_DIR, "tests", "support"))
from harness import Desktop, WinePrefix, stop  # noqa: E402

LINUX = os.path.join(SOURCE_DIR, "build", "linux")
WINDOWS = os.path.join(SOURCE_DIR, "build", "windows")
TICKS = os.sysconf("SC_CLK_TCK")
PACER_FILE = "app/frame_pacer.cpp"


def git(*args):
    return subprocess.run(["git", "-C", SOURCE_DIR] + list(args), capture_output=True, text=True,
                          check=True).stdout.strip()


def previous_commit():
    """The parent of the commit that brought in the frame pacer."""
    added = git("log", "--diff-filter=A", "--format=%H", "--", PACER_FILE).split()
    if not added:
        raise SystemExit("bench: no commit adds %s; name the previous build with --previous" % PACER_FILE)
    return git("rev-parse", added[-1] + "^")


def build_previous(commit):
    """(corvelle, Corvelle.scr) of `commit`, built once in build/bench-previous/COMMIT/."""
    root = os.path.join(SOURCE_DIR, "build", "bench-previous", commit[:12])
    source = os.path.join(root, "src")
    linux_program = os.path.join(root, "linux", "bin", "corvelle")
    windows_program = os.path.join(root, "windows", "bin", "Corvelle.scr")
    if not os.path.exists(os.path.join(source, "CMakeLists.txt")):
        os.makedirs(source, exist_ok=True)
        archive = subprocess.Popen(["git", "-C", SOURCE_DIR, "archive", commit], stdout=subprocess.PIPE)
        subprocess.run(["tar", "-x", "-C", source], stdin=archive.stdout, check=True)
        if archive.wait() != 0:
            raise SystemExit("bench: git archive %s failed" % commit)
        # GLFW's source, which scripts/setup unpacks and git does not keep.
        os.symlink(os.path.join(SOURCE_DIR, "third_party"), os.path.join(source, "third_party"))
    jobs = str(os.cpu_count() or 2)
    for kind, extra, program in (
            ("linux", ["-DCMAKE_BUILD_TYPE=RelWithDebInfo"], linux_program),
            ("windows", ["-DCMAKE_BUILD_TYPE=Release",
                         "-DCMAKE_TOOLCHAIN_FILE=" + os.path.join(source, "cmake", "mingw-w64.cmake")],
             windows_program)):
        if os.path.exists(program):
            continue
        print("  building the previous %s program (%s)" % (kind, commit[:12]), flush=True)
        build = os.path.join(root, kind)
        subprocess.run(["cmake", "-S", source, "-B", build, "-G", "Ninja", "-DBUILD_TESTING=OFF"] + extra,
                       check=True, stdout=subprocess.DEVNULL)
        subprocess.run(["cmake", "--build", build, "-j", jobs, "--target", "corvelle"], check=True,
                       stdout=subprocess.DEVNULL)
    return linux_program, windows_program


def cpu_seconds(pid):
    with open("/proc/%d/stat" % pid) as f:
        fields = f.read().rsplit(")", 1)[1].split()
    # Fields 14 and 15 of the whole line are the 12th and 13th after the name.
    return (int(fields[11]) + int(fields[12])) / TICKS


def find_pid(program, wine_prefix):
    """The Wine process that runs `program` (its command line starts with the
    program's path) in our own prefix: other programs on the machine may run
    a Corvelle.scr of their own."""
    wanted = ("WINEPREFIX=%s" % wine_prefix).encode()
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open("/proc/%s/cmdline" % entry, "rb") as f:
                command = f.read().split(b"\0")[0].decode(errors="replace")
            with open("/proc/%s/environ" % entry, "rb") as f:
                environment = f.read().split(b"\0")
        except OSError:
            continue
        if command == program and wanted in environment:
            return int(entry)
    return None


def hud_env(directory):
    return {"GALLIUM_HUD": "fps", "GALLIUM_HUD_DUMP_DIR": directory, "GALLIUM_HUD_PERIOD": "1"}


def hud_frames(directory, skip):
    """Mean frames/s of the seconds after the first `skip` in Mesa's dump."""
    values = []
    for path in glob.glob(os.path.join(directory, "fps*")):
        with open(path) as f:
            for line in f:
                fields = line.split()
                if fields:
                    values.append(float(fields[-1]))
        break
    values = values[skip:]
    return sum(values) / len(values) if values else float("nan")


def measure(start, pid_of, args, hud_dir):
    """(frames/s, cores) of one run: `start()` starts it and returns the processes to stop."""
    processes = start()
    try:
        deadline = time.monotonic() + 60
        pid = None
        while pid is None and time.monotonic() < deadline:
            pid = pid_of(processes)
            time.sleep(0.2)
        if pid is None:
            raise SystemExit("bench: the screensaver's process did not appear")
        time.sleep(args.warm_up)
        wall0, cpu0 = time.monotonic(), cpu_seconds(pid)
        time.sleep(args.seconds)
        wall1, cpu1 = time.monotonic(), cpu_seconds(pid)
        skip = int(args.warm_up)
    finally:
        for process in reversed(processes):
            stop(process)
    return hud_frames(hud_dir, skip), (cpu1 - cpu0) / (wall1 - wall0)


def x11_host(desktop, width, height, env):
    """fake_host_x11 with a preview area of width x height; (process, preview id)."""
    host = subprocess.Popen([os.path.join(LINUX, "bin", "fake_host_x11"), str(width + 40), str(height + 40), "20",
                             "20", str(width), str(height)], env=env, stdin=subprocess.PIPE,
                            stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    for line in host.stdout:
        if line.startswith("preview "):
            return host, int(line.split()[1])
    raise SystemExit("bench: fake_host_x11 gave no preview window")


def run_x11_row(program, screen, window, extra, args):
    """A run on a private screen: full screen ("/s") when `window` is None,
    else into a host's window of that size ("/p ID" for the preview,
    "--window-id ID" for a daemon's window)."""
    with Desktop(*screen) as desktop, tempfile.TemporaryDirectory() as hud_dir:
        env = desktop.env(**hud_env(hud_dir))

        def start():
            if window is None:
                return [subprocess.Popen([program, "/s"] + extra, env=env, stdout=subprocess.DEVNULL,
                                         stderr=subprocess.DEVNULL)]
            size, switch = window
            host, preview = x11_host(desktop, size[0], size[1], desktop.env())
            saver = subprocess.Popen([program] + switch + [str(preview)] + extra, env=env,
                                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            return [host, saver]

        return measure(start, lambda processes: processes[-1].pid, args, hud_dir)


def run_wine_row(program, size, args):
    """Corvelle.scr /p in fake_host_win32.exe's preview window, resized to `size`, under Wine."""
    with Desktop(640, 480) as desktop, WinePrefix(desktop) as prefix, \
            tempfile.TemporaryDirectory() as hud_dir:
        def start():
            host = subprocess.Popen(["wine", os.path.join(WINDOWS, "bin", "fake_host_win32.exe"), program, "/p",
                                     "{preview}"], env=prefix.env(**hud_env(hud_dir)), stdin=subprocess.PIPE,
                                    stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True, bufsize=1)
            for line in host.stdout:
                if line.startswith("preview "):
                    break
            host.stdin.write("size %d %d\n" % size)
            host.stdin.flush()
            return [host]

        return measure(start, lambda processes: find_pid(program, prefix.path), args, hud_dir)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--seconds", type=float, default=10, help="measured seconds of each run")
    parser.add_argument("--warm-up", type=float, default=3, help="seconds before measuring")
    parser.add_argument("--previous", help="the commit of the previous build (default: before the pacer)")
    parser.add_argument("--only", help="only the rows whose title contains this text")
    args = parser.parse_args()

    commit = git("rev-parse", args.previous) if args.previous else previous_commit()
    previous_linux, previous_windows = build_previous(commit)
    current_linux = os.path.join(LINUX, "bin", "corvelle")
    current_windows = os.path.join(WINDOWS, "bin", "Corvelle.scr")
    for path in (current_linux, current_windows, os.path.join(LINUX, "bin", "fake_host_x11"),
                 os.path.join(WINDOWS, "bin", "fake_host_win32.exe")):
        if not os.path.exists(path):
            raise SystemExit("%s is missing: scripts/bench builds it" % path)

    with open("/proc/loadavg") as f:
        load = f.read().split()[:3]
    print("Pace: CPU per wall second (cores) and frames per second, llvmpipe on Xvfb, %g s a run after %g s;"
          % (args.seconds, args.warm_up))
    print("previous build: %s; load average at the start: %s" % (commit[:12], " ".join(load)))
    rows = [
        ("preview 152x112 (/p)", lambda p: run_x11_row(p, (320, 240), ((152, 112), ["/p"]), [], args), True),
        ("window 300x200 (--window-id)", lambda p: run_x11_row(p, (640, 480), ((300, 200), ["--window-id"]), [],
                                                               args), True),
        ("window 640x480 (--window-id)", lambda p: run_x11_row(p, (800, 600), ((640, 480), ["--window-id"]), [],
                                                               args), True),
        ("full screen 1920x1080 (/s)", lambda p: run_x11_row(p, (1920, 1080), None, [], args), True),
        ("Wine preview 300x200 (/p)", None, True),
        ("window 300x200 --delay 30000", lambda p: run_x11_row(p, (640, 480), ((300, 200), ["--window-id"]),
                                                               ["--delay", "30000"], args), False),
    ]
    print("  %-30s %14s %14s %14s %14s" % ("", "frames/s now", "before", "cores now", "before"))
    for title, run, with_previous in rows:
        if args.only and args.only not in title:
            continue
        if run is None:
            now = run_wine_row(current_windows, (300, 200), args)
            before = run_wine_row(previous_windows, (300, 200), args)
        else:
            now = run(current_linux)
            before = run(previous_linux) if with_previous else None
        print("  %-30s %14.1f %14s %14.2f %14s" % (
            title, now[0], "%.1f" % before[0] if before else "-", now[1], "%.2f" % before[1] if before else "-"),
            flush=True)
    with open("/proc/loadavg") as f:
        print("load average at the end: %s" % " ".join(f.read().split()[:3]))


if __name__ == "__main__":
    main()
