"""Corvelle.scr /s under Wine on two heads: hearts on the primary, black on
the other (covers_checks.py). One Wine prefix for the whole class."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import covers_checks  # noqa: E402
import harness  # noqa: E402  (covers_checks put tests/support on the path)
from programs import WineProgram  # noqa: E402


class WineCoversTest(WineProgram, covers_checks.CoversTestCase):
    hearts_head_going_ends = False  # Wine makes the head that is left \\.\DISPLAY1 (see covers_checks)


if __name__ == "__main__":
    harness.main()
