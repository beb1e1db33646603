#!/usr/bin/env bash
# Builds pnmain with its program directory (build/run: pn.cfg, PNL.men, hlp/,
# the sample models in DATA/) and starts it there. Arguments go to pnmain
# (switches such as /M or /VER).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${PONDERA_BUILD_DIR:-$root/build}"
"$root/scripts/install-deps.sh"
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DPONDERA_BENCH=OFF -DPONDERA_TESTS=OFF >/dev/null
fi
cmake --build "$build" -j8 --target program_directory >/dev/null
cd "$build/run"
exec ./pnmain "$@"
