#!/bin/sh
# Long mutation run of the .xls reader and its helper process, both under
# the address and undefined-behaviour sanitizers (the test suite runs a
# short round of the same program): builds the two targets in ./build and
# runs the round.
#
#   tools/fuzz_libro_xls.sh [rounds] [seed]      (default 5000)
set -eu
cd "$(dirname "$0")/.."
cmake --build build -j "${JOBS:-4}" --target fuzz_libro_xls libranta-leerxls-asan
ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 build/services/fuzz_libro_xls "${1:-5000}" ${2:+"$2"}
