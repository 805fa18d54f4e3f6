"""objl-dump as a process: hand-written models in, JSON, progress report and exit status out."""
import json
import math
import os
import struct
import subprocess
import tempfile
import threading
import unittest

import hostile_models

BIN = os.path.join(os.environ.get("CORVELLE_LINUX_BIN", "build/linux/bin"), "objl-dump")
HERE = os.path.dirname(os.path.abspath(__file__))
MODELS = os.path.join(HERE, "models")


def f32(value):
    """The value rounded to a 32-bit float."""
    return struct.unpack("<f", struct.pack("<f", value))[0]


def run_dump(*args):
    """Runs objl-dump; returns (exit status, stdout bytes, stderr text)."""
    done = subprocess.run([BIN] + list(args), stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=60)
    return done.returncode, done.stdout, done.stderr.decode(errors="replace")


def load(obj, mtl, directory=MODELS):
    """Dumps a model; returns (exit status, stdout, the JSON text, the parsed JSON)."""
    with tempfile.TemporaryDirectory() as tmp:
        out = os.path.join(tmp, "result.json")
        status, stdout, stderr = run_dump(os.path.join(directory, obj), os.path.join(directory, mtl), "--out", out)
        with open(out, encoding="utf-8") as f:
            text = f.read()
    # Numbers as floats, so that -0 keeps its sign.
    return status, stdout, text, json.loads(text, parse_int=float)


def load_text(obj):
    """Dumps a model given as its text (bytes) with an empty library; as load."""
    with tempfile.TemporaryDirectory() as tmp:
        path = os.path.join(tmp, "model.obj")
        with open(path, "wb") as f:
            f.write(obj)
        return load(path, os.path.join(MODELS, "empty.mtl"), directory=tmp)


def material(name="", ambient=(0, 0, 0), diffuse=(0, 0, 0), specular=(0, 0, 0), specularExponent=0,
             opticalDensity=0, dissolve=0, illumination=0, ambientMap="", diffuseMap="", specularMap="",
             specularExponentMap="", dissolveMap="", bumpMap=""):
    return dict(name=name, ambient=list(ambient), diffuse=list(diffuse), specular=list(specular),
                specularExponent=specularExponent, opticalDensity=opticalDensity, dissolve=dissolve,
                illumination=illumination, ambientMap=ambientMap, diffuseMap=diffuseMap, specularMap=specularMap,
                specularExponentMap=specularExponentMap, dissolveMap=dissolveMap, bumpMap=bumpMap)


def quad_indices(count):
    """Each of count quadrilaterals is cut along the diagonal from its last corner to its second."""
    return [4 * k + i for k in range(count) for i in (0, 1, 3, 1, 2, 3)]


