#!/bin/sh
# The generation of a bank payment file killed with SIGKILL at random
# moments, 100 trials on each engine (the test run makes 3): after every
# trial, once the generator window opens again (or the next generation
# starts), the transfers are either still reviewed with no file in the
# folder, or processed with their whole file under its name. Usage, from the
# repository after a build:
#   tools/pagos_kill9.sh [build folder] [trials]
# PostgreSQL runs on a throw-away server (tools/en_ambos_motores.sh).
set -e
cd "$(dirname "$0")/.."
BUILD="${1:-build}"
export LIBRANTA_PAGOS_PRUEBAS="${2:-100}"
export LIBRANTA_TEST_ONLY=PruebaGeneracionInterrumpida
exec tools/en_ambos_motores.sh "$BUILD/payments/libranta_payments_tests" muerte_en_cualquier_momento
