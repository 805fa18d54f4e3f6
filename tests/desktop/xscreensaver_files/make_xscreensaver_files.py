"""Makes the two ~/.xscreensaver files the helper's tests start from, with
Debian's real xscreensaver-settings (6.06) run by an unprivileged user:

- saved.xscreensaver: what xscreensaver-settings writes when a user of the
  mode "Only One Screen Saver" chooses "GL Matrix" in its list;
- corvelle-chosen.xscreensaver: the same file once the line
  `GL:  corvelle --root  \\n` (the old manual step) has joined the list
  and the user has chosen "Corvelle" in xscreensaver-settings, which
  rewrites every entry in its own column layout.

The settings' list is driven through the accessibility bus, as
settings_reader.py does for the package's test. Run as root from the
source tree, with build/linux built (our program is installed in a staging
folder, as the daemon tests do):

    /usr/bin/python3 tests/desktop/xscreensaver_files/make_xscreensaver_files.py
"""
import os
import shutil
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, ".."))
sys.path.insert(0, os.path.join(HERE, "..", "..", "support"))
import harness  # noqa: E402
import test_daemons_linux as daemons  # noqa: E402

SAVED = os.path.join(HERE, "saved.xscreensaver")
CHOSEN = os.path.join(HERE, "corvelle-chosen.xscreensaver")
SEED = "mode:\tone\nselected:\t0\nsplash:\tFalse\nlock:\tFalse\nfade:\tFalse\nunfade:\tFalse\n"
MANUAL_ENTRY = b"  GL:  corvelle --root  \\n\\\n"


class FileMaker(daemons.DaemonTestCase):
    screen = (1024, 768)  # xscreensaver-settings' window is 966 x 576

    def make(self):
        daemon = self.start_as_saver_user(["xscreensaver", "-no-splash"])
        self.addCleanup(harness.wait_exit, daemon, daemons.EXIT_TIMEOUT)
        self.addCleanup(self.xscreensaver_command, "-exit")
        self.xscreensaver_command("-time")
        saved = self.chosen_in_settings(SEED.encode("ascii"), "GL Matrix")
        blank = saved.index(b"\n\n", saved.index(b"\nprograms:")) + 1  # the line that closes the list
        chosen = self.chosen_in_settings(saved[:blank] + MANUAL_ENTRY + saved[blank:], "Corvelle")
        return saved, chosen

    def chosen_in_settings(self, before, name):
        """The file xscreensaver-settings writes when `name` is chosen in its
        list, starting from `before`."""
        path = os.path.join(self.home, ".xscreensaver")
        with open(path, "wb") as f:
            f.write(before)
        shutil.chown(path, daemons.SAVER_USER)
        reader_copy = os.path.join(self.folder, "settings_reader.py")  # readable by the saver user
        shutil.copy(os.path.join(HERE, "..", "settings_reader.py"), reader_copy)
        reader = subprocess.Popen(self.as_saver_user(["dbus-run-session", "--", "/usr/bin/python3", reader_copy]),
                                  stdin=subprocess.PIPE, stdout=subprocess.DEVNULL, text=True)
        try:
            reader.stdin.write("choose %s\n" % name)
            reader.stdin.flush()
            deadline = time.monotonic() + daemons.START_TIMEOUT
            while True:
                with open(path, "rb") as f:
                    after = f.read()
                if after != before and after.endswith(b"\n"):
                    time.sleep(1)  # written at once, but let it finish
                    with open(path, "rb") as f:
                        return f.read()
                if time.monotonic() > deadline:
                    raise AssertionError("xscreensaver-settings did not save after %s was chosen" % name)
                time.sleep(0.5)
        finally:
            reader.stdin.close()
            if harness.wait_exit(reader, daemons.EXIT_TIMEOUT) is None:
                harness.stop(reader)


def main():
    maker = FileMaker("make")
    maker.setUp()
    try:
        saved, chosen = maker.make()
    finally:
        maker.doCleanups()
    for path, data in ((SAVED, saved), (CHOSEN, chosen)):
        with open(path, "wb") as f:
            f.write(data)
        print("wrote %s (%d bytes)" % (path, len(data)))


if __name__ == "__main__":
    main()
