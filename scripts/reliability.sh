#!/usr/bin/env bash
# Reruns the evidence that no user file is lost and writes docs/reliability.md from it: the
# fault-injection table, the guard on emptying Output and the system's limits (end to end through
# korvane-run), the engine's refusal to write through links and its output permissions, the test
# that kills korvane-run mid-run, and, when scripts/fuzz.sh is there, every fuzz target for a
# short time. Exits non-zero when anything failed; docs/reliability.md then says what.
#
#   scripts/reliability.sh [-b BUILD_DIR] [-f FUZZ_SECONDS]
#
# BUILD_DIR defaults to build-reliability. FUZZ_SECONDS (per target) defaults to 30; 0 skips
# fuzzing.
set -euo pipefail
cd "$(dirname "$0")/.."

build=build-reliability
fuzz_seconds=30
while getopts "b:f:" option; do
  case "$option" in
    b) build="$OPTARG" ;;
    f) fuzz_seconds="$OPTARG" ;;
    *) echo "usage: scripts/reliability.sh [-b BUILD_DIR] [-f FUZZ_SECONDS]" >&2; exit 2 ;;
  esac
done
if ! [[ "$fuzz_seconds" =~ ^[0-9]+$ ]]; then
  echo "scripts/reliability.sh: FUZZ_SECONDS must be a whole number, not '$fuzz_seconds'" >&2
  exit 2
fi

# The logs of the last run stay here, for a closer look at whatever failed.
work="$build/reliability"
failed=()

# --- fault injection, the guard and the kill test -------------------------------------------
cmake -S . -B "$build" -G Ninja -DKORVANE_UI=OFF >/dev/null
cmake --build "$build" --target korvane-run fault_tests engine_tests
mkdir -p "$work"
tests='FaultCases\.|SaveSettingsFaults\.|Guard(Refuses|RefusesMounts|Passes)\.|DeepGuardTest\.'
tests+='|KilledRun\.|Limits\.|RunLinkAtOutputName\.|RunPermissions\.|RunBlockedOutput\.'
tests+='|TreeRun\.|RunSystemCopy\.|CopyFrom\.|CommitNew|InitWorkspace\.Keeps'
echo "== running the fault, guard, limit, link and kill tests"
ctest --test-dir "$build" -j2 -V --timeout 600 -R "$tests" >"$work/ctest.log" 2>&1 ||
  failed+=("tests")
grep -E '^ *[0-9]+/[0-9]+ Test +#[0-9]+:' "$work/ctest.log" >"$work/results" || true
cat "$work/results"

# count PATTERN [RESULT]: the tests whose name matches PATTERN, with RESULT when given.
count() {
  local rows
  rows=$(grep -E "Test +#[0-9]+: ($1)" "$work/results" || true)
  [[ -z "$2" ]] || rows=$(grep -E "$2" <<<"$rows" || true)
  grep -c . <<<"$rows" || true
}
# cases PREFIX: the names of the cases whose test name starts with PREFIX, comma-separated.
cases() {
  { grep -oE "Test +#[0-9]+: $1[^ ]*" "$work/results" || true; } | sed 's/.*\///' | sort |
    paste -sd, - | sed 's/,/, /g'
}

fault_pattern='[A-Za-z]+/FaultCases\.|Table/SaveSettingsFaults\.'
guard_pattern='[A-Za-z]+/Guard(Refuses|RefusesMounts|Passes)\.|DeepGuardTest\.'
writer_pattern='Limits\.|[A-Za-z]+/RunLinkAtOutputName\.|RunPermissions\.|[A-Za-z]+/RunBlockedOutput\.'
writer_pattern+='|TreeRun\.|RunSystemCopy\.|CopyFrom\.|([A-Za-z]+/)?CommitNew|InitWorkspace\.Keeps'
faults_tried=$(count "$fault_pattern" "")
faults_survived=$(count "$fault_pattern" ' Passed ')
guard_tried=$(count "$guard_pattern" "")
guard_passed=$(count "$guard_pattern" ' Passed ')
guard_skipped=$(count "$guard_pattern" 'Skipped')
writer_tried=$(count "$writer_pattern" "")
writer_passed=$(count "$writer_pattern" ' Passed ')
kill_passed=$(count 'KilledRun\.' ' Passed ')

