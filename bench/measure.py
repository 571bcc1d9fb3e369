#!/usr/bin/env python3
"""Times korvane-run, the I/O floor and the peers side by side on generated workspaces.

bench/run builds the programs and the workloads, then calls this. For each workload: one warm-up
run of each program (which also warms the page cache and checks that korvane-run and the peers
wrote the same bytes and the floor and cp copied every input), then RUNS rounds of the programs
in turn: korvane, floor, peer on every workload, and cp of the input too on W2c; korvane and sd on
W2s, the one-block variant of W2c.

Every program finds the previous run's files in its output folder and deletes them within its
timed run, as a real run of korvane-run must empty Output: korvane-run, the floor and the peer
themselves, cp and sd through the `rm` that starts their shell command. Every run starts after a
sync. Two exceptions, on W1, W4 and the tree WT: the plain floor (bench/plain_floor.cc) writes
into a folder emptied before its timed run, and korvane-run is timed a second time the same way
("korvane-emptied"), so that its own work is compared with the floor's apart from the deleting
of the previous files, which the file system may make slow (after a sync, ext4 with online
discard takes about 0.2 ms a file). The floors also write the report korvane-run wrote in its
warm-up to the same sink (standard output, /dev/null when timed). WT is a tree: korvane-run and
the plain floor walk it (--recursive), and neither io_floor nor the peer runs on it. WA is run
with --all and WU (UTF-16) with --utf16; the peer has no counterpart of either and does not run on
them: they are timed against the floor and, per input byte, against W2. sd works in place, so its
run is timed together with the copy of the input it works on.

Wall time comes from a monotonic clock around the child; peak RSS from the child's own rusage
(wait4, which takes the largest of a shell's children too). A peer run that reaches the time cap
is killed and shown as "> CAP s"; once that has happened on a workload, its later peer runs are
skipped, since they would only repeat it.

After the rounds, korvane-run --dry-run --diff runs once on W2 and on W2d, whichever are among the
workloads (under a limit on its address space, so that a diff that needs too much memory fails
instead of the machine), for its peak memory as a ratio to the largest input file. W2d is only
measured so: its 48 MiB LF file, whose every line the run ends with CR LF, is the shape where the
diff has the most lines to tell apart for its size.
"""

import argparse
import filecmp
import os
import resource
import shutil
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
        self.failure = None


def empty_folder(folder):
    os.makedirs(folder, exist_ok=True)
    with os.scandir(folder) as entries:
        for entry in entries:
            if entry.is_dir(follow_symlinks=False):
                shutil.rmtree(entry.path)
            else:
                os.unlink(entry.path)


def run_timed(command, cap, stdout_path=os.devnull, memory_limit=None, may_fail=False,
              empty_first=None):
    """Runs `command` once; kills it after `cap` seconds. `memory_limit` caps its address space in
    bytes. `empty_first` is a folder emptied before the run, untimed."""
    if empty_first:
        empty_folder(empty_first)
    os.sync()

    def limit():
        if memory_limit:
            resource.setrlimit(resource.RLIMIT_AS, (memory_limit, memory_limit))

    with open(stdout_path, "wb") as stdout, open(os.devnull, "rb") as stdin, \
            tempfile.TemporaryFile() as stderr:
        start = time.perf_counter()
        child = subprocess.Popen(command, stdin=stdin, stdout=stdout, stderr=stderr,
                                 preexec_fn=limit)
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
        if may_fail:
            result = Result(seconds, cpu, usage.ru_maxrss, False)
            result.failure = f"status {child.returncode}: {errors.strip()[-200:]}"
            return result
        sys.exit(f"measure: {' '.join(command[:3])} failed with status {child.returncode}:\n"
                 f"{errors}")
    return Result(seconds, cpu, usage.ru_maxrss, False)


def files_below(folder):
    """The files below `folder`, as paths relative to it."""
    return sorted(os.path.relpath(os.path.join(top, name), folder)
                  for top, _, names in os.walk(folder) for name in names)


def same_folders(a, b):
    names_a, names_b = files_below(a), files_below(b)
    if names_a != names_b:
        return False, f"{len(names_a)} files against {len(names_b)}"
    for name in names_a:
        if not filecmp.cmp(os.path.join(a, name), os.path.join(b, name), shallow=False):
            return False, f"{name} differs"
    return True, f"{len(names_a)} files"


def input_stats(folder):
    sizes = [os.path.getsize(os.path.join(folder, name)) for name in files_below(folder)]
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


