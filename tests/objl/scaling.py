"""How objl-dump's time and memory grow with hostile models (run by scripts/scaling; not part of the tests).

Each shape is a model whose cost once grew with the square of its size, from
the table the tests share (hostile_models.txt: the shapes with a scale). It is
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
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import hostile_models  # noqa: E402

# The shapes of hostile_models.txt that have a scale: at size k each repeated
# part is scale * k times as long as in the tests.
SHAPES = [shape for shape in hostile_models.read_shapes() if shape.scale is not None]


def write_model(shape, k, paths):
    """Writes the shape's model at size k; returns its bytes. A process of its own does the writing: the peak
    memory that the kernel reports for a child counts what its parent held when it was started, so the parent
    stays small (about 10 MB, the floor of every figure in the table)."""
    subprocess.run([sys.executable, os.path.abspath(__file__), "--write", shape.name, str(k),
                    paths["model.obj"], paths["library.mtl"]], check=True)
    return os.path.getsize(paths["model.obj"]) + os.path.getsize(paths["library.mtl"])


def write_files(shape_name, k, obj_path, mtl_path):
    shape = {shape.name: shape for shape in SHAPES}[shape_name]
    obj, mtl = hostile_models.texts(shape, shape.scale * int(k))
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
                    shape.name, k, input_bytes / 1e6, status, cpu, shown[0], wall, peak_kb / 1024,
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
