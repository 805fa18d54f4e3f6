"""Corvelle.scr loads no DLL that lies beside it or in the current folder.

A copy of Corvelle.scr is put in a folder together with stand-ins for the
DLLs it (or GLFW) uses that are not among Windows' KnownDLLs: opengl32,
winmm, dinput8, xinput1_4 and dwmapi (built from planted_dll.c; each
forwards every call to the real DLL and writes a marker file when loaded).
Wine is told to search as Windows does (NAME=n,b: the program's folder
first), and the copy runs in "/s", "/c" and "/p" (under a host in another
process), started in that folder. No marker may come from it, and the
hearts, or the About window, must still show.

The control: load_by_bare_name.exe, in the same folder, loads each stand-in
by its bare name and must leave its marker; otherwise the set-up (the
override, the stand-ins, the markers) is broken and the rest proves nothing.

shcore is left out: Wine's own shell32 loads it before WinMain runs.
"""
import os
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "support"))
sys.path.insert(0, os.path.join(HERE, "..", "preview"))
import harness  # noqa: E402
from harness import Desktop, SCREENSAVER_TITLE, WinePrefix, stop, windows_program  # noqa: E402
from picture_checks import assert_hearts_on_black, red_fraction  # noqa: E402
from test_preview_wine import PREVIEW_SIZE, PreviewRun  # noqa: E402

PLANTED = ["opengl32", "winmm", "dinput8", "xinput1_4", "dwmapi"]
SCREEN = (480, 360)         # room for the 400 x 300 About window
ABOUT_BACKGROUND = (177, 232, 179)
STEP_TIMEOUT = 120          # safety nets, not speed bounds


def planted_folder():
    return os.path.join(harness.WINDOWS_BIN, "planted")


def wine_path(path):
    """A Linux path as Wine's drive Z: shows it."""
    return "Z:" + path.replace("/", "\\")


class PlantedDllTest(unittest.TestCase):
    def setUp(self):
        for path in [windows_program(), windows_program("fake_host_win32.exe"),
                     windows_program("msgbox_runner.exe"), os.path.join(planted_folder(), "load_by_bare_name.exe")]:
            harness.require_file(self, path)
        for name in PLANTED:
            harness.require_file(self, os.path.join(planted_folder(), name + ".dll"))

        self.desktop = Desktop(*SCREEN).__enter__()
        self.addCleanup(self.desktop.__exit__, None, None, None)
        self.wine = WinePrefix(self.desktop).__enter__()
        self.addCleanup(self.wine.__exit__, None, None, None)

        # The unpacked download: the screensaver, the stand-ins and the control program.
        self.folder = tempfile.mkdtemp(prefix="corvelle-planted-")
        self.addCleanup(shutil.rmtree, self.folder, True)
        shutil.copy(windows_program(), os.path.join(self.folder, "Corvelle.scr"))
        shutil.copy(os.path.join(planted_folder(), "load_by_bare_name.exe"), self.folder)
        for name in PLANTED:
            shutil.copy(os.path.join(planted_folder(), name + ".dll"), self.folder)
        self.markers = os.path.join(self.folder, "markers")
        os.mkdir(self.markers)

        base = self.wine.env()["WINEDLLOVERRIDES"]
        self.env = self.wine.env(WINEDLLOVERRIDES=base + ";" + ",".join(PLANTED) + "=n,b",
                                 CORVELLE_PLANTED_MARKERS=wine_path(self.markers))

    def loaded_by(self, program):
        """The names of the stand-ins that processes of `program` (a file name) loaded."""
        names = set()
        for marker in os.listdir(self.markers):
            with open(os.path.join(self.markers, marker), "rb") as f:
                loader = f.read().decode("latin-1")
            if loader.replace("/", "\\").rpartition("\\")[2].lower() == program.lower():
                names.add(marker.rpartition("-")[0])
        return sorted(names)

    def start(self, *args):
        """The copy of Corvelle.scr, started in its own folder."""
        process = self.desktop.start(["wine", os.path.join(self.folder, "Corvelle.scr")] + list(args),
                                     env=self.env, cwd=self.folder)
        self.addCleanup(stop, process)
        return process

    def test_the_stand_ins_load_by_bare_name(self):
        # The control: loaded by bare name, each stand-in is found beside the program and says so.
        for name in PLANTED:
            with self.subTest(dll=name):
                control = subprocess.run(["wine", os.path.join(self.folder, "load_by_bare_name.exe"), name + ".dll"],
                                         env=self.env, cwd=self.folder, stdout=subprocess.DEVNULL,
                                         stderr=subprocess.DEVNULL, timeout=STEP_TIMEOUT)
                self.assertEqual(control.returncode, 0, "load_by_bare_name could not load %s.dll" % name)
                self.assertIn(name, self.loaded_by("load_by_bare_name.exe"),
                              "%s.dll beside the program was not the one loaded: the test set-up is broken" % name)

    def test_no_stand_in_is_loaded_in_any_mode(self):
        for mode, run in (("/s", self.run_full_screen), ("/c", self.run_about), ("/p", self.run_preview)):
            with self.subTest(mode=mode):
                for marker in os.listdir(self.markers):
                    os.remove(os.path.join(self.markers, marker))
                run()
                self.assertEqual(self.loaded_by("Corvelle.scr"), [], "Corvelle.scr %s loaded these from its folder"
                                 % mode)

    def run_full_screen(self):
        process = self.start("/s")
        window = self.desktop.wait_for_window(SCREENSAVER_TITLE, timeout=STEP_TIMEOUT, process=process)
        deadline = time.monotonic() + STEP_TIMEOUT
        picture = self.desktop.screenshot()
        while red_fraction(picture) <= 0.01 and time.monotonic() < deadline:
            self.assertIsNone(process.poll(), "the screensaver ended by itself")
            time.sleep(0.5)
            picture = self.desktop.screenshot()
        assert_hearts_on_black(self, picture, "in full screen")
        self.desktop.key(window, "space")
        self.assertEqual(harness.wait_exit(process, STEP_TIMEOUT), 0)

    def run_about(self):
        process = self.start("/c")
        window = self.desktop.wait_for_window("About", timeout=STEP_TIMEOUT, process=process)
        x, y, width, height = self.desktop.geometry(window)
        client = self.desktop.screenshot()[y:y + height, x:x + width]
        background = (client == ABOUT_BACKGROUND).all(axis=2).mean()
        self.assertGreater(background, 0.5, "the About window does not show its light green")
        self.desktop.close_request(window)
        self.assertEqual(harness.wait_exit(process, STEP_TIMEOUT), 0)

    def run_preview(self):
        run = PreviewRun(self, program=os.path.join(self.folder, "Corvelle.scr"), env=self.env, cwd=self.folder)
        self.addCleanup(run.close)
        first = run.wait_line(lambda line: line.startswith("preview "), STEP_TIMEOUT)
        self.assertNotIn(first, (None, "preview 0"))
        run.wait_for_hearts(PREVIEW_SIZE)
        run.command("disable")
        self.assertEqual(run.wait_for_exit(STEP_TIMEOUT), "exit\t0", run.lines[-8:])
        run.finish()
        self.assertEqual(run.boxes(), [])


if __name__ == "__main__":
    harness.main()
