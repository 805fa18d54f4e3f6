#!/usr/bin/env python3
"""Turns a resource script into the C++ resource table of the Linux build.

Windows builds compile the same script with windres; this reads the subset of
the script language we use and produces the same resources, byte for byte:

    LANGUAGE primary, sub          applies to the statements after it
    ID TEXTFILE "file"             any string type: the file's bytes
    ID BITMAP "file.bmp"           the file without its 14-byte file header
    ID ICON "file.ico"             one ICON per image (ids counting from 1
                                   across the script) and a GROUP_ICON
    ID 24 "file.manifest"          a numeric type: the file's bytes
    #include "ids.h"                reads the header's #defines (a .h file)
    #define NAME VALUE             NAME may then stand for an ID (or a VALUE)

IDs are numbers or names defined before use, so the script and the code can
take the numbers from one header (resources/resource_ids.h) that windres's
preprocessor reads as well. Paths are relative to the file that names them.
Lines starting with // and #pragma lines are skipped, as are // comments at
the end of a #define; other preprocessor directives are refused. An #include
of another script (version_info.rc, whose VERSIONINFO only Windows reads) is
skipped: the Linux table has no version resource.

Usage: embed_resources.py SCRIPT.rc OUTPUT.cpp [DEPFILE]
"""
import os
import re
import struct
import sys

NUMERIC_TYPES = {"BITMAP": 2, "ICON": 3, "GROUP_ICON": 14, "RT_MANIFEST": 24}
STATEMENT = re.compile(r'^\s*(\w+)\s+(\w+)\s+"([^"]+)"\s*$')
LANGUAGE = re.compile(r'^\s*LANGUAGE\s+(\w+)\s*,\s*(\w+)\s*$')
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"\s*$')
DEFINE = re.compile(r'^\s*#\s*define\s+([A-Za-z_]\w*)\s+(.*?)\s*(//.*)?$')
PRAGMA = re.compile(r'^\s*#\s*pragma\b')


class Resource:
    def __init__(self, type_id, type_name, res_id, language, data, source):
        self.type_id = type_id
        self.type_name = type_name
        self.res_id = res_id
        self.language = language
        self.data = data
        self.source = source  # the file the script names


class ScriptError(Exception):
    pass


def number(text, defines):
    """A number as the resource compiler reads it (decimal or 0x hex), or a name defined before."""
    seen = set()
    while text in defines and text not in seen:
        seen.add(text)
        text = defines[text]
    try:
        return int(text, 0)
    except ValueError:
        raise ScriptError("%s is neither a number nor a name defined before" % text)


def read_defines(path):
    """The names a header (or script) defines, with their numbers: what code and tests look ids up in."""
    state = _ScriptState()
    state.read(path)
    return {name: number(value, state.defines) for name, value in state.defines.items()}


def split_icon(data, first_id):
    """The images of an .ico file and the group directory that names them."""
    reserved, kind, count = struct.unpack_from("<HHH", data, 0)
    if reserved != 0 or kind != 1:
        raise ValueError("not an icon file")
    images = []
    group = bytearray(struct.pack("<HHH", 0, 1, count))
    for i in range(count):
        width, height, colours, _, planes, bits, size, offset = struct.unpack_from("<BBBBHHII", data, 6 + 16 * i)
        if offset + size > len(data):
            raise ValueError("icon image %d runs past the file" % i)
        images.append(data[offset:offset + size])
        # As windres writes the group: reserved byte 0, a zero plane count
        # becomes 1, a zero bit count the bits that the colour count needs.
        if planes == 0:
            planes = 1
        if bits == 0:
            while (1 << bits) < colours:
                bits += 1
        group += struct.pack("<BBBBHHIH", width, height, colours, 0, planes, bits, size, first_id + i)
    return images, bytes(group)


