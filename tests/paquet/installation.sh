#!/usr/bin/env bash
# The program installed as a package installs it (cmake --install into a temporary prefix):
# every file in its usual place, the menu entry and the AppStream metainfo valid, and the
# installed program, started by a new user (a fresh HOME), makes its database in the user's
# data folder and writes nothing into the installed tree.
#   installation.sh BUILD_DIR
set -euo pipefail
build=$1
tmp=$(mktemp -d "${TMPDIR:-/tmp}/vestrelle-installation.XXXXXX")
trap 'rm -rf "$tmp"' EXIT
prefixe="$tmp/usr"
echec() { echo "ÉCHEC : $*" >&2; exit 1; }

cmake --install "$build" --prefix "$prefixe" > "$tmp/install.log"

for f in bin/vestrelle bin/vestrelle_creerbase share/vestrelle/Vestrelle.reg \
         share/applications/fr.vurt.Vestrelle.desktop \
         share/icons/hicolor/scalable/apps/vestrelle.svg \
         share/metainfo/fr.vurt.Vestrelle.metainfo.xml; do
  [ -e "$prefixe/$f" ] || echec "$f n'est pas installé"
done
[ -x "$prefixe/bin/vestrelle" ] || echec "bin/vestrelle n'est pas exécutable"
# Nothing of the tests or benchmarks.
if find "$prefixe" -name 'test_*' -o -name 'bench_*' | grep -q .; then echec "tests ou mesures installés"; fi

desktop-file-validate "$prefixe/share/applications/fr.vurt.Vestrelle.desktop"
appstreamcli validate --no-net "$prefixe/share/metainfo/fr.vurt.Vestrelle.metainfo.xml"
grep -qx 'Categories=Office;ProjectManagement;' "$prefixe/share/applications/fr.vurt.Vestrelle.desktop" ||
  echec "catégories du menu"
grep -qx 'Icon=vestrelle' "$prefixe/share/applications/fr.vurt.Vestrelle.desktop" || echec "icône du menu"
# The icon is a picture Qt draws.
grep -q '<svg' "$prefixe/share/icons/hicolor/scalable/apps/vestrelle.svg" || echec "icône SVG"

# A new user starts the installed program from its menu entry's command line.
find "$prefixe" | sort > "$tmp/avant.txt"
mkdir -p "$tmp/home"
commande=$(sed -n 's/^Exec=//p' "$prefixe/share/applications/fr.vurt.Vestrelle.desktop")
env -i PATH="$prefixe/bin:/usr/bin:/bin" HOME="$tmp/home" LC_ALL=C.UTF-8 QT_QPA_PLATFORM=offscreen \
    FIREBIRD_LOCK="${FIREBIRD_LOCK:-}" VESTRELLE_CAPTURE="$tmp/capture.png" \
    timeout 240 $commande /multi > "$tmp/sortie.log" 2>&1 || {
  cat "$tmp/sortie.log" >&2
  echec "le programme installé ne s'est pas terminé normalement"
}
base="$tmp/home/.local/share/vestrelle/Dorvanel.gdb"
[ -s "$base" ] || { cat "$tmp/sortie.log" >&2; echec "pas de base dans le dossier de données de l'utilisateur ($base)"; }
[ -s "$tmp/capture.png" ] || echec "l'écran n'a pas été capturé"
find "$prefixe" | sort > "$tmp/apres.txt"
diff "$tmp/avant.txt" "$tmp/apres.txt" || echec "le programme a écrit dans l'arborescence installée"
# The settings store is UTF-16 text.
find "$tmp/home/.config" -type f -name '*.reg' -exec iconv -f UTF-16 -t UTF-8 {} \; |
  grep -qF "\"Alias\"=\"$base\"" || echec "le réglage Alias ne nomme pas la base $base"
echo "installation : correcte"
