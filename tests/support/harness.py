"""What the end-to-end tests share: where the builds are, a private X
server with the tools to look at and poke its windows, and Wine prefixes.

Run by Debian's /usr/bin/python3 (PIL and numpy come from Debian packages).
"""
import fcntl
import io
import os
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

import numpy
from PIL import Image

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from xvfb import Xvfb  # noqa: E402
from xorg import Xorg  # noqa: E402

SOURCE_DIR = os.environ.get("CORVELLE_SOURCE_DIR") or os.path.abspath(
    os.path.join(os.path.dirname(__file__), "..", ".."))
LINUX_BIN = os.environ.get("CORVELLE_LINUX_BIN") or os.path.join(SOURCE_DIR, "build", "linux", "bin")
WINDOWS_BIN = os.environ.get("CORVELLE_WINDOWS_BIN") or os.path.join(SOURCE_DIR, "build", "windows", "bin")

SCREENSAVER_TITLE = "Corvelle Screensaver"

sys.path.insert(0, os.path.join(SOURCE_DIR, "tools"))
import embed_resources  # noqa: E402


def resource_ids(*headers):
    """The ids the given headers (paths from the source root) define, by name."""
    ids = {}
    for header in headers:
        ids.update(embed_resources.read_defines(os.path.join(SOURCE_DIR, header)))
    return ids


def linux_program(name="corvelle"):
    return os.path.join(LINUX_BIN, name)


def windows_program(name="Corvelle.scr"):
    return os.path.join(WINDOWS_BIN, name)


def require_file(test, path):
    if not os.path.exists(path):
        test.fail("%s is missing: build it first (scripts/test builds everything)" % path)


def wait_exit(process, timeout):
    """The exit code, or None when the process is still running after `timeout` seconds."""
    try:
        return process.wait(timeout)
    except subprocess.TimeoutExpired:
        return None


def process_state(proc_folder):
    """The state letter of a process or thread (R, S, D, Z...) from its /proc
    folder; OSError when it is gone."""
    with open(os.path.join(proc_folder, "stat")) as stat:
        return stat.read().rpartition(")")[2].split()[0]


def describe_running_process(pid):
    """What a process that should have ended is doing, for a failure message:
    each thread's state and kernel wait, and its stacks when gdb is there."""
    lines = []
    for task in sorted(os.listdir("/proc/%d/task" % pid)):
        try:
            state = process_state("/proc/%d/task/%s" % (pid, task))
            with open("/proc/%d/task/%s/wchan" % (pid, task)) as wchan:
                lines.append("thread %s: state %s, waiting in %s" % (task, state, wchan.read() or "-"))
        except OSError:
            pass
    if shutil.which("gdb"):
        stacks = subprocess.run(["gdb", "-p", str(pid), "-batch", "-ex", "thread apply all bt 12"],
                                capture_output=True, text=True, timeout=120)
        lines += [line for line in stacks.stdout.splitlines() if line.startswith(("#", "Thread"))]
    return "\n".join(lines)


def stop(process):
    if process.poll() is None:
        process.kill()
        process.wait()


