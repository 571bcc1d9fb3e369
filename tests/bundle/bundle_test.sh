#!/usr/bin/env bash
# Packs the portable bundle, unpacks it in a temp folder and runs korvane-run there, as a user
# who just downloaded it would: no arguments, the bundle folder is the workspace.
set -euo pipefail
build=$1
expect_window=$2
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

cpack --config "$build/CPackConfig.cmake" -B "$scratch/pack" >/dev/null
tarball=$(ls "$scratch"/pack/korvane-*-Linux-*.tar.gz)
[[ "$(basename "$tarball")" == korvane-1.5.1.1-Linux-$(uname -m).tar.gz ]] ||
  { echo "unexpected bundle name: $tarball"; exit 1; }
tar -xzf "$tarball" -C "$scratch"
bundle="$scratch/$(basename "$tarball" .tar.gz)"

for entry in korvane-run README.txt Replacement/ItemsToBeReplaced.txt Replacement/Replacement.txt \
             install-desktop-entry.sh korvane.svg korvane.desktop.in; do
  [[ -e "$bundle/$entry" ]] || { echo "missing from the bundle: $entry"; exit 1; }
done
if [[ "$expect_window" == ON ]]; then
  [[ -x "$bundle/korvane" ]] || { echo "missing from the bundle: korvane"; exit 1; }
fi
[[ -d "$bundle/Input" && -z "$(ls -A "$bundle/Input")" ]] || { echo "Input is not an empty folder"; exit 1; }
[[ -d "$bundle/Output" && -z "$(ls -A "$bundle/Output")" ]] || { echo "Output is not an empty folder"; exit 1; }

# The example block files replace the database section and the log level of a service's settings.
printf '[service]\nname=billing\n[database]\nhost=db1.corp.example.org\nport=5432\n[log]\nlevel=debug\n' \
  >"$bundle/Input/billing.ini"
(cd "$scratch" && "$bundle/korvane-run" >"$scratch/report.txt")
grep -qx '1 of 1 files were updated' "$scratch/report.txt" || { cat "$scratch/report.txt"; exit 1; }
expected=$'[service]\r\nname=billing\r\n[database]\r\nhost=db-cluster.corp.example.org\r\nport=6432\r\npool_size=20\r\n[log]\r\nlevel=info\r\n'
[[ "$(cat "$bundle/Output/billing.ini"; echo .)" == "$expected." ]] ||
  { echo "unexpected output:"; od -c "$bundle/Output/billing.ini"; exit 1; }
echo "bundle ok: $(basename "$tarball")"
