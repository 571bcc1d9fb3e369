#!/usr/bin/env bash
# Builds Korvane for 64-bit Windows on Linux with Debian's MinGW-w64 toolchain (installed when
# missing): the engine, the report, the window's behaviour and pane layers, korvane.exe (the
# native Win32 window), korvane-run.exe, and the test suites that run on Windows, with GoogleTest
# built from Debian's sources by the same toolchain. Everything is linked statically: the
# programs need no DLL but Windows' own, which this checks. Then CPack packs the portable zip.
#
# Usage: scripts/cross-windows.sh [BUILD_FOLDER]    (default: build-win in the source tree)
# Prints the path of the zip. scripts/windows-tests.sh runs the tests under Wine.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
# Absolute, since CMake reads relative package folders from its build folder, not from here.
build="$(realpath -m "${1:-$root/build-win}")"
target=x86_64-w64-mingw32
toolchain="$root/cmake/toolchain-mingw64.cmake"

source "$root/scripts/packages.sh"
if [ "$(id -u)" -eq 0 ]; then
  korvane_install_packages "${KORVANE_WINDOWS_PACKAGES[@]}"
fi

# The JSON library is header-only, but its CMake package names /usr/include, which must not reach
# a Windows compiler: a copy of the package beside a link to just its headers stands in for it.
deps="$build/deps"
mkdir -p "$deps/include" "$deps/share/cmake"
ln -sfn /usr/include/nlohmann "$deps/include/nlohmann"
rm -rf "$deps/share/cmake/nlohmann_json"
cp -r /usr/share/cmake/nlohmann_json "$deps/share/cmake/"

# GoogleTest for Windows, once per build folder.
if [ ! -f "$deps/lib/cmake/GTest/GTestConfig.cmake" ]; then
  cmake -S /usr/src/googletest -B "$build/googletest" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$deps" -DBUILD_GMOCK=OFF -DINSTALL_GTEST=ON \
    >/dev/null
  cmake --build "$build/googletest" -j"$(nproc)" >/dev/null
  cmake --install "$build/googletest" >/dev/null
fi

emulator="$(command -v wine64 || command -v wine || echo /usr/lib/wine/wine64)"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
  -DCMAKE_BUILD_TYPE=Release -DKORVANE_TESTS=ON -DKORVANE_UI=ON -DKORVANE_WINDOW_TOOLKIT=Win32 \
  -DCMAKE_CROSSCOMPILING_EMULATOR="$emulator" \
  -Dnlohmann_json_DIR="$deps/share/cmake/nlohmann_json" -DGTest_DIR="$deps/lib/cmake/GTest"
cmake --build "$build" -j"$(nproc)"

# Only Windows' own DLLs may be named by the programs and the tests.
allowed='^(KERNEL32|USER32|GDI32|COMCTL32|ADVAPI32|SHELL32|ole32|OLEAUT32|msvcrt|ntdll|api-ms-win-.*)\.dll$'
for exe in "$build"/bin/*.exe "$build"/tests/*.exe; do
  while read -r dll; do
    if ! [[ "$dll" =~ $allowed ]]; then
      echo "$exe needs $dll, which Windows does not have" >&2
      exit 1
    fi
  done < <("$target-objdump" -p "$exe" | sed -n 's/^\s*DLL Name: //p')
done

rm -f "$build"/korvane-*-win64.zip
(cd "$build" && cpack -G ZIP >/dev/null)
ls "$build"/korvane-*-win64.zip
