# What the shop's server scripts share (serveur-atelier.sh, sauvegarde.sh, restauration.sh):
# where the server, its database and its administrator's password are, how to reach them,
# and the check that a file is a complete planning database. Sourced, never run.
#
# By default everything is the system's: Debian's Firebird server on port 3050, the database
# in /var/lib/firebird/3.0/data, the administrator's password in
# /etc/firebird/3.0/SYSDBA.password. VESTRELLE_SERVEUR_DOSSIER=DIR runs the scripts on the
# private loopback server of scripts/firebird-server.sh instead (its own port, password and
# data/ folder): for the tests, and for trying the scripts without touching the system.
#
# Other settings, all optional:
#   VESTRELLE_BASE          the database file on the server (default: vestrelle.fdb in the
#                           server's data folder)
#   VESTRELLE_UTILISATEUR   the workstations' database user (default VESTRELLE)
#   VESTRELLE_HOTE          the server's name as the workstations reach it (default: this
#                           machine's name)
#   VESTRELLE_DB            the folder of schema.sql and demo.sql (default: db/ of the sources)

# Passwords never go on a command line (other users see those): the Firebird tools read
# ISC_USER and ISC_PASSWORD from the environment.

ATELIER_SCRIPTS=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
ISQL=${ISQL:-$(command -v isql-fb || command -v isql || echo isql-fb)}
GBAK=${GBAK:-$(command -v gbak || echo gbak)}
GFIX=${GFIX:-$(command -v gfix || echo gfix)}
VESTRELLE_DB=${VESTRELLE_DB:-$ATELIER_SCRIPTS/../db}
UTILISATEUR=${VESTRELLE_UTILISATEUR:-VESTRELLE}
UTILISATEUR=${UTILISATEUR^^}
# The description every complete planning database carries (the program's creation writes
# it last; a file without it is a creation cut short, or not one of ours).
MARQUE_BASE_COMPLETE="Base de planification : création terminée"
# The port the workstations reach, and the one the server sends the database events on
# (fixed, so that a firewall can let it through).
PORT_SERVEUR=3050
PORT_EVENEMENTS=3051

if [ -n "${VESTRELLE_SERVEUR_DOSSIER:-}" ]; then
  MODE_PRIVE=1
  mkdir -p "$VESTRELLE_SERVEUR_DOSSIER"
  SERVEUR_DOSSIER=$(cd "$VESTRELLE_SERVEUR_DOSSIER" && pwd)
  DOSSIER_DONNEES=$SERVEUR_DOSSIER/data
  FICHIER_MOT_DE_PASSE_UTILISATEUR=$SERVEUR_DOSSIER/utilisateur-base
else
  MODE_PRIVE=0
  DOSSIER_DONNEES=/var/lib/firebird/3.0/data
  CONF_FIREBIRD=/etc/firebird/3.0/firebird.conf
  FICHIER_SYSDBA=/etc/firebird/3.0/SYSDBA.password
  FICHIER_MOT_DE_PASSE_UTILISATEUR=/etc/vestrelle/utilisateur-base
fi
BASE=${VESTRELLE_BASE:-$DOSSIER_DONNEES/vestrelle.fdb}

# A message for whoever runs the script, then the end.
erreur() {
  echo "ERREUR : $*" >&2
  exit 1
}

# Starts the server when it does not answer, and sets the administrator's access: ISC_USER,
# ISC_PASSWORD and PREFIXE (what goes before the path to reach a database through it).
acces_serveur() {
  if [ "$MODE_PRIVE" = 1 ]; then
    local lancement port mdp
    lancement=$(bash "$ATELIER_SCRIPTS/firebird-server.sh" start "$SERVEUR_DOSSIER") ||
      erreur "le serveur Firebird privé de $SERVEUR_DOSSIER ne démarre pas."
    read -r port mdp <<< "$lancement"
    PREFIXE="127.0.0.1/$port:"
    HOTE_AFFICHE="127.0.0.1/$port"
    export ISC_USER=SYSDBA ISC_PASSWORD=$mdp
  else
    [ -r "$FICHIER_SYSDBA" ] ||
      erreur "impossible de lire $FICHIER_SYSDBA (lancez la commande en root, avec sudo)."
    demarrer_serveur_systeme
    PREFIXE="localhost:"
    HOTE_AFFICHE=${VESTRELLE_HOTE:-$(hostname -f 2>/dev/null || hostname)}
    # shellcheck disable=SC1090
    . "$FICHIER_SYSDBA"
    export ISC_USER=${ISC_USER:-SYSDBA} ISC_PASSWORD
  fi
}

