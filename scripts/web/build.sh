#!/usr/bin/env bash
# Builds the browser version into build-web/page/ (index.html, pindrelle.js, .wasm, .data):
# the libraries once (scripts/web/libs.sh), then the game with emcmake and Ninja.
set -euo pipefail
cd "$(dirname "$0")/../.."
export NODE_PATH=/usr/share/nodejs  # Debian's emscripten needs Debian's node modules (acorn)
scripts/web/libs.sh
jobs=${WEB_JOBS:-$(nproc)}
emcmake cmake -S web -B build-web -G Ninja -DCMAKE_BUILD_TYPE=Release > /dev/null
cmake --build build-web -j "$jobs"
