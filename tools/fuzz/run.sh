#!/usr/bin/env bash
# Builds the save reader's fuzz target with clang and libFuzzer
# (-fsanitize=fuzzer,address,undefined) and runs it.
#
#   tools/fuzz/run.sh [SECONDS] [extra libFuzzer flags...]     (default 600 s)
#
# Output goes to fuzz-out/ at the repo root (git-ignored): the binary, the
# growing corpus (seeded from tools/fuzz/seeds and tests/game/persistence/corpus)
# and any crash-* files. Put a crash file's content into
# tests/game/persistence/corpus/<name>.hex to keep it as a regression test.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
SECONDS_TO_RUN="${1:-600}"
shift || true
OUT="$ROOT/fuzz-out"
mkdir -p "$OUT/corpus" "$OUT/obj"
CXX="${CXX:-clang++-14}"

SOURCES=(
  "$ROOT/tools/fuzz/fuzz_save_reader.cpp"
  "$ROOT"/game/persistence/*.cpp
  "$ROOT"/game/record/*.cpp
  "$ROOT/engine/prefs/Prefs.cpp"
  "$ROOT/engine/core/Log.cpp"
  "$ROOT/engine/core/Random.cpp"
  "$ROOT/engine/core/Math.cpp"
  "$ROOT/engine/codec/Base64.cpp"
)
FLAGS=(-std=c++20 -O1 -g -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined
       -fno-omit-frame-pointer -I"$ROOT")

echo "==> building $OUT/fuzz_save_reader with $CXX" >&2
"$CXX" "${FLAGS[@]}" "${SOURCES[@]}" -lcrypto -lpthread -o "$OUT/fuzz_save_reader"

cp -n "$ROOT"/tools/fuzz/seeds/* "$ROOT"/tests/game/persistence/corpus/*.hex "$OUT/corpus/" 2>/dev/null || true
echo "==> fuzzing for $SECONDS_TO_RUN s" >&2
cd "$OUT"
# Logging of rejected saves is off: the reader never logs, only ReadSave does.
exec ./fuzz_save_reader -max_total_time="$SECONDS_TO_RUN" -max_len=200000 -timeout=10 -rss_limit_mb=4096 \
  -print_final_stats=1 "$@" corpus
