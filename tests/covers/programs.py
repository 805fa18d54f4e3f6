"""How the two-head tests start each program: the mixins that give a test
class `start` and `run_to_the_end` for `corvelle` and for `Corvelle.scr`
under Wine (one Wine prefix for the whole class)."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
import harness  # noqa: E402
from harness import WinePrefix, stop, wait_exit, windows_program  # noqa: E402

TIMEOUT = 120  # a safety net, not a speed bound


class LinuxProgram:
    """corvelle on the class's desktop; its messages are lines on standard error."""
    wine = False

    def setUp(self):
        harness.require_file(self, harness.linux_program())
        super().setUp()

    def start(self, *args):
        return self.desktop.start([harness.linux_program()] + list(args))

    def run_to_the_end(self, *args):
        """Runs the program to its end: ([(caption, text) of each message], exit code)."""
        process = self.start(*args)
        self.addCleanup(stop, process)
        code = wait_exit(process, TIMEOUT)
        messages = [tuple(line.split(": ", 1)) for line in process.stderr.read().splitlines()]
        return messages, code


class WineProgram:
    """Corvelle.scr under Wine on the class's desktop."""
    wine = True

    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        cls.wine_prefix = WinePrefix(cls.desktop).__enter__()
        cls.addClassCleanup(cls.wine_prefix.__exit__, None, None, None)

    def setUp(self):
        harness.require_file(self, windows_program())
        super().setUp()

    def start(self, *args):
        return self.wine_prefix.start(windows_program(), *args)

    def run_to_the_end(self, *args):
        return self.wine_prefix.run_with_message_boxes(windows_program(), *args, timeout=TIMEOUT)