class ObjlDumpTest(unittest.TestCase):
    def assertSameFloats(self, actual, expected, where):
        """Equal as 32-bit floats, the sign of zero included."""
        self.assertEqual(len(actual), len(expected), where)
        for i, (a, e) in enumerate(zip(actual, expected)):
            self.assertIsInstance(a, float, "%s[%d]" % (where, i))
            self.assertEqual(f32(a), f32(e), "%s[%d]: %r != %r" % (where, i, a, e))
            self.assertEqual(math.copysign(1, a), math.copysign(1, e), "%s[%d]: sign of %r" % (where, i, a))

    def assertMaterial(self, actual, expected, where):
        self.assertEqual(sorted(actual), sorted(expected), where)
        for key, value in expected.items():
            if isinstance(value, list):
                self.assertSameFloats(actual[key], value, "%s.%s" % (where, key))
            elif isinstance(value, str):
                self.assertEqual(actual[key], value, "%s.%s" % (where, key))
            else:
                self.assertEqual(f32(actual[key]), f32(value), "%s.%s" % (where, key))

    def assertMeshes(self, result, expected):
        """expected: (name, vertices, indices, material) per mesh."""
        self.assertEqual([m["name"] for m in result["meshes"]], [e[0] for e in expected])
        for mesh, (name, vertices, indices, mat) in zip(result["meshes"], expected):
            self.assertEqual(len(mesh["vertices"]), len(vertices), name)
            for i, (actual, wanted) in enumerate(zip(mesh["vertices"], vertices)):
                self.assertSameFloats(actual, wanted, "%s vertex %d" % (name, i))
            self.assertEqual(mesh["indices"], indices, name)
            self.assertMaterial(mesh["material"], mat, name + " material")

    def test_embedded_rectangle(self):
        status, stdout, text, result = load("rectangle_object.obj", "rectangle_object.mtl")
        self.assertEqual(status, 0)
        self.assertIs(result["ok"], True)
        self.assertIsNone(result["error"])
        n = [0, -0.0, 1]
        self.assertMeshes(result, [(
            "Plane001",
            [[-1, 1, 0] + n + [0, 1], [-1, -1, -0.0] + n + [0, 0], [1, 1, 0] + n + [1, 1],
             [1, -1, -0.0] + n + [1, 0], [1, 1, 0] + n + [1, 1], [-1, -1, -0.0] + n + [0, 0]],
            [0, 1, 2, 3, 4, 5],
            material("wire_198225087", (0.7765, 0.8824, 0.3412), (0.7765, 0.8824, 0.3412), (0.35, 0.35, 0.35),
                     specularExponent=32, dissolve=1, illumination=2))])
        self.assertEqual(result["allVertices"], 6)
        self.assertEqual(result["allIndices"], [0, 1, 2, 3, 4, 5])
        # Nine significant digits, and negative zero written as -0.
        self.assertIn("0.776499987", text)
        self.assertIn("[-1, -1, -0, 0, -0, 1, 0, 0]", text)
        counts = b"\r- Plane001\t| vertices > 4\t| texcoords > 4\t| normals > 1\t| triangles > 0"
        self.assertEqual(stdout, b"\n" + counts + b"\n" + counts + counts + b"\t| material: wire_198225087\n")

    def test_cube_with_positions_texture_coordinates_and_normals(self):
        status, stdout, _, result = load("cube.obj", "cube.mtl")
        self.assertEqual(status, 0)
        p = {1: [-1, -1, 1], 2: [1, -1, 1], 3: [1, 1, 1], 4: [-1, 1, 1],
             5: [-1, -1, -1], 6: [1, -1, -1], 7: [1, 1, -1], 8: [-1, 1, -1]}
        uv = [[0, 0], [1, 0], [1, 1], [0, 1]]
        faces = [([1, 2, 3, 4], [0, 0, 1]), ([6, 5, 8, 7], [0, 0, -1]), ([2, 6, 7, 3], [1, 0, 0]),
                 ([5, 1, 4, 8], [-1, 0, 0]), ([4, 3, 7, 8], [0, 1, 0]), ([5, 6, 2, 1], [0, -1, 0])]
        vertices = [p[corner] + normal + uv[i] for corners, normal in faces for i, corner in enumerate(corners)]
        steel = material("steel", (0.2, 0.2, 0.2), (0.6, 0.62, 0.65), (0.9, 0.9, 0.9), specularExponent=250,
                         opticalDensity=1.5, dissolve=1, illumination=2, diffuseMap="textures/steel.png")
        self.assertMeshes(result, [("Cube", vertices, quad_indices(6), steel)])
        self.assertEqual(result["allVertices"], 24)
        self.assertEqual(result["allIndices"], quad_indices(6))
        counts = b"\r- Cube\t| vertices > 8\t| texcoords > 4\t| normals > 6\t| triangles > 0"
        self.assertEqual(stdout, b"\n" + counts + counts + b"\t| material: steel\n")

    def test_groups_with_several_materials(self):
        status, stdout, _, result = load("furniture.obj", "furniture.mtl")
        self.assertEqual(status, 0)
        p = {1: [0, 0, 0], 2: [2, 0, 0], 3: [2, 1, 0], 4: [0, 1, 0], 5: [1, 2, 0]}
        up = [0, 0, 1, 0, 0]
        down = [0, 0, -2, 0, 0]  # generated: cross(p0 - p1, p2 - p1), not normalised
        wood = material("wood", diffuse=(0.55, 0.35, 0.2), illumination=1)
        # The MTL reader keeps the CR of a CR LF line in map texts.
        varnish = material("varnish", diffuse=(0.8, 0.7, 0.5), dissolve=0.5, dissolveMap="varnish_alpha.png\r")
        metal = material("metal", (0.1, 0.1, 0.1), (0.5, 0.5, 0.5), (1, 1, 1), specularExponent=500,
                         bumpMap="metal_bump.png\r")
        # "usemtl varnish" closes the quadrilateral as top_2; the i-th material
        # name goes to the i-th completed mesh.
        self.assertMeshes(result, [
            ("top_2", [p[c] + up for c in (1, 2, 3, 4)], [0, 1, 3, 1, 2, 3], wood),
            ("top", [p[c] + up for c in (1, 2, 3, 5, 4)], [0, 1, 4, 1, 2, 4, 2, 3, 4], varnish),
            ("legs", [p[c] + down for c in (1, 2, 3, 3, 4, 1)], [0, 1, 2, 3, 4, 5], metal),
        ])
        self.assertEqual(result["allVertices"], 15)
        self.assertEqual(result["allIndices"], [0, 1, 3, 1, 2, 3, 4, 5, 8, 5, 6, 8, 6, 7, 8, 9, 10, 11, 12, 13, 14])
        top = b"\r- top\t| vertices > 5\t| texcoords > 0\t| normals > 1\t| triangles > 0"
        legs = b"\r- legs\t| vertices > 5\t| texcoords > 0\t| normals > 1\t| triangles > 0"
        self.assertEqual(stdout, b"\n" + top + top + b"\t| material: wood" + top + b"\t| material: varnish\n"
                         + legs + b"\t| material: varnish" + legs + b"\t| material: metal\n")

    def test_negative_indices(self):
        status, stdout, _, result = load("negative_indices.obj", "empty.mtl")
        self.assertEqual(status, 0)
        tri_a = [[0, 0, 0, 0, 0, -1, 0, 0], [1, 0, 0, 0, 0, -1, 1, 0], [0, 1, 0, 0, 0, -1, 0, 1]]
        n = [0, 0, 1, 0, 0]
        tri_b = [[5, 0, 0] + n, [6, 0, 0] + n, [5, 1, 0] + n, [5, 1, 0] + n, [0, 1, 0] + n, [0, 0, 0] + n]
        self.assertMeshes(result, [("tri_a", tri_a, [0, 1, 2], material()),
                                   ("tri_b", tri_b, [0, 1, 2, 3, 4, 5], material())])
        self.assertEqual(result["allIndices"], list(range(9)))
        self.assertEqual(stdout, b"\n\r- tri_a\t| vertices > 0\t| texcoords > 0\t| normals > 0\t| triangles > 0\n"
                         b"\r- tri_b\t| vertices > 3\t| texcoords > 3\t| normals > 0\t| triangles > 0\n")

    def test_non_finite_numbers_are_strings(self):
        status, _, text, result = load("non_finite.obj", "empty.mtl")
        self.assertEqual(status, 0)
        first = result["meshes"][0]["vertices"][0]
        self.assertEqual(first[:3], ["nan", "inf", "-inf"])
        self.assertEqual(first[3:6], ["nan", "nan", "nan"])
        self.assertNotIn("NaN", text)
        self.assertNotIn("Infinity", text)

    def test_failed_loads_exit_1_with_the_reason(self):
        # A model file of MODELS, or the text of a model
        cases = [
            ("bad_index_0.obj", "OBJ index 0 does not designate an element (indices count from 1)", 3),
            ("bad_number_zero.obj", "invalid stof argument", 0),
            ("empty.mtl", "the OBJ text gave no mesh, vertex or index", 0),
            # One rule for numbers out of a float's range: 1e39 is refused as 1e400 is
            (b"v 1 2 3\nv 1e39 0 0\n", "stof argument out of range", 0),
            (b"v 1 2 3\nv 1e400 0 0\n", "stof argument out of range", 0),
            (b"v 1 2 3\nv 0 -1e39 0\n", "stof argument out of range", 0),
        ]
        for obj, error, vertices in cases:
            with self.subTest(obj=obj):
                status, _, _, result = load(obj, "empty.mtl") if isinstance(obj, str) else load_text(obj)
                self.assertEqual(status, 1)
                self.assertIs(result["ok"], False)
                self.assertEqual(result["error"], error)
                self.assertEqual(result["allVertices"], vertices)

    def test_bad_usage_and_unreadable_files_exit_2(self):
        cube, mtl = os.path.join(MODELS, "cube.obj"), os.path.join(MODELS, "cube.mtl")
        with tempfile.TemporaryDirectory() as tmp:
            out = os.path.join(tmp, "result.json")
            cases = [
                ((), "usage: objl-dump"),
                ((cube, mtl), "usage: objl-dump"),
                ((cube, "--out", out), "usage: objl-dump"),
                ((cube, mtl, "--out"), "usage: objl-dump"),
                ((cube, mtl, "extra", "--out", out), "usage: objl-dump"),
                ((cube, mtl, "--out", out, "--out", out), "usage: objl-dump"),
                ((cube, mtl, "--verbose", "--out", out), "usage: objl-dump"),
                ((os.path.join(tmp, "missing.obj"), mtl, "--out", out), "cannot read " + os.path.join(tmp, "missing.obj")),
                ((cube, os.path.join(tmp, "missing.mtl"), "--out", out), "cannot read " + os.path.join(tmp, "missing.mtl")),
                ((cube, mtl, "--out", os.path.join(tmp, "no", "such", "dir.json")), "cannot write"),
            ]
            for args, message in cases:
                with self.subTest(args=args):
                    status, _, stderr = run_dump(*args)
                    self.assertEqual(status, 2)
                    self.assertIn(message, stderr)
            # The option may stand first.
            status, _, _ = run_dump("--out", out, cube, mtl)
            self.assertEqual(status, 0)
            self.assertTrue(os.path.exists(out))


    def test_the_terminal_gets_escaped_names_and_a_failed_report_is_an_error(self):
        # (name, model text, where the report goes, exit status, what standard
        # output shows, what standard error shows)
        evil = b"o evil\x1b]0;TITLE\x07\x1b[2J\n" + TRIANGLE.encode() + b"f 1 2 3\n"
        cases = [
            ("control bytes in a mesh name", evil, None, 0,
             b"\r- evil\\x1b]0;TITLE\\x07\\x1b[2J\t", ""),
            ("control bytes in a material name",
             b"o m\nusemtl \xc2\x9b2J\x1b[31m\n" + TRIANGLE.encode() + b"f 1 2 3\n", None, 0,
             b"material: \\xc2\\x9b2J\\x1b[31m", ""),
            ("the report on a full disk", evil, "/dev/full", 2, None,
             "objl-dump: cannot write the progress report: No space left on device\n"),
        ]
        with tempfile.TemporaryDirectory() as tmp:
            for name, obj, report, status, shown, errors in cases:
                with self.subTest(name):
                    obj_path, out = os.path.join(tmp, "model.obj"), os.path.join(tmp, "result.json")
                    with open(obj_path, "wb") as f:
                        f.write(obj)
                    args = [BIN, obj_path, os.path.join(MODELS, "empty.mtl"), "--out", out]
                    with open(report or os.devnull, "wb") as sink:
                        done = subprocess.run(args, stdout=sink if report else subprocess.PIPE,
                                              stderr=subprocess.PIPE, timeout=60)
                    self.assertEqual(done.returncode, status)
                    self.assertEqual(done.stderr.decode(), errors)
                    if shown is not None:
                        self.assertIn(shown, done.stdout)
                        self.assertNotIn(b"\x1b", done.stdout)
                        self.assertNotIn(b"\x07", done.stdout)

    def test_closed_standard_streams(self):
        # The report goes nowhere, never into the file objl-dump opens next
        # (its model, or its JSON result).
        with tempfile.TemporaryDirectory() as tmp:
            out = os.path.join(tmp, "result.json")
            for closed in ("<&-", ">&-", "2>&-", "<&- >&- 2>&-"):
                with self.subTest(closed=closed):
                    done = subprocess.run(["sh", "-c", 'exec "$@" ' + closed, "sh", BIN,
                                           os.path.join(MODELS, "cube.obj"), os.path.join(MODELS, "cube.mtl"),
                                           "--out", out], capture_output=True, timeout=60)
                    self.assertEqual(done.returncode, 0, done.stderr)
                    with open(out, encoding="utf-8") as f:
                        self.assertIs(json.load(f)["ok"], True)


