#!/usr/bin/env python3
"""Times korvane-run, the I/O floor and the Perl peer side by side on generated workspaces.

bench/run builds the programs and the workloads, then calls this. For each workload: one warm-up
run of each program (which also warms the page cache and checks that korvane-run and the peer
wrote the same bytes and the floor copied every input), then RUNS rounds of korvane, floor, peer
in turn. Each program starts with an empty output folder, after a sync, so no run pays for the
previous one's files. Wall time comes from a monotonic clock around the child; peak RSS from the
child's own rusage (wait4). A peer run that reaches the time cap is killed and shown as "> CAP s";
once that has happened on a workload, its later peer runs are skipped, since they would only
repeat it.
"""

import argparse
import filecmp
import os
import signal
import statistics
import subprocess
import sys
import tempfile
import threading
import time

MIB = 1 << 20


class Result:
    def __init__(self, seconds, cpu_seconds, peak_kib, capped):
        self.seconds = seconds
        self.cpu_seconds = cpu_seconds  # user + system: less sensitive to other load than wall time
        self.peak_kib = peak_kib
        self.capped = capped


def empty_folder(folder):
    os.makedirs(folder, exist_ok=True)
    with os.scandir(folder) as entries:
        for entry in entries:
            os.unlink(entry.path)


def run_timed(command, output_folder, cap, stdout_path=os.devnull):
    """Runs `command` once from an empty `output_folder`; kills it after `cap` seconds."""
    empty_folder(output_folder)
    os.sync()
    with open(stdout_path, "wb") as stdout, open(os.devnull, "rb") as stdin, \
            tempfile.TemporaryFile() as stderr:
        start = time.perf_counter()
        child = subprocess.Popen(command, stdin=stdin, stdout=stdout, stderr=stderr)
        killed = threading.Event()

        def kill():
            killed.set()
            os.kill(child.pid, signal.SIGKILL)

        timer = threading.Timer(cap, kill) if cap else None
        if timer:
            timer.start()
        # Wait without reaping first, so the timer can never signal a reused process id; the
        # clock stops here, and wait4 then collects the child with its rusage.
        os.waitid(os.P_PID, child.pid, os.WEXITED | os.WNOWAIT)
        seconds = time.perf_counter() - start
        if timer:
            timer.cancel()
            timer.join()
        _, status, usage = os.wait4(child.pid, 0)
        child.returncode = os.waitstatus_to_exitcode(status)
        stderr.seek(0)
        errors = stderr.read().decode(errors="replace")
    cpu = usage.ru_utime + usage.ru_stime
    if killed.is_set():
        return Result(cap, cpu, usage.ru_maxrss, True)
    if child.returncode != 0:
        sys.exit(f"measure: {' '.join(command)} failed with status {child.returncode}:\n{errors}")
    return Result(seconds, cpu, usage.ru_maxrss, False)


def same_folders(a, b):
    names_a, names_b = sorted(os.listdir(a)), sorted(os.listdir(b))
    if names_a != names_b:
        return False, f"{len(names_a)} files against {len(names_b)}"
    for name in names_a:
        if not filecmp.cmp(os.path.join(a, name), os.path.join(b, name), shallow=False):
            return False, f"{name} differs"
    return True, f"{len(names_a)} files"


def input_stats(folder):
    sizes = [entry.stat().st_size for entry in os.scandir(folder) if entry.is_file()]
    return len(sizes), sum(sizes)


def format_seconds(seconds):
    if seconds >= 100:
        return f"{seconds:.0f} s"
    if seconds >= 10:
        return f"{seconds:.1f} s"
    return f"{seconds:.3f} s" if seconds < 1 else f"{seconds:.2f} s"


def format_size(size):
    if size >= 1 << 30:
        return f"{size / (1 << 30):.2f} GiB"
    if size >= MIB:
        return f"{size / MIB:.0f} MiB" if size >= 100 * MIB else f"{size / MIB:.1f} MiB"
    return f"{size / 1024:.0f} KiB"