# The kill test prints "[ figures  ] kills: K, mid-run: M, temporary files left: T, run length: L ms".
figures=$(sed -n 's/.*\[ figures  \] //p' "$work/ctest.log" | tail -n 1)
figure() { sed -n "s/.*$1: \([0-9]*\).*/\1/p" <<<"$figures"; }
kills=$(figure kills)
kills_mid_run=$(figure mid-run)
temp_left=$(figure 'temporary files left')
run_ms=$(figure 'run length')
kills_survived=$([[ "$kill_passed" == 1 ]] && echo "${kills_mid_run:-0}" || echo 0)
((faults_tried > 0 && faults_tried == faults_survived)) || failed+=("fault injection")
((guard_tried > 0 && guard_tried == guard_passed + guard_skipped)) || failed+=("guard")
((writer_tried > 0 && writer_tried == writer_passed)) || failed+=("writing and limits")
[[ "$kill_passed" == 1 && -n "$kills" ]] || failed+=("kill test")

# --- fuzzing -------------------------------------------------------------------------------------
fuzz_rows=""
if [[ ! -x scripts/fuzz.sh ]]; then
  fuzz_note="not run: scripts/fuzz.sh is not there"
elif ((fuzz_seconds == 0)); then
  fuzz_note="not run: skipped with -f 0"
