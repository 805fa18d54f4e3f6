"""Corvelle.scr /s under Wine on two heads: hearts on the primary, black on
the other (covers_checks.py). One Wine prefix for the whole class."""
import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import covers_checks  # noqa: E402
import harness  # noqa: E402  (covers_checks put tests/support on the path)
from harness import WinePrefix, windows_program  # noqa: E402


class WineCoversTest(covers_checks.CoversTestCase):
    hearts_head_going_ends = False  # Wine makes the head that is left \\.\DISPLAY1 (see covers_checks)

    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        cls.wine = WinePrefix(cls.desktop).__enter__()
        cls.addClassCleanup(cls.wine.__exit__, None, None, None)

    def setUp(self):
        harness.require_file(self, windows_program())
        super().setUp()

    def start(self, *args):
        return self.wine.start(windows_program(), *args)

    def run_to_the_end(self, *args):
        return self.wine.run_with_message_boxes(windows_program(), *args, timeout=covers_checks.TIMEOUT)


if __name__ == "__main__":
    unittest.main(verbosity=2)
