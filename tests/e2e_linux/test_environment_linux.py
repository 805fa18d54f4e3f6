"""The Linux program when its surroundings turn against it: its output going
to a closed pipe, a hang-up, the X server gone, its About window taken away
by another client, control bytes in what it echoes, and how many times it
connects to the X server. Every end is exit code 0."""
import os
import signal
import subprocess
import sys
import time
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "support"))
sys.path.insert(0, os.path.join(HERE, "..", "preview"))
import harness  # noqa: E402
from harness import Desktop, SCREENSAVER_TITLE, linux_program, stop, wait_exit  # noqa: E402
from picture_checks import red_fraction  # noqa: E402
import test_preview_linux as preview  # noqa: E402

EXIT_TIMEOUT = 60  # safety nets, not speed bounds
DRAW_TIMEOUT = 120
ABOUT_TITLE = "About"
SCREEN = (160, 120)


class EnvironmentTestCase(unittest.TestCase):
    def setUp(self):
        harness.require_file(self, linux_program())
        harness.require_file(self, linux_program("x11_probe"))

    def desktop(self, *server_args):
        desktop = Desktop(*SCREEN, server_args=server_args).__enter__()
        self.addCleanup(desktop.__exit__, None, None, None)
        return desktop

    def start(self, desktop, args, **popen_args):
        env = popen_args.pop("env", None) or desktop.env()
        env.pop("XSCREENSAVER_WINDOW", None)
        process = subprocess.Popen([linux_program()] + args, env=env, **popen_args)
        self.addCleanup(preview.close_pipes, process)
        self.addCleanup(stop, process)
        return process

    def start_running(self, desktop, mode, **popen_args):
        """The program in `mode` ("/s", "--window-id" into a fake host's window,
        or "/c"), once it shows what it shows; answers the process."""
        popen_args.setdefault("stdout", subprocess.DEVNULL)
        popen_args.setdefault("stderr", subprocess.PIPE)
        if mode == "--window-id":
            host = preview.FakeHost(desktop)
            self.addCleanup(host.close)
            process = self.start(desktop, ["--window-id", hex(host.preview)], **popen_args)
            self.wait_for_red(desktop, process)
        elif mode == "/s":
            process = self.start(desktop, ["/s"], **popen_args)
            desktop.wait_for_window(SCREENSAVER_TITLE, process=process)
            self.wait_for_red(desktop, process)
        else:
            process = self.start(desktop, [mode], **popen_args)
            desktop.wait_for_window(ABOUT_TITLE, process=process)
        return process

    def wait_for_red(self, desktop, process):
        """Waits for the first hearts on the screen: by then the loader has
        written its report and frames are being drawn."""
        deadline = time.monotonic() + DRAW_TIMEOUT
        while red_fraction(desktop.screenshot()) <= 0.01:
            self.assertIsNone(process.poll(), "the program ended before it drew")
            self.assertLess(time.monotonic(), deadline, "no hearts within %d s" % DRAW_TIMEOUT)
            time.sleep(0.3)

    def assertEndsWithZero(self, process):
        """Waits for the end; answers what the program wrote to standard error."""
        code = wait_exit(process, EXIT_TIMEOUT)
        self.assertIsNotNone(code, "the program is still running")
        errors = process.stderr.read() if process.stderr else b""
        self.assertEqual(code, 0, "stderr: %r" % errors)
        return errors.decode(errors="replace") if isinstance(errors, bytes) else errors


class ClosedOutputTest(EnvironmentTestCase):
    def closed_pipe(self):
        """The write end of a pipe whose read end is closed, as `| true` leaves it."""
        read_end, write_end = os.pipe()
        os.close(read_end)
        self.addCleanup(os.close, write_end)
        return write_end

    def test_writing_to_a_closed_pipe_does_not_end_it(self):
        # The loader's progress report goes to standard output while the scene
        # is built; a closed pipe made that write end the process with SIGPIPE.
        for name, outputs in (("standard output", ("stdout",)), ("standard output and error", ("stdout", "stderr"))):
            with self.subTest(name):
                desktop = self.desktop()
                pipes = {output: self.closed_pipe() for output in outputs}
                process = self.start_running(desktop, "/s", **pipes)
                window = desktop.wait_for_window(SCREENSAVER_TITLE, process=process)
                desktop.key(window, "a")
                self.assertEndsWithZero(process)

    def test_message_to_a_closed_pipe(self):
        desktop = self.desktop()
        process = self.start(desktop, ["--window-id", "0xZZ"], stdout=self.closed_pipe(), stderr=self.closed_pipe())
        self.assertEqual(wait_exit(process, EXIT_TIMEOUT), 0)


