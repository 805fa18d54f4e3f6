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


class Xorg:
    def __init__(self):
        self.size = SIZE
        self.process = None
        self.display = None
        self.runtime_dir = None
        self.folder = None

    def start(self, timeout=60):
        self.folder = tempfile.mkdtemp(prefix="corvelle-xorg-")
        self.log_path = os.path.join(self.folder, "Xorg.log")
        read_end, write_end = os.pipe()
        # -displayfd: the server picks a free display, so parallel tests never collide.
        self.process = subprocess.Popen(
            ["Xorg", "-displayfd", str(write_end), "-config", CONFIG, "-noreset", "-nolisten", "tcp",
             "-logfile", self.log_path],
            pass_fds=(write_end,), stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
            stderr=subprocess.DEVNULL, cwd=self.folder)
        os.close(write_end)
        deadline = time.monotonic() + timeout
        data = b""
        with os.fdopen(read_end, "rb") as reader:
            while not data.endswith(b"\n"):
                chunk = reader.read(1)
                if not chunk:
                    break
                data += chunk
        if not data.strip():
            reason = self.log_text()
            self.stop()
            raise RuntimeError("Xorg did not start: %s" % reason)
        self.display = ":" + data.decode().strip()
        env = dict(os.environ, DISPLAY=self.display)
        while subprocess.run(["xdpyinfo"], env=env, stdout=subprocess.DEVNULL,
                             stderr=subprocess.DEVNULL).returncode != 0:
            if time.monotonic() > deadline or self.process.poll() is not None:
                reason = self.log_text()
                self.stop()
                raise RuntimeError("Xorg did not answer: %s" % reason)
            time.sleep(0.1)
        self.runtime_dir = tempfile.mkdtemp(prefix="corvelle-runtime-")
        return self

    def log_text(self):
        try:
            with open(self.log_path, errors="replace") as f:
                return f.read().strip()[-600:]
        except (OSError, AttributeError):
            return ""

    def env(self, base=None):
        env = dict(os.environ if base is None else base)
        env["DISPLAY"] = self.display
        env["XDG_RUNTIME_DIR"] = self.runtime_dir
        return env

    def stop(self):
        if self.runtime_dir:
            shutil.rmtree(self.runtime_dir, ignore_errors=True)
            self.runtime_dir = None
        if self.process and self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(20)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        if self.folder:
            shutil.rmtree(self.folder, ignore_errors=True)
            self.folder = None