def measure(name, folder, args):
    workspace = os.path.join(folder, "workspace")
    inputs = os.path.join(workspace, "Input")
    files, input_bytes = input_stats(inputs)
    programs = {
        "korvane": ([args.korvane, workspace], os.path.join(workspace, "Output")),
        "floor": ([args.floor, inputs, os.path.join(folder, "floor-out")],
                  os.path.join(folder, "floor-out")),
        "peer": (["perl", args.peer, workspace, os.path.join(folder, "peer-out")],
                 os.path.join(folder, "peer-out")),
    }
    caps = {"korvane": None, "floor": None, "peer": args.cap}
    print(f"{name}: {files} files, {format_size(input_bytes)}", file=sys.stderr, flush=True)

    # Warm-up, and the check that all three did the job.
    report = os.path.join(folder, "korvane-report.txt")
    warm = {}
    for program, (command, output) in programs.items():
        warm[program] = run_timed(command, output, caps[program],
                                  report if program == "korvane" else os.devnull)
        print(f"  warm-up {program}: {format_seconds(warm[program].seconds)}"
              f"{' (cap reached)' if warm[program].capped else ''}", file=sys.stderr, flush=True)
    same, detail = same_folders(inputs, programs["floor"][1])
    if not same:
        sys.exit(f"measure: {name}: the floor's copy differs from the input ({detail})")
    checked = "not checked: the peer reached the cap"
    if not warm["peer"].capped:
        same, detail = same_folders(programs["korvane"][1], programs["peer"][1])
        if not same:
            sys.exit(f"measure: {name}: korvane-run and the peer wrote different output ({detail})")
        checked = f"same output as the peer ({detail})"
    with open(report, encoding="utf-8", errors="replace") as lines:
        totals = [line.strip() for line in lines if " of " in line and "were" in line]
    print(f"  korvane-run: {'; '.join(totals)}; {checked}", file=sys.stderr, flush=True)

    results = {program: [] for program in programs}
    peer_capped = warm["peer"].capped
    for round_number in range(args.runs):
        for program, (command, output) in programs.items():
            if program == "peer" and peer_capped:
                continue
            result = run_timed(command, output, caps[program])
            results[program].append(result)
            peer_capped = peer_capped or (program == "peer" and result.capped)
        print(f"  round {round_number + 1}/{args.runs}: " + ", ".join(
            f"{p} {format_seconds(r[-1].seconds)}" for p, r in results.items() if r),
            file=sys.stderr, flush=True)
    for program in programs:
        empty_folder(programs[program][1])

    def median(program):
        return statistics.median(r.seconds for r in results[program]) if results[program] else None

    peer_runs = results["peer"] or [warm["peer"]]
    return {
        "name": name,
        "files": files,
        "bytes": input_bytes,
        "korvane": median("korvane"),
        "korvane_min": min(r.seconds for r in results["korvane"]),
        "korvane_max": max(r.seconds for r in results["korvane"]),
        "floor": median("floor"),
        "korvane_cpu": statistics.median(r.cpu_seconds for r in results["korvane"]),
        "floor_cpu": statistics.median(r.cpu_seconds for r in results["floor"]),
        "peer": statistics.median(r.seconds for r in peer_runs),
        "peer_capped": any(r.capped for r in peer_runs),
        "peer_runs": len(results["peer"]),
        "rss_kib": max(r.peak_kib for r in results["korvane"]),
        "totals": totals,
    }


TITLES = {"w1": "W1 many files", "w2": "W2 one big file", "w3": "W3 adversarial",
          "w4": "W4 many blocks"}


