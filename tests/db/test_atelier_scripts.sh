#!/usr/bin/env bash
# The shop's server scripts on a private loopback server of their own (no system service,
# no systemd): serveur-atelier.sh makes the server, its database and the workstations' user,
# and changes nothing when run again; a workstation's database is taken over only once
# checked; sauvegarde.sh refuses a destination it cannot write to, names a workstation that
# stays attached, keeps the newest backups; restauration.sh refuses a damaged backup and
# refuses while a workstation is attached, leaving the database untouched, and otherwise
# puts the backup's data back, keeping the previous database beside it.
# Usage: test_atelier_scripts.sh DB_DIR SCRIPTS_DIR
DB=$(cd "$1" && pwd)
SCRIPTS=$(cd "$2" && pwd)
ICI=$(cd "$(dirname "$0")" && pwd)
. "$ICI/outils.sh"

export VESTRELLE_SERVEUR_DOSSIER=$TESTS_DIR/serveur
export VESTRELLE_JOURNAL=$TESTS_DIR/journal
export VESTRELLE_ATTENTE_POSTES=3
trap 'bash "$SCRIPTS/firebird-server.sh" stop "$VESTRELLE_SERVEUR_DOSSIER" > /dev/null 2>&1; rm -rf "$TESTS_DIR"' EXIT

# lancer SCRIPT ARGS...: runs a script, its output in $SORTIE and its exit code in $CODE.
lancer() {
  local s=$1
  shift
  SORTIE=$(bash "$SCRIPTS/$s" "$@" 2>&1)
  CODE=$?
}
champ() { printf '%s\n' "$SORTIE" | sed -n "s/^$1 : //p"; }

# sql_poste SQL: SQL run as the workstations' user through the server.
sql_poste() {
  printf 'SET HEADING OFF;\nSET BAIL ON;\n%s\nCOMMIT;\n' "$1" |
    ISC_USER=$UTIL ISC_PASSWORD=$MDP "$ISQL" -q -b -ch UTF8 "$ALIAS" 2>&1 |
    sed -e 's/^[[:space:]]*//' -e 's/[[:space:]]*$//' -e '/^$/d'
}

