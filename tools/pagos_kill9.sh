#!/bin/sh
# The generation of a bank payment file killed with SIGKILL at random
# moments, 100 trials on each engine (the test run makes 3): after every
# trial, once the generator window opens again (or the next generation
# starts), the transfers are either still reviewed with no file in the
# folder, or processed with their whole file under its name. Usage, from the
# repository after a build:
#   tools/pagos_kill9.sh [build folder] [trials]
# PostgreSQL runs on a throw-away server (pg_virtualenv), as ./test.sh does.
set -e
cd "$(dirname "$0")/.."
BUILD="${1:-build}"
export LIBRANTA_PAGOS_PRUEBAS="${2:-100}"
export LIBRANTA_TEST_ONLY=PruebaGeneracionInterrumpida
export QT_QPA_PLATFORM=offscreen
PROGRAMA="$BUILD/payments/libranta_payments_tests"
LIBRANTA_TEST_ENGINE=SQLITE "$PROGRAMA" muerte_en_cualquier_momento
exec pg_virtualenv -t -o "max_connections=200" sh -c '
  export LIBRANTA_TEST_PGHOST="$PGHOST" LIBRANTA_TEST_PGPORT="$PGPORT" \
         LIBRANTA_TEST_PGUSER="$PGUSER" LIBRANTA_TEST_PGPASSWORD="$PGPASSWORD"
  LIBRANTA_TEST_ENGINE=POSTGRESQL "$0" muerte_en_cualquier_momento
' "$PROGRAMA"
