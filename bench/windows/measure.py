#!/usr/bin/env python3
"""Times korvane-run.exe and io_floor.exe under Wine beside korvane-run and io_floor on Linux, on
the same workspaces, and compares the two systems by their ratios to their own floor.

bench/windows/run builds the four programs, makes the workloads and starts a Wine server that
stays up for the whole measurement, then calls this. For each workload: one warm-up run of each
program, which also checks that korvane-run.exe wrote the very bytes korvane-run wrote and that
both floors copied every input; then RUNS rounds of, in turn:

  korvane-run        deletes the previous run's files in Output within its time, as every run
  io_floor           does the same with its own output folder (the floor bench/run compares with)
  plain floor        io_floor into a folder emptied before its time starts: reading and writing
                     alone, no temporary names, no renames, nothing deleted

on Linux, then the same three under Wine. Every run starts after a sync. The floors write the
report that korvane-run (korvane-run.exe under Wine) wrote in its warm-up to standard output,
/dev/null when timed.

Wall time comes from a monotonic clock around the child. CPU time is the child's own (user +
system) and, under Wine, also what the prefix's other processes spent meanwhile: the Wine server,
which opens, renames and deletes the files, and the service processes some calls are sent to.
Under load from other work the CPU figures move less than the wall times.
"""

import argparse
import hashlib
import importlib.util
import os
import statistics
import subprocess
import sys
import tempfile
import time

# Emptying a folder, the input's size and how figures are written, as bench/run's measure.py has
# them: that file is loaded by its path, since this one bears the same name.
_spec = importlib.util.spec_from_file_location(
    "bench_measure", os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "measure.py"))
_bench = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(_bench)
empty_folder, input_stats = _bench.empty_folder, _bench.input_stats
format_seconds, format_size = _bench.format_seconds, _bench.format_size

SYSTEMS = ("linux", "wine")
PROGRAMS = ("korvane", "floor", "plain")
TITLES = {"w1": "W1 many files", "w2": "W2 one big file"}


def windows_path(path):
    """A Linux path as a Windows program under Wine names it: on drive Z:, the Linux root."""
    return "Z:" + os.path.abspath(path).replace("/", "\\")


def prefix_processes(prefix):
    """The processes that run for the Wine prefix `prefix`, by the WINEPREFIX in their
    environment."""
    wanted = f"WINEPREFIX={prefix}".encode()
    pids = []
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open(f"/proc/{entry}/environ", "rb") as environ:
                if wanted in environ.read().split(b"\0"):
                    pids.append(entry)
        except OSError:
            pass  # ended meanwhile, or not ours to read
    return pids


def cpu_seconds(pids):
    """User + system time the processes `pids` have spent so far, those still alive."""
    ticks = os.sysconf("SC_CLK_TCK")
    total = 0
    for pid in pids:
        try:
            with open(f"/proc/{pid}/stat") as stat:
                fields = stat.read().rsplit(")", 1)[1].split()
            total += int(fields[11]) + int(fields[12])  # utime, stime
        except OSError:
            pass
    return total / ticks


def run_timed(command, stdout_path, prefix=None):
    """Runs `command` once after a sync; returns (wall seconds, CPU seconds). With the Wine
    prefix `prefix`, what its processes spent meanwhile counts too."""
    os.sync()
    helpers = prefix_processes(prefix) if prefix else []
    before = cpu_seconds(helpers)
    with open(stdout_path, "wb") as stdout, open(os.devnull, "rb") as stdin, \
            tempfile.TemporaryFile() as stderr:
        start = time.perf_counter()
        child = subprocess.Popen(command, stdin=stdin, stdout=stdout, stderr=stderr)
        _, status, usage = os.wait4(child.pid, 0)
        seconds = time.perf_counter() - start
        child.returncode = os.waitstatus_to_exitcode(status)
        if child.returncode != 0:
            stderr.seek(0)
            sys.exit(f"measure: {' '.join(command[:3])} failed with status {child.returncode}:\n"
                     f"{stderr.read().decode(errors='replace')}")
    return seconds, usage.ru_utime + usage.ru_stime + cpu_seconds(helpers) - before


