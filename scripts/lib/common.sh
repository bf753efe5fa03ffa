# Shared by the scripts: the Debian packages the project needs, installed when missing.
# shellcheck shell=bash

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"

# What building and running the programs need on a Debian 12 base system.
RUN_PACKAGES=(
  cmake ninja-build g++ pkg-config
  qt6-base-dev libgl-dev fonts-dejavu-core zlib1g-dev libdeflate-dev
  libtinygltf-dev libstb-dev libcli11-dev
)

# What building, testing and running need: the above, the test and benchmark
# libraries, the desktop tools the install tests use (desktop-file-validate,
# update-mime-database), dpkg-shlibdeps for `cpack -G DEB` and assimp (a
# glTF importer the export tests read the rigs back with).
BASE_PACKAGES=(
  "${RUN_PACKAGES[@]}"
  libgtest-dev libgmock-dev libbenchmark-dev
  desktop-file-utils shared-mime-info dpkg-dev assimp-utils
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

# The Khronos glTF validator, which the export tests run on what they write.
GLTF_VALIDATOR_VERSION="2.0.0-dev.3.10"
GLTF_VALIDATOR_DIR="$ROOT/build/gltf-validator"

# ensure_gltf_validator: installs Node.js and the validator when missing.
ensure_gltf_validator() {
  # The machine's own Node.js may bring npm with it; Debian's packages otherwise.
  if ! command -v node >/dev/null || ! command -v npm >/dev/null; then
    ensure_packages nodejs npm
  fi
  local installed="$GLTF_VALIDATOR_DIR/node_modules/gltf-validator/package.json"
  if [ -f "$installed" ] && grep -q "\"version\": \"$GLTF_VALIDATOR_VERSION\"" "$installed"; then
    return 0
  fi
  echo "Installing gltf-validator $GLTF_VALIDATOR_VERSION"
  mkdir -p "$GLTF_VALIDATOR_DIR"
  npm install --prefix "$GLTF_VALIDATOR_DIR" --no-audit --no-fund --loglevel=error \
    "gltf-validator@$GLTF_VALIDATOR_VERSION"
}

# build PRESET [TARGET...]: configures (once) and builds a CMake preset.
build() {
  local preset="$1"
  shift
  cmake --preset "$preset" -S "$ROOT" >/dev/null
  cmake --build --preset "$preset" ${1:+--target "$@"}
}
