#!/bin/sh
# Sets up, builds and starts Libranta on its embedded database.
set -e
cd "$(dirname "$0")"
. tools/setup.sh
exec ./build/shell/libranta "$@"
