#!/usr/bin/env bash
# Sets up a Debian 12 machine for Pindrelle and builds it.
#   scripts/setup.sh play [ARGS...]   install what is missing, build, play in a window (ARGS go
#                           to the game, e.g. --quit-after 10)
#   scripts/setup.sh test   install what is missing, build, run every test (unit tests, the
#                           same under address+undefined sanitizers, end-to-end, real window,
#                           then a minute of fuzzing per fuzz target)
#   scripts/setup.sh web    install what is missing, build the browser version (build-web/) and
#                           serve it on 127.0.0.1 (PORT, default 8080); prints the address
#   scripts/setup.sh build  install what is missing and build only
set -euo pipefail
cd "$(dirname "$0")/.."
mode="${1:-build}"
[ $# -gt 0 ] && shift

packages=(
  g++ cmake ninja-build pkg-config python3
  libsdl2-dev libsdl2-ttf-dev libsdl2-mixer-dev libbox2d-dev libsqlite3-dev
  nlohmann-json3-dev libpng-dev libgtest-dev libgmock-dev libbenchmark-dev
  fonts-dejavu-core xvfb xauth
  # The fuzz targets: clang, libFuzzer and the sanitizer runtimes (a recommends of clang,
  # so named here: the install skips recommends).
  clang libfuzzer-14-dev libclang-rt-14-dev
  # The browser version: Emscripten, tclsh and make (SQLite's one-file source is generated),
  # the unpackers of the libraries' sources, the glyph rasteriser, and the browser and node
  # the web test drives it with (ca-certificates for npm's registry).
  emscripten tcl make xz-utils bzip2 libstb-dev chromium nodejs ca-certificates
)
# The tests' full-screen switch in a real window needs a window manager to honour it (Xvfb has
# none) and a key sender to press F11.
[ "$mode" = test ] && packages+=(openbox xdotool)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
# npm for the web test's one package (puppeteer-core); a node from elsewhere may bring its own.
command -v npm > /dev/null || missing+=(npm)
if [ ${#missing[@]} -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  as_root=()
  [ "$(id -u)" -ne 0 ] && as_root=(sudo)
  "${as_root[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

jobs=$(nproc)
# Line tables only (-g1): crash reports keep their lines, the build stays fast on 2 cores.
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" > /dev/null
cmake --build build -j "$jobs"

case "$mode" in
  play)
    exec build/pindrelle "$@"
    ;;
  test)
    ctest --test-dir build --output-on-failure -j "$jobs"
    # The unit tests again under address + undefined-behaviour sanitizers, leak checks on: a
    # test process that ends with memory it never freed fails.
    cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O0 -g1" -DPINDRELLE_SANITIZE=ON \
      -DPINDRELLE_GAME=OFF -DPINDRELLE_BENCH=OFF > /dev/null
    cmake --build build-asan -j "$jobs"
    ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
      ctest --test-dir build-asan --output-on-failure -j "$jobs"
    # The browser version in headless Chromium (its libraries are built once and kept in build-web/).
    scripts/web/build.sh
    [ -d node_modules/puppeteer-core ] || npm ci --no-audit --no-fund
    node tests/web/test_web.js
    # End-to-end cases of the protocol run against the page: Level1's play (the protocol's
    # commands answered by pindrelle.command in headless Chromium).
    python3 tests/e2e/test_level1.py tests/web/pindrelle-web.js
    # The fuzz targets, about a minute each, under the same sanitizers.
    FUZZ_JOBS="$jobs" scripts/fuzz.sh
    ;;
  web)
    scripts/web/build.sh
    port="${PORT:-8080}"
    echo "setup: the game is at http://127.0.0.1:$port/ (Ctrl+C stops the server)"
    exec python3 -m http.server --bind 127.0.0.1 --directory build-web/page "$port"
    ;;
  build) ;;
  *)
    echo "usage: scripts/setup.sh [play|test|web|build]" >&2
    exit 2
    ;;
esac
