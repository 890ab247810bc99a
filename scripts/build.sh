#!/usr/bin/env bash
# Configures and builds one variant: "release" (build/, optimised, no debug information: the
# programs the party archives ship) or "sanitize" (build-sanitize/).
# Extra arguments go to CMake's configure step.
set -euo pipefail
cd "$(dirname "$0")/.."
variant=${1:-release}
shift || true
case "$variant" in
  release)  dir=build;          flags=(-DCMAKE_BUILD_TYPE=Release "-DCMAKE_CXX_FLAGS_RELEASE=-O2 -DNDEBUG" "-DCMAKE_C_FLAGS_RELEASE=-O2 -DNDEBUG") ;;
  sanitize) dir=build-sanitize; flags=(-DCMAKE_BUILD_TYPE=Debug -DENGINE_SANITIZE=ON -DENGINE_BENCH=OFF -DENGINE_TOOLS=OFF) ;;
  *) echo "usage: $0 [release|sanitize] [cmake options]" >&2; exit 2 ;;
esac
# Paths relative to the checkout, so a compiler cache serves every work tree of this machine.
export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$PWD}
export CCACHE_NOHASHDIR=${CCACHE_NOHASHDIR:-1}
cmake -S . -B "$dir" -G Ninja -DENGINE_WERROR=ON "${flags[@]}" "$@"
cmake --build "$dir" -j "$(nproc)"
