"""The hearts shader texts keep the TEXTFILE convention: GLSL 1.10, CR LF
lines, one tilde only, in the last line "//~", and less than 16,384 bytes
before it."""
import os
import sys
import unittest

SOURCE_DIR = os.environ.get("CORVELLE_SOURCE_DIR") or os.path.abspath(
    os.path.join(os.path.dirname(__file__), "..", ".."))
sys.path.insert(0, os.path.join(SOURCE_DIR, "tools"))
import embed_resources  # noqa: E402

IDS = embed_resources.read_defines(os.path.join(SOURCE_DIR, "resources", "resource_ids.h"))
SHADERS = {IDS["RES_HEARTS_FRAGMENT_SHADER"]: "hearts.frag", IDS["RES_HEARTS_VERTEX_SHADER"]: "hearts.vert"}
RUSSIAN = 1049


class ShaderTextTest(unittest.TestCase):
    def read(self, name):
        with open(os.path.join(SOURCE_DIR, "resources", "shaders", name), "rb") as f:
            return f.read()

    def test_texts_follow_the_convention(self):
        for name in SHADERS.values():
            with self.subTest(name=name):
                data = self.read(name)
                self.assertTrue(data.startswith(b"#version 110\r\n"))
                self.assertTrue(data.endswith(b"\r\n//~\r\n"))
                self.assertEqual(data.count(b"~"), 1)
                self.assertEqual(data.count(b"\n"), data.count(b"\r\n"), "a line without CR LF")
                self.assertEqual(data.count(b"\r"), data.count(b"\r\n"), "a CR without LF")
                self.assertLess(data.index(b"~"), 16384)
                data.decode("ascii")

    def test_resource_script_lists_them_with_language_1049(self):
        script = os.path.join(SOURCE_DIR, "resources", "corvelle.rc")
        resources, _ = embed_resources.parse_script(script)
        listed = {(r.type_name, r.res_id): r for r in resources}
        for res_id, name in SHADERS.items():
            with self.subTest(name=name):
                resource = listed[("TEXTFILE", res_id)]
                self.assertEqual(os.path.realpath(resource.source),
                                 os.path.realpath(os.path.join(SOURCE_DIR, "resources", "shaders", name)))
                self.assertEqual(resource.language, RUSSIAN)

if __name__ == "__main__":
    unittest.main()
