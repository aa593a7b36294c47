#!/usr/bin/env bash
# dragonlanes-server under hostile traffic on loopback, measured.
#
#   bench/server/hostile.sh [path/to/dragonlanes-server]
#
# Starts the server with its default connection limits on a 100,000-player
# board, then measures health latency and top-50 read throughput (wrk, 64
# connections):
#   1. undisturbed;
#   2. while 10,000 idle connections and 1,000 slow-header connections (one
#      header line every 2 s) are held open, each reopened when the server
#      cuts it (hostile.py attack; from 127.0.1.x / 127.0.100.x, 250 an
#      address, under the per-address cap);
# and then 3. runs a concurrent fuzz (hostile.py fuzz: broken framing,
# garbage, oversized and half-sent requests, random closes) for
# HOSTILE_FUZZ_SECONDS (default 600), sampling resident memory.
# The server, wrk and the attacker run on separate cores (taskset), so the
# attacker's own work (it reopens every connection the server cuts) takes
# nothing from the server or from wrk; the split is printed, and so is the
# share of its cores each process used during the measured reads.
# Prints health latency (median / max), throughput kept (%), and memory
# idle / peak / after. Targets: health < 100 ms and >= 80 % of the
# throughput under attack; memory <= 2x idle plus connection buffers.
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
repo="$(cd "$here/../.." && pwd)"
server="${1:-}"
duration="${HOSTILE_DURATION:-8s}"
fuzz_seconds="${HOSTILE_FUZZ_SECONDS:-600}"
idle="${HOSTILE_IDLE:-10000}"
slow="${HOSTILE_SLOW:-1000}"

if [[ -z "$server" ]]; then
  (cd "$repo" && cmake --preset release >/dev/null)
  cmake --build "$repo/build/release" --target dragonlanes-server >/dev/null
  server="$repo/build/release/bin/dragonlanes-server"
fi
for tool in wrk curl python3; do
  command -v "$tool" >/dev/null || { echo "$tool is missing (see tools/debian-packages.txt)" >&2; exit 1; }
done
ulimit -n "$(ulimit -Hn)"

# Cores: the attacker on the last one or two, wrk on the four before, the
# server on the rest (HOSTILE_SERVER_CPUS, HOSTILE_WRK_CPUS and
# HOSTILE_ATTACKER_CPUS override).
cores="$(nproc)"
(( cores >= 8 )) || { echo "hostile.sh wants 8 cores or more to keep the processes apart" >&2; exit 1; }
attacker_cores=$(( cores >= 12 ? 2 : 1 ))
server_last=$(( cores - attacker_cores - 5 ))
server_cpus="${HOSTILE_SERVER_CPUS:-0-$server_last}"
wrk_cpus="${HOSTILE_WRK_CPUS:-$(( server_last + 1 ))-$(( server_last + 4 ))}"
attacker_cpus="${HOSTILE_ATTACKER_CPUS:-$(( server_last + 5 ))-$(( cores - 1 ))}"
cpu_count() {  # "0-8,10" -> 10
  awk -v list="$1" 'BEGIN { n = 0; k = split(list, parts, ","); for (i = 1; i <= k; i++) {
    if (split(parts[i], r, "-") == 2) n += r[2] - r[1] + 1; else n += 1 } print n }'
}
ticks_per_second="$(getconf CLK_TCK)"
cpu_ticks() {  # pid -> user + system clock ticks so far
  awk '{print $14 + $15}' "/proc/$1/stat"
}

