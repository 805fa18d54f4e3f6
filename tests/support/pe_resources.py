#!/usr/bin/env python3
"""Reads the resource directory of a Windows executable (PE32 or PE32+), and
the few other parts the tests check: read_header (subsystem, versions, DLL
characteristics) and read_imports (the DLLs imported and delay-loaded).

    read_resources(path) -> [Resource(type, id, language, data), ...]

`type` and `id` are ints for numeric entries and strings for named ones
("TEXTFILE", "PNG"). The three levels of the directory (type, name, language)
are walked in file order. Every offset is checked against the file, so a
damaged file raises ValueError instead of reading elsewhere.

    read_version_info(data) -> VersionInfo(fixed, strings, translations)

reads a VERSIONINFO resource (type 16): `fixed` the VS_FIXEDFILEINFO fields by
name, `strings` {block name: {key: value}} of StringFileInfo, `translations`
[(language, code page), ...] of VarFileInfo.

Run as a script it lists every resource: type, id, language, size.
"""
import collections
import struct
import sys

Resource = collections.namedtuple("Resource", "type id language data")
VersionInfo = collections.namedtuple("VersionInfo", "fixed strings translations")
Header = collections.namedtuple("Header", "subsystem subsystem_version os_version dll_characteristics")

VERSION = 16  # RT_VERSION
_FIXED_FILE_INFO = ("signature", "struc_version", "file_version_ms", "file_version_ls", "product_version_ms",
                    "product_version_ls", "file_flags_mask", "file_flags", "file_os", "file_type", "file_subtype",
                    "file_date_ms", "file_date_ls")

_DIRECTORY_IMPORT = 1
_DIRECTORY_RESOURCE = 2
_DIRECTORY_DELAY_IMPORT = 13
_SUBDIRECTORY = 0x80000000


class _Image:
    def __init__(self, data):
        self.data = data
        if self.read("<2s", 0)[0] != b"MZ":
            raise ValueError("no MZ header")
        pe = self.read("<I", 0x3C)[0]
        if self.read("<4s", pe)[0] != b"PE\0\0":
            raise ValueError("no PE signature")
        section_count, optional_size = self.read("<2xH12xH2x", pe + 4)
        optional = pe + 24
        magic = self.read("<H", optional)[0]
        if magic == 0x10B:
            directories_at = optional + 96
        elif magic == 0x20B:
            directories_at = optional + 112
        else:
            raise ValueError("unknown optional header magic 0x%X" % magic)
        self.directory_count = self.read("<I", directories_at - 4)[0]
        self.directories_at = directories_at
        self.resource_rva = self.directory(_DIRECTORY_RESOURCE)[0]
        # The same offsets in PE32 and PE32+.
        (self.major_os_version, self.minor_os_version, _, _, self.major_subsystem_version,
         self.minor_subsystem_version) = self.read("<6H", optional + 40)
        self.subsystem, self.dll_characteristics = self.read("<HH", optional + 68)
        self.sections = []
        for i in range(section_count):
            virtual_size, virtual_address, raw_size, raw_pointer = self.read("<8xIIII", optional + optional_size + 40 * i)
            self.sections.append((virtual_address, max(virtual_size, raw_size), raw_pointer, raw_size))

    def directory(self, index):
        """(RVA, size) of a data directory; (0, 0) when the header has none."""
        if index >= self.directory_count:
            return 0, 0
        return self.read("<II", self.directories_at + 8 * index)

    def text_at(self, rva):
        """The NUL-terminated ASCII text at an RVA."""
        start = self.offset_of(rva, 1)
        end = self.data.find(b"\0", start)
        if end < 0:
            raise ValueError("text at RVA 0x%X is not terminated" % rva)
        return self.data[start:end].decode("ascii")

    def read(self, layout, offset):
        size = struct.calcsize(layout)
        if offset < 0 or offset + size > len(self.data):
            raise ValueError("read of %d bytes at %d runs past the file" % (size, offset))
        return struct.unpack_from(layout, self.data, offset)

    def offset_of(self, rva, size):
        """File offset of `size` bytes at an RVA; they must lie in the raw data of one section."""
        for virtual_address, span, raw_pointer, raw_size in self.sections:
            if virtual_address <= rva < virtual_address + span:
                start = rva - virtual_address
                if start + size > raw_size or raw_pointer + start + size > len(self.data):
                    raise ValueError("data at RVA 0x%X runs past its section" % rva)
                return raw_pointer + start
        raise ValueError("RVA 0x%X is in no section" % rva)


def _entries(image, base, directory, seen):
    """(name or id, offset word) of each entry of the directory at `base + directory`."""
    if directory in seen:
        raise ValueError("resource directory loops back to offset %d" % directory)
    seen.add(directory)
    named, numbered = image.read("<12xHH", base + directory)
    for i in range(named + numbered):
        name, target = image.read("<II", base + directory + 16 + 8 * i)
        if name & _SUBDIRECTORY:
            length = image.read("<H", base + (name & ~_SUBDIRECTORY))[0]
            start = base + (name & ~_SUBDIRECTORY) + 2
            if start + 2 * length > len(image.data):
                raise ValueError("resource name runs past the file")
            name = image.data[start:start + 2 * length].decode("utf-16-le")
        yield name, target