def run_measured(args, directory, user=None):
    """Runs objl-dump with stdout and stderr in files of directory, as user (a uid) if given.

    Returns (exit status, stdout bytes, stderr text, peak resident memory in kB)."""
    command = [BIN] + list(args)
    if user is not None:
        command = ["setpriv", "--reuid=%d" % user, "--regid=%d" % user, "--clear-groups"] + command
    out_path, err_path = os.path.join(directory, "stdout"), os.path.join(directory, "stderr")
    with open(out_path, "wb") as out, open(err_path, "wb") as err:
        process = subprocess.Popen(command, stdout=out, stderr=err)
        # A safety net for a tool that waits for ever (on a pipe, say), not a speed bound.
        killer = threading.Timer(120, process.kill)
        killer.start()
        try:
            _, wait_status, usage = os.wait4(process.pid, 0)
        finally:
            killer.cancel()
        process.returncode = os.waitstatus_to_exitcode(wait_status)
    with open(out_path, "rb") as f:
        stdout = f.read()
    with open(err_path, "rb") as f:
        stderr = f.read().decode(errors="replace")
    return process.returncode, stdout, stderr, usage.ru_maxrss


def library(count, red="1"):
    """An MTL text of materials m0 .. m<count-1>."""
    return "".join("newmtl m%d\nKd %s 0 0\n" % (i, red) for i in range(count))


