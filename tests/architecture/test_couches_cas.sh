#!/usr/bin/env bash
# The layer check itself: each case lays out a tiny source tree holding one bad include
# and expects test_couches.sh to name it; a sound tree must pass.
# Usage: test_couches_cas.sh CHECK_SCRIPT QTCORE_INCLUDE_DIR
set -uo pipefail
check=$1
qtcore=$2
echecs=0

# file | content | text the check must print ("" = the tree must pass)
cas=(
  'src/planning/core/a.cpp|#include "base/datetime.h"\n#include <QString>\n#include <vector>|'
  'src/planning/core/a.cpp|#include <QColor>|<QColor> (not a QtCore header)'
  'src/planning/core/a.cpp|#include "base/widgets/couleurs.h"|the engine core sees no widgets'
  'src/planning/core/a.cpp|#include "planning/widgets/monscrollbar.h"|the engine core sees only base/'
  'src/planning/core/a.cpp|#include <gtest/gtest.h>|depends on QtCore only'
  'src/base/a.cpp|#include "base/widgets/couleurs.h"|base/ itself uses QtCore only'
  'src/fb/a.cpp|#include "planning/core/unof.h"|layer planning sits above fb'
  'src/controls/a.cpp|#include <firebird/Interface.h>|only src/fb talks to the Firebird client'
  'tests/data/a.cpp|#include <ibase.h>|only src/fb talks to the Firebird client'
  'src/data/a.cpp|#include "fb/interne_p.h"|a private header of fb/'
  'src/fb/public.h|#include "fb/relais.h"|src/fb/public.h exposes the Firebird client headers'
  'src/data/a.cpp|#include "fb/public.h"|which exposes the Firebird client'
)

for c in "${cas[@]}"; do
  IFS='|' read -r fichier contenu attendu <<<"$c"
  arbre=$(mktemp -d)
  mkdir -p "$arbre/src/fb" "$arbre/$(dirname "$fichier")"
  # A private header that may expose the client, and a public one that relays it.
  printf '#include <firebird/Interface.h>\n' >"$arbre/src/fb/interne_p.h"
  printf '#include <firebird/Interface.h>\n' >"$arbre/src/fb/relais.h"
  [ "$fichier" = src/fb/public.h ] || printf '#pragma once\n' >"$arbre/src/fb/public.h"
  # relais.h is only needed by the case that relays through it.
  [ "$fichier" = src/fb/public.h ] || rm "$arbre/src/fb/relais.h"
  [ "$fichier" = src/data/a.cpp ] && [ "$attendu" = "which exposes the Firebird client" ] && {
    printf '#include "fb/interne_p.h"\n' >"$arbre/src/fb/public.h"; }
  printf "$contenu\n" >"$arbre/$fichier"
  sortie=$(bash "$check" "$arbre" "$qtcore" 2>&1); rc=$?
  if [ -z "$attendu" ]; then
    [ $rc = 0 ] || { echo "ECHEC: $fichier sound but refused: $sortie"; echecs=$((echecs + 1)); }
  elif [ $rc = 0 ] || ! grep -qF -- "$attendu" <<<"$sortie"; then
    echo "ECHEC: $fichier ($contenu) should give '$attendu', got: $sortie"; echecs=$((echecs + 1))
  fi
  rm -rf "$arbre"
done
[ $echecs = 0 ] && echo "${#cas[@]} cases: the check names every bad include." || exit 1
