#!/bin/sh
# Renders the demo-like scene at 540x960 under Xvfb with Mesa's software
# renderer (llvmpipe) and prints the frames per second.
#   bench/render/run.sh [build-dir] [bench_render options...]
#   bench/render/run.sh [build-dir] --game [bench_render_game options...]   # the real run, every effect on
# The build dir defaults to build/release; the targets are bench_render and
# bench_render_game. Mesa's thread count is the caller's: LP_NUM_THREADS=2
# measures as on a two-core machine.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
build="$here/../../build/release"
if [ $# -gt 0 ] && [ "${1#--}" = "$1" ]; then build=$1; shift; fi
exe="$build/bin/bench_render"
if [ $# -gt 0 ] && [ "$1" = "--game" ]; then exe="$build/bin/bench_render_game"; shift; fi
if [ ! -x "$exe" ]; then
  echo "run.sh: $exe not found; build it with: cmake --build $build --target $(basename "$exe")" >&2
  exit 1
fi
command -v xvfb-run >/dev/null || { echo "run.sh: xvfb-run not found (install xvfb)" >&2; exit 1; }
LIBGL_ALWAYS_SOFTWARE=1 GALLIUM_DRIVER=llvmpipe \
  xvfb-run -a -s "-screen 0 1440x2048x24 -nolisten tcp" "$exe" --window 540x960 "$@" 2>/dev/null
