#!/usr/bin/python3
"""The resource section of Corvelle.scr: every resource of the table, as committed, and
byte for byte the same as the Linux build's table; besides them only the version
information, which Explorer shows and the Linux build does not carry."""
import os
import sys
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "support"))
from pe_resources import VERSION, read_resources, read_version_info  # noqa: E402
from resource_checks import MANIFEST, ResourceChecks, committed_bytes, read_dump  # noqa: E402


class WindowsExecutableResourcesTest(ResourceChecks, unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        path = os.path.join(os.environ["CORVELLE_WINDOWS_BIN"], "Corvelle.scr")
        if not os.path.isfile(path):
            raise AssertionError("%s is missing: build the Windows preset first" % path)
        everything = read_resources(path)
        cls.resources = [r for r in everything if r.type != VERSION]
        cls.version_resources = [r for r in everything if r.type == VERSION]

    def test_same_resources_as_the_linux_table(self):
        def keyed(resources):
            return sorted((str(r.type), r.id, r.language, r.data) for r in resources)
        linux = read_dump(os.environ["CORVELLE_RESOURCE_DUMP"])
        self.assertEqual([k[:3] for k in keyed(self.resources)], [k[:3] for k in keyed(linux)])
        for scr, table in zip(keyed(self.resources), keyed(linux)):
            with self.subTest(resource=scr[:3]):
                self.assertTrue(scr[3] == table[3], "bytes differ")

    def test_exactly_our_manifest(self):
        # The linker may add a default manifest of its own; the executable must carry only ours.
        manifests = [r for r in self.resources if r.type == MANIFEST]
        self.assertEqual([(r.id, r.language) for r in manifests], [(1, 1033)])
        self.assertEqual(manifests[0].data, committed_bytes("corvelle.manifest"))

    def test_version_information(self):
        self.assertEqual([(r.id, r.language) for r in self.version_resources], [(1, 1033)])
        info = read_version_info(self.version_resources[0].data)
        version = os.environ["CORVELLE_VERSION"]  # the project's, as CMake has it
        major, minor, patch = (int(part) for part in version.split("."))
        self.assertEqual(info.fixed["signature"], 0xFEEF04BD)
        for field in ("file_version", "product_version"):
            with self.subTest(field=field):
                self.assertEqual((info.fixed[field + "_ms"], info.fixed[field + "_ls"]),
                                 (major << 16 | minor, patch << 16))
        self.assertEqual(info.fixed["file_flags"], 0)            # a release: no debug or pre-release flag
        self.assertEqual(info.fixed["file_os"], 0x40004)         # VOS_NT_WINDOWS32
        self.assertEqual(info.fixed["file_type"], 1)             # VFT_APP
        self.assertEqual(info.translations, [(1033, 1200)])      # US English, Unicode
        self.assertEqual(list(info.strings), ["040904B0"])
        strings = info.strings["040904B0"]
        self.assertEqual(strings["ProductName"], "Corvelle Screensaver")
        self.assertEqual(strings["CompanyName"], "Kestrova")
        self.assertEqual(strings["FileVersion"], version)
        self.assertEqual(strings["ProductVersion"], version)
        self.assertEqual(strings["OriginalFilename"], "Corvelle.scr")
        self.assertTrue(strings["FileDescription"].startswith("Corvelle Screensaver"), strings["FileDescription"])
        self.assertRegex(strings["LegalCopyright"], r"^Copyright \(C\) 20\d\d Kestrova$")


if __name__ == "__main__":
    unittest.main()
