#!/usr/bin/env python3
"""Writes the .def file of a planted stand-in DLL (planted_dll.c): every
function that the toolchain's import library of that DLL names is exported
and forwarded to the real DLL in the system folder of a Wine prefix, by its
full path, so that the stand-in's own name does not capture the forward.

Usage: planted_exports.py NM IMPORT_LIBRARY NAME OUT.def
  NM              the toolchain's nm
  IMPORT_LIBRARY  e.g. libopengl32.a
  NAME            the DLL's name without .dll, e.g. opengl32
"""
import subprocess
import sys

SYSTEM_FOLDER = "C:\\windows\\system32"


def imported_names(nm, library):
    """The functions the import library resolves: its __imp_ symbols, sorted, once each."""
    listing = subprocess.run([nm, library], capture_output=True, text=True, check=True).stdout
    names = set()
    for line in listing.splitlines():
        fields = line.split()
        if len(fields) >= 3 and fields[-2] == "I" and fields[-1].startswith("__imp_"):
            names.add(fields[-1][len("__imp_"):])
    return sorted(names)


def main():
    if len(sys.argv) != 5:
        sys.exit(__doc__)
    nm, library, name, out = sys.argv[1:]
    names = imported_names(nm, library)
    if not names:
        sys.exit("%s names no function" % library)
    lines = ["LIBRARY %s.dll" % name, "EXPORTS"]
    lines += ['  %s = "%s\\%s.%s"' % (function, SYSTEM_FOLDER, name, function) for function in names]
    with open(out, "w") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
