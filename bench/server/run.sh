#!/usr/bin/env bash
# Benchmark of dragonlanes-server on loopback against a 100,000-player board,
# beside Redis holding the same board as a sorted set, measured in the same run.
#
#   bench/server/run.sh [path/to/dragonlanes-server]
#
# Builds the release server unless a binary is given, bulk-loads 100,000
# players into "ScoreDistance" in one transaction, starts the server on an
# ephemeral loopback port and runs wrk with 64 keep-alive connections:
#   1. statistic posts, every one a durable write (raising its value);
#   2. top-50 leaderboard reads;
#   3. the around-player call, on one connection and on 64.
# Then starts Debian's redis-server on a loopback port in the same temporary
# folder, loads the same 100,000 members into a sorted set and runs
# redis-benchmark at 64 clients: ZADD and ZREVRANGE 0 49 with persistence off,
# then ZADD with appendonly and appendfsync always (every write on disk
# before its answer, as ours).
# Then the same posts and reads against PostgreSQL (a cluster of its own in
# the temporary folder, tools/instances.sh): one instance, and three
# instances behind HAProxy, all on the same 100,000-player board.
# Prints each side's requests per second, the ratios, and CPU per request of
# each server process (user + system time from /proc/PID/stat before and
# after the run, divided by the requests it answered).
# Targets: top-50 reads >= 1.0x ZREVRANGE; posts >= 1.0x ZADD with
# appendfsync always; <= ~60 us of CPU per top-50 read.
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
repo="$(cd "$here/../.." && pwd)"
server="${1:-}"
duration="${BENCH_DURATION:-10s}"
players="${BENCH_PLAYERS:-100000}"
redis_requests="${BENCH_REDIS_REQUESTS:-400000}"
threads=4
connections=64

if [[ -z "$server" ]]; then
  (cd "$repo" && cmake --preset release >/dev/null)
  cmake --build "$repo/build/release" --target dragonlanes-server >/dev/null
  server="$repo/build/release/bin/dragonlanes-server"
fi
for tool in wrk redis-server redis-cli redis-benchmark curl python3 haproxy; do
  command -v "$tool" >/dev/null || { echo "$tool is missing (see tools/debian-packages.txt)" >&2; exit 1; }
done

