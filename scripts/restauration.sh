#!/usr/bin/env bash
# Puts a backup made by sauvegarde.sh back in place of the planning database (run as root on
# the server, every workstation closed):
#
#   restauration.sh FICHIER.fbk
#
# The backup is restored under a new name beside the database and opened as a planning
# database; only then is the database shut and swapped with it. The previous database stays
# beside it, renamed <base>.avant-restauration-AAAAMMJJ-HHMMSS. Refused while a workstation
# is attached; a backup that does not restore or check leaves the database untouched.
set -euo pipefail
. "$(dirname "$0")/atelier-commun.sh"

[ $# -eq 1 ] || {
  echo "usage : $0 FICHIER.fbk" >&2
  exit 2
}
fichier=$1
[ -f "$fichier" ] && [ -r "$fichier" ] || erreur "la sauvegarde « $fichier » n'existe pas ou n'est pas lisible."

acces_serveur
DSN=$PREFIXE$BASE
existe=0
[ -e "$BASE" ] && existe=1

refuser_si_postes() {
  local restants
  restants=$(postes_connectes "$DSN") || erreur "impossible de lister les postes connectés à $DSN."
  if [ -n "$restants" ]; then
    echo "Postes connectés à la base :" >&2
    printf '  %s\n' "$restants" >&2
    erreur "restauration refusée tant que des postes sont connectés : fermez l'application sur ces postes."
  fi
}
[ $existe = 1 ] && refuser_si_postes

moment=$(horodatage)
nouvelle=$BASE.restauration-$moment
echo "Restauration de $fichier sous $nouvelle..."
if ! "$GBAK" -c "$fichier" "$PREFIXE$nouvelle" < /dev/null > "$TRAVAIL/gbak.log" 2>&1; then
  cat "$TRAVAIL/gbak.log" >&2
  rm -f "$nouvelle"
  erreur "la sauvegarde ne se restaure pas ($(tail -1 "$TRAVAIL/gbak.log")) ; la base en place n'est pas modifiée."
fi
if ! verifier_base "$PREFIXE$nouvelle"; then
  rm -f "$nouvelle"
  erreur "la sauvegarde restaurée ne s'ouvre pas comme une base de planification ; la base en place n'est pas modifiée."
fi
donner_droits "$PREFIXE$nouvelle"

if [ $existe = 1 ]; then
  # Shut, so that no workstation attaches between the last look and the swap; a workstation
  # attached meanwhile makes the shutdown fail, and the restore stops there.
  refuser_si_postes
  if ! "$GFIX" -shut full -attach 0 "$DSN" > "$TRAVAIL/gfix.log" 2>&1; then
    cat "$TRAVAIL/gfix.log" >&2
    rm -f "$nouvelle"
    erreur "impossible de fermer la base en place (un poste vient-il de se connecter ?) ; elle n'est pas modifiée."
  fi
  precedente=$BASE.avant-restauration-$moment
  mv "$BASE" "$precedente"
  echo "Base précédente conservée (fermée) : $precedente"
fi
mv "$nouvelle" "$BASE"
verifier_base "$DSN" || erreur "la base restaurée en place ne s'ouvre pas."
echo "Base restaurée : $BASE (depuis $fichier)"
