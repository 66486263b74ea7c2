#!/usr/bin/env bash
# One entry point for a fresh Debian 12 machine:
#   tools/quaymora.sh run [game switches...]   set up, build, start the game
#   tools/quaymora.sh test                     set up, build, run every test (plain and sanitized)
#                                              and each fuzz target for a bounded time
#   tools/quaymora.sh web                      set up, build the browser build and serve it on
#                                              http://127.0.0.1:8080/ (QM_WEB_PORT sets the port)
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
# The browser build and its test: Debian's Emscripten (with binaryen and acorn for its optimiser),
# dpkg-dev to unpack the libraries' source packages, and Chromium for the test.
WEB_DEB_PACKAGES=(emscripten binaryen node-acorn dpkg-dev chromium chromium-driver)
# npm comes from Debian only when the machine has none: a Node.js installed another way brings its
# own npm, and Debian's npm package conflicts with it.
if [ -f package.json ] && ! command -v npm >/dev/null 2>&1; then
  DEB_PACKAGES+=(nodejs npm)
fi

missing_debs() {  # missing_debs [package...]  (default: DEB_PACKAGES)
  local p out=() want=("$@")
  [ $# -eq 0 ] && want=("${DEB_PACKAGES[@]}")
  for p in "${want[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || out+=("$p")
  done
  echo "${out[@]:-}"
}

as_root() {  # prints the command prefix that runs as root, or fails
  if [ "$(id -u)" -eq 0 ]; then echo ""; return 0; fi
  if command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then echo "sudo"; return 0; fi
  return 1
}

install_debs() {  # install_debs [package...]  (default: DEB_PACKAGES)
  local missing
  missing=$(missing_debs "$@")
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

# apt-get source needs a deb-src entry; Debian's images ship only binary ones. The entry added
# mirrors the machine's own first Debian entry (its address and suite), so the sources match the
# installed packages.
ensure_deb_src() {
  apt-get source --print-uris -qq libsdl2 >/dev/null 2>&1 && return 0
  local sudo uri suite file=/etc/apt/sources.list.d/quaymora-src.sources
  sudo=$(as_root) || { echo "Add a deb-src entry for apt-get source (as root), then run again" >&2; exit 1; }
  uri=$(sed -n 's/^URIs: *//p' /etc/apt/sources.list.d/debian.sources 2>/dev/null | head -n1)
  [ -n "$uri" ] || uri=$(awk '$1 == "deb" && $2 ~ /^http/ {print $2; exit}' /etc/apt/sources.list 2>/dev/null)
  suite=$(. /etc/os-release && echo "$VERSION_CODENAME")
  [ -n "$uri" ] && [ -n "$suite" ] || { echo "Cannot tell the Debian mirror or suite for deb-src" >&2; exit 1; }
  echo "Adding a deb-src entry for $suite ($file)"
  printf 'Types: deb-src\nURIs: %s\nSuites: %s\nComponents: main\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n' \
    "$uri" "$suite" | $sudo tee "$file" >/dev/null
  $sudo apt-get update -qq
}

# The browser build's own set-up: its packages, the source entry, and the WebAssembly libraries
# built once into the cache outside the checkout (web/build-deps.sh).
web_deps_ready() {
  local l prefix=${QM_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/quaymora/web}/prefix
  for l in sdl2 brotli freetype harfbuzz fribidi; do [ -f "$prefix/.built-$l" ] || return 1; done
}

setup_web() {
  install_debs "${WEB_DEB_PACKAGES[@]}"
  web_deps_ready && return 0
  ensure_deb_src
  QM_JOBS=$(jobs) bash web/build-deps.sh
}

build_web() {
  # shellcheck source=../web/env.sh
  . web/env.sh
  cmake --preset web >/dev/null
  cmake --build --preset web -j "$(jobs)"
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
    # The browser build in headless Chromium (web/browser_test.mjs). A machine where the web
    # packages cannot be installed skips it with one line.
    if [ -z "$(missing_debs "${WEB_DEB_PACKAGES[@]}")" ] || as_root >/dev/null; then
      setup_web
      build_web
      node web/browser_test.mjs build-web/page build-web/browser-test || status=1
    else
      echo "Browser test skipped: Chromium and Emscripten (${WEB_DEB_PACKAGES[*]}) are not installed"
    fi
    exit $status
    ;;
  web)
    install_debs
    install_npm
    setup_web
    build_web
    exec node web/serve.mjs build-web/page "${QM_WEB_PORT:-8080}"
    ;;
  *)
    echo "usage: tools/quaymora.sh run|test|web|setup [switches...]" >&2
    exit 2
    ;;
esac