class _ScriptState:
    """What a script has said so far: language, defines, the next icon image id."""

    def __init__(self):
        self.language = 0
        self.next_icon_id = 1
        self.defines = {}
        self.resources = []
        self.inputs = []

    def read(self, path):
        base = os.path.dirname(os.path.abspath(path))
        with open(path) as script:
            for line_number, line in enumerate(script, 1):
                try:
                    self.read_line(line, base)
                except ScriptError as error:
                    raise SystemExit("%s:%d: %s" % (path, line_number, error))

    def read_line(self, line, base):
        stripped = line.strip()
        if not stripped or stripped.startswith("//") or PRAGMA.match(line):
            return
        include = INCLUDE.match(line)
        if include:
            if include.group(1).endswith(".h"):
                header = os.path.join(base, include.group(1))
                self.inputs.append(header)
                self.read(header)
            return
        define = DEFINE.match(line)
        if define:
            self.defines[define.group(1)] = define.group(2)
            return
        if stripped.startswith("#"):
            raise ScriptError("cannot read this directive")
        lang = LANGUAGE.match(line)
        if lang:
            primary, sub = (number(v, self.defines) for v in lang.groups())
            self.language = (sub << 10) | primary
            return
        statement = STATEMENT.match(line)
        if not statement:
            raise ScriptError("cannot read this line")
        res_id = number(statement.group(1), self.defines)
        kind, file_name = statement.group(2).upper(), statement.group(3)
        self.add(res_id, kind, os.path.join(base, file_name))

    def add(self, res_id, kind, file_path):
        self.inputs.append(file_path)
        with open(file_path, "rb") as f:
            data = f.read()
        language = self.language
        if kind == "ICON":
            images, group = split_icon(data, self.next_icon_id)
            for image in images:
                self.resources.append(Resource(3, None, self.next_icon_id, language, image, file_path))
                self.next_icon_id += 1
            self.resources.append(Resource(14, None, res_id, language, group, file_path))
        elif kind == "BITMAP":
            if data[:2] != b"BM":
                raise SystemExit("%s: not a BMP file" % file_path)
            self.resources.append(Resource(2, None, res_id, language, data[14:], file_path))
        elif kind.isdigit() or kind in NUMERIC_TYPES:
            type_id = int(kind) if kind.isdigit() else NUMERIC_TYPES[kind]
            self.resources.append(Resource(type_id, None, res_id, language, data, file_path))
        else:
            self.resources.append(Resource(0, kind, res_id, language, data, file_path))


def parse_script(path):
    """The resources a script lists, and every file it read (for the build's dependencies)."""
    state = _ScriptState()
    state.read(path)
    return state.resources, state.inputs


def write_table(resources, out_path):
    lines = [
        "// Generated by tools/embed_resources.py; do not edit.",
        '#include "platform/resource_table_linux.h"',
        "",
        "namespace platform {",
        "namespace {",
    ]
    for index, res in enumerate(resources):
        lines.append("const unsigned char kData%d[%d] = {" % (index, max(len(res.data), 1)))
        for i in range(0, len(res.data), 24):
            lines.append("    " + ",".join(str(b) for b in res.data[i:i + 24]) + ",")
        lines.append("};")
    lines += ["}  // namespace", "", "const ResourceEntry g_embeddedResources[] = {"]
    for index, res in enumerate(resources):
        name = '"%s"' % res.type_name if res.type_name else "nullptr"
        lines.append("    {%d, %s, %d, %d, kData%d, %d}," % (res.type_id, name, res.res_id, res.language, index,
                                                          len(res.data)))
    if not resources:
        lines.append("    {0, nullptr, 0, 0, nullptr, 0},")
    lines += ["};", "const std::size_t g_embeddedResourceCount = %d;" % len(resources), "", "}  // namespace platform", ""]
    with open(out_path, "w", newline="\n") as out:
        out.write("\n".join(lines))


def main():
    if len(sys.argv) not in (3, 4):
        sys.exit(__doc__)
    resources, inputs = parse_script(sys.argv[1])
    write_table(resources, sys.argv[2])
    if len(sys.argv) == 4:
        with open(sys.argv[3], "w") as dep:
            dep.write("%s: %s\n" % (sys.argv[2], " ".join([os.path.abspath(sys.argv[1])] + inputs)))


if __name__ == "__main__":
    main()