class Desktop:
    """A private Xvfb server (or another X server of the same interface, such
    as xorg.Xorg) and the tools that look at and poke its windows."""

    def __init__(self, width=320, height=240, server_args=(), server=None):
        self.server = server or Xvfb(width, height, extra_args=server_args)
        self.size = server.size if server else (width, height)

    def __enter__(self):
        self.server.start()
        return self

    def __exit__(self, *exc):
        self.server.stop()

    @property
    def display(self):
        return self.server.display

    @property
    def runtime_dir(self):
        """The XDG_RUNTIME_DIR of programs on this display (the server's own)."""
        return self.server.runtime_dir

    def env(self, **extra):
        env = self.server.env()
        env.update(extra)
        return env

    def run(self, *args, timeout=60, check=True):
        return subprocess.run(list(args), env=self.env(), capture_output=True, text=True, timeout=timeout,
                              check=check)

    def start(self, args, env=None, **popen_args):
        """Starts a program on this display, its output captured."""
        return subprocess.Popen(args, env=env or self.env(), stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                text=True, **popen_args)

    def xdotool(self, *args, check=True):
        return self.run("xdotool", *args, check=check).stdout

    def windows_named(self, name):
        result = self.run("xdotool", "search", "--name", "^%s$" % name, check=False)
        return [int(w) for w in result.stdout.split()]

    def wait_for_window(self, name, timeout=90, process=None):
        """The id of a mapped window with this name; fails the test after `timeout` seconds.

        A window whose program has already ended is passed over: the server
        may still show it for a moment after the exit, and a test that starts
        the program again would otherwise poke the old window."""
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            for window in self.windows_named(name):
                if self.is_viewable(window) and not self.owner_has_ended(window):
                    return window
            if process is not None and process.poll() is not None:
                output = process.stderr.read() if process.stderr else ""
                raise AssertionError("the program ended (code %s) before its window %r appeared; "
                                     "its standard error: %r; %s" % (process.returncode, name, output,
                                                                    self.server_state()))
            time.sleep(0.2)
        raise AssertionError("no window named %r appeared within %d s" % (name, timeout))

    def server_state(self):
        """What the X server is doing, for a failure message."""
        probe = subprocess.run(["xdpyinfo"], env=self.env(), capture_output=True, text=True)
        number = self.display.lstrip(":")
        return "server %s: exit %s, xdpyinfo %s, socket %s, lock %s, log %r" % (
            self.display, self.server.process.poll(), probe.returncode,
            os.path.exists("/tmp/.X11-unix/X" + number), os.path.exists("/tmp/.X%s-lock" % number),
            self.server.log_text())

    def owner_has_ended(self, window):
        """True when the window names its process (_NET_WM_PID) and that
        process is gone or a zombie."""
        value = self.run("xprop", "-id", str(window), "-notype", "_NET_WM_PID", check=False).stdout
        pid = value.partition("=")[2]
        if not pid.strip().isdigit():
            return False
        try:
            return process_state("/proc/%s" % pid.strip()) == "Z"
        except OSError:
            return True

    def is_viewable(self, window):
        return self.run(os.path.join(LINUX_BIN, "x11_probe"), "viewable", str(window), check=False).returncode == 0

    def geometry(self, window):
        """(x, y, width, height) of the window on the screen."""
        info = self.run("xwininfo", "-id", str(window)).stdout
        values = {}
        for line in info.splitlines():
            key, _, value = line.strip().partition(":")
            values[key] = value.strip()
        return (int(values["Absolute upper-left X"]), int(values["Absolute upper-left Y"]),
                int(values["Width"]), int(values["Height"]))

    def screenshot(self, path=None):
        """The whole screen as an RGB numpy array (rows top to bottom)."""
        result = subprocess.run(["import", "-window", "root", "png:-"], env=self.env(), capture_output=True,
                                timeout=60, check=True)
        image = Image.open(io.BytesIO(result.stdout)).convert("RGB")
        if path:
            image.save(path)
        return numpy.asarray(image)

    def key(self, window, key):
        # The screensaver ends on the key press, so the release that xdotool
        # sends next may find no window: its complaint is expected.
        self.xdotool("key", "--window", str(window), key, check=False)

    def move_pointer(self, x, y):
        self.xdotool("mousemove", str(x), str(y))

    def click(self, button=1):
        self.xdotool("click", str(button), check=False)

    def close_request(self, window):
        self.run(os.path.join(LINUX_BIN, "x11_probe"), "close", str(window))

    def cursor_hidden(self):
        return self.run(os.path.join(LINUX_BIN, "x11_probe"), "cursor-hidden", check=False).returncode == 0

    def cursor_at(self, x, y):
        """Moves the pointer to (x, y) and describes the cursor shown there
        (size, hot spot, a hash of its pixels, visible or hidden)."""
        return self.run(os.path.join(LINUX_BIN, "x11_probe"), "cursor-at", str(x), str(y)).stdout.strip()

    def icon(self, window):
        """The window's _NET_WM_ICON: "none", or its type, format, length and a hash."""
        return self.run(os.path.join(LINUX_BIN, "x11_probe"), "icon", str(window)).stdout.strip()

    def set_icon(self, window, seed):
        """Gives the window a small _NET_WM_ICON of its own, different for each seed."""
        self.run(os.path.join(LINUX_BIN, "x11_probe"), "set-icon", str(window), str(seed))


# ---------------------------------------------------------------------------
# Other users

def ensure_unprivileged_user(name):
    """Makes a system user without home or login shell unless it exists (needs
    root); answers its (uid, gid)."""
    if subprocess.run(["id", "-u", name], capture_output=True).returncode != 0:
        created = subprocess.run(["useradd", "--system", "--no-create-home", "--shell", "/usr/sbin/nologin", name],
                                 capture_output=True, text=True)
        # Another test may have made it in the meantime.
        if subprocess.run(["id", "-u", name], capture_output=True).returncode != 0:
            raise AssertionError("could not create the user %s: %s" % (name, created.stderr))
    ids = [int(subprocess.run(["id", option, name], capture_output=True, text=True, check=True).stdout)
           for option in ("-u", "-g")]
    return tuple(ids)