work="$(mktemp -d)"
# PostgreSQL runs as `nobody` when we are root and must reach its folder.
[[ "$(id -u)" == 0 ]] && chmod 755 "$work"
pid=""
redis_pid=""
source "$repo/tools/instances.sh"
cleanup() {
  instances_stop
  pg_stop
  if [[ -n "$pid" ]]; then kill -TERM "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; fi
  if [[ -n "$redis_pid" ]]; then kill -TERM "$redis_pid" 2>/dev/null || true; wait "$redis_pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT
source "$here/common.sh"

ticks_per_second="$(getconf CLK_TCK)"
cpu_ticks() {  # pids... -> their user + system clock ticks so far, summed
  local total=0 p
  for p in "$@"; do total=$((total + $(awk '{print $14 + $15}' "/proc/$p/stat"))); done
  echo "$total"
}
us_per_request() {  # ticks, requests -> microseconds of CPU per request
  awk -v t="$1" -v n="$2" -v hz="$ticks_per_second" 'BEGIN { if (n > 0) printf "%.1f", t * 1e6 / hz / n; else print "-" }'
}
ratio() {
  awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.2fx", a / b; else print "-" }'
}

db="$work/bench.sqlite3"
echo "loading $players players..."
start_load=$(date +%s%N)
"$server" --database "$db" bulk-load ScoreDistance "$players" --prefix bulk --seed 42 >/dev/null
end_load=$(date +%s%N)
echo "bulk load: $(( (end_load - start_load) / 1000000 )) ms"

start_server "$db"

# 64 fresh players for the posts and reads, and 32 of the loaded players
# spread over the board for the around-player call.
for i in $(seq 0 $((connections - 1))); do login "benchplayer$i" true; done >"$work/tickets.txt"
for i in $(seq 0 31); do login "bulk$(( (i * players) / 32 + 7 ))" false; done >"$work/around.txt"

declare -A rps cpu
run() {  # key, title, wrk arguments...
  local key="$1" title="$2"; shift 2
  local out before after requests
  before="$(cpu_ticks ${measured_pids:-$pid})"
  out="$(WRK_THREADS=$threads wrk --latency "$@")"
  after="$(cpu_ticks ${measured_pids:-$pid})"
  requests="$(awk '/requests in/ {print $1}' <<<"$out")"
  rps[$key]="$(awk '/^Requests\/sec/ {print $2}' <<<"$out")"
  cpu[$key]="$(us_per_request $((after - before)) "$requests")"
  local p50 p99 errors
  p50="$(awk '$1 == "50%" {print $2}' <<<"$out")"
  p99="$(awk '$1 == "99%" {print $2}' <<<"$out")"
  errors="$(awk '/Non-2xx|Socket errors/' <<<"$out")"
  printf '%-34s %10s req/s   p50 %-9s p99 %-9s CPU %6s us/req %s\n' \
    "$title" "${rps[$key]}" "$p50" "$p99" "${cpu[$key]}" "$errors"
}

echo "server $url, board of $players, wrk $threads threads x $connections connections, $duration each"
run posts "statistic posts (durable writes)" -t$threads -c$connections -d"$duration" \
  -s "$here/post_statistics.lua" "$url" -- "$work/tickets.txt"
run top "top-50 leaderboard reads" -t$threads -c$connections -d"$duration" \
  -s "$here/get_with_ticket.lua" "$url" -- "$work/tickets.txt" \
  "/v1/client/leaderboard?statistic=ScoreDistance&start=0&max=50"
run around1 "around-player, 1 connection" -t1 -c1 -d"$duration" \
  -s "$here/get_with_ticket.lua" "$url" -- "$work/around.txt" \
  "/v1/client/leaderboard-around-player?statistic=ScoreDistance&max=1"
run around64 "around-player, 64 connections" -t$threads -c$connections -d"$duration" \
  -s "$here/get_with_ticket.lua" "$url" -- "$work/around.txt" \
  "/v1/client/leaderboard-around-player?statistic=ScoreDistance&max=1"

board="$(curl -sf "$url/v1/client/leaderboard?statistic=ScoreDistance&max=1" \
  -H "Authorization: Bearer $(head -1 "$work/tickets.txt")" | python3 -c 'import json,sys; print(json.load(sys.stdin)["entries"][0]["value"])')"
echo "top value after the posts: $board"
kill -TERM "$pid"; wait "$pid" 2>/dev/null || true; pid=""

# --- PostgreSQL: one instance, then three behind HAProxy ----------------------
pg_start
start_load=$(date +%s%N)
"$server" --database "$pg_url" bulk-load ScoreDistance "$players" --prefix bulk --seed 42 >/dev/null
end_load=$(date +%s%N)
echo
echo "postgresql bulk load: $(( (end_load - start_load) / 1000000 )) ms"
pg_round() {  # suffix, instances
  local suffix="$1" n="$2"
  instances_start "$n" "$pg_url" --login-burst 1000000 --login-per-minute 1000000 --database-pool 32
  measured_pids="${instance_pids[*]}"
  if [[ "$n" == 1 ]]; then
    url="http://127.0.0.1:${instance_ports[0]}"
  else
    local lb_port
    lb_port="$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])')"
    balancer_start "$lb_port"
    url="http://127.0.0.1:$lb_port"
  fi
  for i in $(seq 0 $((connections - 1))); do login "benchplayer$i" true; done >"$work/tickets.txt"
  for i in $(seq 0 31); do login "bulk$(( (i * players) / 32 + 7 ))" false; done >"$work/around.txt"
  echo "postgresql x$n at $url (CPU: the instances, not PostgreSQL)"
  run "posts$suffix" "statistic posts (durable writes)" -t$threads -c$connections -d"$duration" \
    -s "$here/post_statistics.lua" "$url" -- "$work/tickets.txt"
  run "top$suffix" "top-50 leaderboard reads" -t$threads -c$connections -d"$duration" \
    -s "$here/get_with_ticket.lua" "$url" -- "$work/tickets.txt" \
    "/v1/client/leaderboard?statistic=ScoreDistance&start=0&max=50"
  run "around64$suffix" "around-player, 64 connections" -t$threads -c$connections -d"$duration" \
    -s "$here/get_with_ticket.lua" "$url" -- "$work/around.txt" \
    "/v1/client/leaderboard-around-player?statistic=ScoreDistance&max=1"
  instances_stop
  measured_pids=""
}
pg_round _pg1 1
pg_round _pg3 3
pg_stop

# --- Redis: the same board as a sorted set ------------------------------------
redis_port="$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])')"
mkdir -p "$work/redis"
redis-server --bind 127.0.0.1 --port "$redis_port" --dir "$work/redis" --save '' --appendonly no \
  --protected-mode yes --daemonize no --logfile "$work/redis/redis.log" &
redis_pid=$!
rcli() { redis-cli -h 127.0.0.1 -p "$redis_port" "$@"; }
for _ in $(seq 100); do rcli ping >/dev/null 2>&1 && break; sleep 0.1; done
awk -v n="$players" 'BEGIN { srand(42); for (i = 0; i < n; i++) printf "ZADD board %d bulk%d\r\n", int(rand() * 100001), i }' |
  rcli --pipe >/dev/null
echo "redis $(rcli info server | sed -n 's/^redis_version:\(.*\)\r$/\1/p') on 127.0.0.1:$redis_port, board of $(rcli zcard board) members"

redis_run() {  # key, title, command...
  local key="$1" title="$2"; shift 2
  local out before after
  before="$(cpu_ticks "$redis_pid")"
  out="$(redis-benchmark -h 127.0.0.1 -p "$redis_port" -c $connections -n "$redis_requests" -r "$players" -q "$@" 2>/dev/null |
    tr '\r' '\n' | grep 'requests per second' | tail -1)"
  after="$(cpu_ticks "$redis_pid")"
  rps[$key]="$(sed -n 's/.*: \([0-9.]*\) requests per second.*/\1/p' <<<"$out")"
  cpu[$key]="$(us_per_request $((after - before)) "$redis_requests")"
  printf '%-34s %10s req/s   %-28s CPU %6s us/req\n' "$title" "${rps[$key]}" \
    "$(sed -n 's/.*\(p50=[0-9.]* msec\).*/\1/p' <<<"$out")" "${cpu[$key]}"
}

