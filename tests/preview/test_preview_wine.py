"""The Windows preview under Wine.

A fake host of ours (fake_host_win32.exe) owns a window with a preview child
window and starts `Corvelle.scr /p HANDLE` in a process of its own, through
msgbox_runner.exe, which reports every message box and the exit code. The
screensaver draws in a child window of its own inside the host's preview
window. Wine renders a child window's GL of another process into an X window
of its own at the child's size (inside an unmapped holder), not into the
host's window on screen: the tests find that X window by its size and read
it back.

attach_window_test.exe tests the attach in one process, with parent windows
of its own; there too Wine 8 shows the child's GL in an X window of its own."""
import io
import os
import queue
import re
import subprocess
import sys
import threading
import time
import unittest

import numpy
from PIL import Image

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
import harness  # noqa: E402
from harness import Desktop, WinePrefix, unescape, windows_program  # noqa: E402
from picture_checks import assert_hearts_on_black, red_fraction  # noqa: E402

RUN_TIMEOUT = 300   # safety nets, not speed bounds
DRAW_TIMEOUT = 120
# The screensaver must stop promptly once the host lets go; this bound only
# tells "stopped" from "never stops" on a loaded machine.
STOP_WITHIN = 30
MAGENTA = (255, 0, 255)
PREVIEW_SIZE = (96, 72)   # the fake host's preview window
GROWN_SIZE = (120, 90)


def gl_windows(desktop, size):
    """The unnamed X windows of exactly this size: Wine's X window for a GL
    child window is one (its holder is 1x1, and top-level windows have names)."""
    # xwininfo fails when a window goes away while it walks the tree: then
    # nothing is found this time, and the caller looks again.
    tree = desktop.run("xwininfo", "-root", "-tree", check=False).stdout
    found = []
    for line in tree.splitlines():
        match = re.match(r"\s*(0x[0-9a-f]+) \(has no name\): \(\)\s+(\d+)x(\d+)\+-?\d+\+-?\d+", line)
        if match and (int(match.group(2)), int(match.group(3))) == size:
            found.append(int(match.group(1), 16))
    return found


def read_gl_window(desktop, size):
    """What the one GL child window of this size shows, or None while there is
    none (or more than one). The holder lies at (-1, -1), so the read-back
    lacks the window's first row and column, which are off the screen."""
    windows = gl_windows(desktop, size)
    if len(windows) != 1:
        return None
    result = subprocess.run(["import", "-window", str(windows[0]), "png:-"], env=desktop.env(),
                            capture_output=True, timeout=60)
    if result.returncode != 0:
        return None
    image = numpy.asarray(Image.open(io.BytesIO(result.stdout)).convert("RGB"))
    if image.shape[:2] not in ((size[1], size[0]), (size[1] - 1, size[0] - 1)):
        return None
    return image


class WineTestCase(unittest.TestCase):
    def setUp(self):
        self.desktop = Desktop(160, 120).__enter__()
        self.addCleanup(self.desktop.__exit__, None, None, None)
        self.wine = WinePrefix(self.desktop).__enter__()
        self.addCleanup(self.wine.__exit__, None, None, None)

    def assertChecksPassed(self, lines):
        """Every "ok"/"not ok" line as a sub-test; the closing "done" line must be there."""
        checks = [line for line in lines if line.startswith(("ok ", "not ok "))]
        self.assertTrue(checks, "no checks reported: %r" % lines)
        for line in checks:
            with self.subTest(check=line.split(":")[0]):
                self.assertTrue(line.startswith("ok "), line)
        self.assertIn("done 0", lines, "the program did not finish its checks: %r" % lines[-5:])


