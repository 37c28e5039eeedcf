#!/usr/bin/env bash
# Builds the Debian package of the application: vestrelle_<version>_<arch>.deb in
# build-paquet/ (or $BUILD_DIR), installed with: apt install ./build-paquet/vestrelle_*.deb
# Its dependencies are computed from the libraries the program links, plus the embedded
# database engine that it loads at run time.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
BUILD_DIR=${BUILD_DIR:-build-paquet}
# Same build type as the working tree, so that the shared compiler cache serves it; the
# package's files are stripped. Neither tests nor benchmarks go into it.
BUILD_DIR="$BUILD_DIR" BUILD_TYPE=${BUILD_TYPE:-RelWithDebInfo} \
  bash scripts/build.sh -DVESTRELLE_TESTS=OFF -DVESTRELLE_BENCH=OFF -DCMAKE_INSTALL_PREFIX=/usr
rm -f "$BUILD_DIR"/vestrelle_*.deb
(cd "$BUILD_DIR" && cpack -G DEB)
paquet=$(ls "$BUILD_DIR"/vestrelle_*.deb)
echo
dpkg-deb --field "$paquet" Package Version Depends
echo "Paquet : $paquet"
echo "Installation : apt install ./$paquet"
