#!/usr/bin/env bash
# Takes the README's screenshots of the window on the demo workspace, under a virtual X display:
#   docs/screenshots/help-en.png          the window as it opens, with the English help text
#   docs/screenshots/run-ru.png           the Russian window after a press of Run
#   docs/screenshots/windows-help-en.png  the same two of korvane.exe under Wine, with the frame
#   docs/screenshots/windows-run-ru.png   a window manager gives it
# The build folders are build/ and build-win/ unless KORVANE_BUILD_DIR and KORVANE_WINDOWS_BUILD_DIR
# name others; build-win is made by scripts/cross-windows.sh when it holds no korvane.exe. Needs
# root on a fresh machine to install Xvfb, xdotool, ImageMagick, Wine and the MinGW toolchain.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh
korvane_install_packages xvfb xdotool imagemagick "${KORVANE_WINDOWS_PACKAGES[@]}"

build=${KORVANE_BUILD_DIR:-build}
cmake -S . -B "$build" -G Ninja -DKORVANE_UI=ON
cmake --build "$build" --target korvane
out=docs/screenshots
mkdir -p "$out"

# The window's workspace is the folder of its executable, so the demo gets a folder of its own.
work=$(mktemp -d)
xvfb_pid=
window_pid=
wm_pid=
wine="$(command -v wine64 || command -v wine || echo /usr/lib/wine/wine64)"
wineserver="$(command -v wineserver || echo /usr/lib/wine/wineserver)"
export WINEPREFIX="$work/wine" WINEDEBUG=-all
cleanup() {
  [[ -n "$window_pid" ]] && kill "$window_pid" 2>/dev/null
  [[ -d "$WINEPREFIX" ]] && "$wineserver" -k 2>/dev/null
  [[ -n "$wm_pid" ]] && kill "$wm_pid" 2>/dev/null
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

# The Windows window under Wine, framed by a window manager as on a desktop.
windows_build=${KORVANE_WINDOWS_BUILD_DIR:-build-win}
[[ -f "$windows_build/bin/korvane.exe" ]] || scripts/cross-windows.sh "$windows_build"
cp "$windows_build/bin/korvane.exe" "$work/"
"$wine" wineboot -i >/dev/null 2>&1
openbox >/dev/null 2>&1 &
wm_pid=$!
sleep 1

# shoot_windows NAME SETTINGS [KEY]: as shoot, with KEY pressed in the window if given.
shoot_windows() {
  local name=$1 settings=$2
  rm -rf "$work/Input" "$work/Replacement" "$work/Output" "$work/Settings.txt"
  cp -R demo/Input demo/Replacement "$work/"
  mkdir "$work/Output"
  [[ -n "$settings" ]] && printf '%b' "$settings" >"$work/Settings.txt"
  (cd "$work" && exec "$wine" korvane.exe) >/dev/null 2>&1 &
  window_pid=$!
  local window
  window=$(timeout 60 xdotool search --sync --name '^Korvane by Quenlow$' | head -n 1)
  xdotool windowactivate --sync "$window"
  sleep 1
  if (($# == 3)); then
    xdotool key "$3"
    sleep 1.5
  fi
  import -frame -window "$window" "$out/$name.png"
  wmctrl -c 'Korvane by Quenlow'
  wait "$window_pid" 2>/dev/null || true
  window_pid=
  echo "Saved $out/$name.png"
}

shoot_windows windows-help-en ""
shoot_windows windows-run-ru 'lang=RU\r\ndetails=-1\r\n' Return
