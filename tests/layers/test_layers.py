"""The layers hold in the real build: for a source of each layer, its own
compile command (from compile_commands.json) compiles a file that includes a
header of a layer it may use, and refuses one that includes a header of a
layer it may not use. And platform/ keeps its naming rule in both builds: a
file without a system suffix is compiled for Windows and for Linux, a
*_win32 file only for Windows, a *_posix, *_x11 or *_linux file only for
Linux."""
import json
import os
import shlex
import subprocess
import tempfile
import unittest

SOURCE_DIR = os.path.realpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
BUILD_DIR = os.environ.get("CORVELLE_BUILD_DIR") or os.path.join(SOURCE_DIR, "build", "linux")
WINDOWS_BUILD_DIR = os.path.join(SOURCE_DIR, "build", "windows")

# The builds a platform/ source belongs to, by the suffix of its name.
SUFFIX_BUILDS = {"_win32": {"windows"}, "_posix": {"linux"}, "_x11": {"linux"}, "_linux": {"linux"}}

# A source of the layer (its compile command is borrowed), a header, and
# whether that layer may include it.
CASES = [
    ("math/vector_math.cpp", "math/glfw_camera.h", True),
    ("math/vector_math.cpp", "platform/platform.h", False),
    ("objl/geometry.cpp", "platform/platform.h", True),
    ("objl/geometry.cpp", "gl/gl_loader.h", False),
    ("objl/geometry.cpp", "math/vector_math.h", False),
    ("gl/glfw_texture.cpp", "objl/model_loader.h", True),
    ("gl/glfw_texture.cpp", "math/glfw_camera.h", True),
    ("gl/glfw_texture.cpp", "app/scene.h", False),
    ("gl/glfw_texture.cpp", "ui/about_layout.h", False),
    ("ui/about_layout.cpp", "platform/platform.h", True),
    ("ui/about_layout.cpp", "gl/gl_loader.h", False),
    ("app/scene.cpp", "ui/about_window.h", True),
    ("app/scene.cpp", "tests/gl/test_resource_ids.h", False),
    ("platform/platform_x11.cpp", "glfw-addition/glfw_attach.h", True),
    ("platform/platform_x11.cpp", "app/scene.h", False),
    ("platform/main_x11.cpp", "app/screensaver_main.h", True),
    ("platform/main_x11.cpp", "gl/gl_loader.h", False),
    ("picture/rgba_image.cpp", "math/vector_math.h", False),
    ("tools/scene-window/scene_window.cpp", "picture/rgba_image.h", True),
    ("tools/scene-window/scene_window.cpp", "tests/gl/test_context_window.h", False),
    ("bench/corvelle_bench.cpp", "tools/tool-options/tool_options.h", True),
    ("bench/corvelle_bench.cpp", "tests/gl/test_resource_ids.h", False),
]


def compile_commands(build_dir=BUILD_DIR):
    with open(os.path.join(build_dir, "compile_commands.json")) as f:
        return {os.path.realpath(entry["file"]): entry for entry in json.load(f)}


def expected_builds(source):
    stem = os.path.splitext(source)[0]
    for suffix, builds in SUFFIX_BUILDS.items():
        if stem.endswith(suffix):
            return builds
    return {"windows", "linux"}


def syntax_check(entry, header, folder):
    """The entry's command run on a file that includes `header`: (exit code, compiler output)."""
    probe = os.path.join(folder, "probe.cpp")
    with open(probe, "w") as f:
        f.write('#include "%s"\n' % header)
    words = shlex.split(entry["command"])
    command = []
    skip = False
    for word in words:
        if skip:
            skip = False
        elif word in ("-o", "-c"):
            skip = True
        else:
            command.append(word)
    command += ["-fsyntax-only", probe]
    done = subprocess.run(command, cwd=entry["directory"], stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                          timeout=300)
    return done.returncode, done.stdout.decode(errors="replace")


class LayersTest(unittest.TestCase):
    def test_includes_follow_the_layers(self):
        commands = compile_commands()
        source_dir = SOURCE_DIR
        with tempfile.TemporaryDirectory() as folder:
            for source, header, allowed in CASES:
                with self.subTest(source=source, header=header):
                    entry = commands.get(os.path.join(source_dir, source))
                    self.assertIsNotNone(entry, "%s is not in compile_commands.json" % source)
                    code, output = syntax_check(entry, header, folder)
                    if allowed:
                        self.assertEqual(code, 0, output)
                    else:
                        self.assertNotEqual(code, 0, "%s may not include %s, but it compiled" % (source, header))
                        # GCC and clang word it differently.
                        self.assertTrue("%s: No such file or directory" % header in output or
                                        "'%s' file not found" % header in output, output)

    def test_platform_files_are_built_where_their_names_say(self):
        if not os.path.exists(os.path.join(WINDOWS_BUILD_DIR, "compile_commands.json")):
            self.fail("the Windows build (%s) is missing: scripts/build makes it" % WINDOWS_BUILD_DIR)
        built = {"linux": compile_commands(), "windows": compile_commands(WINDOWS_BUILD_DIR)}
        folder = os.path.join(SOURCE_DIR, "platform")
        sources = sorted(name for name in os.listdir(folder) if name.endswith(".cpp"))
        self.assertIn("messages.cpp", sources)
        for source in sources:
            with self.subTest(source=source):
                path = os.path.join(folder, source)
                actual = {name for name, commands in built.items() if path in commands}
                self.assertEqual(actual, expected_builds(source))


if __name__ == "__main__":
    unittest.main()