class AttachInProcessTest(WineTestCase):
    def test_attach_draws_in_a_child_and_leaves_the_parent_as_it_was(self):
        program = windows_program("attach_window_test.exe")
        harness.require_file(self, program)
        process = subprocess.Popen(["wine", program], env=self.wine.env(), stdin=subprocess.PIPE,
                                   stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True, bufsize=1)
        lines, shown = [], []
        try:
            for raw in process.stdout:
                line = raw.rstrip("\r\n")
                lines.append(line)
                if line.startswith("show "):
                    size = tuple(int(v) for v in line.split()[1:])
                    shown.append((size, self.wait_for_gl_window(size, process)))
                    process.stdin.write("\n")
                    process.stdin.flush()
            code = process.wait(RUN_TIMEOUT)
        finally:
            harness.stop(process)
            process.stdin.close()
            process.stdout.close()
        self.assertChecksPassed(lines)
        self.assertEqual(code, 0)

        # Wine 8 shows a GL child window's pixels not on the screen inside its
        # parent but in an X window of its own at the child's size: read there.
        self.assertEqual(len(shown), 1, lines)
        size, pixels = shown[0]
        self.assertIsNotNone(pixels, "no GL window at the parent's client size %dx%d" % size)
        self.assertTrue((pixels.reshape(-1, 3) == numpy.array(MAGENTA, dtype=pixels.dtype)).all(),
                        "the clear colour did not fill the child")

    def wait_for_gl_window(self, size, process):
        deadline = time.monotonic() + DRAW_TIMEOUT
        image = read_gl_window(self.desktop, size)
        while image is None and time.monotonic() < deadline and process.poll() is None:
            time.sleep(0.5)
            image = read_gl_window(self.desktop, size)
        return image


class PreviewRun:
    """fake_host_win32.exe starting Corvelle.scr /p through msgbox_runner.exe;
    their shared standard output is read by a thread."""

    def __init__(self, test, window="{preview}", program=None, env=None, cwd=None):
        """`program` is the screensaver to start (the build's by default), `env`
        the whole environment (the prefix's by default), `cwd` the folder the
        host, and so the screensaver, starts in."""
        self.test = test
        self.desktop = test.desktop
        self.process = subprocess.Popen(
            ["wine", windows_program("fake_host_win32.exe"), windows_program("msgbox_runner.exe"),
             "--timeout", "180", program or windows_program(), "/p", window],
            env=env or test.wine.env(), cwd=cwd, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
            stderr=subprocess.DEVNULL, text=True, bufsize=1)
        self.lines = []
        self.queue = queue.Queue()
        threading.Thread(target=self._read, daemon=True).start()

    def _read(self):
        for raw in self.process.stdout:
            self.queue.put(raw.rstrip("\r\n"))
        self.queue.put(None)

    def wait_line(self, wanted, timeout):
        """Collects output until a line for which `wanted` holds; answers it, or None at the end of the output."""
        deadline = time.monotonic() + timeout
        while True:
            try:
                line = self.queue.get(timeout=max(0.0, deadline - time.monotonic()))
            except queue.Empty:
                self.test.fail("no expected line within %d s; so far: %r" % (timeout, self.lines[-8:]))
            if line is None:
                return None
            self.lines.append(line)
            if wanted(line):
                return line

    def command(self, command):
        self.process.stdin.write(command + "\n")
        self.process.stdin.flush()
        self.wait_line(lambda line: line == "done " + command, RUN_TIMEOUT)

    def wait_for_exit(self, timeout):
        """The screensaver's exit line from msgbox_runner ("exit\\t0")."""
        return self.wait_line(lambda line: line.startswith(("exit\t", "timeout")), timeout)

    def finish(self):
        """Reads to the end of the output; answers the host's exit code."""
        while self.wait_line(lambda line: False, RUN_TIMEOUT) is not None:
            pass
        return self.process.wait(RUN_TIMEOUT)

    def close(self):
        harness.stop(self.process)
        for pipe in (self.process.stdin, self.process.stdout):
            pipe.close()

    def boxes(self):
        return [tuple(unescape(field) for field in line.split("\t")[1:]) for line in self.lines
                if line.startswith("box\t")]

    # -- the screensaver's GL window -------------------------------------------------

    def wait_for_picture(self, size, condition, what):
        """The first read-back of a GL window of this size for which `condition` holds."""
        deadline = time.monotonic() + DRAW_TIMEOUT
        while time.monotonic() < deadline:
            image = read_gl_window(self.desktop, size)
            if image is not None and condition(image):
                return image
            self.test.assertIsNone(self.process.poll(), "the host ended: %r" % self.lines[-8:])
            time.sleep(0.5)
        self.test.fail("%s did not happen within %d s; GL windows of that size: %r; output %r"
                       % (what, DRAW_TIMEOUT, gl_windows(self.desktop, size), self.lines[-8:]))

    def wait_for_hearts(self, size):
        image = self.wait_for_picture(size, lambda image: red_fraction(image) > 0.01,
                                      "hearts in a %dx%d GL window" % size)
        assert_hearts_on_black(self.test, image, "in the screensaver's %dx%d window" % size)
        return image

    def message_box_windows(self):
        return self.desktop.windows_named("Error") + self.desktop.windows_named("Debug")


