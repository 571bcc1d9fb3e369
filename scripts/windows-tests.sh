#!/usr/bin/env bash
# Runs the Windows build under Wine, in a private Wine prefix that is thrown away afterwards:
#   1. the cross-built test suites (report, pane, window, win32) through CTest;
#   2. the unpacked zip as it comes: the demo's files in Input, block files with CR LF and --init's
#      header, and a first run that gives README.md's worked example;
#      korvane-run.exe from the unpacked zip on a small workspace, and on the names and paths that
#      Windows would trim, map or cut (trailing dots, device names, letter case, long paths, a
#      drive-relative workspace);
#   3. korvane.exe from the unpacked zip end to end under a virtual display with a window
#      manager: find the window by its title, press Enter, check Output byte for byte and that no
#      Settings.txt was written, switch the language from the keyboard, check Settings.txt, close
#      the window as a user does and expect exit code 0;
#   4. korvane.exe over many files (scripts/windows-long-run.sh): the title counts the files during
#      the run, Output equals korvane-run.exe's, and Escape or a close answered Yes stop the run
#      leaving only whole files.
#
# Usage: scripts/windows-tests.sh [BUILD_FOLDER]    (default: build-win, made by cross-windows.sh)
#
# Wine's caveats, taken into account here: its console output ends lines with CR LF, and a folder
# lists in Wine's order, not the Linux file system's (the workspaces below hold one file each).
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(realpath -m "${1:-$root/build-win}")"
zip="$(ls "$build"/korvane-*-win64.zip | head -1)"
bundle="$(basename "$zip" .zip)"  # the folder the zip unpacks to
wine="$(command -v wine64 || command -v wine || echo /usr/lib/wine/wine64)"
wineserver="$(command -v wineserver || echo /usr/lib/wine/wineserver)"

source "$root/scripts/packages.sh"
if [ "$(id -u)" -eq 0 ]; then
  korvane_install_packages "${KORVANE_WINDOWS_PACKAGES[@]}"
fi

