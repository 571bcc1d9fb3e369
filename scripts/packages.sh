# The Debian packages Korvane builds, tests and demonstrates with, and how to install them; sourced
# by ./check, ./run and the scripts.
KORVANE_PACKAGES=(
  cmake ninja-build g++ pkg-config
  libgtest-dev libgmock-dev
  nlohmann-json3-dev
  qt6-base-dev libgl-dev
  patch git  # the tests apply what korvane-run --diff prints with both
)
# What bench/run measures against: the Perl peer and sd.
KORVANE_BENCH_PACKAGES=(perl sd)

# What building for Windows and testing that build under Wine need (scripts/cross-windows.sh,
# scripts/windows-tests.sh and the Windows screenshots).
KORVANE_WINDOWS_PACKAGES=(
  g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 googletest
  wine64 xvfb xdotool openbox wmctrl x11-utils unzip imagemagick
)

# Installs those of the named packages that are not there yet (needs root, as on a fresh machine).
korvane_install_missing() {
  local missing=()
  local package
  for package in "$@"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" ||
      missing+=("$package")
  done
  if ((${#missing[@]})); then
    echo "Installing: ${missing[*]}"
    apt-get update -qq
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
  fi
}

# Installs what building and testing Korvane needs, and the extra packages named.
korvane_install_packages() {
  korvane_install_missing "${KORVANE_PACKAGES[@]}" "$@"
}
