#!/usr/bin/env bash
# Benchmark of dragonlanes-server on loopback against a 100,000-player board.
#
#   bench/server/run.sh [path/to/dragonlanes-server]
#
# Builds the release server unless a binary is given, bulk-loads 100,000
# players into "ScoreDistance" in one transaction, starts the server on an
# ephemeral loopback port and runs wrk with 64 keep-alive connections:
#   1. statistic posts, every one a durable write (raising its value);
#   2. top-50 leaderboard reads;
#   3. the around-player call on one connection, for players spread over the
#      whole board, for its median.
# Prints requests per second and latency percentiles of each. Targets:
# >= 5,000 req/s for 1 and 2 with p99 <= 25 ms; median of 3 <= 2 ms.
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
repo="$(cd "$here/../.." && pwd)"
server="${1:-}"
duration="${BENCH_DURATION:-10s}"
players="${BENCH_PLAYERS:-100000}"
threads=4
connections=64

if [[ -z "$server" ]]; then
  (cd "$repo" && cmake --preset release >/dev/null)
  cmake --build "$repo/build/release" --target dragonlanes-server >/dev/null
  server="$repo/build/release/bin/dragonlanes-server"
fi
command -v wrk >/dev/null || { echo "wrk is missing (Debian package wrk)" >&2; exit 1; }

work="$(mktemp -d)"
pid=""
cleanup() {
  if [[ -n "$pid" ]]; then kill -TERM "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

db="$work/bench.sqlite3"
echo "loading $players players..."
start_load=$(date +%s%N)
"$server" --database "$db" bulk-load ScoreDistance "$players" --prefix bulk --seed 42 >/dev/null
end_load=$(date +%s%N)
echo "bulk load: $(( (end_load - start_load) / 1000000 )) ms"

# Logins are not what is measured here: lift the per-address limit.
"$server" --listen 127.0.0.1:0 --database "$db" --log-level warning --threads 128 \
  --login-burst 1000000 --login-per-minute 1000000 >"$work/server.out" 2>"$work/server.err" &
pid=$!
for _ in $(seq 100); do
  grep -q '^listening' "$work/server.out" 2>/dev/null && break
  sleep 0.1
done
port="$(sed -n 's/^listening .*:\([0-9]*\)$/\1/p' "$work/server.out")"
[[ -n "$port" ]] || { echo "the server did not start:" >&2; cat "$work/server.err" >&2; exit 1; }
url="http://127.0.0.1:$port"

login() {  # custom id, create -> session ticket
  curl -sf -X POST "$url/v1/client/login-custom-id" -H 'Content-Type: application/json' \
    -d "{\"title_id\":\"dragonlanes\",\"custom_id\":\"$1\",\"create_account\":$2}" |
    python3 -c 'import json,sys; print(json.load(sys.stdin)["session_ticket"])'
}

# 64 fresh players for the posts and reads, and 32 of the loaded players
# spread over the board for the around-player call.
for i in $(seq 0 $((connections - 1))); do login "benchplayer$i" true; done >"$work/tickets.txt"
for i in $(seq 0 31); do login "bulk$(( (i * players) / 32 + 7 ))" false; done >"$work/around.txt"

run() {  # title, wrk arguments...
  local title="$1"; shift
  local out
  out="$(WRK_THREADS=$threads wrk --latency "$@")"
  local rps p50 p99
  rps="$(awk '/^Requests\/sec/ {print $2}' <<<"$out")"
  p50="$(awk '$1 == "50%" {print $2}' <<<"$out")"
  p99="$(awk '$1 == "99%" {print $2}' <<<"$out")"
  local errors
  errors="$(awk '/Non-2xx|Socket errors/' <<<"$out")"
  printf '%-34s %10s req/s   p50 %-9s p99 %-9s %s\n' "$title" "$rps" "$p50" "$p99" "$errors"
}

echo "server $url, board of $players, wrk $threads threads x $connections connections, $duration each"
run "statistic posts (durable writes)" -t$threads -c$connections -d"$duration" \
  -s "$here/post_statistics.lua" "$url" -- "$work/tickets.txt"
run "top-50 leaderboard reads" -t$threads -c$connections -d"$duration" \
  -s "$here/get_with_ticket.lua" "$url" -- "$work/tickets.txt" \
  "/v1/client/leaderboard?statistic=ScoreDistance&start=0&max=50"
run "around-player, 1 connection" -t1 -c1 -d"$duration" \
  -s "$here/get_with_ticket.lua" "$url" -- "$work/around.txt" \
  "/v1/client/leaderboard-around-player?statistic=ScoreDistance&max=1"
run "around-player, 64 connections" -t$threads -c$connections -d"$duration" \
  -s "$here/get_with_ticket.lua" "$url" -- "$work/around.txt" \
  "/v1/client/leaderboard-around-player?statistic=ScoreDistance&max=1"

board="$(curl -sf "$url/v1/client/leaderboard?statistic=ScoreDistance&max=1" \
  -H "Authorization: Bearer $(head -1 "$work/tickets.txt")" | python3 -c 'import json,sys; print(json.load(sys.stdin)["entries"][0]["value"])')"
echo "top value after the posts: $board"
