#!/usr/bin/env python3
"""Side-by-side timing against Graphviz: quorvel on a dungeon description and `dot -Tsvg` on the graph with
the same rooms (nodes) and connections (edges), at 30, 300 and 1000 rooms. Prints each program's median
wall time and quorvel's share of dot's time.

Usage: bench/compare_with_dot.py [--quorvel BUILD/quorvel] [--rooms 30,300,1000] [--rounds 5] [--runs 10]
                                 [--files]

The descriptions and graphs are written by bench/workloads.py (dungeon N OUTDIR).

Both programs write their SVG to standard output, which is thrown away: the same work for each. With
--files each writes a file instead (quorvel OUT.svg, dot -o OUT.svg); quorvel then also makes the new
file durable before it replaces the old one (an fsync, which dot does not do), so on a slow disk that
figure measures the disk as much as the program.

The machines are shared and noisy, so only the ratio means something, and the two programs run
interleaved: each round times both, one after the other, and a round's load falls on both alike. With
hyperfine on the search path each round is one hyperfine call (it corrects for its own start-up);
without it the script times the runs itself, which adds the same spawn cost to both programs.
Not part of ctest: it measures time, and no test may depend on time.
"""
import argparse
import json
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

REPOSITORY = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
WORKLOADS = os.path.join(REPOSITORY, "bench", "workloads.py")


def parse_arguments():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--quorvel", default=os.path.join(REPOSITORY, "build", "quorvel"))
    parser.add_argument("--rooms", default="30,300,1000", help="comma-separated room counts")
    parser.add_argument("--rounds", type=int, default=5, help="interleaved rounds per size")
    parser.add_argument("--runs", type=int, default=10, help="runs of each program per round")
    parser.add_argument("--files", action="store_true", help="write files instead of standard output")
    return parser.parse_args()


def require(program):
    path = shutil.which(program) or (program if os.access(program, os.X_OK) else None)
    if path is None:
        sys.exit("compare_with_dot: '%s' not found (scripts/deps.sh test installs Graphviz)" % program)
    return path


def write_workload(rooms, folder):
    subprocess.run([sys.executable, WORKLOADS, "dungeon", str(rooms), folder], check=True)
    return os.path.join(folder, "rooms-%d.txt" % rooms), os.path.join(folder, "rooms-%d.dot" % rooms)


def hyperfine_round(commands, runs, folder):
    """One hyperfine call over both commands: their median times in seconds."""
    report = os.path.join(folder, "round.json")
    # hyperfine's notes on outliers go to standard error; they are shown only when it fails.
    done = subprocess.run(["hyperfine", "--style", "none", "-N", "--warmup", "2", "--runs", str(runs),
                           "--export-json", report] + [" ".join(c) for c in commands],
                          stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    if done.returncode != 0:
        sys.exit("compare_with_dot: hyperfine failed:\n" + done.stderr)
    with open(report) as f:
        return [result["median"] for result in json.load(f)["results"]]


def timed_run(command):
    start = time.perf_counter()
    subprocess.run(command, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return time.perf_counter() - start


def plain_round(commands, runs):
    """Alternates the commands run by run: their median times in seconds."""
    for command in commands:  # warm the page cache
        timed_run(command)
    times = [[] for _ in commands]
    for _ in range(runs):
        for i, command in enumerate(commands):
            times[i].append(timed_run(command))
    return [statistics.median(t) for t in times]


def main():
    args = parse_arguments()
    quorvel = require(args.quorvel)
    dot = require("dot")
    use_hyperfine = shutil.which("hyperfine") is not None
    print("timing with %s, %d rounds of %d runs, output to %s" % (
        "hyperfine" if use_hyperfine else "this script", args.rounds, args.runs,
        "files" if args.files else "standard output"))
    print("%6s %12s %12s %10s" % ("rooms", "quorvel ms", "dot ms", "ratio"))
    with tempfile.TemporaryDirectory() as folder:
        for rooms in (int(n) for n in args.rooms.split(",")):
            description, graph = write_workload(rooms, folder)
            if args.files:
                commands = [[quorvel, description, os.path.join(folder, "quorvel.svg")],
                            [dot, "-Tsvg", graph, "-o", os.path.join(folder, "dot.svg")]]
            else:
                commands = [[quorvel, description], [dot, "-Tsvg", graph]]
            quorvel_times, dot_times = [], []
            for _ in range(args.rounds):
                q, d = hyperfine_round(commands, args.runs, folder) if use_hyperfine else plain_round(commands, args.runs)
                quorvel_times.append(q)
                dot_times.append(d)
            q, d = statistics.median(quorvel_times), statistics.median(dot_times)
            print("%6d %12.2f %12.2f %10.3f" % (rooms, q * 1000, d * 1000, q / d), flush=True)


if __name__ == "__main__":
    main()