def read_resources(path):
    with open(path, "rb") as f:
        image = _Image(f.read())
    if image.resource_rva == 0:
        return []
    base = image.offset_of(image.resource_rva, 16)
    seen = set()
    resources = []
    for type_name, names in _entries(image, base, 0, seen):
        if not names & _SUBDIRECTORY:
            raise ValueError("type entry %r is not a directory" % (type_name,))
        for res_name, languages in _entries(image, base, names & ~_SUBDIRECTORY, seen):
            if not languages & _SUBDIRECTORY:
                raise ValueError("name entry %r is not a directory" % (res_name,))
            for language, leaf in _entries(image, base, languages & ~_SUBDIRECTORY, seen):
                if leaf & _SUBDIRECTORY:
                    raise ValueError("language entry %r is not a leaf" % (language,))
                rva, size = image.read("<II", base + leaf)
                offset = image.offset_of(rva, size)
                resources.append(Resource(type_name, res_name, language, image.data[offset:offset + size]))
    return resources


def read_header(path):
    """The header fields the tests check: Header(subsystem, subsystem_version,
    os_version, dll_characteristics), versions as (major, minor)."""
    with open(path, "rb") as f:
        image = _Image(f.read())
    return Header(image.subsystem, (image.major_subsystem_version, image.minor_subsystem_version),
                  (image.major_os_version, image.minor_os_version), image.dll_characteristics)


def read_imports(path):
    """The DLLs the executable imports, as written in it: (static, delay-loaded), two lists in file order."""
    with open(path, "rb") as f:
        image = _Image(f.read())
    lists = []
    for index, size, name_at in ((_DIRECTORY_IMPORT, 20, 12), (_DIRECTORY_DELAY_IMPORT, 32, 4)):
        names = []
        rva = image.directory(index)[0]
        while rva:
            entry = image.read("<%dI" % (size // 4), image.offset_of(rva, size))
            if not any(entry):
                break
            names.append(image.text_at(entry[name_at // 4]))
            rva += size
        lists.append(names)
    return tuple(lists)


def _version_node(data, at, end):
    """One node of a version resource at `at`: (key, value type, value bytes,
    [(child start, child end)], node end). Every length is checked."""
    def aligned(offset):
        return (offset + 3) & ~3
    if at + 6 > end:
        raise ValueError("version node at %d runs past its parent" % at)
    length, value_length, value_type = struct.unpack_from("<HHH", data, at)
    node_end = at + length
    if length < 6 or node_end > end:
        raise ValueError("version node at %d has a bad length %d" % (at, length))
    key_end = at + 6
    while True:
        if key_end + 2 > node_end:
            raise ValueError("version node key at %d is not terminated" % at)
        if data[key_end:key_end + 2] == b"\0\0":
            break
        key_end += 2
    key = data[at + 6:key_end].decode("utf-16-le")
    value_at = aligned(key_end + 2)
    value_size = 2 * value_length if value_type == 1 else value_length  # text counts characters
    if value_at + value_size > node_end:
        raise ValueError("version node %r: value runs past the node" % key)
    value = data[value_at:value_at + value_size]
    children = []
    child = aligned(value_at + value_size)
    while child < node_end:
        child_length = struct.unpack_from("<H", data, child)[0] if child + 2 <= node_end else 0
        if child_length < 6 or child + child_length > node_end:
            raise ValueError("version node %r: child at %d has a bad length" % (key, child))
        children.append((child, child + child_length))
        child = aligned(child + child_length)
    return key, value_type, value, children, node_end


def read_version_info(data):
    key, _, value, children, _ = _version_node(data, 0, len(data))
    if key != "VS_VERSION_INFO":
        raise ValueError("version resource starts with %r" % key)
    if len(value) != 52:
        raise ValueError("VS_FIXEDFILEINFO has %d bytes, not 52" % len(value))
    fixed = dict(zip(_FIXED_FILE_INFO, struct.unpack("<13I", value)))
    strings, translations = {}, []
    for start, end in children:
        child_key, _, _, grandchildren, _ = _version_node(data, start, end)
        for block_start, block_end in grandchildren:
            block_key, _, block_value, entries, _ = _version_node(data, block_start, block_end)
            if child_key == "StringFileInfo":
                table = strings.setdefault(block_key, {})
                for entry_start, entry_end in entries:
                    name, value_type, text, _, _ = _version_node(data, entry_start, entry_end)
                    if value_type != 1:
                        raise ValueError("string %r is not text" % name)
                    table[name] = text.decode("utf-16-le").rstrip("\0")
            elif child_key == "VarFileInfo" and block_key == "Translation":
                translations += [struct.unpack_from("<HH", block_value, i) for i in range(0, len(block_value) - 3, 4)]
    return VersionInfo(fixed, strings, translations)


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: pe_resources.py FILE.exe")
    for res in read_resources(sys.argv[1]):
        print("%-10s %-6s %5d %8d" % (res.type, res.id, res.language, len(res.data)))


if __name__ == "__main__":
    main()