def table(rows, cap):
    lines = [
        "| workload | input | korvane-run median | floor median | ratio to floor | peer median "
        "| speed-up over peer | korvane-run peak RSS |",
        "| --- | --- | ---: | ---: | ---: | ---: | ---: | ---: |",
    ]
    for row in rows:
        peer = f"> {cap:.0f} s" if row["peer_capped"] else format_seconds(row["peer"])
        speedup = row["peer"] / row["korvane"]
        speedup_text = f"> {speedup:.0f}x" if row["peer_capped"] else f"{speedup:.1f}x"
        files = f"{row['files']:,} file{'s' if row['files'] != 1 else ''}"
        lines.append(
            f"| {TITLES.get(row['name'], row['name'])} | {files}, {format_size(row['bytes'])} "
            f"| {format_seconds(row['korvane'])} | {format_seconds(row['floor'])} "
            f"| {row['korvane'] / row['floor']:.2f}x | {peer} | {speedup_text} "
            f"| {format_size(row['rss_kib'] * 1024)} |")
    return "\n".join(lines)


def verdicts(rows):
    by_name = {row["name"]: row for row in rows}
    out = []

    def verdict(ok, text):
        out.append(f"- {'PASS' if ok else 'FAIL'}  {text}")

    def floor_target(name, limit):
        if name in by_name:
            row = by_name[name]
            ratio = row["korvane"] / row["floor"]
            verdict(ratio <= limit, f"{name.upper()} within {limit:g}x the floor: {ratio:.2f}x")

    floor_target("w1", 2)
    if "w2" in by_name:
        floor_target("w2", 2)
        row = by_name["w2"]
        limit = 1.25 * row["bytes"] + 64 * MIB
        rss = row["rss_kib"] * 1024
        verdict(rss <= limit, f"W2 peak RSS at most 1.25 x file size + 64 MiB: "
                              f"{format_size(rss)} against {format_size(limit)}")
    if "w2" in by_name and "w3" in by_name:
        per_byte = {n: by_name[n]["korvane"] / by_name[n]["bytes"] * 1e9 for n in ("w2", "w3")}
        verdict(per_byte["w3"] <= 2 * per_byte["w2"],
                f"W3 time per input byte at most 2x W2's: {per_byte['w3']:.2f} ns/B against "
                f"{per_byte['w2']:.2f} ns/B ({per_byte['w3'] / per_byte['w2']:.2f}x)")
    floor_target("w4", 3)
    for row in rows:
        speedup = row["peer"] / row["korvane"]
        bound = "more than " if row["peer_capped"] else ""
        verdict(speedup >= 3, f"{row['name'].upper()} at least 3x faster than the peer: "
                              f"{bound}{speedup:.1f}x")
    return "\n".join(out)


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--korvane", required=True)
    parser.add_argument("--floor", required=True)
    parser.add_argument("--peer", required=True)
    parser.add_argument("--root", required=True, help="folder holding one folder per workload")
    parser.add_argument("--workloads", default="w1,w2,w3,w4")
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--cap", type=float, default=300)
    parser.add_argument("--out", help="also write the table and verdicts to this file")
    args = parser.parse_args()
    if args.runs < 1:
        sys.exit("measure: --runs must be at least 1")

    rows = [measure(name, os.path.join(args.root, name), args)
            for name in args.workloads.split(",")]
    text = (f"{table(rows, args.cap)}\n\n"
            f"Medians of {args.runs} interleaved runs after one warm-up run each; "
            f"peer runs capped at {args.cap:.0f} s.\n\n"
            f"Targets:\n{verdicts(rows)}\n")
    print(text)
    details = "\n".join(
        f"- {row['name'].upper()}: korvane-run {format_seconds(row['korvane_min'])} to "
        f"{format_seconds(row['korvane_max'])} over {args.runs} runs; CPU (user + sys) medians: "
        f"korvane-run {format_seconds(row['korvane_cpu'])}, floor {format_seconds(row['floor_cpu'])}; "
        f"peer runs timed: {row['peer_runs']}; report: {'; '.join(row['totals'])}"
        for row in rows)
    print(details)
    if args.out:
        with open(args.out, "w", encoding="utf-8") as out:
            out.write(f"{text}\n{details}\n")


if __name__ == "__main__":
    main()
