#!/bin/sh
# The year-end closing killed with SIGKILL at random moments, 50 trials on
# each engine (the test run makes 3): every trial must leave the year fully
# closed or untouched. Usage, from the repository after a build:
#   tools/cierre_kill9.sh [build folder] [trials]
# PostgreSQL runs on a throw-away server (tools/en_ambos_motores.sh).
set -e
cd "$(dirname "$0")/.."
BUILD="${1:-build}"
export LIBRANTA_CIERRE_PRUEBAS="${2:-50}"
export LIBRANTA_TEST_ONLY=PruebaCierreInterrumpido
exec tools/en_ambos_motores.sh "$BUILD/assets/libranta_assets_tests" muerte_en_cualquier_momento