work="$(mktemp -d)"
pid=""
attacker=""
cleanup() {
  if [[ -n "$attacker" ]]; then kill "$attacker" 2>/dev/null || true; wait "$attacker" 2>/dev/null || true; fi
  if [[ -n "$pid" ]]; then kill -TERM "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT
source "$here/common.sh"

db="$work/hostile.sqlite3"
"$server" --database "$db" bulk-load ScoreDistance 100000 --prefix bulk --seed 42 >/dev/null
start_server "$db"
for i in $(seq 0 63); do login "hostile$i" true; done >"$work/tickets.txt"

rss() { awk '/^VmRSS/ {print $2}' "/proc/$pid/status"; }
health() {  # -> "median max" in ms over 20 calls, 0.2 s apart
  for _ in $(seq 20); do
    curl -s -o /dev/null -m 30 -w '%{time_total}\n' "$url/v1/health" || echo 30
    sleep 0.2
  done | sort -n | awk '{ v[NR] = $1 * 1000 } END { printf "%.1f %.1f", v[int((NR + 1) / 2)], v[NR] }'
}
reads() {  # -> top-50 reads per second
  taskset -c "$wrk_cpus" wrk -t4 -c64 -d"$duration" -s "$here/get_with_ticket.lua" "$url" -- "$work/tickets.txt" \
    "/v1/client/leaderboard?statistic=ScoreDistance&start=0&max=50" | awk '/^Requests\/sec/ {print $2}'
}

# Measured reads -> "req/s server% attacker%": the share of its own cores
# the server and the attacker (if running) used meanwhile.
measured_reads() {
  local s0 s1 a0=0 a1=0 t0 t1 rps
  s0="$(cpu_ticks "$pid")"
  [[ -n "$attacker" ]] && a0="$(cpu_ticks "$attacker")"
  t0=$(date +%s%N)
  rps="$(reads)"
  t1=$(date +%s%N)
  s1="$(cpu_ticks "$pid")"
  [[ -n "$attacker" ]] && a1="$(cpu_ticks "$attacker")"
  awk -v rps="$rps" -v s=$((s1 - s0)) -v a=$((a1 - a0)) -v ns=$((t1 - t0)) -v hz="$ticks_per_second" \
    -v sc="$(cpu_count "$server_cpus")" -v ac="$(cpu_count "$attacker_cpus")" \
    'BEGIN { secs = ns / 1e9; printf "%s %.0f %.0f", rps, 100 * s / hz / secs / sc, 100 * a / hz / secs / ac }'
}

# Three measured runs -> the median one's "req/s server% attacker%" and the
# three rates ("a/b/c"): one 8-second run swings by several per cent on a
# shared machine, the median of three much less.
median_reads() {
  local runs=() i
  for i in 1 2 3; do runs+=("$(measured_reads)"); done
  local all
  all="$(printf '%s\n' "${runs[@]}" | awk '{print $1}' | paste -sd/)"
  echo "$(printf '%s\n' "${runs[@]}" | sort -n -k1,1 | sed -n 2p) $all"
}

echo "cores: server $server_cpus, wrk $wrk_cpus, attacker $attacker_cpus"
rss_idle="$(rss)"
read -r health_med health_max <<<"$(health)"
read -r rps_base base_cpu _ base_runs <<<"$(median_reads)"
echo "undisturbed:     health median ${health_med} ms, max ${health_max} ms; top-50 ${rps_base} req/s (median of ${base_runs}; server ${base_cpu} % of its cores); RSS ${rss_idle} KiB"

taskset -c "$attacker_cpus" python3 "$here/hostile.py" attack --port "$port" --idle "$idle" --slow "$slow" --seconds 75 >"$work/attack.out" &
attacker=$!
for _ in $(seq 300); do
  grep -q '^ready' "$work/attack.out" 2>/dev/null && break
  sleep 0.1
done
grep -q '^ready' "$work/attack.out" || echo "(the attacker did not reach $idle + $slow connections in 30 s)"
read -r attack_med attack_max <<<"$(health)"
read -r rps_attack attack_cpu attacker_cpu attack_runs <<<"$(median_reads)"
rss_attack="$(rss)"
wait "$attacker" || true
attacker=""
kept="$(awk -v a="$rps_attack" -v b="$rps_base" 'BEGIN { printf "%.0f", 100 * a / b }')"
echo "under attack:    health median ${attack_med} ms, max ${attack_max} ms; top-50 ${rps_attack} req/s (median of ${attack_runs}, ${kept} % kept; server ${attack_cpu} % of its cores, attacker ${attacker_cpu} % of its); RSS ${rss_attack} KiB"
echo "attacker:        $(tail -1 "$work/attack.out")"
sleep 6 # the last cut connections go
rss_after_attack="$(rss)"

echo "fuzzing for ${fuzz_seconds} s..."
python3 "$here/hostile.py" fuzz --port "$port" --pid "$pid" --seconds "$fuzz_seconds" >"$work/fuzz.out"
python3 - "$work/fuzz.out" "$rss_after_attack" <<'PY'
import json, sys
report = json.loads(open(sys.argv[1]).read().strip().splitlines()[-1])
samples = report["rss_kib_samples"]
start = samples[0]
print(f"fuzz:            {report['requests_sent']} requests sent; RSS at start {start} KiB, "
      f"peak {max(samples)} KiB ({max(samples) / start:.2f}x), after {samples[-1]} KiB")
print(f"                 samples every 5 s: {' '.join(str(s) for s in samples)}")
PY
curl -sf "$url/v1/health" >/dev/null && echo "the server still answers health"
