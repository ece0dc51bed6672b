#!/bin/sh
# The year-end closing killed with SIGKILL at random moments, 50 trials on
# each engine (the test run makes 3): every trial must leave the year fully
# closed or untouched. Usage, from the repository after a build:
#   tools/cierre_kill9.sh [build folder] [trials]
# PostgreSQL runs on a throw-away server (pg_virtualenv), as ./test.sh does.
set -e
cd "$(dirname "$0")/.."
BUILD="${1:-build}"
export LIBRANTA_CIERRE_PRUEBAS="${2:-50}"
export LIBRANTA_TEST_ONLY=PruebaCierreInterrumpido
export QT_QPA_PLATFORM=offscreen
PROGRAMA="$BUILD/assets/libranta_assets_tests"
LIBRANTA_TEST_ENGINE=SQLITE "$PROGRAMA" muerte_en_cualquier_momento
exec pg_virtualenv -t -o "max_connections=200" sh -c '
  export LIBRANTA_TEST_PGHOST="$PGHOST" LIBRANTA_TEST_PGPORT="$PGPORT" \
         LIBRANTA_TEST_PGUSER="$PGUSER" LIBRANTA_TEST_PGPASSWORD="$PGPASSWORD"
  LIBRANTA_TEST_ENGINE=POSTGRESQL "$0" muerte_en_cualquier_momento
' "$PROGRAMA"
