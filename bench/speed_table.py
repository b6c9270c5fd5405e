#!/usr/bin/env python3
"""Measures the README's speed tables again and prints them in the README's form.

Usage: bench/speed_table.py [--build build-release] [--jobs N] [--folder DIR]

Builds quorvel (Release) in --build, writes the workloads with bench/workloads.py into --folder (a
temporary folder by default, removed at the end), and measures each map: instructions of the whole
process under `valgrind --tool=callgrind` (they do not depend on the machine's load), peak memory and
wall time from `/usr/bin/time -v`. The first table's maps are drawn to standard output, the largest
maps to an SVG file, whose size the second table shows. The largest maps need about 2 GB of
memory and 1.5 GB of disk. `scripts/deps.sh bench` installs what it needs (it is run first).
Not part of ctest: it measures time, and no test may depend on time.
"""
import argparse
import os
import re
import subprocess
import sys
import tempfile

REPOSITORY = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
WORKLOADS = os.path.join(REPOSITORY, "bench", "workloads.py")
KIB = 1024          # GNU time counts memory in KiB
MB = 1000 * 1000    # the tables show decimal megabytes and gigabytes
GB = 1000 * MB

# (row of the table, workloads.py arguments before the output, the file written)
COUNTED_MAPS = [
    ("30 rooms", ["dungeon", "30"], "rooms-30.txt"),
    ("1000 rooms", ["dungeon", "1000"], "rooms-1000.txt"),
    ("10 000 hexes, sharp edges", ["hexcrawl", "10000", "off"], "hexcrawl-10000-sharp.txt"),
    ("10 000 hexes, soft edges", ["hexcrawl", "10000", "on"], "hexcrawl-10000-soft.txt"),
    ("100 000 hexes, sharp edges", ["hexcrawl", "100000", "off"], "hexcrawl-100000-sharp.txt"),
]
LARGEST_MAPS = [
    ("10 000 labelled rooms, 9 999 connections", "dungeon-most-rooms.txt"),
    ("1 000 000 hexes, sharp edges", "hexcrawl-most-hexes-sharp.txt"),
    ("1 000 000 hexes, soft edges", "hexcrawl-most-hexes-soft.txt"),
]


def parse_arguments():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", default=os.path.join(REPOSITORY, "build-release"))
    parser.add_argument("--jobs", type=int, default=os.cpu_count() or 1)
    parser.add_argument("--folder", help="where the workloads and pictures are written (kept)")
    return parser.parse_args()


def run(command, **options):
    return subprocess.run(command, check=True, **options)


def build(folder, jobs):
    # Without the packages, and not root, deps.sh prints the line that installs them.
    if subprocess.run([os.path.join(REPOSITORY, "scripts", "deps.sh"), "bench"]).returncode != 0:
        sys.exit(1)
    run(["cmake", "-S", REPOSITORY, "-B", folder, "-DCMAKE_BUILD_TYPE=Release", "-DQUORVEL_TESTS=OFF",
         "-DQUORVEL_BENCH=OFF"], stdout=subprocess.DEVNULL)
    run(["cmake", "--build", folder, "-j", str(jobs), "--target", "quorvel"], stdout=subprocess.DEVNULL)
    return os.path.join(folder, "quorvel")


def write_workloads(folder):
    for _, arguments, name in COUNTED_MAPS:
        target = folder if arguments[0] == "dungeon" else os.path.join(folder, name)
        run([sys.executable, WORKLOADS] + arguments + [target])
    run([sys.executable, WORKLOADS, "largest", folder])


def instructions(quorvel, description, folder):
    """Instructions of the whole process: the total callgrind prints when the process ends."""
    done = run(["valgrind", "--tool=callgrind", "--callgrind-out-file=" + os.path.join(folder, "callgrind.out"),
                quorvel, description], stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    return int(re.search(r"Collected : (\d+)", done.stderr).group(1))


def time_and_peak(command):
    """Wall time in seconds and peak resident memory in bytes."""
    done = run(["/usr/bin/time", "-v"] + command, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    clock = re.search(r"Elapsed \(wall clock\) time \(h:mm:ss or m:ss\): ([\d:.]+)", done.stderr).group(1)
    seconds = 0.0
    for part in clock.split(":"):
        seconds = seconds * 60 + float(part)
    peak = int(re.search(r"Maximum resident set size \(kbytes\): (\d+)", done.stderr).group(1)) * KIB
    return seconds, peak


def millions(count):
    return "%.1f M" % (count / 1e6) if count < 10e6 else "%d M" % round(count / 1e6)


def size(byte_count):
    return "%d MB" % round(byte_count / MB) if byte_count < GB else "%.2f GB" % (byte_count / GB)


def seconds(value):
    return "%.2f s" % value if value < 1 else "%.1f s" % value


def measure(quorvel, folder):
    print("| map | instructions | peak memory |\n|---|---|---|", flush=True)
    for row, _, name in COUNTED_MAPS:
        description = os.path.join(folder, name)
        count = instructions(quorvel, description, folder)
        _, peak = time_and_peak([quorvel, description])
        print("| %s | %s | %s |" % (row, millions(count), size(peak)), flush=True)
    picture = os.path.join(folder, "picture.svg")
    print("\n| map | time | peak memory | SVG |\n|---|---|---|---|", flush=True)
    for row, name in LARGEST_MAPS:
        wall, peak = time_and_peak([quorvel, os.path.join(folder, name), "-o", picture])
        print("| %s | %s | %s | %s |" % (row, seconds(wall), size(peak), size(os.path.getsize(picture))), flush=True)
    os.remove(picture)


def main():
    args = parse_arguments()
    quorvel = build(args.build, args.jobs)
    if args.folder:
        os.makedirs(args.folder, exist_ok=True)
        write_workloads(args.folder)
        measure(quorvel, args.folder)
    else:
        with tempfile.TemporaryDirectory() as folder:
            write_workloads(folder)
            measure(quorvel, folder)


if __name__ == "__main__":
    main()
