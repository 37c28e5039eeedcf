#!/usr/bin/env bash
# Makes this machine the shop's planning server, in one command (run as root):
#
#   serveur-atelier.sh [--demo | --vide | --depuis FICHIER]
#
#   --demo            the demonstration plan (the default)
#   --vide            a new plan with no data
#   --depuis FICHIER  the database a workstation has used until now (its Dorvanel.gdb, copied
#                     here); it is checked, then copied into the server's own folder
#
# Installs Debian's Firebird server, lets it listen on the network (port 3050, and 3051 for
# the database events), puts the database where the server owns it, creates the database
# user of the workstations with a generated password (kept readable by root only) and prints
# what each workstation needs. A second run changes nothing: an existing database, user and
# password are kept, and the same lines are printed again.
# See atelier-commun.sh for the settings (VESTRELLE_SERVEUR_DOSSIER runs it on a private
# loopback server instead of the system's).
set -euo pipefail
. "$(dirname "$0")/atelier-commun.sh"

source_base=demo
fichier_source=
case "${1:-}" in
  "" | --demo) ;;
  --vide) source_base=vide ;;
  --depuis)
    source_base=fichier
    fichier_source=${2:-}
    [ -n "$fichier_source" ] || erreur "--depuis attend le fichier de la base à reprendre."
    [ -f "$fichier_source" ] || erreur "le fichier « $fichier_source » n'existe pas."
    fichier_source=$(cd "$(dirname "$fichier_source")" && pwd)/$(basename "$fichier_source")
    ;;
  *)
    echo "usage : $0 [--demo | --vide | --depuis FICHIER]" >&2
    exit 2
    ;;
esac

# Debian's packages, when missing; the service starts with them.
installer_paquets() {
  local manquants=() p
  for p in firebird3.0-server firebird3.0-utils; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || manquants+=("$p")
  done
  [ ${#manquants[@]} -eq 0 ] && return 0
  echo "Installation de ${manquants[*]}..."
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -q
  apt-get install -y -q --no-install-recommends "${manquants[@]}"
}

# reglage NOM VALEUR: sets "NOM = VALEUR" in firebird.conf (one active line); true when the
# file changed.
reglage() {
  local nom=$1 valeur=$2 ligne
  ligne="$nom = $valeur"
  if grep -Eq "^[[:space:]]*$nom[[:space:]]*=" "$CONF_FIREBIRD"; then
    grep -Eqx "[[:space:]]*$nom[[:space:]]*=[[:space:]]*${valeur}[[:space:]]*" "$CONF_FIREBIRD" && return 1
    sed -i -E "s|^[[:space:]]*$nom[[:space:]]*=.*$|$ligne|" "$CONF_FIREBIRD"
  else
    printf '\n%s\n' "$ligne" >> "$CONF_FIREBIRD"
  fi
  return 0
}

# Debian's server listens on this machine only: the workstations need it on the network, and
# the events on a fixed port that a firewall can let through. Nothing else is opened.
configurer_reseau() {
  local change=0
  reglage RemoteBindAddress "" && change=1
  reglage RemoteServicePort "$PORT_SERVEUR" && change=1
  reglage RemoteAuxPort "$PORT_EVENEMENTS" && change=1
  if [ $change = 1 ] && repond "$PORT_SERVEUR"; then
    echo "Configuration réseau du serveur modifiée : redémarrage."
    if [ -d /run/systemd/system ] && command -v systemctl > /dev/null; then
      systemctl restart firebird3.0.service
    else
      local pid
      pid=$(cat /run/firebird3.0/fbguard.pid 2>/dev/null || true)
      if [ -n "$pid" ]; then kill "$pid" 2>/dev/null || true; fi
      for _ in $(seq 1 50); do repond "$PORT_SERVEUR" || break; sleep 0.1; done
    fi
  fi
}

# The new database, made under a provisional name and renamed into place once it is checked.
creer_base() {
  local provisoire=$BASE.creation
  rm -f "$provisoire"
  case "$source_base" in
    demo | vide)
      echo "Création de la base ($([ "$source_base" = demo ] && echo démonstration || echo vide)) : $BASE"
      {
        echo "SET NAMES UTF8;"
        echo "SET BAIL ON;"
        echo "CREATE DATABASE '$PREFIXE$provisoire' DEFAULT CHARACTER SET ISO8859_1;"
        echo "INPUT '$VESTRELLE_DB/schema.sql';"
        [ "$source_base" = demo ] && echo "INPUT '$VESTRELLE_DB/demo.sql';"
        echo "COMMIT;"
        echo "COMMENT ON DATABASE IS '$MARQUE_BASE_COMPLETE';"
        echo "COMMIT;"
      } > "$TRAVAIL/creation.sql"
      if ! "$ISQL" -q -b -i "$TRAVAIL/creation.sql" > "$TRAVAIL/creation.log" 2>&1; then
        cat "$TRAVAIL/creation.log" >&2
        rm -f "$provisoire"
        erreur "la création de la base a échoué."
      fi
      ;;
    fichier)
      echo "Vérification de la base du poste : $fichier_source"
      verifier_base "$fichier_source" ||
        erreur "« $fichier_source » ne s'ouvre pas comme une base de planification (est-elle encore ouverte par l'application ?)."
      "$GBAK" -b -g "$fichier_source" "$TRAVAIL/reprise.fbk" < /dev/null > "$TRAVAIL/gbak.log" 2>&1 || {
        cat "$TRAVAIL/gbak.log" >&2
        erreur "la lecture complète de « $fichier_source » a échoué."
      }
      echo "Copie dans le dossier du serveur : $BASE"
      "$GBAK" -c "$TRAVAIL/reprise.fbk" "$PREFIXE$provisoire" < /dev/null > "$TRAVAIL/gbak.log" 2>&1 || {
        cat "$TRAVAIL/gbak.log" >&2
        rm -f "$provisoire"
        erreur "la copie de la base dans le dossier du serveur a échoué."
      }
      ;;
  esac
  verifier_base "$PREFIXE$provisoire" || {
    rm -f "$provisoire"
    erreur "la base créée ne s'ouvre pas comme une base de planification."
  }
  mv "$provisoire" "$BASE"
}

