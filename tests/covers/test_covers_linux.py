"""corvelle /s on two heads: hearts on the primary, black on the other (covers_checks.py)."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import covers_checks  # noqa: E402
import harness  # noqa: E402  (covers_checks put tests/support on the path)
from harness import stop, wait_exit  # noqa: E402


class LinuxCoversTest(covers_checks.CoversTestCase):
    def setUp(self):
        harness.require_file(self, harness.linux_program())
        super().setUp()

    def start(self, *args):
        return self.desktop.start([harness.linux_program()] + list(args))

    def run_to_the_end(self, *args):
        process = self.start(*args)
        self.addCleanup(stop, process)
        code = wait_exit(process, covers_checks.TIMEOUT)
        messages = [tuple(line.split(": ", 1)) for line in process.stderr.read().splitlines()]
        return messages, code


if __name__ == "__main__":
    harness.main()