def read_blocks(path):
    """The blocks of a block list file as (id, lines), for the few simple lists sd is given."""
    blocks, open_block = [], None
    with open(path, "rb") as text:
        for line in text.read().decode().replace("\r\n", "\n").split("\n"):
            if open_block is None and line.startswith("UPDATE_BEGIN_"):
                open_block = (line[len("UPDATE_BEGIN_"):], [])
            elif open_block is not None and line == "UPDATE_END_" + open_block[0]:
                blocks.append(open_block)
                open_block = None
            elif open_block is not None:
                open_block[1].append(line)
    return blocks


def sd_command(workspace, inputs, output):
    """Copies the one input file to `output` and has sd replace the one block in it, framed by the
    line ends around it so that only whole lines match."""
    (find_id, find), = read_blocks(os.path.join(workspace, "Replacement", "ItemsToBeReplaced.txt"))
    (new_id, new), = read_blocks(os.path.join(workspace, "Replacement", "Replacement.txt"))
    assert find_id == new_id
    name, = os.listdir(inputs)
    framed = lambda lines: "\r\n" + "".join(line + "\r\n" for line in lines)
    script = 'rm -f -- "$2"/* && cp "$1" "$2/" && exec sd -s "$3" "$4" "$2/$5"'
    return ["sh", "-c", script, "sh", os.path.join(inputs, name), output, framed(find),
            framed(new), name]


def measure(name, folder, args):
    workspace = os.path.join(folder, "workspace")
    inputs = os.path.join(workspace, "Input")
    files, input_bytes = input_stats(inputs)
    report = os.path.join(folder, "korvane-report.txt")
    korvane_output = os.path.join(workspace, "Output")
    floor_output = os.path.join(folder, "floor-out")
    tree = name == "wt"
    recursive = ["--recursive"] if tree else []
    every = ["--all"] if name == "wa" else []
    utf16 = ["--utf16"] if name == "wu" else []
    # program: (command, output folder, time cap)
    programs = {"korvane": ([args.korvane] + recursive + every + utf16 + [workspace],
                            korvane_output, None)}
    # Emptied before their timed runs rather than within them.
    emptied_first = set()
    if name in PLAIN_FLOOR_WORKLOADS:
        plain_output = os.path.join(folder, "plain-out")
        programs["korvane-emptied"] = programs["korvane"]
        programs["plain"] = ([args.plain_floor] + recursive + [inputs, plain_output, report],
                             plain_output, None)
        emptied_first = {"korvane-emptied", "plain"}
    if name == "w2s":
        programs["sd"] = (sd_command(workspace, inputs, os.path.join(folder, "sd-out")),
                          os.path.join(folder, "sd-out"), args.cap)
    elif not tree:  # neither the floor nor the peer walks a tree
        programs["floor"] = ([args.floor, inputs, floor_output, report], floor_output, None)
        if not every and not utf16:
            programs["peer"] = (["perl", args.peer, workspace, os.path.join(folder, "peer-out")],
                                os.path.join(folder, "peer-out"), args.cap)
    if name == "w2c":
        name_only, = os.listdir(inputs)
        programs["cp"] = (["sh", "-c", 'rm -f -- "$2"/* && exec cp "$1" "$2/"', "sh",
                           os.path.join(inputs, name_only), os.path.join(folder, "cp-out")],
                          os.path.join(folder, "cp-out"), None)
    for _, output, _ in programs.values():
        os.makedirs(output, exist_ok=True)
    print(f"{name}: {files} files, {format_size(input_bytes)}", file=sys.stderr, flush=True)

    # Warm-up, and the check that all of them did the job. korvane-run goes first, since the
    # floor writes its report.
    warm = {}
    for program, (command, output, cap) in programs.items():
        warm[program] = run_timed(command, cap, report if program == "korvane" else os.devnull,
                                  empty_first=output if program in emptied_first else None)
        print(f"  warm-up {program}: {format_seconds(warm[program].seconds)}"
              f"{' (cap reached)' if warm[program].capped else ''}", file=sys.stderr, flush=True)
    checks = []
    for copier in ("floor", "cp", "plain"):
        if copier in programs:
            same, detail = same_folders(inputs, programs[copier][1])
            if not same:
                sys.exit(f"measure: {name}: {copier}'s copy differs from the input ({detail})")
    for peer in ("peer", "sd"):
        if peer not in programs:
            continue
        if warm[peer].capped:
            checks.append(f"not checked against {peer}: it reached the cap")
            continue
        same, detail = same_folders(korvane_output, programs[peer][1])
        if not same:
            sys.exit(f"measure: {name}: korvane-run and {peer} wrote different output ({detail})")
        checks.append(f"same output as {peer}, byte for byte ({detail})")
    with open(report, encoding="utf-8", errors="replace") as lines:
        totals = [line.strip() for line in lines if " of " in line and "were" in line]
    print(f"  korvane-run: {'; '.join(totals)}; {'; '.join(checks)}", file=sys.stderr, flush=True)

    results = {program: [] for program in programs}
    capped = {program: warm[program].capped for program in programs}
    for round_number in range(args.runs):
        for program, (command, output, cap) in programs.items():
            if capped[program]:
                continue
            result = run_timed(command, cap,
                               empty_first=output if program in emptied_first else None)
            results[program].append(result)
            capped[program] = result.capped
        print(f"  round {round_number + 1}/{args.runs}: " + ", ".join(
            f"{p} {format_seconds(r[-1].seconds)}" for p, r in results.items() if r),
            file=sys.stderr, flush=True)
    for program in programs:
        empty_folder(programs[program][1])

    row = {"name": name, "files": files, "bytes": input_bytes, "totals": totals,
           "checks": checks, "runs": {}}
    for program in programs:
        runs = results[program] or [warm[program]]
        row["runs"][program] = {
            "median": statistics.median(r.seconds for r in runs),
            "min": min(r.seconds for r in runs),
            "max": max(r.seconds for r in runs),
            "cpu": statistics.median(r.cpu_seconds for r in runs),
            "rss_kib": max(r.peak_kib for r in runs),
            "capped": any(r.capped for r in runs),
            "timed": len(results[program]),
        }
    return row