# The workstations' user, with a password generated once and kept for the next runs.
assurer_utilisateur() {
  local existe mdp
  existe=$(sql "$PREFIXE$BASE" "SELECT COUNT(*) FROM SEC\$USERS WHERE SEC\$USER_NAME = '$UTILISATEUR';")
  if [ "$existe" = 1 ] && [ -s "$FICHIER_MOT_DE_PASSE_UTILISATEUR" ]; then
    return 0
  fi
  mdp=$(head -c 12 /dev/urandom | od -An -tx1 | tr -d ' \n')
  mkdir -p "$(dirname "$FICHIER_MOT_DE_PASSE_UTILISATEUR")"
  chmod 700 "$(dirname "$FICHIER_MOT_DE_PASSE_UTILISATEUR")"
  (umask 077 && printf '%s\n' "$mdp" > "$FICHIER_MOT_DE_PASSE_UTILISATEUR")
  if [ "$existe" = 1 ]; then
    echo "Le mot de passe de l'utilisateur $UTILISATEUR était perdu : nouveau mot de passe (à redonner aux postes)."
    sql "$PREFIXE$BASE" "ALTER USER $UTILISATEUR PASSWORD '$mdp' USING PLUGIN Srp;" > /dev/null
  else
    echo "Création de l'utilisateur $UTILISATEUR."
    sql "$PREFIXE$BASE" "CREATE USER $UTILISATEUR PASSWORD '$mdp' USING PLUGIN Srp;" > /dev/null
  fi
}

if [ "$MODE_PRIVE" = 0 ]; then
  [ "$(id -u)" -eq 0 ] || erreur "lancez cette commande en root (sudo $0)."
  installer_paquets
  configurer_reseau
fi
acces_serveur

if [ -e "$BASE" ]; then
  [ "$source_base" = fichier ] &&
    erreur "la base $BASE existe déjà : elle n'est pas remplacée (pour revenir à une sauvegarde : restauration.sh)."
  verifier_base "$PREFIXE$BASE" || erreur "la base existante $BASE ne s'ouvre pas comme une base de planification."
  echo "Base existante conservée : $BASE"
else
  mkdir -p "$(dirname "$BASE")"
  creer_base
fi
assurer_utilisateur
donner_droits "$PREFIXE$BASE"

cat <<TXT

Serveur prêt. Sur chaque poste, une fois :
  vestrelle --base $HOTE_AFFICHE:$BASE --utilisateur $UTILISATEUR
puis donner le mot de passe demandé.

Base : $HOTE_AFFICHE:$BASE
Utilisateur : $UTILISATEUR
Mot de passe : $(cat "$FICHIER_MOT_DE_PASSE_UTILISATEUR")
TXT
if [ "$MODE_PRIVE" = 0 ]; then
  echo "Ports à laisser passer vers ce serveur (pare-feu) : TCP $PORT_SERVEUR et $PORT_EVENEMENTS."
fi
