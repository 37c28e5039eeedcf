#!/usr/bin/env bash
# Checks the include rules that keep the layers apart:
#  - a layer includes only itself and the layers below it;
#  - the planning engine core sees nothing beyond base/ (not base/widgets) and QtCore,
#    so that everything it decides stays testable without a display or a database;
#  - the client library's headers, and the private headers of fb/ that expose them,
#    are included nowhere but in src/fb, and no public header of fb/ pulls them in.
# Usage: test_couches.sh SOURCE_DIR QTCORE_INCLUDE_DIR
set -uo pipefail
racine=$1
qtcore=$2
cd "$racine" || exit 2

# Lowest first; each layer may include the layers before it in this list.
couches=(base fb planning report data controls forms screens dbplanning app)
rang() { local i; for i in "${!couches[@]}"; do [ "${couches[$i]}" = "$1" ] && { echo "$i"; return; }; done; echo -1; }

faults=0
fault() { echo "FAULT: $*"; faults=$((faults + 1)); }

# Quoted includes of a file, one per line.
inclusions_guillemets() { sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*/\1/p' "$1"; }
inclusions_chevrons() { sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*<\([^>]*\)>.*/\1/p' "$1"; }

sources() { find "$@" -type f \( -name '*.h' -o -name '*.cpp' \) 2>/dev/null | sort; }

# 1. Layers point down only.
for f in $(sources src); do
  couche=${f#src/}; couche=${couche%%/*}
  r=$(rang "$couche")
  [ "$r" -lt 0 ] && continue
  while IFS= read -r inc; do
    cible=${inc%%/*}
    [ "$cible" = "$inc" ] && continue            # same folder
    rc=$(rang "$cible")
    [ "$rc" -lt 0 ] && continue
    if [ "$rc" -gt "$r" ]; then fault "$f includes $inc (layer $cible sits above $couche)"; fi
  done < <(inclusions_guillemets "$f")
done

# base/ itself is QtCore only: its widgets sit in base/widgets.
for f in $(find src/base -maxdepth 1 -type f \( -name '*.h' -o -name '*.cpp' \) | sort); do
  while IFS= read -r inc; do
    case $inc in base/widgets/*) fault "$f includes $inc (base/ itself uses QtCore only)";; esac
  done < <(inclusions_guillemets "$f")
done

# 2. The planning engine core: base/ and QtCore only.
entete_standard() {
  # C++ standard headers have no extension and no folder; C headers come as <cxxx>.
  [[ $1 =~ ^[a-z_]+$ ]]
}
for f in $(sources src/planning/core); do
  while IFS= read -r inc; do
    case $inc in
      base/widgets/*) fault "$f includes $inc (the engine core sees no widgets)";;
      base/*|planning/core/*) ;;
      */*) fault "$f includes $inc (the engine core sees only base/ and planning/core/)";;
    esac
  done < <(inclusions_guillemets "$f")
  while IFS= read -r inc; do
    if entete_standard "$inc"; then continue; fi
    case $inc in
      QtCore/*) [ -e "$qtcore/${inc#QtCore/}" ] || fault "$f includes <$inc> (not a QtCore header)";;
      Q*) [ -e "$qtcore/$inc" ] || fault "$f includes <$inc> (not a QtCore header)";;
      *) fault "$f includes <$inc> (the engine core depends on QtCore only)";;
    esac
  done < <(inclusions_chevrons "$f")
done

# 3. The client library stays inside src/fb.
entete_client() { case $1 in firebird/*|ibase.h|iberror.h|ib_util.h) return 0;; esac; return 1; }
# fb/ headers that expose the client library, directly or through another fb/ header.
declare -A expose=()
changement=1
while [ $changement = 1 ]; do
  changement=0
  for h in src/fb/*.h; do
    nom=fb/${h#src/fb/}
    [ -n "${expose[$nom]:-}" ] && continue
    pris=0
    while IFS= read -r inc; do entete_client "$inc" && pris=1; done < <(inclusions_chevrons "$h")
    while IFS= read -r inc; do [ -n "${expose[$inc]:-}" ] && pris=1; done < <(inclusions_guillemets "$h")
    if [ $pris = 1 ]; then expose[$nom]=1; changement=1; fi
  done
done
for nom in "${!expose[@]}"; do
  case $nom in *_p.h) ;; *) fault "src/$nom exposes the Firebird client headers but is not a private header (_p.h)";; esac
done
for f in $(sources src tests); do
  case $f in src/fb/*) continue;; esac
  while IFS= read -r inc; do
    entete_client "$inc" && fault "$f includes <$inc> (only src/fb talks to the Firebird client)"
  done < <(inclusions_chevrons "$f")
  while IFS= read -r inc; do
    case $inc in fb/*_p.h) fault "$f includes $inc (a private header of fb/)";; esac
    [ -n "${expose[$inc]:-}" ] && fault "$f includes $inc, which exposes the Firebird client"
  done < <(inclusions_guillemets "$f")
done

if [ $faults -gt 0 ]; then
  echo "$faults include(s) break the layer rules"
  exit 1
fi
echo "Every include keeps to the layer rules."
