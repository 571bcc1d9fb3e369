#!/usr/bin/env bash
# Adds Korvane to the current user's application menu, for the unpacked bundle in BUNDLE_FOLDER
# (default: the folder this script is in). Run it again after moving the bundle; --remove undoes it.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
applications="${XDG_DATA_HOME:-$HOME/.local/share}/applications"
icons="${XDG_DATA_HOME:-$HOME/.local/share}/icons/hicolor/scalable/apps"
entry="$applications/korvane.desktop"

if [[ "${1:-}" == "--remove" ]]; then
  rm -f "$entry" "$icons/korvane.svg"
  echo "Removed $entry"
  exit 0
fi

bundle=$(cd "${1:-$here}" && pwd)
if [[ ! -x "$bundle/korvane" ]]; then
  echo "No korvane executable in $bundle" >&2
  exit 1
fi
# The desktop file's Exec and Path keys take the folder literally; quote-breaking characters
# would change what the menu runs, so such folders are refused rather than escaped.
if [[ "$bundle" == *[\"\`\$\\%]* || "$bundle" == *$'\n'* ]]; then
  echo "The bundle folder's path holds a character a menu entry can't carry: $bundle" >&2
  exit 1
fi

mkdir -p "$applications" "$icons"
cp "$here/korvane.svg" "$icons/korvane.svg"
sed -e "s|@BUNDLE@|$bundle|g" -e "s|@ICON@|$icons/korvane.svg|g" "$here/korvane.desktop.in" >"$entry"
chmod 0644 "$entry"
command -v update-desktop-database >/dev/null && update-desktop-database "$applications" || true
echo "Added $entry"
