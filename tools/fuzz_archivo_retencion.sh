#!/bin/sh
# Mutation run of the withholding exchange file's reader under the address
# and undefined-behaviour sanitizers: builds the reader alone (it needs no
# database) with its driver and runs it.
#
#   tools/fuzz_archivo_retencion.sh [rounds] [seed]      (default 5000)
set -eu
cd "$(dirname "$0")/.."
out=${TMPDIR:-/tmp}/fuzz_archivo_retencion
mkdir -p "$out"
# shellcheck disable=SC2046
c++ -std=c++20 -O1 -g -fsanitize=address,undefined -fno-sanitize-recover=all -fPIC -I. \
    $(pkg-config --cflags Qt6Core Qt6Sql) \
    withholding/fuzz/fuzz_archivo.cpp withholding/archivoretencion.cpp database/monto.cpp \
    $(pkg-config --libs Qt6Core Qt6Sql) -o "$out/fuzz_archivo"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 "$out/fuzz_archivo" "$@"
