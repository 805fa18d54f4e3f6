"""Corvelle.scr /s under Wine on two heads: the video mode stays, and
another program taking the focus ends it (full_screen_checks.py)."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import full_screen_checks  # noqa: E402
import harness  # noqa: E402  (covers_checks put tests/support on the path)
from programs import WineProgram  # noqa: E402


class WineFullScreenTest(WineProgram, full_screen_checks.FullScreenTestCase):
    pass


if __name__ == "__main__":
    harness.main()