work="$(mktemp -d)"
export WINEPREFIX="$work/wine" WINEDEBUG=-all
pids=()
cleanup() {
  "$wineserver" -k 2>/dev/null || true
  local index
  for ((index = ${#pids[@]} - 1; index >= 0; index--)); do
    kill "${pids[index]}" 2>/dev/null || true
    wait "${pids[index]}" 2>/dev/null || true
  done
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAILED: $*" >&2
  # What the virtual screen showed, for the log's reader.
  if [ -n "${DISPLAY:-}" ] && import -window root "$build/windows-tests-failure.png" 2>/dev/null; then
    echo "The screen at the failure: $build/windows-tests-failure.png" >&2
  fi
  exit 1
}

# Waits up to $1 seconds for the command that follows to succeed.
wait_for() {
  local seconds="$1"
  shift
  local tries=$((seconds * 10))
  until "$@"; do
    ((--tries > 0)) || return 1
    sleep 0.1
  done
}

# Compares a file's bytes with the expected bytes given as a printf format.
expect_bytes() {
  local file="$1" format="$2"
  [ -f "$file" ] || fail "$file was not written"
  cmp -s "$file" <(printf "$format") || fail "$file holds $(od -c "$file" | head -5)"
}

echo "== Wine prefix"
"$wine" wineboot -i >/dev/null 2>&1

echo "== Test suites under Wine"
# The suite of the Win32 controls makes windows, and Wine's console is a window too: both run below,
# on a display.
ctest --test-dir "$build" --output-on-failure --timeout 300 -E '^(win32_tests|console_win32_tests)$'

echo "== The zip as it comes"
fresh="$work/fresh/$bundle"
mkdir -p "$work/fresh"
unzip -q "$zip" -d "$work/fresh"
diff -r "$root/demo/Input" "$fresh/Input" || fail "the zip's Input is not the demo's"
# Each block file: the lines before the first block of the file --init writes, then the demo's
# file, every line ending in CR LF.
(cd "$work" && "$wine" "$fresh/korvane-run.exe" --init init-ws >/dev/null) ||
  fail "korvane-run.exe --init failed"
for name in ItemsToBeReplaced.txt Replacement.txt; do
  {
    sed '/^UPDATE_BEGIN_/,$d' "$work/init-ws/Replacement/$name"
    sed 's/$/\r/' "$root/demo/Replacement/$name"
  } >"$work/expected-$name"
  head -1 "$work/expected-$name" | grep -q '^This file' || fail "--init wrote no header in $name"
  cmp -s "$work/expected-$name" "$fresh/Replacement/$name" ||
    fail "the zip's Replacement/$name: $(od -c "$fresh/Replacement/$name" | head -8)"
done
# The first run gives the report that README.md's worked example shows.
# Both without the blank lines around them; the README's lines without their indent.
trim_blank_ends() { sed -e '/./,$!d' | tac | sed -e '/./,$!d' | tac; }
sed -n '/^and the report, with details on/,/is not written to `Output` at all/p' "$root/README.md" |
  sed -e '1d' -e '$d' -e 's/^    //' | trim_blank_ends >"$work/worked-example.txt"
[ -s "$work/worked-example.txt" ] || fail "README.md shows no worked example's report"
(cd "$fresh" && "$wine" korvane-run.exe | tr -d '\r' | trim_blank_ends >"$work/first-run.txt") ||
  fail "the first run of the zip failed: $(cat "$work/first-run.txt")"
diff "$work/worked-example.txt" "$work/first-run.txt" ||
  fail "the first run of the zip differs from README.md's worked example"

# A workspace unpacked from the zip, its example input files replaced by one whose name is
# Cyrillic UTF-8, as names are under the manifest's UTF-8 code page.
make_workspace() {
  local folder="$1"
  mkdir -p "$folder"
  unzip -q "$zip" -d "$folder"
  local ws="$folder/$bundle"
  rm "$ws/Input/"*
  printf 'alpha\nold line\nomega\n' >"$ws/Input/Пример.txt"
  printf 'UPDATE_BEGIN_1\nold line\nUPDATE_END_1\n' >"$ws/Replacement/ItemsToBeReplaced.txt"
  printf 'UPDATE_BEGIN_1\nnew line\nUPDATE_END_1\n' >"$ws/Replacement/Replacement.txt"
  echo "$ws"
}
expected_output='alpha\r\nnew line\r\nomega\r\n'

echo "== korvane-run.exe"
runner_ws="$(make_workspace "$work/runner")"
report="$(cd "$runner_ws" && "$wine" korvane-run.exe --details off | tr -d '\r')"
[ "$(head -2 <<<"$report")" = $'1. Пример.txt\n    1 - found & replaced' ] ||
  fail "korvane-run.exe reported: $report"
expect_bytes "$runner_ws/Output/Пример.txt" "$expected_output"
[ ! -e "$runner_ws/Settings.txt" ] || fail "korvane-run.exe wrote Settings.txt"

echo "== korvane-run.exe: /? is help, --check names files with backslashes, a quoted GLOB warns"
(cd "$runner_ws" && "$wine" korvane-run.exe '/?' >"$work/help.out" 2>&1) ||
  fail "korvane-run.exe /? failed: $(cat "$work/help.out")"
grep -q '^Usage: korvane-run' "$work/help.out" && grep -q -- '-h, -? or /?' "$work/help.out" ||
  fail "korvane-run.exe /? printed: $(head -5 "$work/help.out")"
check_ws="$(make_workspace "$work/check")"
mkdir "$check_ws/Input/sub"
printf 'UPDATE_BEGIN_1\nold line\nUPDATE_END_1\nUPDATE_BEGIN_1\nold\nUPDATE_END_1\n' \
  >"$check_ws/Replacement/ItemsToBeReplaced.txt"
status=0
(cd "$check_ws" && "$wine" korvane-run.exe --check --include "'*.txt'" --include '*' \
  >"$work/check.out" 2>&1) || status=$?
for expected in '^Input\\sub: is a folder' '^Replacement\\ItemsToBeReplaced\.txt:4: ' \
  "^--include '\*\.txt': the single quotes are part of the pattern"; do
  [ "$status" -eq 1 ] && tr -d '\r' <"$work/check.out" | grep -q "$expected" ||
    fail "--check said ($status), without $expected: $(cat "$work/check.out")"
done

echo "== korvane-run.exe --diff over several files, one diff past what is kept in memory"
# Three files are read ahead on a second thread; the diff of the large one (every line changes
# its ending) is spooled through a temporary file. The patch printed must turn Input into Output.
many_ws="$(make_workspace "$work/many")"
rm "$many_ws/Input/Пример.txt"
printf 'old line\n' >"$many_ws/Input/a.txt"
awk 'BEGIN { for (i = 0; i < 1200000; i++) printf "line %d of a file whose every line changes\n", i
             print "old line" }' >"$many_ws/Input/big.txt"
printf 'x\nold line\n' >"$many_ws/Input/c.txt"
(cd "$many_ws" && "$wine" korvane-run.exe --quiet --diff >"$work/many.patch") ||
  fail "korvane-run.exe --diff failed"
cp -r "$many_ws/Input" "$work/many-patched"
sed -n '/^--- /,$p' "$work/many.patch" | (cd "$work/many-patched" && patch -s -p1 --binary --fuzz=0 --force) ||
  fail "the patch of korvane-run.exe --diff did not apply"
for name in a.txt big.txt c.txt; do
  cmp -s "$work/many-patched/$name" "$many_ws/Output/$name" ||
    fail "the patch of korvane-run.exe --diff does not give Output/$name"
done

echo "== Windows names: the paths go to the system as they are"
# Each case lays a workspace out from the Linux side, where any name can be made, and runs
# korvane-run.exe on it. Names that Windows would trim or map (trailing dots and blanks, device
# names), two names that one Windows folder takes for one file, and paths past MAX_PATH.
names_ws="$(make_workspace "$work/names")"
rm "$names_ws/Input/Пример.txt"
for name in 'a.txt' 'a.txt.' 'a.txt ' 'nul.txt' 'CON' 'COM1.txt' 'LPT1.log'; do
  printf 'old line\n%s\n' "$name" >"$names_ws/Input/$name"
done
mkdir -p "$names_ws/Input/sub." "$names_ws/Input/sub "
printf 'old line\n' >"$names_ws/Input/sub./in.txt"
printf 'x\nold line\n' >"$names_ws/Input/sub /in.txt"
long="$names_ws/Input/$(printf 'd%.0s' {1..120})/$(printf 'e%.0s' {1..120})"
mkdir -p "$long"
printf 'old line\n' >"$long/deep.txt"
printf 'the user'"'"'s\n' >"$work/outside.txt"
mkdir -p "$work/outside-folder" "$names_ws/Output"
printf 'kept\n' >"$work/outside-folder/kept.txt"
printf 'stale\n' >"$names_ws/Output/stale."
ln -s "$work/outside.txt" "$names_ws/Output/link-to-a-file.txt"
ln -s "$work/outside-folder" "$names_ws/Output/link-to-a-folder"
(cd "$names_ws" && "$wine" korvane-run.exe --quiet --recursive --details off >"$work/names.out" 2>&1) ||
  fail "korvane-run.exe over Windows names failed: $(cat "$work/names.out")"
for name in 'a.txt' 'a.txt.' 'a.txt ' 'nul.txt' 'CON' 'COM1.txt' 'LPT1.log'; do
  expect_bytes "$names_ws/Output/$name" "new line\r\n$name\r\n"
done
expect_bytes "$names_ws/Output/sub./in.txt" 'new line\r\n'
expect_bytes "$names_ws/Output/sub /in.txt" 'x\r\nnew line\r\n'
expect_bytes "${long/Input/Output}/deep.txt" 'new line\r\n'
[ ! -e "$names_ws/Output/stale." ] || fail "the emptying of Output kept stale."
# Windows shows a link as a reparse point and the emptying deletes the link itself; Wine shows a
# Unix link as what it leads to, and then the link stays. What it leads to is never touched.
expect_bytes "$work/outside.txt" "the user's\n"
expect_bytes "$work/outside-folder/kept.txt" 'kept\n'

echo "== Windows names: a link to a folder outside Input is never walked into"
walk_ws="$(make_workspace "$work/walk")"
ln -s "$work/outside-folder" "$walk_ws/Input/linked"
status=0
(cd "$walk_ws" && "$wine" korvane-run.exe --quiet --recursive >"$work/walk.out" 2>&1) || status=$?
[ "$status" -eq 1 ] || fail "a link to a folder in Input: exit $status, $(cat "$work/walk.out")"
[ ! -e "$walk_ws/Output/linked" ] || fail "the run walked a link to a folder outside Input"

echo "== Windows names: two inputs that one output folder takes for one"
case_ws="$(make_workspace "$work/case")"
rm "$case_ws/Input/Пример.txt"
printf 'old line\nupper\n' >"$case_ws/Input/A.txt"
printf 'old line\nlower\n' >"$case_ws/Input/a.txt"
status=0
(cd "$case_ws" && "$wine" korvane-run.exe --quiet --details off >"$work/case.out" 2>&1) || status=$?
[ "$status" -eq 1 ] || fail "two inputs into one output: exit $status, $(cat "$work/case.out")"
grep -q 'was written there already in this run: Output takes the two names for one' \
  "$work/case.out" || fail "two inputs into one output said: $(cat "$work/case.out")"
[ "$(ls "$case_ws/Output" | wc -l)" -eq 1 ] || fail "Output holds $(ls "$case_ws/Output")"

echo "== What the emptying of Output leaves is named, and Settings.txt saved as Unicode is found"
left_ws="$(make_workspace "$work/left")"
printf 'mine\n' >"$left_ws/Output/read-only.txt"
chmod a-w "$left_ws/Output/read-only.txt"  # Wine shows it as a read-only file
(cd "$left_ws" && "$wine" korvane-run.exe >/dev/null 2>"$work/left.err") ||
  fail "a run with a read-only file in Output failed: $(cat "$work/left.err")"
grep -q 'entries of Output that could not be deleted.*read-only.txt' "$work/left.err" ||
  fail "the warning did not name what stayed in Output: $(cat "$work/left.err")"
printf '\xff\xfel\0a\0n\0g\0=\0R\0U\0\r\0\n\0' >"$left_ws/Settings.txt"
status=0
(cd "$left_ws" && "$wine" korvane-run.exe --check >"$work/check.out" 2>&1) || status=$?
[ "$status" -eq 1 ] && grep -q 'Settings.txt: is UTF-16LE' "$work/check.out" ||
  fail "--check on a Settings.txt in UTF-16 said ($status): $(cat "$work/check.out")"

echo "== Windows names: a drive-relative workspace, and one of 400 characters"
# Y: is a drive of its own; "Y:" given from Y:\ws means that folder, never the drive's root,
# whose Output must stay as it is.
drive="$work/drive-y"
mkdir -p "$drive/Output"
printf 'the root'"'"'s\n' >"$drive/Output/keep.txt"
ln -sfn "$drive" "$WINEPREFIX/dosdevices/y:"
drive_ws="$(make_workspace "$drive/unpacked")"
mv "$drive_ws" "$drive/ws"
(cd "$drive/ws" && "$wine" cmd /c 'cd /d Y:\ws && Y:\ws\korvane-run.exe --quiet Y:' \
  >"$work/drive.out" 2>&1) || fail "korvane-run.exe Y: failed: $(cat "$work/drive.out")"
expect_bytes "$drive/ws/Output/Пример.txt" "$expected_output"
expect_bytes "$drive/Output/keep.txt" "the root's\n"
# A workspace path of more than 400 characters, and a file name of 244 in its Input: found from
# the program's own folder, and named on the command line from a short current folder.
cyrillic="$work/$(printf 'Ж%.0s' {1..120})/$(printf 'Ж%.0s' {1..120})/$(printf 'Ж%.0s' {1..120})"
cyrillic_ws="$(make_workspace "$cyrillic")"
long_name="$(printf 'n%.0s' {1..240}).txt"
printf 'old line\n' >"$cyrillic_ws/Input/$long_name"
(cd "$cyrillic_ws" && timeout 120 "$wine" korvane-run.exe --quiet >"$work/cyrillic.out" 2>&1) ||
  fail "korvane-run.exe in a workspace of 400 characters failed: $(cat "$work/cyrillic.out")"
expect_bytes "$cyrillic_ws/Output/Пример.txt" "$expected_output"
expect_bytes "$cyrillic_ws/Output/$long_name" 'new line\r\n'
rm "$cyrillic_ws/Output/"*
(cd "$work" && timeout 120 "$wine" "$cyrillic_ws/korvane-run.exe" --quiet "Z:${cyrillic_ws//\//\\}" \
  >"$work/cyrillic.out" 2>&1) ||
  fail "korvane-run.exe on a workspace of 400 characters failed: $(cat "$work/cyrillic.out")"
expect_bytes "$cyrillic_ws/Output/$long_name" 'new line\r\n'

echo "== korvane.exe end to end"
display=90
while [ -e "/tmp/.X$display-lock" ]; do display=$((display + 1)); done
export DISPLAY=":$display"
Xvfb "$DISPLAY" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
pids+=($!)
wait_for 60 xdpyinfo >/dev/null 2>&1 || fail "Xvfb did not start"
openbox >"$work/openbox.log" 2>&1 &
pids+=($!)
# Focus goes through the window manager, so it must be managing the display first. On a loaded
# machine it has taken more than half a minute to start.
wait_for 120 wmctrl -m >/dev/null 2>&1 || fail "openbox did not start: $(cat "$work/openbox.log")"

# The Wine server of the steps before runs without a display, and the programs it starts next
# would show their windows nowhere: it is ended, so the window's start brings one up that knows
# the virtual screen.
"$wineserver" -k 2>/dev/null || true
"$wineserver" -w 2>/dev/null || true

echo "== The Win32 controls' and the console's suites under Wine, on the display"
ctest --test-dir "$build" --output-on-failure --timeout 300 -R '^(win32_tests|console_win32_tests)$'

# The window's workspace lies past MAX_PATH too, more than 400 characters, and the window is
# started from elsewhere: it finds its workspace by its own path.
window_folder="$work/window/$(printf 'w%.0s' {1..160})/$(printf 'Ш%.0s' {1..120})"
window_ws="$(make_workspace "$window_folder/$(printf 'w%.0s' {1..100})")"
(cd "$work" && exec "$wine" "$window_ws/korvane.exe") &
program=$!
title='^Korvane by Quenlow$'
window="$(timeout 120 xdotool search --sync --name "$title" | head -1)" ||
  fail "no window titled Korvane by Quenlow"
# Enter runs: the focus starts on Run, the default button. On a loaded machine the window may
# take its first keys before it is ready for them; another Enter only runs again.
ran=0
for attempt in 1 2 3 4 5; do
  xdotool windowactivate --sync "$window" >/dev/null 2>&1 || true
  sleep 1
  xdotool key Return
  if wait_for 15 test -f "$window_ws/Output/Пример.txt"; then ran=1; break; fi
  echo "   Enter did not run yet (attempt $attempt)"
done
[ "$ran" = 1 ] || fail "Enter did not run"
sleep 0.5
expect_bytes "$window_ws/Output/Пример.txt" "$expected_output"
[ ! -e "$window_ws/Settings.txt" ] || fail "a run wrote Settings.txt"

# Tab from Run to Close, Help and the language box; typing R completes to RU and saves it.
xdotool key Tab Tab Tab
xdotool type r
wait_for 20 test -f "$window_ws/Settings.txt" || fail "choosing RU wrote no Settings.txt"
sleep 0.5
expect_bytes "$window_ws/Settings.txt" 'lang=RU\r\ndetails=-1\r\n'

# Closed by the window manager, as Alt+F4 closes it.
wmctrl -c 'Korvane by Quenlow'
status=0
timeout 30 tail --pid="$program" -f /dev/null || fail "the window did not close"
wait "$program" || status=$?
[ "$status" -eq 0 ] || fail "korvane.exe exited with $status"

source "$root/scripts/windows-long-run.sh"

# At 300 % the designed window (1521 x 1251 pixels) is larger than the screen: it opens smaller,
# wholly inside the screen.
"$wine" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 288 /f >/dev/null 2>&1
"$wineserver" -k  # Wine takes a new scaling at its next start, as Windows at the next sign-in
"$wineserver" -w 2>/dev/null || true
(cd "$work" && exec "$wine" "$window_ws/korvane.exe") &
program=$!
window="$(timeout 120 xdotool search --sync --onlyvisible --name "$title" | head -1)" ||
  fail "no window titled Korvane by Quenlow at 300 %"
# Scaled beyond the designed size at 200 %, yet on the screen.
fits_the_screen() {
  # xwininfo tells where the client area is on the screen; the title bar is the window manager's.
  local info
  info="$(xwininfo -id "$window")"
  X="$(sed -n 's/.*Absolute upper-left X: *//p' <<<"$info")"
  Y="$(sed -n 's/.*Absolute upper-left Y: *//p' <<<"$info")"
  WIDTH="$(sed -n 's/^ *Width: *//p' <<<"$info")"
  HEIGHT="$(sed -n 's/^ *Height: *//p' <<<"$info")"
  ((WIDTH > 1014 && X >= 0 && Y >= 0 && X + WIDTH <= 1280 && Y + HEIGHT <= 1024))
}
wait_for 20 fits_the_screen ||
  fail "at 300 % the window is ${WIDTH}x${HEIGHT} at $X,$Y on a 1280x1024 screen"
wmctrl -c 'Korvane by Quenlow'
timeout 30 tail --pid="$program" -f /dev/null || fail "the window at 300 % did not close"
wait "$program" || true

echo "All Windows tests passed."
