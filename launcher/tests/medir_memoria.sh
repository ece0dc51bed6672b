#!/bin/bash
# Peak memory of the launcher while it updates a large libranta: download,
# signature check, extraction, MD5, backup and installation.
#
#   launcher/tests/medir_memoria.sh [build folder] [MiB of libranta, 400]
#
# Prints the maximum resident set size reported by /usr/bin/time -v.

BUILD=$(cd "${1:-build}" && pwd)
MIB=${2:-400}
RAIZ=$(mktemp -d)
. "$(dirname "$0")/instalacion_prueba.sh"
[ -x /usr/bin/time ] || { echo "se necesita /usr/bin/time" >&2; exit 77; }

lanzador_copia "$APP/launcher" 1.0.0.0 0
publicar "$APP/launcher"
programa_script "$APP/libranta" 1.0.0.0 libranta-1 1
programa_script "$FUENTE/libranta" 2.0.0.0 libranta-2 "$MIB"
publicar "$FUENTE/libranta"
iniciar_servidor
escribir_ini
echo "LimiteDescarga=$(( MIB * 2 ))" >>"$APP/launcher.ini"

/usr/bin/time -v -o "$RAIZ/tiempo.txt" "$APP/launcher" >/dev/null 2>&1
[ "$(md5 "$APP/libranta")" = "$(md5 "$FUENTE/libranta")" ] || { echo "libranta no se actualizo" >&2; exit 1; }
pico=$(sed -n 's/.*Maximum resident set size (kbytes): //p' "$RAIZ/tiempo.txt")
reloj=$(sed -n 's/.*Elapsed (wall clock) time (h:mm:ss or m:ss): //p' "$RAIZ/tiempo.txt")
echo "libranta de $MIB MiB (archivo de $(( $(stat -c %s "$WEB/libranta.zip") / 1048576 )) MiB): pico $(( pico / 1024 )) MiB, $reloj"
