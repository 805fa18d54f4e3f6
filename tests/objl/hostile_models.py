"""Reads hostile_models.txt, the one table of hostile model shapes (see its
head for the format), for objl_dump_test.py and scaling.py."""
import collections
import os

TABLE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "hostile_models.txt")

Shape = collections.namedtuple("Shape", "name scale parts expect")
Expect = collections.namedtuple("Expect", "ok meshes vertices indices materials report_at_most json_at_most")
ESCAPES = {"n": "\n", "r": "\r", "t": "\t", "\\": "\\"}


def unescape(text):
    out, i = [], 0
    while i < len(text):
        if text[i] == "\\" and i + 1 < len(text) and text[i + 1] in ESCAPES:
            out.append(ESCAPES[text[i + 1]])
            i += 2
        else:
            out.append(text[i])
            i += 1
    return "".join(out)


def read_shapes(path=TABLE):
    shapes = []
    with open(path, encoding="utf-8", newline="\n") as f:
        for line in f.read().split("\n"):
            if not line or line.startswith("#"):
                continue
            fields = line.split("\t")
            if fields[0] == "shape":
                shapes.append(Shape(fields[1], None if fields[2] == "-" else int(fields[2]), [], None))
            elif fields[0] in ("obj", "mtl"):
                shapes[-1].parts.append((fields[0], int(fields[1]), unescape(fields[2])))
            elif fields[0] == "expect":
                values = [int(v) for v in fields[1:]]
                shapes[-1] = shapes[-1]._replace(expect=Expect(bool(values[0]), *values[1:]))
            else:
                raise ValueError("hostile_models.txt: a line of kind %r" % fields[0])
    return shapes


def texts(shape, factor=1):
    """The shape's OBJ and MTL texts (bytes), each repeated part `factor` times as long."""
    out = {"obj": [], "mtl": []}
    for target, count, text in shape.parts:
        if count > 1:
            count *= factor
        if "{i}" in text:
            out[target].extend(text.replace("{i}", str(i)) for i in range(count))
        else:
            out[target].append(text * count)
    return "".join(out["obj"]).encode(), "".join(out["mtl"]).encode()