DIFF_WORKLOADS = ("w2", "w2d")
DIFF_RSS_TARGET = 2.2  # peak memory of --dry-run --diff, as a multiple of the largest file


def diff_start(path):
    """Where the diffs start in korvane-run's output: at the first note or file header after the
    report."""
    with open(path, "rb") as text:
        offset = 0
        for line in text:
            if line.startswith((b"--- ", b"Only line endings differ in ", b"No difference in ")):
                return offset
            offset += len(line)
    return offset


def measure_diff(name, folder, args):
    """One korvane-run --dry-run --diff on the workload in `folder`: its peak memory and the
    diff's size."""
    workspace = os.path.join(folder, "workspace")
    files, input_bytes = input_stats(os.path.join(workspace, "Input"))
    largest = max(entry.stat().st_size for entry in os.scandir(os.path.join(workspace, "Input")))
    out = os.path.join(folder, "diff-report.txt")
    limit = 4 * largest + (2 << 30)
    print(f"{name}: korvane-run --dry-run --diff on {format_size(input_bytes)}, address space "
          f"limited to {format_size(limit)}", file=sys.stderr, flush=True)
    result = run_timed([args.korvane, "--dry-run", "--diff", workspace], None, out,
                       memory_limit=limit, may_fail=True)
    diff_bytes = os.path.getsize(out) - diff_start(out)
    os.unlink(out)
    return {"name": name, "largest": largest, "rss": result.peak_kib * 1024,
            "seconds": result.seconds, "diff_bytes": diff_bytes, "failure": result.failure,
            "limit": limit}


TITLES = {"w1": "W1 many files", "w2": "W2 one big file", "w2c": "W2c CR LF",
          "w2s": "W2s one block", "w3": "W3 adversarial", "w4": "W4 many blocks",
          "w5": "W5 shared line", "wt": "WT tree", "wa": "WA --all", "wu": "WU UTF-16LE"}

# The workloads timed against the plain floor too.
PLAIN_FLOOR_WORKLOADS = ("w1", "w4", "wt")


def table(rows, cap):
    lines = [
        "| workload | input | korvane-run median | floor median | ratio to floor "
        "| plain floor median | ratio to plain floor (into an emptied Output) | peer | peer median "
        "| speed-up over peer | korvane-run peak RSS | peer peak RSS |",
        "| --- | --- | ---: | ---: | ---: | ---: | ---: | --- | ---: | ---: | ---: | ---: |",
    ]
    for row in rows:
        runs = row["runs"]
        korvane = runs["korvane"]
        floor = runs.get("floor")
        plain = runs.get("plain")
        peer_name = "sd" if "sd" in runs else "perl" if "peer" in runs else "-"
        peer = runs.get("sd" if "sd" in runs else "peer")
        if peer:
            peer_text = f"> {cap:.0f} s" if peer["capped"] else format_seconds(peer["median"])
            speedup = peer["median"] / korvane["median"]
            speedup_text = f"> {speedup:.0f}x" if peer["capped"] else f"{speedup:.1f}x"
            peer_rss = format_size(peer["rss_kib"] * 1024)
        else:
            peer_text = speedup_text = peer_rss = "-"
        files = f"{row['files']:,} file{'s' if row['files'] != 1 else ''}"
        ratio = f"{korvane['median'] / floor['median']:.2f}x" if floor else "-"
        plain_ratio = (f"{korvane['median'] / plain['median']:.2f}x "
                       f"({runs['korvane-emptied']['median'] / plain['median']:.2f}x)"
                       if plain else "-")
        lines.append(
            f"| {TITLES.get(row['name'], row['name'])} | {files}, {format_size(row['bytes'])} "
            f"| {format_seconds(korvane['median'])} "
            f"| {format_seconds(floor['median']) if floor else '-'} "
            f"| {ratio} "
            f"| {format_seconds(plain['median']) if plain else '-'} | {plain_ratio} "
            f"| {peer_name} | {peer_text} | {speedup_text} "
            f"| {format_size(korvane['rss_kib'] * 1024)} | {peer_rss} |")
    return "\n".join(lines)


