#!/usr/bin/env bash
# Takes the README's screenshots of the window on the demo workspace, under a virtual X display:
#   docs/screenshots/help-en.png  the window as it opens, with the English help text
#   docs/screenshots/run-ru.png   the Russian window after a press of Run
# The build folder is build/ unless KORVANE_BUILD_DIR names another. Needs root on a fresh machine
# to install Xvfb, xdotool and ImageMagick.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh
korvane_install_packages xvfb xdotool imagemagick

build=${KORVANE_BUILD_DIR:-build}
cmake -S . -B "$build" -G Ninja -DKORVANE_UI=ON
cmake --build "$build" --target korvane
out=docs/screenshots
mkdir -p "$out"

# The window's workspace is the folder of its executable, so the demo gets a folder of its own.
work=$(mktemp -d)
xvfb_pid=
window_pid=
cleanup() {
  [[ -n "$window_pid" ]] && kill "$window_pid" 2>/dev/null
  [[ -n "$xvfb_pid" ]] && kill "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
cp "$build/bin/korvane" "$work/"

number=90
while [[ -e /tmp/.X$number-lock ]]; do number=$((number + 1)); done
export DISPLAY=:$number
unset WAYLAND_DISPLAY
Xvfb "$DISPLAY" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 50); do xdotool getdisplaygeometry >/dev/null 2>&1 && break; sleep 0.1; done

# shoot NAME SETTINGS [x y]: a fresh demo workspace with SETTINGS as Settings.txt (empty: none),
# the window started on it, a click at x,y inside it if given, then the window saved as NAME.png.
shoot() {
  local name=$1 settings=$2
  rm -rf "$work/Input" "$work/Replacement" "$work/Output" "$work/Settings.txt"
  cp -R demo/Input demo/Replacement "$work/"
  mkdir "$work/Output"
  [[ -n "$settings" ]] && printf '%b' "$settings" >"$work/Settings.txt"
  "$work/korvane" >/dev/null 2>&1 &
  window_pid=$!
  local window
  window=$(xdotool search --sync --onlyvisible --pid "$window_pid" | head -n 1)
  sleep 1
  if (($# == 4)); then
    xdotool mousemove --window "$window" "$3" "$4" click 1
    sleep 1
    xdotool mousemove 0 0  # no hover highlight in the picture
    sleep 0.5
  fi
  import -window "$window" "$out/$name.png"
  kill "$window_pid"
  wait "$window_pid" 2>/dev/null || true
  window_pid=
  echo "Saved $out/$name.png"
}

shoot help-en ""
shoot run-ru 'lang=RU\r\ndetails=-1\r\n' 80 391  # the middle of the Run button
