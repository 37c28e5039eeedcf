#!/usr/bin/env bash
# The nightly backup of the planning database, on the server (run as root, from cron or a
# systemd timer):
#
#   sauvegarde.sh DESTINATION
#
# 1. refuses a DESTINATION that is not a writable folder (before anything else);
# 2. announces the backup: every open workstation closes (the database event SP_SAUVEGARDE);
# 3. waits until no workstation is attached (VESTRELLE_ATTENTE_POSTES seconds, 120 by
#    default); one that stays is named, and the backup goes on (it is consistent anyway);
# 4. backs the database up with Firebird's gbak into DESTINATION/vestrelle-AAAAMMJJ-HHMMSS.fbk;
# 5. checks it: restores it to a scratch file and opens it as a planning database;
# 6. keeps the VESTRELLE_SAUVEGARDES_GARDEES (7 by default) newest backups of DESTINATION.
# One French line per run goes to the system log (tag vestrelle-sauvegarde; to the file
# VESTRELLE_JOURNAL instead when set). A failed or unverified backup exits non-zero, leaves
# no file under a backup's name and removes no older backup.
set -euo pipefail
. "$(dirname "$0")/atelier-commun.sh"

GARDEES=${VESTRELLE_SAUVEGARDES_GARDEES:-7}
ATTENTE=${VESTRELLE_ATTENTE_POSTES:-120}

journal() {
  if [ -n "${VESTRELLE_JOURNAL:-}" ]; then
    printf '%s %s\n' "$(date '+%F %T')" "$1" >> "$VESTRELLE_JOURNAL"
  else
    logger -t vestrelle-sauvegarde -- "$1" 2>/dev/null || true
  fi
}

echec() {
  echo "ERREUR : $1" >&2
  journal "Sauvegarde de la base de planification en échec : $1"
  exit 1
}

[ $# -eq 1 ] || {
  echo "usage : $0 DESTINATION" >&2
  exit 2
}
destination=$1
[[ "$GARDEES" =~ ^[1-9][0-9]*$ ]] || echec "VESTRELLE_SAUVEGARDES_GARDEES doit être un nombre d'au moins 1 (« $GARDEES »)."

# Root writes through the permission bits: only a real write tells.
[ -d "$destination" ] || echec "la destination « $destination » n'est pas un dossier existant."
destination=$(cd "$destination" && pwd)
sonde=$(mktemp "$destination/.vestrelle-sonde.XXXXXX" 2>/dev/null) ||
  echec "la destination « $destination » n'est pas accessible en écriture."
rm -f "$sonde"

acces_serveur
[ -e "$BASE" ] || echec "la base $BASE n'existe pas."
DSN=$PREFIXE$BASE

sql "$DSN" "EXECUTE PROCEDURE SP_ANNONCE_SAUVEGARDE;" > /dev/null ||
  echec "impossible d'annoncer la sauvegarde aux postes (la base $DSN répond-elle ?)."
restants=
for _ in $(seq 1 "$ATTENTE"); do
  restants=$(postes_connectes "$DSN") || echec "impossible de lister les postes connectés."
  [ -z "$restants" ] && break
  sleep 1
done
if [ -n "$restants" ]; then
  echo "ATTENTION : encore connecté(s) après ${ATTENTE} s (sauvegarde faite quand même, sans leurs modifications non enregistrées) :" >&2
  printf '  %s\n' "$restants" >&2
fi

nom=vestrelle-$(horodatage).fbk
provisoire=$destination/.$nom.partiel
trap 'rm -rf "$TRAVAIL" "$provisoire"' EXIT
if ! "$GBAK" -b "$DSN" "$provisoire" < /dev/null > "$TRAVAIL/gbak.log" 2>&1; then
  cat "$TRAVAIL/gbak.log" >&2
  echec "gbak n'a pas pu sauvegarder $DSN dans $destination ($(tail -1 "$TRAVAIL/gbak.log"))."
fi

# The check: the backup restored by this machine's engine into a scratch file, then opened.
if ! "$GBAK" -c "$provisoire" "$TRAVAIL/verification.fdb" < /dev/null > "$TRAVAIL/gbak.log" 2>&1; then
  cat "$TRAVAIL/gbak.log" >&2
  echec "la sauvegarde écrite ne se restaure pas ($(tail -1 "$TRAVAIL/gbak.log")) : elle est écartée."
fi
verifier_base "$TRAVAIL/verification.fdb" ||
  echec "la sauvegarde restaurée ne s'ouvre pas comme une base de planification : elle est écartée."
rm -f "$TRAVAIL/verification.fdb"
mv "$provisoire" "$destination/$nom"

# The oldest beyond the kept number go, once the new one is safe.
supprimees=0
while IFS= read -r ancienne; do
  rm -f "$destination/$ancienne"
  supprimees=$((supprimees + 1))
done < <(cd "$destination" && ls -1 | grep -E '^vestrelle-[0-9]{8}-[0-9]{6}\.fbk$' | sort -r | tail -n +$((GARDEES + 1)))

taille=$(du -h "$destination/$nom" | cut -f1)
ligne="Sauvegarde de la base de planification réussie et vérifiée : $destination/$nom ($taille)"
[ $supprimees -gt 0 ] && ligne="$ligne ; $supprimees ancienne(s) supprimée(s)"
[ -n "$restants" ] && ligne="$ligne ; poste(s) resté(s) connecté(s) : $(printf '%s' "$restants" | paste -sd, -)"
journal "$ligne"
echo "$ligne"
