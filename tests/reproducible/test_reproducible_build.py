"""The same commit gives the same corvelle, Corvelle.scr, Windows zip (and the
stripped .scr in it) and Debian package, bit for bit.

The first build is the suite's own (build/linux and build/windows, packaged
by the package step into a folder of the test). The second is a fresh clone
of the same commit at a path of another length, built with the README's
commands (without the tests, which the packages do not hold) by another user
when the test runs as root, with umask 0002, another time zone and locale,
minutes later, and on a file system that hands out directory entries in a
shuffled order (disorderfs) where FUSE is available. The sha256 of each
artefact must match.

A tree with uncommitted changes to tracked files is not a commit: the test
is skipped then, saying so."""
import grp
import hashlib
import os
import pwd
import shutil
import subprocess
import sys
import tempfile
import time
import unittest
import zipfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "support"))
import harness  # noqa: E402

SOURCE = os.environ.get("CORVELLE_SOURCE_DIR", os.path.join(HERE, "..", ".."))
LINUX_BUILD = os.path.dirname(harness.LINUX_BIN)
WINDOWS_BUILD = os.path.dirname(harness.WINDOWS_BIN)
BUILDER = "corvelle-build"  # the second build's user, when the test runs as root
BUILD_TIMEOUT = 2400  # a safety net for two cross builds on a busy machine, not a speed bound

# The second build: the README's build and package commands.
SECOND_BUILD = """
umask 0002
for preset in linux windows; do
  cmake --preset "$preset" -DBUILD_TESTING=OFF >/dev/null
  cmake --build --preset "$preset" -j 2
  cmake --build --preset "$preset" --target package
done
"""


def run(args, **kwargs):
    return subprocess.run(args, capture_output=True, text=True, **kwargs)


def sha256(path):
    with open(path, "rb") as f:
        return hashlib.sha256(f.read()).hexdigest()


def one_file(folder, suffix):
    found = [name for name in os.listdir(folder) if name.endswith(suffix)]
    if len(found) != 1:
        raise AssertionError("expected one %s in %s, found %s" % (suffix, folder, found))
    return os.path.join(folder, found[0])


def artefacts(linux_build, windows_build, deb_folder, zip_folder):
    """{artefact: sha256} of one build."""
    deb = one_file(deb_folder, ".deb")
    package = one_file(zip_folder, ".zip")
    with zipfile.ZipFile(package) as z:
        stripped = hashlib.sha256(z.read("Corvelle.scr")).hexdigest()
    return {
        "corvelle": sha256(os.path.join(linux_build, "bin", "corvelle")),
        "Corvelle.scr": sha256(os.path.join(windows_build, "bin", "Corvelle.scr")),
        "the .scr in the zip": stripped,
        os.path.basename(package): sha256(package),
        os.path.basename(deb): sha256(deb),
    }


def ensure_builder():
    """The second build's user and group (made once, as root)."""
    try:
        pwd.getpwnam(BUILDER)
    except KeyError:
        subprocess.run(["useradd", "--system", "--no-create-home", "--shell", "/usr/sbin/nologin", BUILDER],
                       check=True, capture_output=True)
    entry = pwd.getpwnam(BUILDER)
    return entry.pw_uid, grp.getgrgid(entry.pw_gid).gr_gid


def chown_tree(path, uid, gid):
    os.chown(path, uid, gid)
    for folder, dirs, files in os.walk(path):
        for name in dirs + files:
            os.lchown(os.path.join(folder, name), uid, gid)


