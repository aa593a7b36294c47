#!/bin/sh
# Renders the demo-like scene at 540x960 under Xvfb with Mesa's software
# renderer (llvmpipe) and prints the frames per second.
#   bench/render/run.sh [build-dir] [bench_render options...]
# The build dir defaults to build/release; the target is bench_render.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-"$here/../../build/release"}
[ $# -gt 0 ] && shift
exe="$build/bin/bench_render"
if [ ! -x "$exe" ]; then
  echo "run.sh: $exe not found; build it with: cmake --build $build --target bench_render" >&2
  exit 1
fi
command -v xvfb-run >/dev/null || { echo "run.sh: xvfb-run not found (install xvfb)" >&2; exit 1; }
LIBGL_ALWAYS_SOFTWARE=1 GALLIUM_DRIVER=llvmpipe \
  xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" "$exe" --window 540x960 "$@" 2>/dev/null
