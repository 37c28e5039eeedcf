#!/usr/bin/env bash
# Configures and builds the project into build/ (or $BUILD_DIR) with Ninja: everything, or
# only the targets named in $TARGETS (space-separated).
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build}
if [ ! -f "$BUILD_DIR/build.ninja" ]; then
  cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=${BUILD_TYPE:-RelWithDebInfo} "$@"
fi
cibles=()
for t in ${TARGETS:-}; do cibles+=(--target "$t"); done
cmake --build "$BUILD_DIR" --parallel "${JOBS:-$(nproc)}" "${cibles[@]}"