def verdicts(rows, diffs):
    by_name = {row["name"]: row for row in rows}
    out = []

    def verdict(ok, text):
        out.append(f"- {'PASS' if ok else 'FAIL'}  {text}")

    def seconds(name, program="korvane"):
        return by_name[name]["runs"][program]["median"]

    def floor_target(name, limit, what="the floor"):
        if name in by_name:
            ratio = seconds(name) / seconds(name, "floor")
            verdict(ratio <= limit, f"{name.upper()} at most {limit:g}x {what}: {ratio:.2f}x")

    def peer_target(name, peer, title, factor):
        if name in by_name and peer in by_name[name]["runs"]:
            row = by_name[name]["runs"]
            speedup = row[peer]["median"] / row["korvane"]["median"]
            bound = "more than " if row[peer]["capped"] else ""
            verdict(speedup >= factor, f"{title} at least {factor:g}x faster than {peer}: "
                                       f"{bound}{speedup:.1f}x")

    def plain_target(name, limit, what="the plain floor"):
        if name in by_name:
            ratio = seconds(name) / seconds(name, "plain")
            own = seconds(name, "korvane-emptied") / seconds(name, "plain")
            verdict(ratio <= limit, f"{name.upper()} at most {limit:g}x {what}: {ratio:.2f}x")
            verdict(own <= limit, f"{name.upper()} into an emptied Output, as the plain floor "
                                  f"writes, at most {limit:g}x {what}: {own:.2f}x")

    floor_target("w1", 1.2)
    plain_target("w1", 1.2)
    peer_target("w1", "peer", "W1", 10)
    floor_target("w2", 1.2)
    if "w2" in by_name:
        row = by_name["w2"]
        limit = 1.05 * row["bytes"] + 32 * MIB
        rss = row["runs"]["korvane"]["rss_kib"] * 1024
        verdict(rss <= limit, f"W2 peak RSS at most 1.05 x file size + 32 MiB: "
                              f"{format_size(rss)} against {format_size(limit)} "
                              f"({rss / limit:.2f}x the limit)")
    floor_target("w2c", 0.6)
    peer_target("w2s", "sd", "W2c (its one-block variant W2s)", 2)
    if "w2s" in by_name:
        row = by_name["w2s"]["runs"]
        ours, theirs = row["korvane"]["rss_kib"], row["sd"]["rss_kib"]
        verdict(ours <= theirs / 2, f"W2c (W2s) peak RSS at most half sd's: "
                                    f"{format_size(ours * 1024)} against {format_size(theirs * 1024)} "
                                    f"({ours / theirs:.2f}x)")
    floor_target("w3", 1.2)
    floor_target("w4", 1.5, "the floor writing the same report")
    plain_target("w4", 1.5, "the plain floor writing the same report")
    plain_target("wt", 1.2, "the plain floor walking the tree")
    if "wt" in by_name:
        rss = by_name["wt"]["runs"]["korvane"]["rss_kib"] * 1024
        verdict(rss <= 64 * MIB, f"WT peak RSS at most 64 MiB: {format_size(rss)}")
    if "w2" in by_name and "w5" in by_name:
        per_byte = {n: seconds(n) / by_name[n]["bytes"] * 1e9 for n in ("w2", "w5")}
        verdict(per_byte["w5"] <= 2 * per_byte["w2"],
                f"W5 time per input byte at most 2x W2's: {per_byte['w5']:.2f} ns/B against "
                f"{per_byte['w2']:.2f} ns/B ({per_byte['w5'] / per_byte['w2']:.2f}x)")
    if "w2" in by_name and "wa" in by_name:
        per_byte = {n: seconds(n) / by_name[n]["bytes"] * 1e9 for n in ("w2", "wa")}
        verdict(per_byte["wa"] <= 1.5 * per_byte["w2"],
                f"--all time per input byte at most 1.5x W2's: {per_byte['wa']:.2f} ns/B against "
                f"{per_byte['w2']:.2f} ns/B ({per_byte['wa'] / per_byte['w2']:.2f}x)")
    if "w2" in by_name and "wu" in by_name:
        per_byte = {n: seconds(n) / by_name[n]["bytes"] * 1e9 for n in ("w2", "wu")}
        verdict(per_byte["wu"] <= 2 * per_byte["w2"],
                f"--utf16 time per input byte at most 2x W2's: {per_byte['wu']:.2f} ns/B against "
                f"{per_byte['w2']:.2f} ns/B ({per_byte['wu'] / per_byte['w2']:.2f}x)")
    if "w2" in by_name and "w3" in by_name:
        per_byte = {n: seconds(n) / by_name[n]["bytes"] * 1e9 for n in ("w2", "w3")}
        verdict(per_byte["w3"] <= 2 * per_byte["w2"],
                f"(kept) W3 time per input byte at most 2x W2's: {per_byte['w3']:.2f} ns/B "
                f"against {per_byte['w2']:.2f} ns/B ({per_byte['w3'] / per_byte['w2']:.2f}x)")
    for diff in diffs:
        title = f"--dry-run --diff on {diff['name'].upper()} peak memory at most " \
                f"{DIFF_RSS_TARGET:g}x the largest file"
        if diff["failure"]:
            verdict(False, f"{title}: failed under an address-space limit of "
                           f"{format_size(diff['limit'])} ({diff['failure']})")
        else:
            ratio = diff["rss"] / diff["largest"]
            verdict(ratio <= DIFF_RSS_TARGET,
                    f"{title}: {format_size(diff['rss'])} against "
                    f"{format_size(diff['largest'])} ({ratio:.2f}x; diff "
                    f"{format_size(diff['diff_bytes'])})")
    return "\n".join(out)


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--korvane", required=True)
    parser.add_argument("--floor", required=True)
    parser.add_argument("--plain-floor", required=True)
    parser.add_argument("--peer", required=True)
    parser.add_argument("--root", required=True, help="folder holding one folder per workload")
    parser.add_argument("--workloads", default="w1,w2,w2c,w2s,w2d,w3,w4,w5,wt,wa,wu")
    parser.add_argument("--diff", action="store_true",
                        help="also measure --dry-run --diff on w2 and w2d")
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--cap", type=float, default=300)
    parser.add_argument("--out", help="also write the table and verdicts to this file")
    args = parser.parse_args()
    if args.runs < 1:
        sys.exit("measure: --runs must be at least 1")

    workloads = args.workloads.split(",")
    rows = [measure(name, os.path.join(args.root, name), args)
            for name in workloads if name != "w2d"]
    diffs = [measure_diff(name, os.path.join(args.root, name), args)
             for name in DIFF_WORKLOADS if args.diff and name in workloads]
    text = (f"{table(rows, args.cap)}\n\n"
            f"Medians of {args.runs} interleaved runs after one warm-up run each; "
            f"peer runs capped at {args.cap:.0f} s.\n\n"
            f"Targets:\n{verdicts(rows, diffs)}\n")
    print(text)
    details = []
    for row in rows:
        runs = row["runs"]
        korvane = runs["korvane"]
        others = "; ".join(
            f"{program} median {format_seconds(r['median'])} (CPU {format_seconds(r['cpu'])}, "
            f"peak RSS {format_size(r['rss_kib'] * 1024)}, {r['timed']} timed)"
            for program, r in runs.items() if program != "korvane")
        details.append(
            f"- {row['name'].upper()}: korvane-run {format_seconds(korvane['min'])} to "
            f"{format_seconds(korvane['max'])} over {korvane['timed']} runs, CPU median "
            f"{format_seconds(korvane['cpu'])}; {others}; report: {'; '.join(row['totals'])}; "
            f"{'; '.join(row['checks'])}")
    for diff in diffs:
        details.append(
            f"- --dry-run --diff on {diff['name'].upper()}: {format_seconds(diff['seconds'])}, "
            f"peak RSS {format_size(diff['rss'])}, diff {format_size(diff['diff_bytes'])}, "
            f"largest file {format_size(diff['largest'])}"
            f"{', ' + diff['failure'] if diff['failure'] else ''}")
    details = "\n".join(details)
    print(details)
    if args.out:
        with open(args.out, "w", encoding="utf-8") as out:
            out.write(f"{text}\n{details}\n")


if __name__ == "__main__":
    main()