redis_run zadd "redis ZADD (no persistence)" ZADD board __rand_int__ bulk__rand_int__
redis_run zrevrange "redis ZREVRANGE board 0 49" ZREVRANGE board 0 49
rcli config set appendonly yes >/dev/null
for _ in $(seq 600); do
  rcli info persistence | grep -q '^aof_rewrite_in_progress:0' && break
  sleep 0.1
done
rcli config set appendfsync always >/dev/null
redis_run zadd_always "redis ZADD (appendfsync always)" ZADD board __rand_int__ bulk__rand_int__

echo
printf '%-28s %12s %12s %8s %14s %14s\n' "" "ours req/s" "redis req/s" "ratio" "ours CPU/req" "redis CPU/req"
row() {  # title, ours key, redis key
  printf '%-28s %12s %12s %8s %11s us %11s us\n' "$1" "${rps[$2]}" "${rps[$3]}" "$(ratio "${rps[$2]}" "${rps[$3]}")" \
    "${cpu[$2]}" "${cpu[$3]}"
}
row "posts / ZADD always" posts zadd_always
row "posts / ZADD (no fsync)" posts zadd
row "top-50 / ZREVRANGE 0 49" top zrevrange

echo
printf '%-28s %12s %12s %12s %8s %10s\n' "" "sqlite x1" "postgres x1" "postgres x3" "x3/x1" "x3/sqlite"
pg_row() {  # title, key
  printf '%-28s %12s %12s %12s %8s %10s\n' "$1" "${rps[$2]}" "${rps[${2}_pg1]}" "${rps[${2}_pg3]}" \
    "$(ratio "${rps[${2}_pg3]}" "${rps[${2}_pg1]}")" "$(ratio "${rps[${2}_pg3]}" "${rps[$2]}")"
}
pg_row "posts" posts
pg_row "top-50 reads" top
pg_row "around-player (64 conn.)" around64
