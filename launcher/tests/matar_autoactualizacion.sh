#!/bin/bash
# kill -9 at random moments of update runs: the workstation folder must
# hold a whole, runnable launcher and libranta after every kill, and a
# later start must finish the update.
#
#   launcher/tests/matar_autoactualizacion.sh [build folder] [runs] [MiB of the launcher]
#
# Each run starts the launcher and kills it after a random time within one
# run's length; once both programs are updated the folder is put back to
# the old versions, so the kills fall on the self-update and on the main
# program's update alike.

BUILD=$(cd "${1:-build}" && pwd)
CORRIDAS=${2:-60}
MIB=${3:-64}
RAIZ=$(mktemp -d)
. "$(dirname "$0")/instalacion_prueba.sh"

lanzador_copia "$FUENTE/viejo" 1.0.0.0 "$MIB"
mkdir -p "$FUENTE/nuevo"
lanzador_copia "$FUENTE/nuevo/launcher" 9.0.0.0 "$MIB"
publicar "$FUENTE/nuevo/launcher"
programa_script "$FUENTE/libranta_viejo" 1.0.0.0 libranta-1 "$MIB"
programa_script "$FUENTE/libranta" 2.0.0.0 libranta-2 "$MIB"
publicar "$FUENTE/libranta"
iniciar_servidor
L_VIEJO=$(md5 "$FUENTE/viejo")
L_NUEVO=$(md5 "$FUENTE/nuevo/launcher")
P_VIEJO=$(md5 "$FUENTE/libranta_viejo")
P_NUEVO=$(md5 "$FUENTE/libranta")

reponer() {
    rm -rf "$APP"
    mkdir -p "$APP"
    cp -p "$FUENTE/viejo" "$APP/launcher"
    cp -p "$FUENTE/viejo.version" "$APP/launcher.version"
    cp -p "$FUENTE/libranta_viejo" "$APP/libranta"
    cp -p "$FUENTE/libranta_viejo.version" "$APP/libranta.version"
    escribir_ini
}

# A run left to the end; prints its length in ms.
corrida_completa() {
    local t0 t1
    t0=$(date +%s%N)
    timeout 60 "$APP/launcher" >/dev/null 2>&1 || { echo "una corrida sin interrumpir fallo" >&2; exit 1; }
    t1=$(date +%s%N)
    echo $(( (t1 - t0) / 1000000 ))
}

# Both programs whole (one of their two versions) and executable.
comprobar() {
    local l p
    [ -x "$APP/launcher" ] || { echo "corrida $1: no hay launcher ejecutable" >&2; ls -la "$APP" >&2; exit 1; }
    [ -x "$APP/libranta" ] || { echo "corrida $1: no hay libranta ejecutable" >&2; ls -la "$APP" >&2; exit 1; }
    l=$(md5 "$APP/launcher")
    p=$(md5 "$APP/libranta")
    [ "$l" = "$L_VIEJO" ] || [ "$l" = "$L_NUEVO" ] || { echo "corrida $1: launcher incompleto" >&2; exit 1; }
    [ "$p" = "$P_VIEJO" ] || [ "$p" = "$P_NUEVO" ] || { echo "corrida $1: libranta incompleto" >&2; exit 1; }
    case "$("$APP/libranta")" in libranta-1|libranta-2) ;; *) echo "corrida $1: libranta no corre" >&2; exit 1 ;; esac
    [ "$l" = "$L_NUEVO" ] && [ "$p" = "$P_NUEVO" ]
}

# The length of the two runs that update everything.
reponer
DURACION=$(( $(corrida_completa) + $(corrida_completa) ))
comprobar 0 || { echo "dos corridas no actualizaron todo" >&2; exit 1; }
reponer

echo "corridas: $CORRIDAS, launcher y libranta de $MIB MiB, corrida completa ~$(( DURACION / 2 )) ms"
# Odd runs are killed at a uniform random moment; even runs once a
# replacement begins (the previous launcher kept as launcher_, or libranta
# written into the backup folder), after a random part of the time that
# replacing a file takes.
marca_respaldo() { stat -c %i "$APP/Bck/libranta" 2>/dev/null || echo ninguno; }
en_reemplazo() { [ -e "$APP/launcher_" ] || [ "$(marca_respaldo)" != "$1" ]; }
COPIA_MS=$(( MIB * 8 + 20 ))
for i in $(seq "$CORRIDAS"); do
    rm -f "$APP/launcher_"
    antes=$(marca_respaldo)
    "$APP/launcher" >/dev/null 2>&1 &
    pid=$!
    if [ $(( i % 2 )) -eq 1 ]; then
        espera=$(( (RANDOM * 32768 + RANDOM) % (DURACION / 2 + 1) ))
    else
        # At most ten seconds: a run that neither replaces a file nor ends
        # is killed all the same, and the later starts must still finish.
        hasta=$(( $(date +%s) + 10 ))
        until en_reemplazo "$antes" || ! kill -0 "$pid" 2>/dev/null || [ "$(date +%s)" -ge "$hasta" ]; do sleep 0.002; done
        espera=$(( RANDOM % COPIA_MS ))
    fi
    sleep "$(printf '%d.%03d' $(( espera / 1000 )) $(( espera % 1000 )))"
    kill -9 "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    if comprobar "$i"; then
        reponer
    fi
done

# Later starts finish what the kills interrupted.
corrida_completa >/dev/null
corrida_completa >/dev/null
comprobar final || { echo "las corridas posteriores no terminaron la actualizacion" >&2; ls -la "$APP" >&2; exit 1; }
[ "$(md5 "$APP/Bck/libranta")" = "$P_VIEJO" ] || { echo "el respaldo de libranta no es la version anterior" >&2; exit 1; }
echo "bien: $CORRIDAS kills, siempre un launcher y un libranta enteros"
