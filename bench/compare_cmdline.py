#!/usr/bin/python3
"""Times `quillon --convert --sort` and `quillon --find` against GNU sort and grep and against
python3's csv module doing the same job, on the 100 MB and 1 GB data files, in one run: every
round runs each tool once on each job, by turns, so that all meet the machine in the same
state. Prints each one's min and median wall time and its peak resident size.

    bench/compare_cmdline.py [--files rows-1m.csv,rows-10m.csv] [--rounds N] [--jobs NAME,...]

The jobs:
  sort_text    rows by first_name (column 2), letters a-z as A-Z, stable, the header first
  sort_number  rows by price (column 5) as numbers, descending, stable, the header first
  find_paid    the cells holding "paid", case ignored
  find_nowhere the cells holding "ZZZZ", case ignored (there are none)

GNU sort and grep do not read CSV: sort splits at every comma, also one inside quotes (5 % of
the cells hold one), and takes a line break in a cell (0.2 %) for a row's end; grep -c counts
lines, not cells (into a file: with its output on /dev/null GNU grep stops at the first
match). They are the floor of what the jobs cost, not the same answer. Python reads
CSV as Quillon does; its sorted file is compared with Quillon's ("agree").

Run bench/make-data --large first.
"""

import argparse
import filecmp
import os
import statistics
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from compare_python import SOURCE_DIR, PYTHON, file_size, run_timed  # noqa: E402

QUILLON = os.path.join(SOURCE_DIR, "build", "quillon")

PYTHON_SORT = r"""
import csv, sys
source, target, kind = sys.argv[1:4]
upper = str.maketrans("abcdefghijklmnopqrstuvwxyz", "ABCDEFGHIJKLMNOPQRSTUVWXYZ")
with open(source, newline="", encoding="utf-8") as f:
    rows = list(csv.reader(f))
header, body = rows[0], rows[1:]
if kind == "text":
    body.sort(key=lambda r: r[1].translate(upper))
else:
    body.sort(key=lambda r: float(r[4]), reverse=True)
with open(target, "w", newline="", encoding="utf-8") as f:
    w = csv.writer(f)
    w.writerow(header)
    w.writerows(body)
"""

PYTHON_FIND = r"""
import csv, sys
source, text = sys.argv[1], sys.argv[2].casefold()
found = 0
out = sys.stdout
with open(source, newline="", encoding="utf-8") as f:
    for r, row in enumerate(csv.reader(f), 1):
        for c, cell in enumerate(row, 1):
            if text in cell.casefold():
                out.write(f"[{r}, {c}]\n")
                found += 1
sys.exit(0 if found else 1)
"""


def jobs(data, out):
    """Each job: its tools, each an argv; {out} is where a sort writes."""
    shell = ["/bin/sh", "-c"]
    head = f'head -n 1 "{data}"; tail -n +2 "{data}" | LC_ALL=C sort -s -t, '
    return {
        "sort_text": {
            "quillon": [QUILLON, "--convert", data, out["quillon"], "--header", "--sort", "first_name"],
            "gnu sort": shell + [f'{{ {head}-f -k2,2; }} > "{out["gnu sort"]}"'],
            "python csv": [PYTHON, "-c", PYTHON_SORT, data, out["python csv"], "text"],
        },
        "sort_number": {
            "quillon": [QUILLON, "--convert", data, out["quillon"], "--header", "--sort", "5:number:desc"],
            "gnu sort": shell + [f'{{ {head}-k5,5gr; }} > "{out["gnu sort"]}"'],
            "python csv": [PYTHON, "-c", PYTHON_SORT, data, out["python csv"], "number"],
        },
        "find_paid": {
            "quillon": shell + [f'"{QUILLON}" --find paid "{data}" > /dev/null'],
            "grep -c": shell + [f'LC_ALL=C grep -c -i paid "{data}" > "{out["grep -c"]}"'],
            "python csv": shell + [f'{PYTHON} -c \'{PYTHON_FIND}\' "{data}" paid > /dev/null'],
        },
        "find_nowhere": {
            "quillon": shell + [f'"{QUILLON}" --find ZZZZ "{data}" > /dev/null'],
            "grep -c": shell + [f'LC_ALL=C grep -c -i ZZZZ "{data}" > "{out["grep -c"]}"'],
            "python csv": shell + [f'{PYTHON} -c \'{PYTHON_FIND}\' "{data}" ZZZZ > /dev/null'],
        },
    }


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--files", default="rows-1m.csv,rows-10m.csv")
    parser.add_argument("--rounds", type=int, default=3)
    parser.add_argument("--jobs", default="sort_text,sort_number,find_paid,find_nowhere")
    args = parser.parse_args()
    wanted = args.jobs.split(",")
    print(f"{'file':<13} {'job':<13} {'tool':<11} {'min s':>7} {'median s':>9} {'peak MB':>8}  note")
    with tempfile.TemporaryDirectory(prefix="quillon-cmdline-") as work_dir:
        out = {tool: os.path.join(work_dir, tool.replace(" ", "-") + ".csv")
               for tool in ("quillon", "gnu sort", "python csv", "grep -c")}
        for name in args.files.split(","):
            data = os.path.join(SOURCE_DIR, "bench", "data", name)
            if file_size(data) <= 0:
                print(f"missing {data}: run bench/make-data --large first", file=sys.stderr)
                return 2
            for job, tools in jobs(data, out).items():
                if job not in wanted:
                    continue
                times = {tool: [] for tool in tools}
                peaks = {tool: 0 for tool in tools}
                note = {tool: "" for tool in tools}
                for round_ in range(args.rounds):
                    for tool, argv in tools.items():
                        wall, code, rss, _ = run_timed(argv)
                        # --find and grep exit 1 when nothing is found.
                        if code not in (0, 1) or (code == 1 and not job.startswith("find")):
                            print(f"{tool} failed on {job} ({code})", file=sys.stderr)
                            return 1
                        times[tool].append(wall)
                        peaks[tool] = max(peaks[tool], rss)
                    if round_ == 0 and job.startswith("sort"):
                        same = filecmp.cmp(out["quillon"], out["python csv"], shallow=False)
                        note["python csv"] = "agree" if same else "differ"
                for tool in tools:
                    print(f"{name:<13} {job:<13} {tool:<11} {min(times[tool]):>7.2f} "
                          f"{statistics.median(times[tool]):>9.2f} {peaks[tool] / 1024:>8.0f}  {note[tool]}", flush=True)
                for path in out.values():
                    if os.path.exists(path):
                        os.remove(path)
    return 0


if __name__ == "__main__":
    sys.exit(main())
