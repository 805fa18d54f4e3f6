"""The Linux program's process against a hostile start: closed standard
streams, and an X server that goes away while the program sets up GL. Every
one ends with exit code 0, never with a crash or a hang (or, when the server
went before the program could connect, as any start without a display: one
line and exit code 1)."""
import os
import signal
import subprocess
import sys
import time
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
import harness  # noqa: E402
from harness import Desktop, SCREENSAVER_TITLE, linux_program, stop, wait_exit  # noqa: E402
from picture_checks import red_fraction  # noqa: E402

EXIT_TIMEOUT = 60  # a safety net, not a speed bound
DRAW_TIMEOUT = 120


def with_closed(descriptor, args):
    """The command line that runs `args` with that standard descriptor closed."""
    return ["sh", "-c", 'exec "$@" %d>&-' % descriptor, "sh"] + args


class ClosedStreamTest(unittest.TestCase):
    def setUp(self):
        harness.require_file(self, linux_program())
        self.desktop = Desktop(160, 120).__enter__()
        self.addCleanup(self.desktop.__exit__, None, None, None)

    def start(self, args):
        process = subprocess.Popen(args, env=self.desktop.env(), stdin=subprocess.DEVNULL,
                                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.addCleanup(stop, process)
        return process

    def test_closed_standard_output_draws_and_ends_on_a_key(self):
        # The X connection used to take descriptor 1, and the loader's
        # progress report went into the X socket: a black window no key ended.
        process = self.start(with_closed(1, [linux_program(), "/s"]))
        window = self.desktop.wait_for_window(SCREENSAVER_TITLE, process=process)
        deadline = time.monotonic() + DRAW_TIMEOUT
        while red_fraction(self.desktop.screenshot()) < 0.01:
            self.assertIsNone(process.poll(), "the screensaver ended before it drew hearts")
            self.assertLess(time.monotonic(), deadline, "no hearts within %d s" % DRAW_TIMEOUT)
            time.sleep(0.5)
        self.desktop.key(window, "a")
        self.assertEqual(wait_exit(process, EXIT_TIMEOUT), 0)

    def test_closed_standard_error_with_a_window_that_does_not_exist(self):
        # The message used to go into the X socket, and the program waited forever.
        for args in (["--window-id", "0x7ffffff"], ["/p", str(0x7ffffff)]):
            with self.subTest(args=args):
                started = time.monotonic()
                process = self.start(with_closed(2, [linux_program()] + args))
                self.assertEqual(wait_exit(process, 10), 0, "did not end with 0 within 10 s")
                self.assertLess(time.monotonic() - started, 10)

    def test_all_three_closed(self):
        process = subprocess.Popen(["sh", "-c", 'exec "$@" <&- >&- 2>&-', "sh", linux_program(), "--window-id",
                                    "0x7ffffff"], env=self.desktop.env())
        self.addCleanup(stop, process)
        self.assertEqual(wait_exit(process, 10), 0)


class LostServerTest(unittest.TestCase):
    # The X server killed while the program sets up GL. Killed 40 to 100 ms
    # after the start, the program used to crash in Mesa's GLX (SIGSEGV, exit
    # 139) 3 times in 6. Each delay is tried three times.
    DELAYS = (0.04, 0.06, 0.08, 0.10, 0.12, 0.15)
    RUNS = 3

    def test_server_killed_soon_after_the_start(self):
        harness.require_file(self, linux_program())
        for delay in self.DELAYS:
            for run in range(self.RUNS):
                with self.subTest(delay=delay, run=run):
                    desktop = Desktop(160, 120).__enter__()
                    try:
                        process = desktop.start([linux_program(), "/s"])
                        self.addCleanup(stop, process)
                        time.sleep(delay)
                        desktop.server.process.send_signal(signal.SIGKILL)
                        code = wait_exit(process, EXIT_TIMEOUT)
                        errors = process.stderr.read()
                        if code == 1:
                            # Gone before the program connected: no display, said in one line.
                            self.assertRegex(errors, r"^Error: X11: Failed to open display [^\n]*\n$")
                            continue
                        self.assertEqual(code, 0, "stderr: %r" % errors)
                        for line in errors.splitlines():
                            self.assertTrue(line.startswith(("Error: ", "Debug: ")), errors)
                    finally:
                        desktop.__exit__(None, None, None)


class OwnFaultTest(unittest.TestCase):
    """A fault of the program's own, with the X connection intact, stays a crash."""

    def test_a_fault_with_a_healthy_connection_is_a_crash(self):
        harness.require_file(self, linux_program())
        with Desktop(160, 120) as desktop:
            process = desktop.start([linux_program(), "/s"])
            self.addCleanup(stop, process)
            desktop.wait_for_window(SCREENSAVER_TITLE, process=process)
            process.send_signal(signal.SIGSEGV)
            code = wait_exit(process, EXIT_TIMEOUT)
            errors = process.stderr.read()
            # Killed by the signal; in the sanitizer build, the sanitizer's
            # own report of it and its exit code
            if code != -signal.SIGSEGV:
                self.assertNotEqual(code, 0, errors)
                self.assertIn("Sanitizer:DEADLYSIGNAL", errors)


if __name__ == "__main__":
    harness.main()
