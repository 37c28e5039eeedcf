#!/usr/bin/env bash
# Installs what is missing, builds the application and its database tool (the tests and
# benchmarks wait for scripts/test.sh and scripts/bench.sh), creates the demonstration
# database when it does not exist yet, and starts the application on it (extra arguments go
# to the application: /multi, /debug).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
TARGETS="vestrelle vestrelle_creerbase" bash scripts/build.sh
BUILD_DIR=${BUILD_DIR:-build}
APP_DIR="$BUILD_DIR/src/app"
# Without the setting "Alias" the program opens Dorvanel.gdb next to its executable: that is
# where the demonstration database goes (kept when it exists).
"$BUILD_DIR/src/data/vestrelle_creerbase" "$APP_DIR/Dorvanel.gdb"

APP="$APP_DIR/vestrelle"
if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  cat <<'TXT'

Aucun affichage graphique n'est disponible (ni DISPLAY ni WAYLAND_DISPLAY).
L'application est construite et sa base de démonstration prête ; lancez-la depuis une
session graphique, ou sous un écran virtuel :
  xvfb-run -s "-screen 0 1600x900x24" bash scripts/run.sh
TXT
  exit 1
fi
exec "$APP" "$@"
