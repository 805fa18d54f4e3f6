"""How objl-dump's time and memory grow with hostile models (run by scripts/scaling; not part of the tests).

Each shape is a model whose cost once grew with the square of its size. It is
generated at 1x, 2x, 4x and 8x and loaded by objl-dump; the table shows, per
size, the CPU time (user + system, the best of several runs, so that other
work on the machine counts less), the peak resident memory and the bytes
written, each with its ratio to the size before. The goal: no ratio above 2.2
per doubling.

    python3 tests/objl/scaling.py [--runs N] [--out FOLDER] [--bin FOLDER]
"""
import argparse
import os
import subprocess
import sys
import tempfile
import time

GOAL = 2.2
SCALES = (1, 2, 4, 8)
TRIANGLE = b"v 0 0 0\nv 1 0 0\nv 0 1 0\n"


def library(count):
    """An MTL text of materials m0 .. m<count-1>."""
    return b"".join(b"newmtl m%d\nKd 1 0 0\n" % i for i in range(count))


def repeated_corner(k):
    """1. One face repeating one corner."""
    return b"v 0 0 0\nf" + b" 1" * (200000 * k) + b"\n", b""


def repeated_triangle(k):
    """1. One face repeating a triangle's three corners, around a fourth position (the ear test's work)."""
    return TRIANGLE + b"v 0.25 0.25 0\nf" + b" 1 2 3" * (60000 * k) + b" 4\n", b""


def carriage_returns(k):
    """2. One line of carriage returns before a face."""
    return TRIANGLE + b"\r" * (16000000 * k) + b"f 1 2 3\n", b""


def mtllib_lines(k):
    """3. Many "mtllib" lines over a large library: lines and materials both grow."""
    return b"mtllib a.mtl\n" * (20000 * k) + TRIANGLE + b"usemtl m0\nf 1 2 3\n", library(20000 * k)


def long_names(k):
    """4. A long mesh and material name, reported every 1000 lines."""
    name = b"n" * (500000 * k)
    return b"g " + name + b"\nusemtl " + name + b"\n" + b"\n" * (500000 * k) + TRIANGLE + b"f 1 2 3\n", b""


def usemtl_materials(k):
    """5. As many "usemtl" lines as materials, each before a face."""
    count = 15000 * k
    obj = TRIANGLE + b"mtllib a.mtl\n" + b"".join(b"usemtl m%d\nf 1 2 3\n" % i for i in range(count))
    return obj, library(count)


SHAPES = [repeated_corner, repeated_triangle, carriage_returns, mtllib_lines, long_names, usemtl_materials]


def write_model(shape, k, paths):
    """Writes the shape's model at size k; returns its bytes. A process of its own does the writing: the peak
    memory that the kernel reports for a child counts what its parent held when it was started, so the parent
    stays small (about 10 MB, the floor of every figure in the table)."""
    subprocess.run([sys.executable, os.path.abspath(__file__), "--write", shape.__name__, str(k),
                    paths["model.obj"], paths["library.mtl"]], check=True)
    return os.path.getsize(paths["model.obj"]) + os.path.getsize(paths["library.mtl"])


def write_files(shape_name, k, obj_path, mtl_path):
    obj, mtl = {shape.__name__: shape for shape in SHAPES}[shape_name](int(k))
    with open(obj_path, "wb") as f:
        f.write(obj)
    with open(mtl_path, "wb") as f:
        f.write(mtl)


def measure(binary, paths, runs):
    """Loads the model runs times; returns (best CPU seconds, wall seconds of that run, peak kB, JSON bytes,
    report bytes, exit status)."""
    best = None
    for _ in range(runs):
        with open(paths["report"], "wb") as report:
            start = time.monotonic()
            process = subprocess.Popen([binary, paths["model.obj"], paths["library.mtl"], "--out",
                                        paths["result.json"]], stdout=report, stderr=subprocess.DEVNULL)
            _, status, usage = os.wait4(process.pid, 0)
            wall = time.monotonic() - start
        cpu = usage.ru_utime + usage.ru_stime
        sample = (cpu, wall, usage.ru_maxrss, os.path.getsize(paths["result.json"]),
                  os.path.getsize(paths["report"]), os.waitstatus_to_exitcode(status))
        if best is None or cpu < best[0]:
            best = sample
    for path in paths.values():
        os.remove(path)
    return best


def ratio(value, before):
    return value / before if before else float("nan")


def main():
    if len(sys.argv) == 6 and sys.argv[1] == "--write":
        write_files(*sys.argv[2:])
        return 0
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--runs", type=int, default=3, help="runs per size; the best CPU time counts")
    parser.add_argument("--out", default="out/scaling", help="folder for summary.md")
    parser.add_argument("--bin", default="build/linux/bin", help="folder holding objl-dump")
    args = parser.parse_args()
    binary = os.path.join(args.bin, "objl-dump")

    header = ("| shape | size | input MB | exit | CPU s | x | wall s | peak MB | x | JSON MB | report kB | x out |\n"
              "|---|---|---|---|---|---|---|---|---|---|---|---|")
    lines = [header]
    print(header, flush=True)
    worst = 0.0
    with tempfile.TemporaryDirectory() as tmp:
        paths = {name: os.path.join(tmp, name) for name in ("model.obj", "library.mtl", "result.json", "report")}
        for shape in SHAPES:
            before = None
            for k in SCALES:
                input_bytes = write_model(shape, k, paths)
                cpu, wall, peak_kb, json_bytes, report_bytes, status = measure(binary, paths, args.runs)
                out_bytes = json_bytes + report_bytes
                if before:
                    ratios = (ratio(cpu, before[0]), ratio(peak_kb, before[1]), ratio(out_bytes, before[2]))
                    worst = max(worst, *ratios)
                    shown = ["%.2f" % r for r in ratios]
                else:
                    shown = ["", "", ""]
                line = "| %s | %dx | %.2f | %d | %.3f | %s | %.3f | %.1f | %s | %.2f | %.1f | %s |" % (
                    shape.__name__, k, input_bytes / 1e6, status, cpu, shown[0], wall, peak_kb / 1024,
                    shown[1], json_bytes / 1e6, report_bytes / 1e3, shown[2])
                lines.append(line)
                print(line, flush=True)
                before = (cpu, peak_kb, out_bytes)
    verdict = "worst ratio per doubling %.2f; goal at most %.1f: %s" % (worst, GOAL, "met" if worst <= GOAL else
                                                                         "NOT met")
    print(verdict)
    os.makedirs(args.out, exist_ok=True)
    with open(os.path.join(args.out, "summary.md"), "w") as f:
        f.write("# objl-dump on hostile models, 1x to 8x\n\n"
                "x: the ratio to the size before (CPU time, peak memory, bytes written).\n\n")
        f.write("\n".join(lines) + "\n\n" + verdict + "\n")
    return 0 if worst <= GOAL else 1


if __name__ == "__main__":
    sys.exit(main())
