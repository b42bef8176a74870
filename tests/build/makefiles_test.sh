#!/usr/bin/env bash
# Configures the source with the Unix Makefiles generator (the one Debian's packaging tools use)
# in a scratch folder and builds the editions library, whose source the data generator writes
# into a folder of the build tree: a generator that does not make that folder first fails here.
#   makefiles_test.sh <source folder> <scratch folder> [-DOPTION=VALUE...]
set -euo pipefail
source_dir=$1
scratch=$2
shift 2
rm -rf "$scratch"
trap 'rm -rf "$scratch"' EXIT
export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$source_dir}
cmake -S "$source_dir" -B "$scratch" -G "Unix Makefiles" -DCMAKE_BUILD_TYPE=Release "$@" >/dev/null
cmake --build "$scratch" --target crvn_core_editions -j 2 >/dev/null
test -s "$scratch/src/generated/ShippedEditions.cpp"
echo "Unix Makefiles build: ok"
