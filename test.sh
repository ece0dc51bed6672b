#!/bin/sh
# Builds Libranta and runs every test, on SQLite and on a private,
# throw-away PostgreSQL server.
set -e
cd "$(dirname "$0")"
LIBRANTA_OBJETIVOS="" # every target, test programs included
. tools/setup.sh
# No catch drops its error (tools/revisar_capturas.pl lists those that do).
perl tools/revisar_capturas.pl
# Each table is written from its one owning folder (tools/escrituras.py
# lists the writers and fails when a table has more than one folder).
python3 tools/escrituras.py >/dev/null || { python3 tools/escrituras.py | grep -e "<==" -e "^     "; exit 1; }
export QT_QPA_PLATFORM=offscreen
# pg_virtualenv creates a temporary cluster, exports PG* for it and removes
# it when the command ends.
exec pg_virtualenv -t -o "max_connections=200" sh -c '
  export LIBRANTA_TEST_PGHOST="$PGHOST" LIBRANTA_TEST_PGPORT="$PGPORT" \
         LIBRANTA_TEST_PGUSER="$PGUSER" LIBRANTA_TEST_PGPASSWORD="$PGPASSWORD"
  ctest --test-dir build --output-on-failure -j "$(nproc 2>/dev/null || echo 2)" --timeout 900
'
