# Shared by the launcher's shell tests (sourced): a workstation folder, a
# download folder served over HTTP on 127.0.0.1 and signed releases made
# with the real tools.
#
#   BUILD      build folder (holds launcher/launcher and launcher/launcher-firmar)
#   RAIZ       scratch folder, removed at exit

set -eu

LANZADOR_BIN="$BUILD/launcher/launcher"
FIRMAR="$BUILD/launcher/launcher-firmar"
for f in "$LANZADOR_BIN" "$FIRMAR"; do
    [ -x "$f" ] || { echo "falta $f (compile primero)" >&2; exit 2; }
done
command -v python3 >/dev/null || { echo "se necesita python3 para el servidor HTTP" >&2; exit 77; }

APP="$RAIZ/app"
WEB="$RAIZ/web"
FUENTE="$RAIZ/fuente"
mkdir -p "$APP" "$WEB" "$FUENTE"
export QT_QPA_PLATFORM=offscreen

SERVIDOR_PID=
terminar_servidor() {
    [ -n "$SERVIDOR_PID" ] && kill "$SERVIDOR_PID" 2>/dev/null || true
    [ -n "$SERVIDOR_PID" ] && wait "$SERVIDOR_PID" 2>/dev/null || true
    rm -rf "$RAIZ"
}
trap terminar_servidor EXIT

"$FIRMAR" claves "$RAIZ/clave" >"$RAIZ/publica.txt"
CLAVE_PUBLICA=$(sed -n 's/^ClavePublica=//p' "$RAIZ/publica.txt")

# relleno <file> <MiB>: random bytes after the end of a program.
relleno() {
    [ "$2" -gt 0 ] && head -c "$(( $2 * 1024 * 1024 ))" /dev/urandom >>"$1"
    return 0
}

# programa_script <path> <version> <prints> <MiB of padding>
programa_script() {
    printf '#!/bin/sh\necho %s\nexit 0\n' "$3" >"$1"
    relleno "$1" "$4"
    chmod 755 "$1"
    printf '%s\n' "$2" >"$1.version"
}

# lanzador_copia <path> <version> <MiB of padding>: the real launcher, made
# larger (an executable runs the same with data after its end).
lanzador_copia() {
    cp "$LANZADOR_BIN" "$1"
    relleno "$1" "$3"
    chmod 755 "$1"
    printf '%s\n' "$2" >"$1.version"
}

publicar() { "$FIRMAR" publicar "$RAIZ/clave" "$1" "$WEB" >/dev/null; }

iniciar_servidor() {
    PUERTO=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])')
    python3 -m http.server "$PUERTO" --bind 127.0.0.1 --directory "$WEB" >/dev/null 2>&1 &
    SERVIDOR_PID=$!
    for _ in $(seq 50); do
        curl -s -o /dev/null "http://127.0.0.1:$PUERTO/" && return 0
        sleep 0.1
    done
    echo "el servidor HTTP no arranco" >&2
    exit 2
}

escribir_ini() {
    cat >"$APP/launcher.ini" <<INI
[FormPrincipal]
Archivo=libranta
RutaAct=http://127.0.0.1:$PUERTO/
RutaBck=$APP/Bck
RutaArcAct=$APP/Actualizacion
ClavePublica=$CLAVE_PUBLICA
EsperaDescarga=10000
INI
}

md5() { md5sum "$1" | cut -d' ' -f1; }
