#!/usr/bin/python3
"""Times `quillon --convert` of one data file into each output format and reports its peak
resident size, for the program built here and, with --before, another build of it, run by
turns so that both meet the machine in the same state. A CSV output is compared with the
input: the generated files (CR LF rows and line breaks in cells, even rows) come back byte for
byte.

    bench/compare_convert.py [--data FILE] [--to csv,ods,...] [--before PROGRAM] [--rounds N]

Run bench/make-data first (--large for the 1 GB file, bench/data/rows-10m.csv).
"""

import argparse
import filecmp
import os
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from compare_python import SOURCE_DIR, DEFAULT_DATA, file_size, run_timed  # noqa: E402

QUILLON = os.path.join(SOURCE_DIR, "build", "quillon")


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--data", default=DEFAULT_DATA)
    parser.add_argument("--to", default="csv")
    parser.add_argument("--before", help="another quillon to run by turns with this one")
    parser.add_argument("--rounds", type=int, default=2)
    args = parser.parse_args()
    data = os.path.join(SOURCE_DIR, args.data)
    if file_size(data) <= 0:
        print(f"missing {data}: run bench/make-data first", file=sys.stderr)
        return 2
    programs = [("now", QUILLON)] + ([("before", os.path.abspath(args.before))] if args.before else [])
    size_mb = file_size(data) / 1e6
    print(f"{args.data}: {size_mb:.1f} MB")
    print(f"{'program':<8} {'format':<6} {'seconds':>8} {'peak MB':>8} {'x input':>8}  output")
    with tempfile.TemporaryDirectory(prefix="quillon-convert-") as work_dir:
        for _ in range(args.rounds):
            for fmt in args.to.split(","):
                for name, program in programs:
                    out = os.path.join(work_dir, "out." + fmt)
                    wall, code, rss, _ = run_timed([program, "--convert", data, out])
                    if code != 0:
                        print(f"{name} failed on {fmt}", file=sys.stderr)
                        return 1
                    note = ""
                    if fmt == "csv":
                        note = "identical" if filecmp.cmp(data, out, shallow=False) else "differs"
                    print(f"{name:<8} {fmt:<6} {wall:>8.2f} {rss / 1024:>8.0f} {rss / 1024 / size_mb:>8.2f}  {note}")
                    os.remove(out)
    return 0


if __name__ == "__main__":
    sys.exit(main())
