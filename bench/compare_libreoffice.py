#!/usr/bin/python3
"""Exports the benchmark data as Quillon does (`build/quillon --convert IN OUT`) and as
LibreOffice does (`soffice --headless --convert-to`), in the same run, and prints the
wall-clock times, the peak resident sizes and the ratios.

The 100 MB file goes to ODS, XLSX, HTML and XML; its first 65,536 rows (an Excel 97-2003
sheet's limit) go to XLS. LibreOffice has no HTML or XML export of the same kind, so those two
are timed for Quillon alone. LibreOffice takes a minute or more for the big file: each
conversion runs once. Run bench/make-data first; LibreOffice is Debian's
libreoffice-calc-nogui.

    bench/compare_libreoffice.py [--data FILE] [--only ods,xls,xlsx,html,xml] [--keep]
"""

import argparse
import os
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from compare_python import SOURCE_DIR, DEFAULT_DATA, file_size, run_timed  # noqa: E402

XLS_ROWS = 65536  # rows in all, the header line included
QUILLON = os.path.join(SOURCE_DIR, "build", "quillon")


def first_lines(source, target, count):
    """Copies the header and the first `count` - 1 records (records may span lines: the
    generator quotes line breaks, so whole records are counted with the csv module)."""
    import csv
    with open(source, newline="", encoding="utf-8") as f, open(target, "w", newline="", encoding="utf-8") as out:
        writer = csv.writer(out, lineterminator="\r\n")
        for number, row in enumerate(csv.reader(f)):
            if number >= count:
                break
            writer.writerow(row)


def soffice_convert(source, fmt, work_dir):
    profile = "file://" + os.path.join(work_dir, "lo-profile")
    filter_name = {"ods": "ods", "xls": "xls:MS Excel 97", "xlsx": "xlsx:Calc MS Excel 2007 XML"}[fmt]
    argv = [shutil.which("soffice"), f"-env:UserInstallation={profile}", "--headless", "--convert-to", filter_name,
            "--outdir", os.path.join(work_dir, "lo"), source]
    wall, code, rss, _ = run_timed(argv, capture=True)
    return wall, code, rss


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--data", default=DEFAULT_DATA)
    parser.add_argument("--only", default="ods,xls,xlsx,html,xml")
    parser.add_argument("--keep", action="store_true")
    args = parser.parse_args()
    data = os.path.join(SOURCE_DIR, args.data)
    if file_size(data) <= 0:
        print(f"missing {data}: run bench/make-data first", file=sys.stderr)
        return 2
    work_dir = tempfile.mkdtemp(prefix="quillon-lo-")
    small = os.path.join(work_dir, "rows-65536.csv")
    print(f"{'format':<6} {'input':>10} {'quillon s':>10} {'peak MB':>8} {'x input':>8} "
          f"{'soffice s':>10} {'peak MB':>8} {'faster':>7}")
    try:
        for fmt in args.only.split(","):
            source = data
            if fmt == "xls":
                first_lines(data, small, XLS_ROWS)
                source = small
            size_mb = file_size(source) / 1e6
            out = os.path.join(work_dir, "quillon." + fmt)
            wall, code, rss, _ = run_timed([QUILLON, "--convert", source, out])
            if code != 0:
                print(f"quillon failed on {fmt}", file=sys.stderr)
                return 1
            line = (f"{fmt:<6} {size_mb:>8.1f}MB {wall:>10.2f} {rss / 1024:>8.0f} "
                    f"{rss / 1024 / size_mb:>8.2f}")
            if fmt in ("ods", "xls", "xlsx") and shutil.which("soffice"):
                lo_wall, lo_code, lo_rss = soffice_convert(source, fmt, work_dir)
                if lo_code == 0:
                    line += f" {lo_wall:>10.2f} {lo_rss / 1024:>8.0f} {lo_wall / wall:>6.1f}x"
                else:
                    line += f" soffice failed ({lo_code})"
            print(line, flush=True)
    finally:
        if args.keep:
            print(f"files kept in {work_dir}")
        else:
            shutil.rmtree(work_dir, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
