#!/usr/bin/env python3
"""Finishes a .deb that CPack made:
- its Installed-Size becomes what its files take, as dpkg-gencontrol counts
  it: each regular file and symbolic link its size in KiB, rounded up (a hard
  link's data once), and 1 KiB for every other entry, folders and the
  package's root among them;
- its ar members get mode 0644, as dpkg-deb writes them, whatever the umask
  of the package step.

Usage: finish_deb.py PACKAGE.deb

The control member changes only in its control file's figure: it is written
again with the same entries, modes, owners and times, compressed without a
name or a time in its gzip header. The package is replaced only when
something changed. Prints the figure.
"""
import gzip
import io
import os
import re
import sys
import tarfile

AR_MAGIC = b"!<arch>\n"
AR_HEADER = 60
AR_MODE = b"100644  "  # the mode field of every member, as dpkg-deb writes it


class DebError(Exception):
    pass


def read_ar(data):
    """The members of an ar archive as [(name, header, body)]."""
    if not data.startswith(AR_MAGIC):
        raise DebError("not an ar archive")
    members, offset = [], len(AR_MAGIC)
    while offset < len(data):
        header = data[offset:offset + AR_HEADER]
        if len(header) != AR_HEADER or header[58:60] != b"`\n":
            raise DebError("damaged ar member header at byte %d" % offset)
        try:
            size = int(header[48:58].decode("ascii").strip())
        except ValueError:
            raise DebError("bad ar member size at byte %d" % offset) from None
        start = offset + AR_HEADER
        body = data[start:start + size]
        if len(body) != size:
            raise DebError("ar member at byte %d is cut short" % offset)
        name = header[0:16].decode("ascii").strip().rstrip("/")
        members.append((name, header, body))
        offset = start + size + (size & 1)
    return members


def write_ar(members):
    out = bytearray(AR_MAGIC)
    for name, header, body in members:
        out += header[:40] + AR_MODE + ("%-10d" % len(body)).encode("ascii") + header[58:60]
        out += body
        if len(body) & 1:
            out += b"\n"
    return bytes(out)


def installed_size_kib(data_tar):
    """dpkg-gencontrol's figure for the files of a data.tar member."""
    total, seen_root = 0, False
    with tarfile.open(fileobj=io.BytesIO(data_tar), mode="r:*") as archive:
        for entry in archive:
            if entry.name.strip("./") == "":
                seen_root = True
            if entry.isreg():
                total += -(-entry.size // 1024)
            elif entry.issym():
                total += -(-len(entry.linkname.encode()) // 1024)
            elif not entry.islnk():  # a hard link's data was counted with its first name
                total += 1
    return total + (0 if seen_root else 1)


def with_installed_size(control_tar, kib):
    """The control member again, its control file saying `kib`; None when it
    already does."""
    source = tarfile.open(fileobj=io.BytesIO(gzip.decompress(control_tar)), mode="r:")
    entries = []
    changed = False
    for entry in source:
        body = source.extractfile(entry).read() if entry.isreg() else None
        if entry.isreg() and entry.name.lstrip("./") == "control":
            text = body.decode("utf-8")
            new_text, count = re.subn(r"(?m)^Installed-Size:.*$", "Installed-Size: %d" % kib, text)
            if count == 0:
                new_text = text.rstrip("\n") + "\nInstalled-Size: %d\n" % kib
            if new_text != text:
                changed = True
                body = new_text.encode("utf-8")
                entry.size = len(body)
        entries.append((entry, body))
    if not changed:
        return None
    tar_bytes = io.BytesIO()
    with tarfile.open(fileobj=tar_bytes, mode="w", format=source.format) as target:
        for entry, body in entries:
            target.addfile(entry, io.BytesIO(body) if body is not None else None)
    packed = io.BytesIO()
    with gzip.GzipFile(filename="", fileobj=packed, mode="wb", compresslevel=9, mtime=0) as stream:
        stream.write(tar_bytes.getvalue())
    return packed.getvalue()


def main(argv):
    if len(argv) != 2:
        sys.stderr.write(__doc__.split("\n\n")[1] + "\n")
        return 2
    path = argv[1]
    try:
        with open(path, "rb") as f:
            original = f.read()
        members = read_ar(original)
        names = [name for name, _, _ in members]
        data = [m for m in members if m[0].startswith("data.tar")]
        if "control.tar.gz" not in names or len(data) != 1:
            raise DebError("expected control.tar.gz and one data.tar member, found %s" % ", ".join(names))
        kib = installed_size_kib(data[0][2])
        index = names.index("control.tar.gz")
        control = with_installed_size(members[index][2], kib)
        if control is not None:
            members[index] = (members[index][0], members[index][1], control)
        finished = write_ar(members)
        if finished != original:
            temporary = path + ".installed-size"
            with open(temporary, "wb") as f:
                f.write(finished)
            os.chmod(temporary, os.stat(path).st_mode & 0o7777)
            os.replace(temporary, path)
    except (OSError, DebError, tarfile.TarError, EOFError, UnicodeDecodeError) as error:
        sys.stderr.write("finish_deb.py: %s: %s\n" % (path, error))
        return 1
    print(kib)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