class ReproducibleBuildTest(unittest.TestCase):
    def setUp(self):
        for path in (os.path.join(LINUX_BUILD, "CPackConfig.cmake"), os.path.join(WINDOWS_BUILD, "CPackConfig.cmake")):
            harness.require_file(self, path)
        changed = run(["git", "-c", "safe.directory=*", "status", "--porcelain", "--untracked-files=no"],
                      cwd=SOURCE, check=True).stdout
        if changed.strip():
            self.skipTest("the source tree has uncommitted changes, so its build is not one of a commit:\n" + changed)
        self.root = tempfile.mkdtemp(prefix="corvelle-reproducible-")
        os.chmod(self.root, 0o755)
        self.addCleanup(shutil.rmtree, self.root, ignore_errors=True)

    def package_first_build(self):
        """The suite's own trees, packaged by the package step into folders of the test."""
        folders = []
        for build in (LINUX_BUILD, WINDOWS_BUILD):
            folder = os.path.join(self.root, "first-" + os.path.basename(build))
            os.mkdir(folder)
            result = run(["cpack", "--config", os.path.join(build, "CPackConfig.cmake"), "-B", folder], cwd=build,
                         timeout=BUILD_TIMEOUT)
            self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
            folders.append(folder)
        return artefacts(LINUX_BUILD, WINDOWS_BUILD, folders[0], folders[1])

    def shuffled(self, clone):
        """The clone seen through disorderfs (directory entries in a shuffled
        order), or the clone itself where FUSE is not available."""
        mount = clone + "-shuffled"
        os.mkdir(mount)
        result = run(["disorderfs", "--shuffle-dirents=yes", "--multi-user=yes", clone, mount], timeout=60)
        if result.returncode != 0:
            sys.stderr.write("note: disorderfs could not mount (%s); the second build reads the clone directly\n"
                             % result.stderr.strip())
            return clone
        unmount = shutil.which("fusermount3") or "fusermount"
        self.addCleanup(lambda: run([unmount, "-u", mount], timeout=60) if os.path.ismount(mount) else None)
        return mount

    def build_second_clone(self):
        # A longer path than the first build's, so paths cannot cancel out.
        clone = os.path.join(self.root, "a-second-clone-at-a-path-of-another-length", "corvelle")
        os.makedirs(os.path.dirname(clone))
        result = run(["git", "-c", "safe.directory=*", "clone", "--quiet", "--no-hardlinks", SOURCE, clone],
                     timeout=600)
        self.assertEqual(result.returncode, 0, result.stderr)
        # GLFW's source, as the set-up unpacks it (not in the repository).
        shutil.copytree(os.path.join(SOURCE, "third_party", "glfw-3.3.8"),
                        os.path.join(clone, "third_party", "glfw-3.3.8"), symlinks=True)
        user_args = []
        if os.geteuid() == 0:
            uid, gid = ensure_builder()
            chown_tree(os.path.dirname(clone), uid, gid)
            user_args = ["runuser", "-u", BUILDER, "--"]
        else:
            sys.stderr.write("note: not root, so the second build runs as the same user\n")
        tree = self.shuffled(clone)
        env = {
            "PATH": "/usr/local/bin:/usr/bin:/bin",
            "HOME": os.path.dirname(clone),
            "TZ": "KST-14",  # fourteen hours east of UTC
            "LANG": "C.UTF-8",
            "LC_ALL": "C.UTF-8",
        }
        result = run(user_args + ["env", "-i"] + ["%s=%s" % item for item in env.items()]
                     + ["sh", "-ec", SECOND_BUILD], cwd=tree, timeout=BUILD_TIMEOUT)
        self.assertEqual(result.returncode, 0, "the second build failed:\n" + result.stdout[-4000:]
                         + result.stderr[-4000:])
        linux, windows = os.path.join(tree, "build", "linux"), os.path.join(tree, "build", "windows")
        return artefacts(linux, windows, linux, windows)

    def test_a_second_clone_elsewhere_builds_the_same_bytes(self):
        first = self.package_first_build()
        started = time.monotonic()
        second = self.build_second_clone()
        sys.stderr.write("the second build took %.0f s\n" % (time.monotonic() - started))
        for name in first:
            sys.stderr.write("%s  %s / %s\n" % (name, first[name], second[name]))
        differing = [name for name in first if first[name] != second[name]]
        self.assertEqual(differing, [], "these artefacts differ between the two builds")


if __name__ == "__main__":
    unittest.main()
