#!/usr/bin/env bash
# One entry point for a fresh Debian 12 machine:
#   tools/quaymora.sh run [game switches...]   set up, build, start the game
#   tools/quaymora.sh test                     set up, build, run every test (plain and sanitized)
#                                              and each fuzz target for a bounded time
#   tools/quaymora.sh setup                    only install what is missing
set -euo pipefail
cd "$(dirname "$0")/.."

DEB_PACKAGES=(
  build-essential cmake ninja-build pkg-config git
  libsdl2-dev libgles-dev libegl-dev libgl1-mesa-dri libglm-dev
  nlohmann-json3-dev libstb-dev libtinygltf-dev
  libfreetype-dev libharfbuzz-dev libfribidi-dev
  libcurl4-openssl-dev libssl-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-noto-core fonts-noto-color-emoji fonts-dejavu-core
  clang libclang-rt-14-dev
)
# npm comes from Debian only when the machine has none: a Node.js installed another way brings its
# own npm, and Debian's npm package conflicts with it.
if [ -f package.json ] && ! command -v npm >/dev/null 2>&1; then
  DEB_PACKAGES+=(nodejs npm)
fi

missing_debs() {
  local p out=()
  for p in "${DEB_PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || out+=("$p")
  done
  echo "${out[@]:-}"
}

install_debs() {
  local missing
  missing=$(missing_debs)
  [ -z "$missing" ] && return 0
  echo "Installing Debian packages: $missing"
  local sudo=""
  if [ "$(id -u)" -ne 0 ]; then
    if command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
      sudo="sudo"
    else
      echo "These Debian packages are missing: $missing" >&2
      echo "Install them as root:  apt-get install $missing" >&2
      exit 1
    fi
  fi
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends $missing ||
    { $sudo apt-get update && $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends $missing; }
}

install_npm() {
  # Fonts come from npm packages; they land in node_modules/ beside the game, never in git.
  [ -f package.json ] || return 0
  if [ -d node_modules ] && [ node_modules -nt package.json ]; then return 0; fi
  echo "Installing npm packages from package.json"
  npm install --no-audit --no-fund --no-package-lock --loglevel=error
  touch node_modules
}

# QM_JOBS caps the parallel build and test jobs on a machine shared with others.
jobs() { echo "${QM_JOBS:-$(nproc 2>/dev/null || echo 2)}"; }

# libFuzzer comes with clang and its runtime package; without either, fuzzing is skipped.
have_fuzzer() {
  command -v clang++ >/dev/null 2>&1 || return 1
  echo 'extern "C" int LLVMFuzzerTestOneInput(const unsigned char*, unsigned long) { return 0; }' |
    clang++ -x c++ -fsanitize=fuzzer,address - -o /dev/null >/dev/null 2>&1
}

build() {  # build <preset>
  cmake --preset "$1" >/dev/null
  cmake --build --preset "$1" -j "$(jobs)"
}

cmd=${1:-run}
[ $# -gt 0 ] && shift
case "$cmd" in
  setup)
    install_debs
    install_npm
    ;;
  run)
    install_debs
    install_npm
    build default
    exec ./build/quaymora "$@"
    ;;
  test)
    install_debs
    install_npm
    build default
    build asan
    export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
    export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
    status=0
    ctest --preset default -j "$(jobs)" || status=1
    ctest --preset asan -j "$(jobs)" || status=1
    # The fuzz targets, each for a bounded time (fuzz/CMakeLists.txt), side by side on two cores.
    if have_fuzzer; then
      build fuzz
      ctest --preset fuzz -j 2 || status=1
    else
      echo "Fuzzing skipped: clang with libFuzzer (clang, libclang-rt-14-dev) is not installed"
    fi
    exit $status
    ;;
  *)
    echo "usage: tools/quaymora.sh run|test|setup [switches...]" >&2
    exit 2
    ;;
esac
