#!/bin/sh
# Runs a test program with its arguments on SQLite, then on a throw-away
# PostgreSQL server (pg_virtualenv), as ./test.sh does. The kill loops use it:
#   tools/en_ambos_motores.sh <test program> [arguments...]
set -e
export QT_QPA_PLATFORM=offscreen
LIBRANTA_TEST_ENGINE=SQLITE "$@"
exec pg_virtualenv -t -o "max_connections=200" sh -c '
  export LIBRANTA_TEST_PGHOST="$PGHOST" LIBRANTA_TEST_PGPORT="$PGPORT" \
         LIBRANTA_TEST_PGUSER="$PGUSER" LIBRANTA_TEST_PGPASSWORD="$PGPASSWORD"
  LIBRANTA_TEST_ENGINE=POSTGRESQL "$@"
' sh "$@"
