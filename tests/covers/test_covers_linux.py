"""corvelle /s on two heads: hearts on the primary, black on the other (covers_checks.py)."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import covers_checks  # noqa: E402
import harness  # noqa: E402  (covers_checks put tests/support on the path)
from programs import LinuxProgram  # noqa: E402


class LinuxCoversTest(LinuxProgram, covers_checks.CoversTestCase):
    pass


if __name__ == "__main__":
    harness.main()