echo "# The server, its database and its user"
lancer serveur-atelier.sh --vide
egal "serveur-atelier.sh --vide réussit" "0" "$CODE"
[ "$CODE" = 0 ] || { echo "$SORTIE"; fin_des_tests; }
ALIAS=$(champ Base); UTIL=$(champ Utilisateur); MDP=$(champ "Mot de passe")
PREMIERE=$SORTIE
BASE_FICHIER=${ALIAS#*:}
egal "la base est dans le dossier du serveur" "$VESTRELLE_SERVEUR_DOSSIER/data/vestrelle.fdb" "$BASE_FICHIER"
egal "un utilisateur à lui, pas l'administrateur" "VESTRELLE" "$UTIL"
egal "un mot de passe généré" "1" "$([ ${#MDP} -ge 16 ] && echo 1)"
egal "le mot de passe gardé sur le serveur n'est lisible que par root" "600" \
  "$(stat -c %a "$VESTRELLE_SERVEUR_DOSSIER/utilisateur-base")"
egal "l'utilisateur des postes lit, écrit, tire des clés et demande le droit de planifier" "0
1
1
1" "$(sql_poste "SELECT COUNT(*) FROM SP_VUEOF;
INSERT INTO SP_ATELIER (C_ATELIER, LIB_ATELIER) VALUES (GEN_ID(GEN_SP_ATELIER, 1), 'Atelier test');
SELECT COUNT(*) FROM SP_ATELIER WHERE LIB_ATELIER = 'Atelier test';
SELECT IIF(GEN_ID(GEN_SP_OF, 0) >= 0, 1, 0) FROM RDB\$DATABASE;
SELECT BPEUTPLANIFIER FROM SP_GESTION_POSTE_PLANIF('POSTE-TEST', 1, -2);")"
# Every object, exceptions included: a procedure raising one the user may not use fails.
egal "aucun objet de la base sans droit pour l'utilisateur des postes" "0" "$(sql_poste "
SELECT COUNT(*) FROM (
  SELECT RDB\$RELATION_NAME AS NOM FROM RDB\$RELATIONS WHERE COALESCE(RDB\$SYSTEM_FLAG, 0) = 0
  UNION ALL SELECT RDB\$PROCEDURE_NAME FROM RDB\$PROCEDURES WHERE COALESCE(RDB\$SYSTEM_FLAG, 0) = 0
  UNION ALL SELECT RDB\$GENERATOR_NAME FROM RDB\$GENERATORS WHERE COALESCE(RDB\$SYSTEM_FLAG, 0) = 0
  UNION ALL SELECT RDB\$EXCEPTION_NAME FROM RDB\$EXCEPTIONS WHERE COALESCE(RDB\$SYSTEM_FLAG, 0) = 0) O
 WHERE NOT EXISTS (SELECT 1 FROM RDB\$USER_PRIVILEGES P
                    WHERE P.RDB\$RELATION_NAME = O.NOM AND P.RDB\$USER = '$UTIL');")"
egal "une procédure qui lève une exception la lève pour lui" "1" \
  "$(sql_poste "EXECUTE PROCEDURE SP_PLANIFIER(-5, 999999, CURRENT_TIMESTAMP, CURRENT_TIMESTAMP, CURRENT_TIMESTAMP, CURRENT_TIMESTAMP);" |
     grep -c 'Poste inconnu')"

lancer serveur-atelier.sh --demo
egal "une seconde fois : réussit" "0" "$CODE"
egal "une seconde fois : la base est conservée" "1" "$(printf '%s' "$SORTIE" | grep -c 'Base existante conservée')"
egal "une seconde fois : les mêmes indications pour les postes" \
  "$(printf '%s\n' "$PREMIERE" | sed -n '/^Serveur prêt/,$p')" "$(printf '%s\n' "$SORTIE" | sed -n '/^Serveur prêt/,$p')"
egal "une seconde fois : les données restent" "1" \
  "$(sql_poste "SELECT COUNT(*) FROM SP_ATELIER WHERE LIB_ATELIER = 'Atelier test';")"
lancer serveur-atelier.sh --depuis "$BASE_FICHIER"
egal "une base existante n'est jamais remplacée par --depuis" "1" "$CODE"

echo "# A workstation's database taken over"
POSTE=$TESTS_DIR/poste.gdb
nouvelle_base "$POSTE" "$DB"
requete "$POSTE" "COMMENT ON DATABASE IS 'Base de planification : création terminée';
INSERT INTO SP_ATELIER (C_ATELIER, LIB_ATELIER) VALUES (GEN_ID(GEN_SP_ATELIER, 1), 'Atelier du poste');" > /dev/null
echo "pas une base" > "$TESTS_DIR/faux.gdb"
VESTRELLE_BASE=$VESTRELLE_SERVEUR_DOSSIER/data/reprise.fdb lancer serveur-atelier.sh --depuis "$TESTS_DIR/faux.gdb"
egal "un fichier qui n'est pas une base est refusé" "1" "$CODE"
egal "et rien n'est créé" "" "$(ls "$VESTRELLE_SERVEUR_DOSSIER/data" | grep reprise)"
VESTRELLE_BASE=$VESTRELLE_SERVEUR_DOSSIER/data/reprise.fdb lancer serveur-atelier.sh --depuis "$POSTE"
egal "la base d'un poste est reprise" "0" "$CODE"
egal "avec ses données, lisibles par l'utilisateur des postes" "1" \
  "$(ALIAS=$(champ Base) sql_poste "SELECT COUNT(*) FROM SP_ATELIER WHERE LIB_ATELIER = 'Atelier du poste';")"

echo "# Backup"
SVG=$TESTS_DIR/sauvegardes
mkdir -p "$SVG"
lancer sauvegarde.sh "$TESTS_DIR/absent"
egal "une destination absente est refusée" "1" "$CODE"
lancer sauvegarde.sh "$TESTS_DIR/journal"
egal "un fichier comme destination est refusé" "1" "$CODE"
# Root writes through the permission bits: the refusal is checked as an ordinary user.
FERME=$TESTS_DIR/fermee
mkdir -p "$FERME"
touch "$FERME/vestrelle-20000101-000000.fbk"
chmod 555 "$FERME"
if [ "$(id -u)" -eq 0 ]; then
  SORTIE=$(env -u VESTRELLE_SERVEUR_DOSSIER setpriv --reuid=nobody --regid=nogroup --clear-groups \
    bash "$SCRIPTS/sauvegarde.sh" "$FERME" 2>&1)
  CODE=$?
else
  lancer sauvegarde.sh "$FERME"
fi
egal "une destination où l'on ne peut pas écrire est refusée" "1" "$CODE"
egal "avec son message" "1" "$(printf '%s' "$SORTIE" | grep -c "n'est pas accessible en écriture")"
egal "et la sauvegarde précédente reste" "vestrelle-20000101-000000.fbk" "$(ls "$FERME")"
chmod 755 "$FERME"

# Two older backups and a file of someone else's: two backups are kept.
touch "$SVG/vestrelle-20000101-000000.fbk" "$SVG/vestrelle-20000102-000000.fbk" "$SVG/autre.txt"
# A workstation that stays attached (it does not listen to the announcement).
mkfifo "$TESTS_DIR/poste.fifo"
ISC_USER=$UTIL ISC_PASSWORD=$MDP "$ISQL" -q "$ALIAS" < "$TESTS_DIR/poste.fifo" > /dev/null 2>&1 &
exec {POSTE_FD}> "$TESTS_DIR/poste.fifo"
echo "SELECT 1 FROM RDB\$DATABASE;" >&"$POSTE_FD"
VESTRELLE_SAUVEGARDES_GARDEES=2 lancer sauvegarde.sh "$SVG"
egal "la sauvegarde réussit" "0" "$CODE"
egal "le poste resté connecté est nommé" "1" "$(printf '%s' "$SORTIE" | grep -c "ATTENTION : encore connecté")"
FAITE=$(cd "$SVG" && ls vestrelle-2*.fbk | sort | tail -1)
egal "les deux plus récentes sont gardées, le reste du dossier aussi" "autre.txt
vestrelle-20000102-000000.fbk
$FAITE" "$(ls "$SVG")"
egal "une ligne au journal" "1" "$(grep -c "Sauvegarde de la base de planification réussie et vérifiée : $SVG/$FAITE" "$VESTRELLE_JOURNAL")"

echo "# Restore"
avant=$(sql_poste "SELECT COUNT(*) FROM SP_ATELIER;")
lancer restauration.sh "$SVG/$FAITE"
egal "refusée tant qu'un poste est connecté" "1" "$CODE"
egal "avec son message" "1" "$(printf '%s' "$SORTIE" | grep -c "restauration refusée tant que des postes sont connectés")"
exec {POSTE_FD}>&-
wait
sql_poste "INSERT INTO SP_ATELIER (C_ATELIER, LIB_ATELIER) VALUES (GEN_ID(GEN_SP_ATELIER, 1), 'Après la sauvegarde');" > /dev/null
apres=$(sql_poste "SELECT COUNT(*) FROM SP_ATELIER;")
fichiers=$(ls "$VESTRELLE_SERVEUR_DOSSIER/data")

head -c 20000 "$SVG/$FAITE" > "$TESTS_DIR/tronquee.fbk"
cp "$SVG/$FAITE" "$TESTS_DIR/abimee.fbk"
taille=$(stat -c %s "$TESTS_DIR/abimee.fbk")
dd if=/dev/urandom of="$TESTS_DIR/abimee.fbk" bs=1 seek=$((taille / 2)) count=4096 conv=notrunc 2>/dev/null
for abimee in tronquee abimee; do
  lancer restauration.sh "$TESTS_DIR/$abimee.fbk"
  egal "sauvegarde $abimee : refusée" "1" "$CODE"
  egal "sauvegarde $abimee : la base en place n'a pas changé" "$apres" "$(sql_poste "SELECT COUNT(*) FROM SP_ATELIER;")"
  egal "sauvegarde $abimee : rien n'est laissé dans le dossier du serveur" "$fichiers" "$(ls "$VESTRELLE_SERVEUR_DOSSIER/data")"
done

lancer restauration.sh "$SVG/$FAITE"
egal "la restauration réussit" "0" "$CODE"
egal "les données de la sauvegarde sont revenues" "$avant" "$(sql_poste "SELECT COUNT(*) FROM SP_ATELIER;")"
egal "la base précédente est gardée à côté" "1" "$(ls "$VESTRELLE_SERVEUR_DOSSIER/data" | grep -c '^vestrelle.fdb.avant-restauration-')"

fin_des_tests