class HostStartsThePreviewTest(WineTestCase):
    def setUp(self):
        super().setUp()
        for name in ("fake_host_win32.exe", "msgbox_runner.exe", "Corvelle.scr"):
            harness.require_file(self, windows_program(name))

    def start(self, window="{preview}"):
        run = PreviewRun(self, window)
        self.addCleanup(run.close)
        first = run.wait_line(lambda line: line.startswith("preview "), RUN_TIMEOUT)
        self.assertIsNotNone(first)
        self.assertNotEqual(first, "preview 0")
        return run

    def assertStopsPromptly(self, run, command):
        started = time.monotonic()
        run.command(command)
        ending = run.wait_for_exit(STOP_WITHIN + RUN_TIMEOUT)
        took = time.monotonic() - started
        sys.stderr.write("[the screensaver ended %.1f s after the host's %r]\n" % (took, command))
        self.assertEqual(ending, "exit\t0", run.lines[-8:])
        self.assertLess(took, STOP_WITHIN, "the screensaver ran on after the host's %r" % command)

    def test_draws_hearts_follows_the_host_and_stops_when_disabled(self):
        run = self.start()
        run.wait_for_hearts(PREVIEW_SIZE)
        self.assertEqual(run.message_box_windows(), [])
        run.command("check")   # the host's window while the screensaver draws in it

        # The host makes its preview window larger: the picture follows (the
        # size callback sets the viewport), so hearts come into the strips
        # beyond the old size, the top rows and the right columns, which an
        # old viewport anchored at the lower left leaves black.
        run.command("size %d %d" % GROWN_SIZE)
        run.wait_for_hearts(GROWN_SIZE)
        rows, columns = GROWN_SIZE[1] - PREVIEW_SIZE[1], GROWN_SIZE[0] - PREVIEW_SIZE[0]
        run.wait_for_picture(GROWN_SIZE, lambda image: red_fraction(image[:rows]) > 0 or
                             red_fraction(image[:, -columns:]) > 0, "hearts where the window grew")
        run.command("check")

        self.assertStopsPromptly(run, "disable")
        code = run.finish()
        self.assertIn("program ended", run.lines)
        self.assertChecksPassed(run.lines)
        self.assertEqual(run.boxes(), [])
        self.assertEqual(code, 0, run.lines[-12:])

    def test_handles_no_preview_may_take_are_refused(self):
        # "/p" naming the desktop window used to make a visible top-level
        # window that outlived the host. It is refused as a handle that is no
        # window: GLFW's reason, "Failed to open window", exit code 0. (A
        # window of the screensaver's own process, the other refused handle,
        # is checked in attach_window_test.exe: its number is not known
        # before the screensaver starts.)
        run = self.start("{desktop}")
        self.assertEqual(run.wait_for_exit(RUN_TIMEOUT), "exit\t0", run.lines[-8:])
        boxes = run.boxes()
        self.assertEqual(len(boxes), 2, boxes)
        self.assertEqual(boxes[0][0], "Error")
        self.assertEqual(boxes[1], ("Debug", "Failed to open window"))
        self.assertEqual(run.finish(), 0, run.lines[-12:])

    def test_stops_when_the_host_window_or_process_goes(self):
        for command in ("destroy", "exit"):
            with self.subTest(host=command):
                run = self.start()
                run.wait_for_hearts(PREVIEW_SIZE)
                self.assertStopsPromptly(run, command)
                code = run.finish()
                self.assertEqual(run.boxes(), [])
                if command == "destroy":
                    self.assertEqual(run.lines[-2:], ["program ended", "done 0"])
                    self.assertEqual(code, 0)


if __name__ == "__main__":
    harness.main()
