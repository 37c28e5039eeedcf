#!/usr/bin/env bash
# Installs what is missing, builds, and runs the whole test suite through CTest.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh
BUILD_DIR=${BUILD_DIR:-build}
export QT_QPA_PLATFORM=offscreen
# The embedded engine keeps its shared locks in mapped files of one folder per machine
# (/tmp/firebird). A process killed while holding one leaves it held, and every later
# process waits for it for ever: each run gets a folder of its own, removed at the end.
FIREBIRD_LOCK=$(mktemp -d "${TMPDIR:-/tmp}/vestrelle-verrous.XXXXXX")
export FIREBIRD_LOCK
# Messages and sorting as the tests expect them, whatever the machine's locale.
export LC_ALL=C.UTF-8
trap 'rm -rf "$FIREBIRD_LOCK"' EXIT
cd "$BUILD_DIR"
ctest --output-on-failure --parallel "${JOBS:-$(nproc)}" "$@"
