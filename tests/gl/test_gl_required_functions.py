"""Every GL function that gl/ and app/ call is on gl/gl_required_functions.txt,
the list that GLLoaderCheckRequirements walks, so that a context lacking one
is refused with a message instead of a call through a null pointer."""
import glob
import os
import re
import sys
import unittest

SOURCE_DIR = os.environ.get("CORVELLE_SOURCE_DIR") or os.path.abspath(
    os.path.join(os.path.dirname(__file__), "..", ".."))
sys.path.insert(0, os.path.join(SOURCE_DIR, "tools"))
import gen_gl_entry_points  # noqa: E402

LIST = os.path.join(SOURCE_DIR, "gl", "gl_required_functions.txt")
FOLDERS = ("gl", "app")
# A GL function's name: gl and a capital (glfw* and GL_* are not).
GL_NAME = re.compile(r"\bgl[A-Z]\w*")
COMMENT = re.compile(r"//[^\n]*|/\*.*?\*/", re.S)
STRING = re.compile(r'"(?:\\.|[^"\\])*"')


def names_used():
    """{name: first file that names it}, comments and strings left out."""
    used = {}
    for folder in FOLDERS:
        for path in sorted(glob.glob(os.path.join(SOURCE_DIR, folder, "*.cpp")) +
                           glob.glob(os.path.join(SOURCE_DIR, folder, "*.h"))):
            with open(path) as f:
                code = STRING.sub('""', COMMENT.sub(" ", f.read()))
            for name in GL_NAME.findall(code):
                used.setdefault(name, os.path.relpath(path, SOURCE_DIR))
    return used


class RequiredFunctionsTest(unittest.TestCase):
    def test_every_gl_function_called_is_required(self):
        with open(LIST) as f:
            required = set(gen_gl_entry_points.read_required(f.read()))
        used = names_used()
        self.assertIn("glDrawElements", used, "the scan found none of the calls it should")
        missing = sorted("%s (%s)" % (name, where) for name, where in used.items() if name not in required)
        self.assertEqual(missing, [], "called but not on gl/gl_required_functions.txt")

    def test_the_list_names_no_function_that_is_not_called(self):
        with open(LIST) as f:
            required = gen_gl_entry_points.read_required(f.read())
        self.assertEqual(sorted(set(required) - set(names_used())), [])


if __name__ == "__main__":
    unittest.main()