# ---------------------------------------------------------------------------
# Wine

WINE_TEMPLATE = os.path.join(tempfile.gettempdir(), "corvelle-wine-template-%d" % os.getuid())


def _wine_env(prefix, desktop):
    # No Wine debugger: a program that crashes in a test then fails the test at once instead of
    # hanging in winedbg until the time-out.
    env = desktop.env(WINEPREFIX=prefix, WINEDEBUG="-all", WINEDLLOVERRIDES="mscoree,mshtml=;winedbg.exe=d")
    return env


def _make_template(desktop):
    """A booted Wine prefix, made once per machine and copied for every test."""
    lock_path = WINE_TEMPLATE + ".lock"
    with open(lock_path, "w") as lock:
        fcntl.flock(lock, fcntl.LOCK_EX)
        if os.path.exists(os.path.join(WINE_TEMPLATE, "system.reg")):
            return
        shutil.rmtree(WINE_TEMPLATE, ignore_errors=True)
        env = _wine_env(WINE_TEMPLATE, desktop)
        subprocess.run(["wineboot", "-i"], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                       timeout=300, check=True)
        subprocess.run(["wineserver", "-w"], env=env, timeout=120)


class WinePrefix:
    """A private copy of the booted prefix, removed afterwards."""

    def __init__(self, desktop):
        self.desktop = desktop
        self.path = None

    def __enter__(self):
        _make_template(self.desktop)
        self.path = tempfile.mkdtemp(prefix="corvelle-wine-")
        shutil.rmtree(self.path)
        shutil.copytree(WINE_TEMPLATE, self.path, symlinks=True)
        return self

    def __exit__(self, *exc):
        subprocess.run(["wineserver", "-k"], env=self.env(), timeout=60, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL)
        shutil.rmtree(self.path, ignore_errors=True)

    def env(self, **extra):
        env = _wine_env(self.path, self.desktop)
        env.update(extra)
        return env

    def start(self, program, *args, env_extra=None):
        return subprocess.Popen(["wine", program] + list(args), env=self.env(**(env_extra or {})),
                                stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)

    def run(self, program, *args, timeout=120, env=None):
        """Runs a Windows program to its end: (exit code, standard output, standard error).

        The output goes through files, not pipes: Wine's own service
        processes, started with the prefix's first program, inherit the pipes
        and hold them open for seconds after the program has ended."""
        with tempfile.TemporaryFile("w+") as out, tempfile.TemporaryFile("w+") as err:
            result = subprocess.run(["wine", program] + list(args), env=env or self.env(), stdout=out, stderr=err,
                                    timeout=timeout)
            out.seek(0)
            err.seek(0)
            return result.returncode, out.read(), err.read()

    def run_with_message_boxes(self, program, *args, timeout=120, env_extra=None, env=None):
        """Runs the program through msgbox_runner: ([(caption, text), ...], exit code or None on time-out).
        `env`, when given, is the whole environment instead of the prefix's with `env_extra`."""
        runner_code, output, errors = self.run(windows_program("msgbox_runner.exe"), "--timeout", str(timeout),
                                               program, *args, timeout=timeout + 120,
                                               env=env if env is not None else self.env(**(env_extra or {})))
        # What the runner itself said, for a failure's message.
        self.last_runner = "runner exit %s\nstdout:\n%s\nstderr:\n%s" % (runner_code, output, errors[-3000:])
        boxes, code = [], None
        for line in output.splitlines():
            fields = line.rstrip("\r").split("\t")
            if fields[0] == "box" and len(fields) == 3:
                boxes.append((unescape(fields[1]), unescape(fields[2])))
            elif fields[0] == "exit" and len(fields) == 2:
                code = int(fields[1])
        return boxes, code


def unescape(text):
    out, i = [], 0
    while i < len(text):
        if text[i] == "\\" and i + 1 < len(text):
            out.append({"t": "\t", "r": "\r", "n": "\n", "\\": "\\"}.get(text[i + 1], text[i + 1]))
            i += 2
        else:
            out.append(text[i])
            i += 1
    return "".join(out)


def main():
    unittest.main(verbosity=2)