else
  echo "== fuzzing each target for $fuzz_seconds s"
  fuzz_note="each target for $fuzz_seconds s through \`scripts/fuzz.sh $fuzz_seconds\`"
  scripts/fuzz.sh "$fuzz_seconds" >"$work/fuzz.log" 2>&1 || failed+=("fuzzing")
  # fuzz.sh ends with a table whose header names its columns, "result" last and possibly of
  # several words; its rows have numbers of executions and seconds.
  fuzz_rows=$(awk '
    $1 == "target" && !table { for (i = 1; i <= NF; ++i) column[$i] = i; table = 1; next }
    table && $(column["executions"]) ~ /^[0-9]+$/ && $(column["seconds"]) ~ /^[0-9]+$/ {
      result = $(column["result"]); for (i = column["result"] + 1; i <= NF; ++i) result = result " " $i
      printf "| %s | %s | %s | %s |\n", $1, $(column["executions"]), $(column["seconds"]), result
    }' "$work/fuzz.log")
  if [[ -z "$fuzz_rows" ]]; then
    failed+=("fuzzing (no figures in its output)")
    tail -n 40 "$work/fuzz.log"
  fi
fi

# --- docs/reliability.md ----------------------------------------------------------------------------
if ((${#failed[@]})); then
  result="FAILED: $(IFS=,; echo "${failed[*]}" | sed 's/,/, /g')"
else
  result="nothing lost"
fi
commit=$(git rev-parse --short HEAD)
[[ -z "$(git status --porcelain -- engine findings patch runner report tests/runner scripts)" ]] || commit="$commit with local changes"

mkdir -p docs
{
  cat <<EOF
# Reliability figures

Written by \`scripts/reliability.sh\`, which anyone can rerun; it rebuilds what it needs, runs the
tests below and replaces this file. Last run: $(date -u +%Y-%m-%d), commit $commit,
$(nproc) cores, $(uname -sr).

| Figure | Value |
|---|---|
| Fault-injection cases tried | $faults_tried |
| Faults survived: right message and exit status, Output as expected, Input, Replacement and Settings.txt unchanged | $faults_survived |
| Guard cases on emptying Output tried | $guard_tried |
| Guard cases passed: nothing deleted anywhere | $guard_passed |
| Guard cases skipped: bind mounts need a mount namespace, which this machine did not give | $guard_skipped |
| Writing and limit cases tried: links at output names, permissions, long paths, memory, deep trees, changed inputs, `--init` races | $writer_tried |
| Writing and limit cases passed | $writer_passed |
| Kills with SIGKILL at random moments of a run (fixed seed; a complete run took $run_ms ms) | $kills |
| Kills that landed mid-run | $kills_mid_run |
| Kills survived: Output held only whole files and temporary files, Input and Replacement unchanged | $kills_survived |
| Temporary files the kills left, all removed by the next complete run | $temp_left |
| Result | **$result** |

## Fuzzing

Fuzzing: $fuzz_note.

EOF
  if [[ -n "$fuzz_rows" ]]; then
    echo "| Target | Executions | Seconds | Result |"
    echo "|---|---|---|---|"
    echo "$fuzz_rows"
    echo
  fi
  cat <<EOF
## What was tried

Every fault-injection case builds a temporary workspace, breaks one thing, runs the built
\`korvane-run\` (or, for the settings writer, \`SaveSettings\` in a child process) and compares
Output and everything outside it with snapshots taken before the run
(\`tests/runner/fault_injection_test.cc\`).

- Input: $(cases 'Input/FaultCases\.')
- Output: $(cases 'Output/FaultCases\.')
- Block list files: $(cases 'BlockLists/FaultCases\.')
- Settings.txt read by the runner: $(cases 'Settings/FaultCases\.')
- Settings.txt written by SaveSettings: $(cases 'Table/SaveSettingsFaults\.')
- A full disk (RLIMIT_FSIZE) while writing an output file: $(cases 'FullDisk/FaultCases\.')

The guard (\`tests/runner/output_guard_test.cc\`) refused through links: $(cases 'Table/GuardRefuses\.');
an Output inside Input or Replacement: $(cases 'Inside/GuardRefuses\.');
through bind mounts, in a mount namespace of the runner's own: $(cases 'Table/GuardRefusesMounts\.');
past every limit the guard once had, bind mounts 200 levels deep under 64 open files and folders
the runner may not open (root's right to read any folder dropped through \`setpriv\`):
$(cases 'Limits/GuardRefusesMounts\.');
a chain of links 5,000 levels deep into Input under 1,024 open files, and an Output tree 16,000
levels deep (\`DeepGuardTest\`);
and let through: $(cases 'Table/GuardPasses\.').

Writing (\`tests/engine/run_test.cc\`, \`tests/runner/limits_test.cc\`): a link put at an output
name while the run works, refused without touching its target: $(cases 'Cases/RunLinkAtOutputName\.');
what survives the emptying of Output in an output's place: $(cases 'Cases/RunBlockedOutput\.');
output permissions under umasks 0277, 0077, 0022 and 0000 (\`RunPermissions\`), and of Output's
folders under umasks up to 0777 (\`TreeRun\`); a workspace path 4,058 bytes long, a 2 GiB input
under 1 GiB of address space, every stage of a run out of memory, and \`--json\` over 1,000 files
of 300 blocks within 48 MB (\`Limits\`).

A run over a tree (\`tests/engine/tree_run_test.cc\`): a subfolder swapped for a link after the
walk, and a tree deeper than the system's longest path. Copies made by the system
(\`tests/engine/file_io_test.cc\`, \`tests/engine/run_test.cc\`): an input overwritten in place
with its times set back, and one changed through a shared mapping between read and write.
\`--init\` (\`tests/runner/init_workspace_test.cc\`): a file, a read-only file, a folder and a link
to nothing put at a part's name while it is written, and a second thread racing it.

The kill test (\`tests/runner/kill_test.cc\`) runs over 200 input files of 200 KB, kills the runner
after a random delay within the length of a complete run, and after each kill compares every file
in Output with the bytes of a complete run.

## What is promised

- **Nothing outside Output is deleted or written by a run.** Output is opened once, checked and
  then emptied and written through that one open folder. The check compares folders by identity
  (device and inode), so an Output that is, holds or lies inside the workspace, Input or
  Replacement is refused before anything is deleted, however it is reached: a link, a chain of
  links, another spelling or a bind mount. Tested by the guard cases above.
- **No output is ever written through a link.** Files are created inside Output under a fresh
  temporary name (never following a link, never reusing a name) and renamed over the output
  name; a link, folder, read-only file or special file standing at the name stops the run with
  "Cannot create file" and its target is untouched. Tested by the link and blocked-output cases.
- **No file is ever left half-written.** Every save goes to a temporary file that is renamed over
  the target only when complete; a failure removes it, a kill may leave one, and the next run's
  emptying of Output removes it. Tested by the full-disk cases and the kill test.
- **Every byte of an input is kept.** A NUL byte is an ordinary byte; only CR LF, CR and LF end a
  line. Tested by the FileOfNuls and Nuls cases and by the fuzzers against the literal model.
- **Settings.txt survives a power loss.** It is flushed to the disk (fsync) before it replaces
  the old file, so a power loss right after a change of language leaves the old settings or the
  new, never an empty file. Output files are a derived copy of Input and are not flushed: after a
  power loss right after a run, rerun it. This one is not tested here: no test can cut the power.
- **The program's own output never blocks a later run.** An output file gets its input's
  permission bits with the owner's read and write added, and a folder of Output its Input
  folder's bits with the owner's read, write and search, so no umask locks a run out.
- **The guard knows no limit it could run into.** It walks up from Output to the root and down
  through Input's, Replacement's and Output's trees with a few open descriptors and one path,
  however deep and however many folders; a folder it cannot open or list, or one that changes
  while it looks, makes it refuse ("Cannot tell whether Output folder ... lies inside ...") and
  delete nothing. Tested by the deep and limited guard cases above.
- **A run reads only the tree it walked.** Every file below Input is opened through the folders
  the walk opened, never again by its path: a folder swapped for a link meanwhile is not
  followed, and a tree deeper than the longest path works. A subfolder that cannot be opened
  stops the run before Output is emptied. Tested by the tree cases above.
- **An output file is exactly the replacement of the bytes read.** A span the system copies from
  the input file is read back and compared with the bytes in memory, and written again from
  them where it differs, so a change of the input that leaves its size and times alone cannot
  slip into the output. Tested by the copy cases above.
- **\`--init\` never replaces anything.** Each part is put in place by a step that fails when
  the name is taken meanwhile; it is then reported as kept. Tested by the \`--init\` cases above.
- **What the emptying of Output leaves is said.** Emptying is best effort, but \`korvane-run\`
  names every entry it meant to delete and could not, before the report, also when the run then
  fails. Tested with read-only files and with a file system mounted read-only for the runner alone
  (\`tests/runner/runner_test.cc\`).
- **Windows names reach the system whole.** Every path goes to Windows in its \`\\\\?\\\` form
  through the wide calls, so no name is trimmed or mapped and no path is cut at 260 characters;
  two inputs that one output folder takes for one stop the run before either output is replaced;
  the emptying deletes through a handle on the entry and never past the folder it empties. Tested
  under Wine by \`scripts/windows-tests.sh\`, and the two-names rule on Linux by
  \`RunTwoInputsOneOutput\`.
- **A refused write is an error, never a killed program.** The runner and the window ignore
  SIGXFSZ and SIGPIPE, so a file past the size limit or a closed pipe fails with its message.
  Tested in a child process by \`tests/engine/platform_test.cc\` and by the limit cases above.
- **A stopped run leaves only whole files.** A stop (Ctrl+C, SIGINT, SIGTERM) is looked at only
  between files, so the file under way is finished and Output holds exactly the outputs of the
  files reported, with no temporary file. Tested by \`tests/engine/run_stop_test.cc\` (also under
  ThreadSanitizer) and end to end by \`tests/runner/stop_test.cc\`.
- **Running out of memory is a message, never a crash.** Every stage of a run names the file and
  the stage, keeps the report lines and the files-written line printed so far, and exits 1;
  \`--json\` is written file by file, so its memory does not grow with the number of files.
  Tested by the memory cases above.
EOF
} >docs/reliability.md

echo
echo "docs/reliability.md: $result (logs in $work)"
((${#failed[@]} == 0))
