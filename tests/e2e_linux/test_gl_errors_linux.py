"""The Linux program makes no GL error, neither in its scene set-up nor in
its frames: watched from outside, by gl_error_probe.so (GL debug output and
glGetError after every swap) and by Mesa's own report (MESA_DEBUG=1), over
the start and a few seconds of full-screen frames on a small screen."""
import os
import sys
import time
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "support"))
sys.path.insert(0, os.path.join(HERE, "..", "soak"))
import harness  # noqa: E402
from harness import Desktop, SCREENSAVER_TITLE, linux_program, stop  # noqa: E402
from soak import read_probe_report  # noqa: E402

FRAMES = 30  # frames past the set-up before the report is read
FRAME_TIMEOUT = 120  # a safety net, not a speed bound


class GLErrorsTest(unittest.TestCase):
    def test_no_gl_error_from_the_start_to_the_last_frame(self):
        probe = linux_program("gl_error_probe.so")
        harness.require_file(self, linux_program())
        harness.require_file(self, probe)
        with Desktop(96, 72) as desktop:
            report_path = os.path.join(desktop.runtime_dir, "probe-report.txt")
            env = desktop.env(LD_PRELOAD=probe, CORVELLE_SOAK_REPORT=report_path, MESA_DEBUG="1")
            process = desktop.start([linux_program(), "/s"], env=env)
            try:
                desktop.wait_for_window(SCREENSAVER_TITLE, process=process)
                status = None
                deadline = time.monotonic() + FRAME_TIMEOUT
                while time.monotonic() < deadline and (status is None or status["frames"] < FRAMES):
                    if process.poll() is not None:
                        self.fail("the screensaver ended early (code %s): %s"
                                  % (process.returncode, process.stderr.read()))
                    time.sleep(0.5)
                    if os.path.exists(report_path):
                        _, status = read_probe_report(report_path)
                self.assertIsNotNone(status, "the probe wrote no status")
                self.assertGreaterEqual(status["frames"], FRAMES)
            finally:
                stop(process)
            kinds, status = read_probe_report(report_path)
            self.assertEqual(kinds, [], "GL errors (number, first frame, text)")
            self.assertEqual(status["more"], 0)
            mesa_errors = [line for line in process.stderr.read().splitlines() if line.startswith("Mesa: ")]
            self.assertEqual(mesa_errors, [])


if __name__ == "__main__":
    unittest.main()