def folder_digest(folder):
    """Each file's name with the SHA-256 of its bytes."""
    digest = {}
    for name in os.listdir(folder):
        with open(os.path.join(folder, name), "rb") as file:
            digest[name] = hashlib.sha256(file.read()).hexdigest()
    return digest


def measure(name, folder, args):
    workspace = os.path.join(folder, "workspace")
    inputs = os.path.join(workspace, "Input")
    output = os.path.join(workspace, "Output")
    files, input_bytes = input_stats(inputs)
    floor_out = os.path.join(folder, "floor-out")
    os.makedirs(floor_out, exist_ok=True)
    reports = {system: os.path.join(folder, f"report-{system}.txt") for system in SYSTEMS}
    wine = [args.wine]
    commands = {
        ("linux", "korvane"): [args.linux_korvane, workspace],
        ("linux", "floor"): [args.linux_floor, inputs, floor_out, reports["linux"]],
        ("wine", "korvane"): wine + [args.windows_korvane, windows_path(workspace)],
        ("wine", "floor"): wine + [args.windows_floor, windows_path(inputs),
                                   windows_path(floor_out), windows_path(reports["wine"])],
    }
    for system in SYSTEMS:
        commands[(system, "plain")] = commands[(system, "floor")]
    print(f"{name}: {files:,} files, {format_size(input_bytes)}", file=sys.stderr, flush=True)

    # Warm-up, and the checks: the same output from both builds, every input copied by both floors.
    prefix = args.prefix
    run_timed(commands[("linux", "korvane")], reports["linux"])
    expected = folder_digest(output)
    run_timed(commands[("wine", "korvane")], reports["wine"], prefix)
    if folder_digest(output) != expected:
        sys.exit(f"measure: {name}: korvane-run.exe's output differs from korvane-run's")
    copied = folder_digest(inputs)
    for system in SYSTEMS:
        run_timed(commands[(system, "floor")], os.devnull, prefix if system == "wine" else None)
        if folder_digest(floor_out) != copied:
            sys.exit(f"measure: {name}: {system}'s floor did not copy the input")
    print(f"  warm-up done; korvane-run.exe wrote the same {len(expected)} files as korvane-run",
          file=sys.stderr, flush=True)

    results = {key: [] for key in commands}
    loads = [os.getloadavg()[0]]
    for round_number in range(args.runs):
        for system in SYSTEMS:
            for program in PROGRAMS:
                if program == "plain":
                    empty_folder(floor_out)
                results[(system, program)].append(
                    run_timed(commands[(system, program)], os.devnull,
                              prefix if system == "wine" else None))
        print(f"  round {round_number + 1}/{args.runs}: " + ", ".join(
            f"{system} {program} {format_seconds(results[(system, program)][-1][0])}"
            for system in SYSTEMS for program in PROGRAMS), file=sys.stderr, flush=True)
        loads.append(os.getloadavg()[0])
    empty_folder(floor_out)
    medians = {key: (statistics.median(r[0] for r in runs), statistics.median(r[1] for r in runs))
               for key, runs in results.items()}
    return {"name": name, "files": files, "bytes": input_bytes, "medians": medians,
            "runs": results, "loads": (min(loads), max(loads))}


def start_cost(args, root):
    """What a run of a Windows program costs under Wine before it does anything: io_floor.exe
    on an empty folder, median of the rounds."""
    empty = os.path.join(root, "empty")
    os.makedirs(empty, exist_ok=True)
    command = [args.wine, args.windows_floor, windows_path(empty), windows_path(empty)]
    runs = [run_timed(command, os.devnull, args.prefix) for _ in range(args.runs)]
    return statistics.median(r[0] for r in runs), statistics.median(r[1] for r in runs)


