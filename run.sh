#!/bin/sh
# Sets up, builds and starts Libranta on its embedded database.
set -e
cd "$(dirname "$0")"
# Only the programs: the test programs are built by ./test.sh.
LIBRANTA_OBJETIVOS="libranta libranta-initdb launcher launcher-firmar"
. tools/setup.sh
exec ./build/shell/libranta "$@"
