# Shared by the scripts: the Debian packages the project needs, installed when missing.
# shellcheck shell=bash

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"

# What building and running the programs need on a Debian 12 base system.
RUN_PACKAGES=(
  cmake ninja-build g++ pkg-config
  qt6-base-dev libgl-dev fonts-dejavu-core
)

# What building, testing and running need: the above, the test and benchmark
# libraries, the desktop tools the install tests use (desktop-file-validate,
# update-mime-database) and dpkg-shlibdeps for `cpack -G DEB`.
BASE_PACKAGES=(
  "${RUN_PACKAGES[@]}"
  libgtest-dev libgmock-dev libbenchmark-dev
  desktop-file-utils shared-mime-info dpkg-dev
)

# ensure_packages PACKAGE...: installs those not installed yet (with sudo when not root).
ensure_packages() {
  local missing=() package
  for package in "$@"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
      missing+=("$package")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  local sudo=()
  [ "$(id -u)" -ne 0 ] && sudo=(sudo)
  echo "Installing: ${missing[*]}"
  "${sudo[@]}" apt-get update -q
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -q --no-install-recommends \
    "${missing[@]}"
}

# build PRESET [TARGET...]: configures (once) and builds a CMake preset.
build() {
  local preset="$1"
  shift
  cmake --preset "$preset" -S "$ROOT" >/dev/null
  cmake --build --preset "$preset" ${1:+--target "$@"}
}
