#!/usr/bin/env bash
# Installs what is missing, builds, creates the demonstration database when it does not exist
# yet, and starts the application.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh
BUILD_DIR=${BUILD_DIR:-build}
APP_DIR="$BUILD_DIR/src/app"
# The program looks for its database next to its executable.
BASE=${VESTRELLE_BASE:-$APP_DIR/Dorvanel.gdb}
mkdir -p "$(dirname "$BASE")"
"$BUILD_DIR/src/data/vestrelle_creerbase" "$BASE"

# Until the main window is complete, the furthest working state is the planning chart with
# its waiting list: the demonstration program shows them.
cat <<'TXT'

La fenêtre principale de l'application n'existe pas encore. Ce qui est construit à ce jour :
  - le moteur de planification (modèle, calendriers, ordonnancement, annulation) ;
  - le diagramme de planification et la liste d'attente (glisser-déposer, infobulles, zoom) ;
  - l'accès à la base Firebird, le schéma, les données de démonstration (ci-dessus) ;
  - le stockage des réglages par utilisateur ;
  - la fiche de base, la barre de gestion des enregistrements, la grille triable ;
  - les contrôles de base (barres de défilement, dates et heures, jauge, boutons...).
Suite de tests : bash scripts/test.sh      Mesures : bash scripts/bench.sh
TXT
DEMO="$BUILD_DIR/src/planning/demo/vestrelle_demo_planning"
if [ -x "$DEMO" ]; then
  echo "Démonstration du planning : $DEMO"
  if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
    exec "$DEMO" "$@"
  fi
fi