class HangUpTest(EnvironmentTestCase):
    def test_sighup_ends_it_with_zero(self):
        for mode in ("/s", "--window-id", "/c"):
            with self.subTest(mode):
                process = self.start_running(self.desktop(), mode)
                process.send_signal(signal.SIGHUP)
                self.assertEqual(self.assertEndsWithZero(process), "")


class LostDisplayTest(EnvironmentTestCase):
    def test_x_server_killed_under_it(self):
        # GLFW, Mesa and the About window all learn it through Xlib, whose
        # default ended the process with exit code 1.
        for mode in ("/s", "--window-id", "/c"):
            with self.subTest(mode):
                desktop = self.desktop()
                process = self.start_running(desktop, mode)
                desktop.server.process.kill()
                lines = self.assertEndsWithZero(process).splitlines()
                self.assertEqual(lines, ["Error: Lost the connection to the X server of display %s" % desktop.display])


class AboutTakenAwayTest(EnvironmentTestCase):
    def test_about_window_destroyed_or_unmapped_by_another_client(self):
        endings = {
            "destroyed": lambda desktop, window: desktop.xdotool("windowclose", str(window)),
            "unmapped": lambda desktop, window: desktop.xdotool("windowunmap", str(window)),
        }
        for name, end in endings.items():
            with self.subTest(name):
                desktop = self.desktop()
                process = self.start_running(desktop, "/c")
                end(desktop, desktop.wait_for_window(ABOUT_TITLE))
                self.assertEqual(self.assertEndsWithZero(process), "")

    def test_iconified_about_window_stays(self):
        # A window manager unmaps the window it iconifies and says so in
        # WM_STATE: the window is still the user's to bring back.
        desktop = self.desktop()
        process = self.start_running(desktop, "/c")
        window = desktop.wait_for_window(ABOUT_TITLE)
        desktop.run(linux_program("x11_probe"), "iconify", str(window))
        self.assertIsNone(wait_exit(process, 2), "the About window ended when it was iconified")
        desktop.xdotool("windowmap", str(window))
        desktop.wait_for_window(ABOUT_TITLE)
        desktop.close_request(window)
        self.assertEqual(self.assertEndsWithZero(process), "")


class ControlBytesTest(EnvironmentTestCase):
    def test_control_bytes_are_escaped_in_messages(self):
        # (what, arguments, environment changes, the escaped text expected on
        # stderr, the exit code: 1 for a display that cannot be opened)
        cases = [
            ("a window id", ["--window-id", "\x1b[31m12\x07"], {}, '"\\x1b[31m12\\x07" after --window-id', 0),
            ("a line break in a window id", ["-window-id", "1\nDebug: fine"], {}, '"1\\x0aDebug: fine"', 0),
            ("XSCREENSAVER_WINDOW", ["--root"], {"XSCREENSAVER_WINDOW": "\x1b]0;owned\x07"},
             '"\\x1b]0;owned\\x07" in XSCREENSAVER_WINDOW', 0),
            ("an 8-bit CSI in XSCREENSAVER_WINDOW", ["-root"], {"XSCREENSAVER_WINDOW": b"0x\x9b2J"},
             '"0x\\x9b2J" in XSCREENSAVER_WINDOW', 0),
            ("the display name", ["/s"], {"DISPLAY": ":\x1b[2J9"}, ":\\x1b[2J9", 1),
        ]
        desktop = self.desktop()
        for what, args, env_changes, escaped, code in cases:
            with self.subTest(what):
                env = {k.encode(): v.encode() for k, v in desktop.env().items()}
                env.pop(b"XSCREENSAVER_WINDOW", None)
                for key, value in env_changes.items():
                    env[key.encode()] = value if isinstance(value, bytes) else value.encode()
                result = subprocess.run([linux_program().encode()] + [a.encode() for a in args], env=env,
                                        capture_output=True, timeout=120)
                self.assertEqual(result.returncode, code, result.stderr)
                self.assertIn(escaped.encode(), result.stderr)
                steering = [b for b in result.stderr if (b < 0x20 and b != 0x0A) or 0x7F <= b <= 0x9F]
                self.assertEqual(steering, [], result.stderr)


class DisplayConnectionTest(EnvironmentTestCase):
    def test_connects_to_the_x_server_once(self):
        # The server's audit log names the process of every client that connects.
        for args in (["--root"], ["/s"]):
            with self.subTest(args=args):
                desktop = self.desktop("-audit", "4")
                process = self.start(desktop, args, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
                self.wait_for_red(desktop, process)
                process.send_signal(signal.SIGTERM)
                self.assertEqual(self.assertEndsWithZero(process), "")
                connections = [line for line in self.server_log(desktop).splitlines()
                               if " connected " in line and "pid=%d " % process.pid in line]
                self.assertEqual(len(connections), 1, connections)

    def server_log(self, desktop):
        desktop.server.log.seek(0)
        return desktop.server.log.read().decode(errors="replace")


if __name__ == "__main__":
    harness.main()
