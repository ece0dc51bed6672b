#!/bin/sh
# Takes the pictures of the help (help/ayuda/*.png) again from the program's
# own windows, so that they follow the windows as they change:
#   tools/capturas_ayuda.sh [build folder]     (default: build)
# On a new embedded database in a temporary folder: libranta-initdb, the
# demonstration company of tools/capturas_ayuda/demo.sql, the payroll,
# back-office and store demonstration databases, then
# libranta-capturas-ayuda under xvfb-run at 1366x768. The words each window
# shows are left in the temporary folder's textos/ for the help's writer.
# Needs xvfb-run (package xvfb) and sqlite3, which tools/setup.sh installs.
set -e
cd "$(dirname "$0")/.."
BUILD="${1:-build}"
cmake --build "$BUILD" -j 3 --target libranta-initdb libranta-capturas-ayuda libranta-nomina-demo \
  libranta-oficina-demo libranta-tienda-demo
TMP="$(mktemp -d)"
trap 'rm -rf "$TMP"' EXIT
mkdir -p "$TMP/data"
chmod 700 "$TMP/data"
printf 'libranta.db\n\n0\n\n\nSQLITE\n' > "$TMP/data/srvsql.txt"
CLAVE="demo-$(date +%s)"
printf '%s\n' "$CLAVE" > "$TMP/clave"
"$BUILD/shell/libranta-initdb" --clave-archivo "$TMP/clave" --datos "$TMP/data"
sqlite3 -bail "$TMP/data/libranta.db" < tools/capturas_ayuda/demo.sql
"$BUILD/interfaces/payroll/libranta-nomina-demo" --datos "$TMP/data" --mes 2026-12 > "$TMP/nomina.txt"
"$BUILD/interfaces/backoffice/libranta-oficina-demo" --datos "$TMP/data" --mes 2026-12 > "$TMP/oficina.txt"
"$BUILD/interfaces/pos/libranta-tienda-demo" --datos "$TMP/data" --mes 2026-12 > "$TMP/tienda.txt"
rm -f help/ayuda/*.png
mkdir -p help/ayuda
# A real X server (not offscreen), as the user sees the windows.
LANG=C.UTF-8 QT_QPA_PLATFORM=xcb \
xvfb-run -a -s "-screen 0 1366x768x24" \
  "$BUILD/tools/capturas_ayuda/libranta-capturas-ayuda" --programa "$TMP" --clave "$CLAVE" \
  --salida help/ayuda --textos "${LIBRANTA_TEXTOS_AYUDA:-$TMP/textos}"