repond() {
  (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null
}

# Debian's service: through systemd when it runs, otherwise its guardian started directly
# (containers and machines without systemd).
demarrer_serveur_systeme() {
  repond "$PORT_SERVEUR" && return 0
  if [ -d /run/systemd/system ] && command -v systemctl > /dev/null; then
    systemctl enable --now firebird3.0.service > /dev/null 2>&1 || true
  fi
  if ! repond "$PORT_SERVEUR"; then
    mkdir -p /run/firebird3.0
    chown firebird:firebird /run/firebird3.0
    if command -v start-stop-daemon > /dev/null; then
      start-stop-daemon --start --quiet --oknodo --chuid firebird:firebird \
        --exec /usr/sbin/fbguard -- -daemon -forever -pidfile /run/firebird3.0/fbguard.pid
    else
      runuser -u firebird -- /usr/sbin/fbguard -daemon -forever -pidfile /run/firebird3.0/fbguard.pid
    fi
  fi
  local _
  for _ in $(seq 1 100); do
    repond "$PORT_SERVEUR" && return 0
    sleep 0.1
  done
  erreur "le serveur Firebird ne répond pas sur le port $PORT_SERVEUR."
}

# sql BASE SQL: runs SQL as the administrator on BASE (a full connection string) and prints
# the rows, trimmed, one per line. Non-zero, with the server's message on stderr, on failure.
sql() {
  local base=$1 texte=$2 sortie rc
  sortie=$(printf 'SET HEADING OFF;\nSET BAIL ON;\n%s\nCOMMIT;\n' "$texte" |
    "$ISQL" -q -b -ch UTF8 "$base" 2> "$TRAVAIL/isql.err")
  rc=$?
  printf '%s\n' "$sortie" | sed -e 's/^[[:space:]]*//' -e 's/[[:space:]]*$//' -e '/^$/d'
  [ $rc -eq 0 ] || cat "$TRAVAIL/isql.err" >&2
  return $rc
}

# verifier_base CONNEXION: whether it opens as a complete planning database: the mark of a
# finished creation, the relations and procedures the program cannot work without, and every
# order readable. Prints what is wrong on stderr.
verifier_base() {
  local resultat
  resultat=$(sql "$1" "
SELECT IIF(TRIM(CAST(RDB\$DESCRIPTION AS VARCHAR(200))) = '$MARQUE_BASE_COMPLETE', 'marque', 'sans-marque')
  FROM RDB\$DATABASE;
SELECT COUNT(*) FROM RDB\$PROCEDURES WHERE RDB\$PROCEDURE_NAME IN
  ('SP_GESTION_POSTE_PLANIF', 'SP_PLANIFIER', 'SP_POST_PLANNIFICATION', 'SP_ANNONCE_SAUVEGARDE', 'LECTURE_DROITS');
SELECT 'postes ' || COUNT(*) FROM SP_POSTE;
SELECT 'ofs ' || COUNT(*) || ' ' || COALESCE(SUM(C_OF), 0) FROM SP_OF;" 2>&1) || {
    echo "$resultat" >&2
    return 1
  }
  if ! printf '%s\n' "$resultat" | head -1 | grep -qx marque ||
     ! printf '%s\n' "$resultat" | sed -n 2p | grep -qx 5; then
    echo "ce n'est pas une base de planification complète." >&2
    return 1
  fi
}

# postes_connectes CONNEXION: the attachments of the other users of the database (neither
# this one nor the engine's own), one line each: address, program, user.
postes_connectes() {
  sql "$1" "SELECT TRIM(COALESCE(MON\$REMOTE_ADDRESS, 'local')) || ' ' ||
       TRIM(COALESCE(MON\$REMOTE_PROCESS, '?')) || ' (' || TRIM(MON\$USER) || ')'
  FROM MON\$ATTACHMENTS
 WHERE MON\$ATTACHMENT_ID <> CURRENT_CONNECTION AND MON\$SYSTEM_FLAG = 0;"
}

# Gives the workstations' user every right the program uses on every relation, view,
# procedure, generator and exception of the database (a procedure that raises an exception
# the user may not use fails with "no permission" instead) (a database moved in or restored may have none).
donner_droits() {
  sql "$1" "SET TERM ^ ;
EXECUTE BLOCK AS
DECLARE VARIABLE chNom VARCHAR(63);
BEGIN
  FOR SELECT TRIM(RDB\$RELATION_NAME) FROM RDB\$RELATIONS
       WHERE COALESCE(RDB\$SYSTEM_FLAG, 0) = 0 INTO :chNom DO
    EXECUTE STATEMENT 'GRANT ALL ON \"' || chNom || '\" TO USER $UTILISATEUR';
  FOR SELECT TRIM(RDB\$PROCEDURE_NAME) FROM RDB\$PROCEDURES
       WHERE COALESCE(RDB\$SYSTEM_FLAG, 0) = 0 INTO :chNom DO
    EXECUTE STATEMENT 'GRANT EXECUTE ON PROCEDURE \"' || chNom || '\" TO USER $UTILISATEUR';
  FOR SELECT TRIM(RDB\$GENERATOR_NAME) FROM RDB\$GENERATORS
       WHERE COALESCE(RDB\$SYSTEM_FLAG, 0) = 0 INTO :chNom DO
    EXECUTE STATEMENT 'GRANT USAGE ON SEQUENCE \"' || chNom || '\" TO USER $UTILISATEUR';
  FOR SELECT TRIM(RDB\$EXCEPTION_NAME) FROM RDB\$EXCEPTIONS
       WHERE COALESCE(RDB\$SYSTEM_FLAG, 0) = 0 INTO :chNom DO
    EXECUTE STATEMENT 'GRANT USAGE ON EXCEPTION \"' || chNom || '\" TO USER $UTILISATEUR';
END^
SET TERM ; ^" > /dev/null
}

horodatage() { date +%Y%m%d-%H%M%S; }

# A scratch folder of the script's own, removed at the end.
TRAVAIL=$(mktemp -d "${TMPDIR:-/tmp}/vestrelle-atelier.XXXXXX")
trap 'rm -rf "$TRAVAIL"' EXIT
