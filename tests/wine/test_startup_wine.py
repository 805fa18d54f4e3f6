"""Corvelle.scr under Wine: the window, the ways it ends, its failure paths
and its single instance, by the start-up table that the Linux test shares."""
import os
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
import harness  # noqa: E402
from startup_checks import StartupChecks, WineLauncher  # noqa: E402


class WineStartupTest(StartupChecks, unittest.TestCase):
    """The start-up table of tests/support/startup_checks.py."""
    launcher_class = WineLauncher


if __name__ == "__main__":
    harness.main()