def report(rows, start, runs):
    lines = [
        "| workload | input | system | korvane-run | io_floor | plain floor "
        "| to io_floor | to plain floor | by CPU to plain floor |",
        "| --- | --- | --- | ---: | ---: | ---: | ---: | ---: | ---: |",
    ]
    verdicts = []
    for row in rows:
        medians = row["medians"]
        ratios, to_floor = {}, {}
        for system in SYSTEMS:
            korvane, floor, plain = (medians[(system, p)] for p in PROGRAMS)
            ratios[system] = (korvane[0] / plain[0], korvane[1] / plain[1])
            to_floor[system] = korvane[0] / floor[0]
            lines.append(
                f"| {TITLES.get(row['name'], row['name'])} | {row['files']:,} "
                f"file{'s' if row['files'] != 1 else ''}, "
                f"{format_size(row['bytes'])} | {'Linux' if system == 'linux' else 'Wine'} "
                f"| {format_seconds(korvane[0])} | {format_seconds(floor[0])} "
                f"| {format_seconds(plain[0])} | {korvane[0] / floor[0]:.2f}x "
                f"| {ratios[system][0]:.2f}x | {ratios[system][1]:.2f}x |")
        wall = ratios["wine"][0] / ratios["linux"][0]
        cpu = ratios["wine"][1] / ratios["linux"][1]
        verdicts.append(
            f"- {'PASS' if wall <= 1.5 else 'FAIL'}  {row['name'].upper()} under Wine within 1.5x "
            f"of Linux, korvane-run to the plain floor: {ratios['wine'][0]:.2f}x against "
            f"{ratios['linux'][0]:.2f}x, {wall:.2f}x (by CPU {cpu:.2f}x); to io_floor, which "
            f"deletes its previous output too: {to_floor['wine']:.2f}x against "
            f"{to_floor['linux']:.2f}x, {to_floor['wine'] / to_floor['linux']:.2f}x")
        korvane, plain = medians[("wine", "korvane")], medians[("wine", "plain")]
        ours = korvane[0] - plain[0]
        verdicts.append(
            f"  korvane-run.exe {format_seconds(korvane[0])}: {format_seconds(start[0])} the start "
            f"of any Windows program under Wine, {format_seconds(plain[0] - start[0])} the plain "
            f"floor's reading and writing, {format_seconds(ours)} its own beyond that"
            + (f" ({ours / row['files'] * 1e6:.0f} us a file)" if row["files"] > 1 else ""))
    return (f"{chr(10).join(lines)}\n\nMedians of {runs} interleaved runs after one warm-up run "
            f"each. A Windows program's start under Wine (io_floor.exe on an empty folder): "
            f"{format_seconds(start[0])}. One-minute load average during the rounds: "
            + ", ".join(f"{row['name'].upper()} {row['loads'][0]:.1f} to {row['loads'][1]:.1f}"
                        for row in rows)
            + f".\n\n{chr(10).join(verdicts)}\n")


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--linux-korvane", required=True)
    parser.add_argument("--linux-floor", required=True)
    parser.add_argument("--windows-korvane", required=True)
    parser.add_argument("--windows-floor", required=True)
    parser.add_argument("--wine", required=True)
    parser.add_argument("--root", required=True, help="folder holding one folder per workload")
    parser.add_argument("--workloads", default="w1,w2")
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--out", help="also write the table and verdicts to this file")
    args = parser.parse_args()
    if args.runs < 1:
        sys.exit("measure: --runs must be at least 1")

    args.prefix = os.environ["WINEPREFIX"]
    rows = [measure(name, os.path.join(args.root, name), args)
            for name in args.workloads.split(",")]
    text = report(rows, start_cost(args, args.root), args.runs)
    print(text)
    if args.out:
        with open(args.out, "w", encoding="utf-8") as out:
            out.write(text)


if __name__ == "__main__":
    main()