TRIANGLE = "v 0 0 0\nv 1 0 0\nv 0 1 0\n"
LONG_NAME = "n" * 100000

# The hostile models of tests/objl/hostile_models.txt: each once took seconds
# to minutes, hundreds of MB to GB, or (the first) hundreds of MB of JSON.
HOSTILE_MODELS = hostile_models.read_shapes()

# Far above what these small models need, even in the sanitizer build; far
# below what they took when their cost grew with the square of their size.
PEAK_MEMORY_KB = 256 * 1024


class HostileInputTest(unittest.TestCase):
    def test_hostile_models_cost_in_proportion_to_their_size(self):
        for shape in HOSTILE_MODELS:
            expect = shape.expect
            meshes, vertices, indices = expect.meshes, expect.vertices, expect.indices
            with self.subTest(shape.name), tempfile.TemporaryDirectory() as tmp:
                obj_path, mtl_path = os.path.join(tmp, "model.obj"), os.path.join(tmp, "library.mtl")
                out = os.path.join(tmp, "result.json")
                obj, mtl = hostile_models.texts(shape)
                with open(obj_path, "wb") as f:
                    f.write(obj)
                with open(mtl_path, "wb") as f:
                    f.write(mtl)
                code, stdout, stderr, peak_kb = run_measured([obj_path, mtl_path, "--out", out], tmp)
                self.assertEqual(code, 0 if expect.ok else 1, stderr)
                self.assertLessEqual(os.path.getsize(out), expect.json_at_most)
                self.assertLessEqual(len(stdout), expect.report_at_most)
                self.assertLess(peak_kb, PEAK_MEMORY_KB)
                with open(out, encoding="utf-8") as f:
                    result = json.load(f)
                self.assertEqual(len(result["meshes"]), meshes)
                self.assertEqual(result["allVertices"], vertices)
                self.assertEqual(len(result["allIndices"]), indices)
                triangles = [result["allIndices"][t:t + 3] for t in range(0, indices, 3)]
                self.assertTrue(all(a < b < c < vertices for a, b, c in triangles))

    def test_materials_and_names_of_hostile_models(self):
        with tempfile.TemporaryDirectory() as tmp:
            def dump(obj, mtl):
                obj_path, mtl_path = os.path.join(tmp, "model.obj"), os.path.join(tmp, "library.mtl")
                with open(obj_path, "w", newline="") as f:
                    f.write(obj)
                with open(mtl_path, "w", newline="") as f:
                    f.write(mtl)
                code, stdout, _, _ = run_measured([obj_path, mtl_path, "--out", os.path.join(tmp, "r.json")], tmp)
                self.assertEqual(code, 0)
                with open(os.path.join(tmp, "r.json"), encoding="utf-8") as f:
                    return stdout, json.load(f)

            # Mesh i gets the first material of the i-th "usemtl" name.
            obj = TRIANGLE + "mtllib a.mtl\n" + "".join("usemtl m%d\nf 1 2 3\n" % (1999 - i) for i in range(2000))
            _, result = dump(obj, library(2000, "1") + library(2000, "0.5"))
            self.assertEqual([m["material"]["name"] for m in result["meshes"]],
                             ["m%d" % (1999 - i) for i in range(2000)])
            self.assertTrue(all(m["material"]["diffuse"][0] == 1 for m in result["meshes"]))

            # The report, at the 1st, 1001st, 2001st and 3001st line after the
            # group line, shows 64 bytes of a long name; the mesh keeps it whole.
            stdout, result = dump("g %s\n%sf 1 2 3\n" % (LONG_NAME, TRIANGLE * 1000), "")
            self.assertEqual(result["meshes"][0]["name"], LONG_NAME)
            self.assertEqual(stdout.count(b"\r- " + b"n" * 64 + b"...\t"), 4)
            self.assertNotIn(b"n" * 65, stdout)

    def test_inputs_that_are_not_readable_regular_files_exit_2(self):
        mtl = os.path.join(MODELS, "cube.mtl")
        cube = os.path.join(MODELS, "cube.obj")
        with tempfile.TemporaryDirectory() as tmp:
            os.chmod(tmp, 0o777)  # a user without rights writes its output here too
            fifo = os.path.join(tmp, "fifo")
            os.mkfifo(fifo)
            too_large = os.path.join(tmp, "too_large.obj")
            with open(too_large, "wb") as f:
                f.truncate((256 << 20) + 1)  # sparse: no disk space used
            locked = os.path.join(tmp, "locked.obj")
            with open(locked, "w") as f:
                f.write(TRIANGLE + "f 1 2 3\n")
            os.chmod(locked, 0)
            # root reads any file, so the locked one is read by another user.
            other_user = 65534 if os.geteuid() == 0 else None
            cases = [
                ("a directory as the model", [tmp, mtl], None, "Is a directory"),
                ("a directory as the library", [cube, tmp], None, "Is a directory"),
                ("a file without read permission", [locked, mtl], other_user, "Permission denied"),
                ("a file whose reading fails", ["/proc/self/mem", mtl], None, "Input/output error"),
                ("an endless device", ["/dev/zero", mtl], None, "not a regular file"),
                ("a pipe without a writer", [cube, fifo], None, "not a regular file"),
                ("a file of 256 MB and a byte", [too_large, mtl], None, "larger than 256 MB"),
            ]
            for name, files, user, reason in cases:
                with self.subTest(name):
                    out = os.path.join(tmp, "result.json")
                    unreadable = files[0] if files[1] == mtl else files[1]
                    code, stdout, stderr, peak_kb = run_measured(files + ["--out", out], tmp, user)
                    self.assertEqual(code, 2, stderr)
                    self.assertEqual(stderr, "objl-dump: cannot read %s: %s\n" % (unreadable, reason))
                    self.assertEqual(stdout, b"")
                    self.assertFalse(os.path.exists(out))
                    self.assertLess(peak_kb, PEAK_MEMORY_KB)

    def test_names_are_utf8_and_only_invalid_bytes_are_escaped(self):
        names = [
            (b"caf\xc3\xa9", "caf\u00e9"),                       # valid UTF-8: as it is
            (b"\xf0\x9f\x92\x96 \xe2\x99\xa5", "\U0001f496 \u2665"),  # four- and three-byte sequences
            (b"caf\xe9", "caf\\u00e9"),                          # a Latin-1 byte alone
            (b"\xe2\x82", "\\u00e2\\u0082"),                      # a sequence cut short
            (b"\xc0\xaf", "\\u00c0\\u00af"),                      # overlong
            (b"\xed\xa0\x80", "\\u00ed\\u00a0\\u0080"),            # a surrogate
            (b"\xf4\x90\x80\x80", "\\u00f4\\u0090\\u0080\\u0080"),  # beyond U+10FFFF
            (b"a\x01\"b", "a\\u0001\\\"b"),                       # control byte and quote
        ]
        with tempfile.TemporaryDirectory() as tmp:
            for raw, written in names:
                with self.subTest(raw):
                    obj, out = os.path.join(tmp, "model.obj"), os.path.join(tmp, "result.json")
                    with open(obj, "wb") as f:
                        f.write(b"o " + raw + b"\n" + TRIANGLE.encode() + b"f 1 2 3\n")
                    status, _, _ = run_dump(obj, os.path.join(MODELS, "empty.mtl"), "--out", out)
                    self.assertEqual(status, 0)
                    with open(out, "rb") as f:
                        text = f.read().decode("utf-8")  # the whole file is valid UTF-8
                    self.assertIn('"name": "%s"' % written, text)


if __name__ == "__main__":
    unittest.main()
