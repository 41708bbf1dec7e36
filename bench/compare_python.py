#!/usr/bin/python3
"""Loads and saves the 100 MB benchmark file with python3's csv module, and with a command
(by default `build/quillon --convert bench/data/rows-1m.csv OUT.csv`), in the same run, and
prints both wall-clock times and their ratio.

The Python side reads every row into a list (csv.reader) and writes them all back
(csv.writer). Both sides run as child processes, so both times include starting the
program; the Python child also reports its read and write times on their own. The peak
resident size of each child is shown too.

In the command, {input} stands for the data file and {output} (or a bare OUT.csv) for a
temporary file that the command must write. Relative paths are taken from the top of the
source tree. Run bench/make-data first.

    bench/compare_python.py [--data FILE] [--command CMD] [--repeat N] [--no-gc] [--keep]
"""

import argparse
import os
import shlex
import shutil
import subprocess
import sys
import tempfile
import time

SOURCE_DIR = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
DEFAULT_DATA = "bench/data/rows-1m.csv"
DEFAULT_COMMAND = "build/quillon --convert {input} OUT.csv"
PYTHON = "/usr/bin/python3"

# What the Python child runs: read all rows into a list, write them back, print the times.
PYTHON_CHILD = r"""
import csv, gc, sys, time
source, target = sys.argv[1], sys.argv[2]
if sys.argv[3] == "no-gc":
    gc.disable()
start = time.perf_counter()
with open(source, newline="", encoding="utf-8") as f:
    rows = list(csv.reader(f))
read_done = time.perf_counter()
with open(target, "w", newline="", encoding="utf-8") as f:
    csv.writer(f).writerows(rows)
write_done = time.perf_counter()
print(len(rows), read_done - start, write_done - read_done)
"""


def run_timed(argv, capture=False):
    """Runs argv from the source folder; gives (wall seconds, exit status, peak RSS in KiB, stdout)."""
    start = time.perf_counter()
    process = subprocess.Popen(argv, cwd=SOURCE_DIR, stdout=subprocess.PIPE if capture else None)
    output = process.stdout.read().decode() if capture else ""
    # os.wait4 rather than Popen.wait: it also gives this child's own resource usage.
    _, status, usage = os.wait4(process.pid, 0)
    wall = time.perf_counter() - start
    process.returncode = os.waitstatus_to_exitcode(status)
    if capture:
        process.stdout.close()
    return wall, process.returncode, usage.ru_maxrss, output


def file_size(path):
    try:
        return os.path.getsize(path)
    except OSError:
        return -1


def same_bytes(first, second):
    if file_size(first) != file_size(second):
        return False
    with open(first, "rb") as a, open(second, "rb") as b:
        while True:
            block_a = a.read(1 << 20)
            if block_a != b.read(1 << 20):
                return False
            if not block_a:
                return True


def command_argv(template, data, output):
    argv = []
    for word in shlex.split(template):
        if word == "OUT.csv":
            word = output
        argv.append(word.replace("{input}", data).replace("{output}", output))
    return argv


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--data", default=DEFAULT_DATA, help="CSV file to load and save (default %(default)s)")
    parser.add_argument("--command", default=DEFAULT_COMMAND,
                        help="command to compare with (default %(default)r)")
    parser.add_argument("--repeat", type=int, default=1, help="runs of each side; the best time counts")
    parser.add_argument("--no-gc", action="store_true",
                        help="switch off Python's cyclic garbage collector in the Python run (faster loading)")
    parser.add_argument("--keep", action="store_true", help="keep the files written")
    args = parser.parse_args()

    data = os.path.join(SOURCE_DIR, args.data)
    if file_size(data) <= 0:
        print(f"missing {data}: run bench/make-data first", file=sys.stderr)
        return 2
    size_mb = file_size(data) / 1e6
    print(f"{'data:':<21} {os.path.relpath(data, SOURCE_DIR)} ({size_mb:.1f} MB)")

    work_dir = tempfile.mkdtemp(prefix="quillon-compare-")
    python_out = os.path.join(work_dir, "python.csv")
    command_out = os.path.join(work_dir, "command.csv")
    argv = command_argv(args.command, data, command_out)
    status = 0
    try:
        # The command first when there is one: it sees the same page cache as Python does.
        if os.sep in argv[0]:
            program = os.path.join(SOURCE_DIR, argv[0])
            have_command = os.path.isfile(program) and os.access(program, os.X_OK)
        else:
            program = shutil.which(argv[0]) or argv[0]
            have_command = shutil.which(argv[0]) is not None
        argv[0] = program
        command_best = None
        if have_command:
            for _ in range(max(1, args.repeat)):
                if os.path.exists(command_out):
                    os.remove(command_out)
                wall, code, rss, _ = run_timed(argv)
                if code != 0:
                    print(f"command failed with status {code}: {shlex.join(argv)}", file=sys.stderr)
                    return 1
                if command_best is None or wall < command_best[0]:
                    command_best = (wall, rss)

        python_best = None
        for _ in range(max(1, args.repeat)):
            gc_mode = "no-gc" if args.no_gc else "gc"
            wall, code, rss, output = run_timed([PYTHON, "-c", PYTHON_CHILD, data, python_out, gc_mode], capture=True)
            if code != 0:
                print(f"python3 failed with status {code}", file=sys.stderr)
                return 1
            rows, read_time, write_time = output.split()
            if python_best is None or wall < python_best[0]:
                python_best = (wall, rss, int(rows), float(read_time), float(write_time))

        wall, rss, rows, read_time, write_time = python_best
        label = "python3 csv, gc off:" if args.no_gc else "python3 csv:"
        print(f"{label:<21} {wall:7.3f} s  ({size_mb / wall:6.1f} MB/s; read {read_time:.3f} s into "
              f"{rows} rows, write {write_time:.3f} s; peak RSS {rss / 1024:.0f} MiB)")
        if command_best is None:
            print(f"{'command:':<21} not run, {program} does not exist yet (build it first)")
            status = 3
        else:
            command_wall, command_rss = command_best
            print(f"{'command:':<21} {command_wall:7.3f} s  ({size_mb / command_wall:6.1f} MB/s; peak RSS "
                  f"{command_rss / 1024:.0f} MiB)  {shlex.join(argv).replace(command_out, 'OUT.csv')}")
            print(f"{'ratio:':<21} python3 / command = {wall / command_wall:.2f}")
            identical = same_bytes(python_out, command_out)
            print(f"{'outputs:':<21} {'identical' if identical else 'differ'} "
                  f"({file_size(python_out)} and {file_size(command_out)} bytes)")
    finally:
        if args.keep:
            print(f"files kept in {work_dir}")
        else:
            for path in (python_out, command_out):
                if os.path.exists(path):
                    os.remove(path)
            os.rmdir(work_dir)
    return status


if __name__ == "__main__":
    sys.exit(main())
