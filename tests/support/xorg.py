"""A private two-head X server for one test: Xorg with Debian's dummy driver
and the project's configuration (xorg-two-heads.conf), which GLFW and Wine
both see as two monitors, 640x480 at (0,0), the primary, and 640x480 at
(640,0). It has the interface of xvfb.Xvfb, so harness.Desktop can run on it.

Xorg with a configuration file of our own starts only as root; elsewhere
`cannot_start()` says why, and the tests skip."""
import os
import shutil
import subprocess
import tempfile
import time

from xvfb import PrivateXServer

CONFIG = os.path.join(os.path.dirname(os.path.abspath(__file__)), "xorg-two-heads.conf")
HEADS = ((0, 0, 640, 480), (640, 0, 640, 480))  # primary first: (x, y, width, height)
SIZE = (1280, 480)


def cannot_start():
    """Why Xorg cannot be started here, or None when it can."""
    if os.geteuid() != 0:
        return "needs root: Xorg with the dummy driver starts only as root"
    if shutil.which("Xorg") is None:
        return "Xorg is missing (scripts/setup installs xserver-xorg-core and xserver-xorg-video-dummy)"
    return None


class Xorg(PrivateXServer):
    stop_wait = 20

    def __init__(self):
        super().__init__(SIZE)
        self.folder = None

    def start(self, timeout=60):
        self.folder = tempfile.mkdtemp(prefix="corvelle-xorg-")
        self.log_path = os.path.join(self.folder, "Xorg.log")
        read_end, write_end = os.pipe()
        self.process = subprocess.Popen(
            ["Xorg", "-displayfd", str(write_end), "-config", CONFIG, "-noreset", "-nolisten", "tcp",
             "-logfile", self.log_path],
            pass_fds=(write_end,), stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
            stderr=subprocess.DEVNULL, cwd=self.folder)
        os.close(write_end)
        deadline = time.monotonic() + timeout
        self.display = self._read_display(read_end, deadline)
        if self.display is None or not self._answers(deadline):
            reason = self.log_text()
            self.stop()
            raise RuntimeError("Xorg did not start: %s" % reason)
        self._make_runtime_dir()
        return self

    def log_text(self):
        try:
            with open(self.log_path, errors="replace") as f:
                return f.read().strip()[-600:]
        except (OSError, AttributeError):
            return ""

    def _remove_files(self):
        if self.folder:
            shutil.rmtree(self.folder, ignore_errors=True)
            self.folder = None
