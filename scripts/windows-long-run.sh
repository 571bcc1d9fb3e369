# Sourced by scripts/windows-tests.sh once the virtual display and the window manager run (it uses
# its fail, wait_for, make_workspace, $wine, $work): korvane.exe over a workspace of many small
# files, where a run lasts long enough to be watched, stopped by Escape and stopped by a close.
#
# Under Wine every new file in a large folder costs a scan of that folder, so a run's time grows
# with the square of the number of files: 5,000 take about half a minute here, 20,000 some minutes.

long_files=5000
long_count=5,000  # as the title groups it
plain_title='Korvane by Quenlow'
progress_pattern=" of $long_count files\$"

echo "== korvane.exe answers during a run of $long_count files"
long_ws="$(make_workspace "$work/long")"
rm "$long_ws/Input/Пример.txt"
for ((i = 1; i <= long_files; i++)); do
  printf 'file %d\nold line\nend\n' "$i" >"$long_ws/Input/f$i.txt"
done
# What korvane-run.exe writes for the same workspace.
(cd "$long_ws" && "$wine" korvane-run.exe --quiet >"$work/long-run.out" 2>&1) ||
  fail "korvane-run.exe over $long_count files failed: $(cat "$work/long-run.out")"
expected_long="$work/long-expected"
mv "$long_ws/Output" "$expected_long"
mkdir "$long_ws/Output"

title_of() { xdotool getwindowname "$long_window" 2>/dev/null; }
shows_progress() { title_of | grep -q -- "$progress_pattern"; }
shows_plain_title() { [ "$(title_of)" = "$plain_title" ]; }

# Output may hold fewer files than korvane-run wrote, but only whole ones: no temporary names, and
# each file as korvane-run wrote it.
only_whole_files() {
  local what="$1" differences
  differences="$(diff -rq "$expected_long" "$long_ws/Output" | grep -v "^Only in $expected_long" ||
    true)"
  [ -z "$differences" ] || fail "$what left in Output: $(head -5 <<<"$differences")"
}

# The stop question is a second window under the plain title while the main window shows its
# progress; answers Yes with its accelerator.
answer_yes() {
  local question
  question="$(timeout 60 xdotool search --sync --name "^$plain_title\$" | head -1)" ||
    fail "no stop question came"
  xdotool windowactivate --sync "$question" >/dev/null 2>&1 || true
  sleep 0.5
  xdotool key alt+y
}

# Presses Enter on the focused Run until the title shows the run's progress.
start_long_run() {
  local attempt
  for attempt in 1 2 3 4 5; do
    xdotool windowactivate --sync "$long_window" >/dev/null 2>&1 || true
    sleep 1
    xdotool key Return
    wait_for 20 shows_progress && return 0
    echo "   Enter did not run yet (attempt $attempt)"
  done
  fail "Enter did not start a run with a progress title"
}

(cd "$long_ws" && exec "$wine" korvane.exe) &
long_program=$!
long_window="$(timeout 120 xdotool search --sync --name "^$plain_title\$" | head -1)" ||
  fail "no window titled $plain_title"

# A whole run: the title counts the files as they go and comes back at the end.
start_long_run
titles="$work/long-titles"
title_of >"$titles"
deadline=$((SECONDS + 300))
while :; do
  title="$(title_of)" || fail "the window went during the run"
  [ "$title" != "$plain_title" ] || break
  ((SECONDS < deadline)) || fail "the run did not end within 300 s; the title: $title"
  grep -qxF -- "$title" "$titles" || echo "$title" >>"$titles"
  sleep 0.1
done
grep -v -- "$progress_pattern" "$titles" && fail "titles during the run other than the progress"
(($(wc -l <"$titles") >= 3)) || fail "the title changed only to: $(cat "$titles")"
echo "   $(wc -l <"$titles") progress titles, the last: $(tail -1 "$titles")"
diff -rq "$expected_long" "$long_ws/Output" >/dev/null ||
  fail "Output after the window's run differs from korvane-run's"

# Escape and Yes stop the run between files; the window stays.
start_long_run
xdotool key Escape
answer_yes
wait_for 60 shows_plain_title || fail "the run stopped by Escape did not end"
kill -0 "$long_program" 2>/dev/null || fail "the window closed after Escape"
only_whole_files "a run stopped by Escape"
written="$(find "$long_ws/Output" -type f | wc -l)"
((written < long_files)) || fail "the run stopped by Escape wrote every file"
echo "   stopped by Escape after $written files"

# A close during the run, answered Yes, stops the run and then closes the window: exit code 0.
start_long_run
wmctrl -c "$plain_title"
answer_yes
timeout 60 tail --pid="$long_program" -f /dev/null || fail "the window did not close after Yes"
status=0
wait "$long_program" || status=$?
[ "$status" -eq 0 ] || fail "korvane.exe closed during a run exited with $status"
only_whole_files "a run stopped by a close"
