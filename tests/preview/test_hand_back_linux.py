"""A host's window after the screensaver has drawn into it: the X server keeps
a window's cursor and properties after the client that set them has gone, so
the screensaver gives back what it changed, whichever way it ends. A fake
host of ours owns the window, as in the preview tests; the root window is
the X server's own."""
import os
import signal
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "support"))
import harness  # noqa: E402
from harness import linux_program  # noqa: E402
from picture_checks import assert_hearts_on_black, red_fraction  # noqa: E402
import test_preview_linux as preview  # noqa: E402

SCREENSAVER_ICON_PREFIX = "icon CARDINAL 32 4098 "  # 64 x 64 pixels and the size, as GLFW sets it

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

    def window_state(self, window):
        """The window's icon and the cursor over it (the pointer moves there)."""
        return self.desktop.icon(window), self.desktop.cursor_at(*OVER_PREVIEW)

    def test_host_window_is_left_as_found(self):
        # (name, the switches for window W, XSCREENSAVER_WINDOW, the host's own icon, how it ends)
        cases = [
            ("/p, no icon, a key", lambda w: ["/p", str(w)], None, None, by_key),
            ("/p, its own icon, the host unmaps it", lambda w: ["/p", str(w)], None, 7, by_host_unmapping),
            ("--window-id, its own icon, SIGTERM", lambda w: ["--window-id", hex(w)], None, 11, by_signal(signal.SIGTERM)),
            ("--window-id, no icon, SIGHUP", lambda w: ["--window-id", str(w)], None, None, by_signal(signal.SIGHUP)),
            ("--root in XSCREENSAVER_WINDOW, its own icon, SIGINT", lambda w: ["--root"], hex, 13,
             by_signal(signal.SIGINT)),
        ]
        for name, switches, daemon_window, own_icon, end in cases:
            with self.subTest(name):
                host = self.start_host()
                if own_icon is not None:
                    self.desktop.set_icon(host.preview, own_icon)
                before = self.window_state(host.preview)
                self.assertEqual(before[0] == "none", own_icon is None, before)
                self.assertIn("visible", before[1])
                self.assertEqual(before[1], self.desktop.cursor_at(*OVER_HOST))

                process = self.start_saver(switches(host.preview),
                                           daemon_window=daemon_window(host.preview) if daemon_window else None)
                self.wait_until_drawn(process, preview.PREVIEW)
                icon, cursor = self.window_state(host.preview)
                self.assertTrue(icon.startswith(SCREENSAVER_ICON_PREFIX), icon)
                self.assertIn("hidden", cursor)

                end(self, host, process)
                self.assertEqual(self.assertEndsWithZero(process), "")
                host.command("map")  # a host that let go may show its window again
                self.assertEqual(self.window_state(host.preview), before)
                host.close()

    def test_failed_start_after_the_icon_hands_the_window_back(self):
        # Below OpenGL 4.2 the screensaver stops after it set the icon (and
        # before it hid the cursor), through glfwTerminate.
        host = self.start_host()
        self.desktop.set_icon(host.preview, 5)
        before = self.window_state(host.preview)
        process = self.start_saver(["/p", str(host.preview)], env_extra={"MESA_GL_VERSION_OVERRIDE": "3.3COMPAT"})
        self.assertIn("needs OpenGL 4.2", self.assertEndsWithZero(process))
        self.assertEqual(self.window_state(host.preview), before)

    def test_root_window_keeps_nothing_of_ours(self):
        root = self.root_window()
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

    def root_window(self):
        info = self.desktop.run("xwininfo", "-root").stdout
        for line in info.splitlines():
            if "Window id:" in line:
                return int(line.split("Window id:")[1].split()[0], 16)
        self.fail("xwininfo named no root window: %r" % info)


if __name__ == "__main__":
    harness.main()
