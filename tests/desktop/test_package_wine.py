"""The Windows package: the package step makes a zip with Corvelle.scr and an
install note. The .scr in the zip has no debug sections, while the build
tree keeps the unstripped one, and the two hold the same program; the .scr
from the zip, copied into the system folder as the note says, starts under
Wine. The note says what a user meets: administrator rights for System32,
Install using the file where it lies, and Windows' warning about a
downloaded program from an unknown publisher."""
import os
import shutil
import subprocess
import sys
import tempfile
import unittest
import zipfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "support"))
import harness  # noqa: E402
from harness import Desktop, SCREENSAVER_TITLE, WinePrefix, stop, wait_exit  # noqa: E402

WINDOWS_BUILD = os.path.dirname(harness.WINDOWS_BIN)
EXIT_TIMEOUT = 90  # safety nets, not speed bounds
OBJDUMP = "x86_64-w64-mingw32-objdump"


def sections(path):
    """{name: (size, file offset)} of the sections of a PE file, as objdump names them."""
    listing = subprocess.run([OBJDUMP, "-h", path], capture_output=True, text=True, check=True).stdout
    found = {}
    for line in listing.splitlines():
        fields = line.split()
        if len(fields) >= 7 and fields[0].isdigit():
            found[fields[1]] = (int(fields[2], 16), int(fields[5], 16))
    return found


def section_bytes(path, name):
    size, offset = sections(path)[name]
    with open(path, "rb") as f:
        f.seek(offset)
        return f.read(size)


class PackageTest(unittest.TestCase):
    def setUp(self):
        harness.require_file(self, harness.windows_program())
        harness.require_file(self, os.path.join(WINDOWS_BUILD, "CPackConfig.cmake"))
        self.folder = tempfile.mkdtemp(prefix="corvelle-package-")
        self.addCleanup(shutil.rmtree, self.folder, ignore_errors=True)

    def make_package(self):
        result = subprocess.run(["cpack", "--config", os.path.join(WINDOWS_BUILD, "CPackConfig.cmake"),
                                 "-B", self.folder], cwd=WINDOWS_BUILD, capture_output=True, text=True,
                                timeout=300)
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
        zips = [name for name in os.listdir(self.folder) if name.endswith(".zip")]
        self.assertEqual(zips, ["Corvelle-Screensaver-1.0.0-win64.zip"])
        return zipfile.ZipFile(os.path.join(self.folder, zips[0]))

    def test_zip_holds_the_screensaver_and_the_install_note(self):
        with self.make_package() as package:
            self.assertEqual(sorted(package.namelist()), ["Corvelle.scr", "INSTALL.txt"])
            zipped = os.path.join(self.folder, "Corvelle.scr")
            with open(zipped, "wb") as f:
                f.write(package.read("Corvelle.scr"))
            note = package.read("INSTALL.txt").decode("ascii")
        # Stripped in the zip; the build tree keeps the unstripped program.
        built = harness.windows_program()
        debug = sorted(name for name in sections(built) if name.startswith(".debug_"))
        self.assertGreater(len(debug), 0, "the build tree's Corvelle.scr has no debug sections to keep")
        self.assertEqual(sorted(name for name in sections(zipped) if name.startswith(".debug")), [])
        debug_size = sum(size for name, (size, _) in sections(built).items() if name.startswith(".debug_"))
        self.assertGreaterEqual(os.path.getsize(built) - os.path.getsize(zipped), 0.9 * debug_size)
        for name in (".text", ".data", ".rdata", ".rsrc"):  # the same program
            self.assertEqual(section_bytes(zipped, name), section_bytes(built, name), name)

        self.assertNotIn("\n", note.replace("\r\n", ""), "the note's lines do not all end in CR LF")
        words = " ".join(note.split())
        for text in ('right-click Corvelle.scr and choose "Install"', "C:\\Windows\\System32",
                     '"Corvelle" in the Screen Saver Settings', "OpenGL 4.2",
                     # System32 is the administrators' folder.
                     "Copying into that folder needs administrator rights",
                     # Install registers the file where it lies.
                     "Windows then uses the file where it lies, so leave it there",
                     # SmartScreen and the "Open File - Security Warning" of a downloaded file.
                     "Windows may warn that Corvelle.scr is a program downloaded from the internet from an "
                     "unknown publisher"):
            self.assertIn(text, words)

    def test_screensaver_from_the_zip_starts_in_the_system_folder(self):
        with self.make_package() as package:
            desktop = Desktop(160, 120).__enter__()
            self.addCleanup(desktop.__exit__, None, None, None)
            wine = WinePrefix(desktop).__enter__()
            self.addCleanup(wine.__exit__, None, None, None)
            package.extract("Corvelle.scr", os.path.join(wine.path, "drive_c", "windows", "system32"))
        process = wine.start("C:\\windows\\system32\\Corvelle.scr", "/s")
        self.addCleanup(stop, process)
        window = desktop.wait_for_window(SCREENSAVER_TITLE, timeout=120, process=process)
        self.assertEqual(desktop.geometry(window), (0, 0, 160, 120))
        desktop.key(window, "a")
        self.assertEqual(wait_exit(process, EXIT_TIMEOUT), 0)


if __name__ == "__main__":
    harness.main()
