#!/bin/sh
# Installs the Debian packages the build, the program and the tests need,
# then configures and builds into ./build. Sourced by run.sh and test.sh.
# LIBRANTA_OBJETIVOS names the targets to build (separated by blanks);
# empty or unset builds every target, test programs included.
set -e
PAQUETES="cmake ninja-build g++ pkg-config qt6-base-dev qt6-base-dev-tools libqt6sql6-sqlite libqt6sql6-psql \
libgl-dev libsodium-dev libzip-dev libxlsxwriter-dev libfreexl-dev libsqlite3-dev libpq-dev libbenchmark-dev \
postgresql postgresql-common poppler-utils sqlite3 xvfb xauth fonts-dejavu-core qt6-translations-l10n python3 perl"
FALTAN=""
for p in $PAQUETES; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || FALTAN="$FALTAN $p"
done
if [ -n "$FALTAN" ]; then
  echo "Instalando:$FALTAN"
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO apt-get update -q
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -q --no-install-recommends $FALTAN
fi
JOBS="$(nproc 2>/dev/null || echo 2)"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release ${LIBRANTA_CMAKE_ARGS:-}
if [ -n "${LIBRANTA_OBJETIVOS:-}" ]; then
  # shellcheck disable=SC2086 # one word per target
  cmake --build build -j "$JOBS" --target $LIBRANTA_OBJETIVOS
else
  cmake --build build -j "$JOBS"
fi
