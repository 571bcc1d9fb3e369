#!/usr/bin/env bash
# Checks that the engine, the report layer and the headless runner build for Windows, by
# cross-compiling them on Linux with Debian's MinGW-w64 toolchain (installed when missing). The
# Qt window and the test suites are left out: they would need a Windows build of Qt and GoogleTest.
#
# Usage: scripts/cross-windows.sh [BUILD_FOLDER]    (default: build-win in the source tree)
# Prints the path of the produced korvane-run.exe.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build-win}"
compiler=x86_64-w64-mingw32-g++-posix

sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo=sudo; fi
missing=()
command -v "$compiler" >/dev/null || missing+=(g++-mingw-w64-x86-64-posix)
[ -f /usr/share/cmake/nlohmann_json/nlohmann_jsonConfig.cmake ] || missing+=(nlohmann-json3-dev)
command -v cmake >/dev/null || missing+=(cmake)
command -v ninja >/dev/null || missing+=(ninja-build)
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing ${missing[*]}" >&2
  $sudo apt-get update
  $sudo apt-get install -y "${missing[@]}"
fi

# The JSON library is header-only, but its CMake package names /usr/include, which must not reach
# a Windows compiler: a copy of the package beside a link to just its headers stands in for it.
deps="$build/deps"
mkdir -p "$deps/include" "$deps/share/cmake"
ln -sfn /usr/include/nlohmann "$deps/include/nlohmann"
rm -rf "$deps/share/cmake/nlohmann_json"
cp -r /usr/share/cmake/nlohmann_json "$deps/share/cmake/"

cmake -S "$root" -B "$build" -G Ninja \
  -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchain-mingw64.cmake" \
  -DKORVANE_TESTS=OFF -DKORVANE_UI=OFF \
  -Dnlohmann_json_DIR="$deps/share/cmake/nlohmann_json"
cmake --build "$build" -j"$(nproc)"

echo "$build/bin/korvane-run.exe"
