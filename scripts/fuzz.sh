#!/usr/bin/env bash
# Builds the libFuzzer targets with clang into build-fuzz, runs their seed corpora through ctest,
# then fuzzes each target for SECONDS (default 60) from a fresh copy of its seeds and prints the
# executions and time of each. Exits non-zero on any crash, leak, hang or difference; the input
# that caused it is printed and kept in build-fuzz/findings/<target>/.
#
#   scripts/fuzz.sh [SECONDS]
set -euo pipefail
cd "$(dirname "$0")/.."

seconds="${1:-60}"
if ! [[ "$seconds" =~ ^[1-9][0-9]*$ ]]; then
  echo "usage: scripts/fuzz.sh [SECONDS]" >&2
  exit 2
fi

# The tools this script needs, installed only when missing (needs root, as on a fresh machine).
source scripts/packages.sh
korvane_install_missing cmake ninja-build clang-14 libclang-rt-14-dev libgtest-dev libgmock-dev

build=build-fuzz
cmake -S . -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++-14 \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKORVANE_FUZZ=ON -DKORVANE_UI=OFF >/dev/null
cmake --build "$build" --target korvane_fuzz_targets
ctest --test-dir "$build" -L fuzz --output-on-failure --timeout 120

# target, longest input in bytes, dictionary (or -)
targets=(
  "line_splitter 4096 -"
  "block_list 4096 tests/fuzz/markers.dict"
  "run 2048 tests/fuzz/markers.dict"
  "settings 1024 tests/fuzz/settings.dict"
)

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
findings="$build/findings"
rm -rf "$findings"

export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
rows=()
failed=0
for entry in "${targets[@]}"; do
  read -r target max_len dict <<<"$entry"
  corpus="$work/corpus-$target"
  log="$work/$target.log"
  mkdir -p "$findings/$target"
  cp -R "tests/fuzz/corpus/$target" "$corpus"
  args=("$corpus" "-max_total_time=$seconds" "-max_len=$max_len" "-timeout=30"
        "-print_final_stats=1" "-artifact_prefix=$findings/$target/")
  [[ "$dict" == - ]] || args+=("-dict=$dict")

  echo "== fuzzing $target for $seconds s"
  started=$(date +%s)
  status=0
  "$build/fuzz/fuzz_$target" "${args[@]}" >"$log" 2>&1 || status=$?
  elapsed=$(($(date +%s) - started))

  # libFuzzer's closing lines: "#N DONE cov: C ft: F corp: K/Sb ..." and
  # "stat::number_of_executed_units: N".
  runs=$(sed -n 's/^stat::number_of_executed_units: *\([0-9]*\).*/\1/p' "$log" | tail -n 1)
  [[ -n "$runs" ]] || runs=$(sed -n 's/^#\([0-9]*\)[[:space:]].*/\1/p' "$log" | tail -n 1)
  [[ -n "$runs" ]] || runs=0
  cov=$(sed -n 's/^#[0-9]*[[:space:]]*DONE.* cov: \([0-9]*\).*/\1/p' "$log" | tail -n 1)
  corp=$(sed -n 's/^#[0-9]*[[:space:]]*DONE.* corp: \([0-9]*\)\/.*/\1/p' "$log" | tail -n 1)
  result=ok
  if ((status != 0)) || ! grep -q '^#[0-9]*[[:space:]]*DONE' "$log"; then
    result="FAILED (exit $status)"
    failed=1
    echo "---- $target: last lines of the fuzzer's log"
    tail -n 60 "$log"
    for input in "$findings/$target"/*; do
      [[ -f "$input" ]] || continue
      echo "---- input $input ($(wc -c <"$input") bytes):"
      od -An -c "$input" | head -n 40
    done
  fi
  rows+=("$(printf '%-14s %12s %8s %8s %6s %7s  %s' "$target" "$runs" "$elapsed" \
    "$((runs / (elapsed > 0 ? elapsed : 1)))" "${cov:--}" "${corp:--}" "$result")")
done

echo
printf '%-14s %12s %8s %8s %6s %7s  %s\n' target executions seconds "exec/s" edges corpus result
for row in "${rows[@]}"; do echo "$row"; done
if ((failed)); then
  echo "fuzzing found a fault; the inputs are in $findings" >&2
  exit 1
fi
echo "fuzzing: ${#targets[@]} passed, 0 failed"
