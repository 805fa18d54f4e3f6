#!/usr/bin/python3
"""Corvelle.scr's PE file, as a table: it imports only KnownDLLs (a DLL
planted beside it cannot replace one of those), delay-loads nothing, its
header is terminal-server aware with subsystem version 6.0 or later, and its
manifest declares per-monitor DPI awareness, Common Controls 6 and the
Windows versions it supports."""
import os
import sys
import unittest
import xml.etree.ElementTree as ElementTree

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from pe_resources import read_header, read_imports, read_resources  # noqa: E402

# The KnownDLLs that Windows 7 and Windows 10/11 share (the registry key
# HKLM\SYSTEM\CurrentControlSet\Control\Session Manager\KnownDLLs of each),
# lower case. Windows always loads these from the system folder.
KNOWN_DLLS = {
    "advapi32.dll", "clbcatq.dll", "comdlg32.dll", "difxapi.dll", "gdi32.dll", "imagehlp.dll", "imm32.dll",
    "kernel32.dll", "msctf.dll", "msvcrt.dll", "normaliz.dll", "nsi.dll", "ole32.dll", "oleaut32.dll",
    "psapi.dll", "rpcrt4.dll", "sechost.dll", "setupapi.dll", "shell32.dll", "shlwapi.dll", "user32.dll",
    "wldap32.dll", "ws2_32.dll",
}

IMAGE_DLLCHARACTERISTICS_TERMINAL_SERVER_AWARE = 0x8000
IMAGE_SUBSYSTEM_WINDOWS_GUI = 2
MANIFEST = 24

ASM_V1 = "urn:schemas-microsoft-com:asm.v1"
ASM_V3 = "urn:schemas-microsoft-com:asm.v3"
COMPATIBILITY = "urn:schemas-microsoft-com:compatibility.v1"
SETTINGS_2005 = "http://schemas.microsoft.com/SMI/2005/WindowsSettings"
SETTINGS_2016 = "http://schemas.microsoft.com/SMI/2016/WindowsSettings"

SUPPORTED_OS = {
    "Windows 7": "{35138b9a-5d96-4fbd-8e2d-a2440225f93a}",
    "Windows 8": "{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}",
    "Windows 8.1": "{1f676c76-80e1-4239-95bb-83d0f6d0da78}",
    "Windows 10 and 11": "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}",
}


def texts(manifest, path):
    return [(element.text or "").strip() for element in manifest.iterfind(path)]


class ScrFileTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        path = os.path.join(os.environ["CORVELLE_WINDOWS_BIN"], "Corvelle.scr")
        if not os.path.isfile(path):
            raise AssertionError("%s is missing: build the Windows preset first" % path)
        cls.header = read_header(path)
        cls.imports, cls.delay_imports = read_imports(path)
        manifests = [r.data for r in read_resources(path) if r.type == MANIFEST]
        cls.manifest = ElementTree.fromstring(manifests[0]) if len(manifests) == 1 else None

    def test_the_file(self):
        m = self.manifest
        common_controls = [
            (identity.get("name"), identity.get("version"), identity.get("publicKeyToken"))
            for identity in (m.iterfind("{%s}dependency/{%s}dependentAssembly/{%s}assemblyIdentity"
                                        % (ASM_V1, ASM_V1, ASM_V1)) if m is not None else [])]
        supported = set(e.get("Id").lower() for e in m.iterfind(
            "{%s}compatibility/{%s}application/{%s}supportedOS" % (COMPATIBILITY, COMPATIBILITY, COMPATIBILITY))
        ) if m is not None else set()
        settings = "{%s}application/{%s}windowsSettings/" % (ASM_V3, ASM_V3)
        cases = [
            ("imports only KnownDLLs", lambda: self.assertLessEqual({n.lower() for n in self.imports}, KNOWN_DLLS,
                                                                     self.imports)),
            ("delay-loads nothing", lambda: self.assertEqual(self.delay_imports, [])),
            ("a Windows GUI program", lambda: self.assertEqual(self.header.subsystem, IMAGE_SUBSYSTEM_WINDOWS_GUI)),
            ("terminal-server aware", lambda: self.assertTrue(
                self.header.dll_characteristics & IMAGE_DLLCHARACTERISTICS_TERMINAL_SERVER_AWARE,
                hex(self.header.dll_characteristics))),
            ("subsystem version 6.0 or later", lambda: self.assertGreaterEqual(self.header.subsystem_version, (6, 0))),
            ("one manifest", lambda: self.assertIsNotNone(m)),
            ("still asked to run as the invoker", lambda: self.assertEqual(
                [e.get("level") for e in m.iter("{%s}requestedExecutionLevel" % ASM_V3)], ["asInvoker"])),
            ("per-monitor-v2 DPI awareness", lambda: self.assertEqual(
                texts(m, settings + "{%s}dpiAwareness" % SETTINGS_2016), ["PerMonitorV2"])),
            ("the true/pm fallback for older Windows", lambda: self.assertEqual(
                texts(m, settings + "{%s}dpiAware" % SETTINGS_2005), ["true/pm"])),
            ("Common Controls 6", lambda: self.assertEqual(
                common_controls, [("Microsoft.Windows.Common-Controls", "6.0.0.0", "6595b64144ccf1df")])),
        ] + [("supports " + name, lambda guid=guid: self.assertIn(guid, supported)) for name, guid in
             SUPPORTED_OS.items()]
        for what, check in cases:
            with self.subTest(what):
                check()


if __name__ == "__main__":
    unittest.main()
