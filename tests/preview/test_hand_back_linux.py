"""A host's window after the screensaver has drawn into it. The screensaver
draws in a child window of its own that fills the host's window, so the
host's window keeps what is its own, whichever way the screensaver ends: its
cursor (X has no request that reads a window's cursor, so nothing taken could
be given back), its icon, even one it changes while the screensaver runs, its
properties and the events it selected. A fake host of ours owns the window,
as in the preview tests; the bare root window is the X server's own, drawn
into directly, and shows its own background again after the end."""
import os
import signal
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "support"))
import harness  # noqa: E402
from harness import linux_program  # noqa: E402
from picture_checks import assert_hearts_on_black, red_fraction  # noqa: E402
import test_preview_linux as preview  # noqa: E402

CROSSHAIR = 34  # XC_crosshair of the cursor font

x, y, width, height = preview.PREVIEW
OVER_PREVIEW = (x + width // 2, y + height // 2)
OVER_HOST = (x // 2, y // 2)  # the host's top-level window, which has no cursor of its own


def by_key(test, host, process):
    test.desktop.key(host.preview, "a")


def by_signal(number):
    def end(test, host, process):
        process.send_signal(number)
    return end


def by_host_unmapping(test, host, process):
    host.command("unmap")


class HandBackTest(preview.PreviewTestCase):
    def start_saver(self, args, env_extra=None, daemon_window=None):
        env = self.desktop.env(**(env_extra or {}))
        env.pop("XSCREENSAVER_WINDOW", None)
        if daemon_window is not None:
            env["XSCREENSAVER_WINDOW"] = daemon_window
        process = self.desktop.start([linux_program()] + args, env=env)
        self.addCleanup(preview.close_pipes, process)
        self.addCleanup(harness.stop, process)
        return process

    def cursor_over_preview(self):
        return self.desktop.cursor_at(*OVER_PREVIEW)

    def properties(self, window):
        """The names of the window's properties."""
        lines = self.desktop.run("xprop", "-id", str(window), check=False).stdout.splitlines()
        return sorted(line.split("(")[0].split(":")[0].split(" =")[0].strip() for line in lines
                      if line and not line.startswith((" ", "\t")))

    def events(self, window):
        """The events that clients have selected on the window, as xwininfo tells them."""
        return self.desktop.run("xwininfo", "-events", "-id", str(window)).stdout

    def test_daemon_window_keeps_its_cursor_icon_properties_and_events(self):
        # (name, the switches for window W, XSCREENSAVER_WINDOW, how it ends)
        cases = [
            ("/p, a key", lambda w: ["/p", str(w)], None, by_key),
            ("/p, the host unmaps it", lambda w: ["/p", str(w)], None, by_host_unmapping),
            ("--window-id, SIGTERM", lambda w: ["--window-id", hex(w)], None, by_signal(signal.SIGTERM)),
            ("--window-id, SIGHUP", lambda w: ["--window-id", str(w)], None, by_signal(signal.SIGHUP)),
            ("--root in XSCREENSAVER_WINDOW, SIGINT", lambda w: ["--root"], hex, by_signal(signal.SIGINT)),
        ]
        for name, switches, daemon_window, end in cases:
            with self.subTest(name):
                host = self.start_host()
                host.command("cursor %d" % CROSSHAIR)
                self.desktop.set_icon(host.preview, 7)
                own_cursor = self.cursor_over_preview()
                self.assertIn("visible", own_cursor)
                self.assertNotEqual(own_cursor, self.desktop.cursor_at(*OVER_HOST), "the stand-in's own cursor")
                own_icon = self.desktop.icon(host.preview)
                properties, events = self.properties(host.preview), self.events(host.preview)

                process = self.start_saver(switches(host.preview),
                                           daemon_window=daemon_window(host.preview) if daemon_window else None)
                self.wait_until_drawn(process, preview.PREVIEW)
                self.assertIn("hidden", self.cursor_over_preview(), "our child hides the cursor")
                self.assertEqual(self.desktop.icon(host.preview), own_icon, "our icon is on our child only")
                # The daemon gives its window a newer icon while the saver runs.
                self.desktop.set_icon(host.preview, 9)
                newer_icon = self.desktop.icon(host.preview)
                self.assertEqual(self.properties(host.preview), properties, "while it runs")

                end(self, host, process)
                self.assertEqual(self.assertEndsWithZero(process), "")
                host.command("map")  # a host that let go may show its window again
                self.assertEqual(self.desktop.icon(host.preview), newer_icon, "the daemon's newer icon")
                self.assertEqual(self.cursor_over_preview(), own_cursor, "the daemon's own cursor")
                self.assertEqual(self.properties(host.preview), properties)
                self.assertEqual(self.events(host.preview), events)
                host.close()

    def test_failed_start_leaves_the_window_as_it_was(self):
        # Below OpenGL 4.2 the screensaver stops after it set the icon (on its
        # child), through glfwTerminate.
        host = self.start_host()
        host.command("cursor %d" % CROSSHAIR)
        self.desktop.set_icon(host.preview, 5)
        before = (self.desktop.icon(host.preview), self.cursor_over_preview(), self.properties(host.preview))
        process = self.start_saver(["/p", str(host.preview)], env_extra={"MESA_GL_VERSION_OVERRIDE": "3.3COMPAT"})
        self.assertIn("needs OpenGL 4.2", self.assertEndsWithZero(process))
        self.assertEqual((self.desktop.icon(host.preview), self.cursor_over_preview(),
                          self.properties(host.preview)), before)
        self.assertHostUntouched()

    def test_bare_root_window_keeps_nothing_of_ours_and_shows_its_own_background(self):
        root = self.root_window()
        background = self.desktop.screenshot()
        before = (self.desktop.icon(root), self.desktop.cursor_at(80, 60))
        self.assertEqual(before[0], "none")
        self.assertIn("visible", before[1])
        for number in (signal.SIGTERM, signal.SIGHUP):
            with self.subTest(signal=number.name):
                process = self.start_saver(["--root"])
                image = self.wait_for_screenshot(process, lambda image: red_fraction(image) > 0.01,
                                                 "hearts appeared on the root window")
                assert_hearts_on_black(self, image, "on the root window")
                self.assertEqual((self.desktop.icon(root), self.desktop.cursor_at(80, 60)), before,
                                 "while it runs")
                process.send_signal(number)
                self.assertEqual(self.assertEndsWithZero(process), "")
                self.assertEqual((self.desktop.icon(root), self.desktop.cursor_at(80, 60)), before, "after the end")
                self.assertTrue((self.desktop.screenshot() == background).all(),
                                "the root window does not show its own background after the end")

    def root_window(self):
        info = self.desktop.run("xwininfo", "-root").stdout
        for line in info.splitlines():
            if "Window id:" in line:
                return int(line.split("Window id:")[1].split()[0], 16)
        self.fail("xwininfo named no root window: %r" % info)


if __name__ == "__main__":
    harness.main()
