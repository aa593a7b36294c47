#!/usr/bin/env bash
# N dragonlanes-server instances on one PostgreSQL behind HAProxy, on loopback.
#
#   tools/instances.sh [-n 3] [-p 8480] [--server path/to/dragonlanes-server] [--database postgresql://...]
#
# Without --database it makes a PostgreSQL cluster of its own in a temporary
# folder (Debian's postgresql package: initdb, pg_ctl; as root the tools run
# as `nobody`, since PostgreSQL refuses root). Each instance listens on an
# ephemeral loopback port; HAProxy (Debian's haproxy) balances 127.0.0.1:PORT
# over them round-robin and takes an instance out while GET /v1/health does
# not answer 200. Serves until Ctrl-C or SIGTERM, then stops everything it
# started. A studio copies the HAProxy section below and the instance flags.
#
# Sourced (the benchmark does), it only defines the functions:
#   pg_start                      sets pg_url (needs $work)
#   instances_start N URL [args]  sets instance_pids and instance_ports
#   balancer_start PORT           sets balancer_pid, starts HAProxy on PORT
#   instances_stop                stops all of the above
set -euo pipefail

pg_bin() {
  local dir
  dir="$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -1)"
  [[ -x "$dir/initdb" ]] || { echo "initdb is missing (Debian package postgresql)" >&2; return 1; }
  echo "$dir"
}

pg_as() {  # runs a PostgreSQL tool as an unprivileged user when we are root
  if [[ "$(id -u)" == 0 ]]; then runuser -u nobody -- "$@"; else "$@"; fi
}

pg_start() {
  local bin
  bin="$(pg_bin)"
  pg_dir="$work/pg"
  mkdir -p "$pg_dir"
  [[ "$(id -u)" == 0 ]] && chown nobody "$pg_dir"
  pg_as "$bin/initdb" -D "$pg_dir/data" -U dls -A trust -E UTF8 >"$pg_dir/initdb.log" 2>&1
  # Enough connections for every instance's pool.
  pg_as "$bin/pg_ctl" -D "$pg_dir/data" -l "$pg_dir/server.log" -w \
    -o "-k $pg_dir -c listen_addresses='' -c max_connections=300 -c shared_buffers=256MB" start >/dev/null
  pg_ctl_cmd="$bin/pg_ctl"
  pg_url="postgresql://dls@/postgres?host=$pg_dir"
}

instances_start() {  # N URL [extra server args...]
  local n="$1" db="$2"; shift 2
  instance_pids=()
  instance_ports=()
  for i in $(seq 1 "$n"); do
    "$server" --listen 127.0.0.1:0 --database "$db" --log-level warning "$@" \
      >"$work/instance$i.out" 2>"$work/instance$i.err" &
    instance_pids+=($!)
    local port=""
    for _ in $(seq 100); do
      port="$(sed -n 's/^listening .*:\([0-9]*\)$/\1/p' "$work/instance$i.out" 2>/dev/null)"
      [[ -n "$port" ]] && break
      sleep 0.1
    done
    [[ -n "$port" ]] || { echo "instance $i did not start:" >&2; cat "$work/instance$i.err" >&2; return 1; }
    instance_ports+=("$port")
  done
}

balancer_start() {  # PORT
  local port="$1" cfg="$work/haproxy.cfg"
  command -v haproxy >/dev/null || { echo "haproxy is missing (Debian package haproxy)" >&2; return 1; }
  cat >"$cfg" <<CFG
global
    maxconn 8000
    nbthread 4
defaults
    mode http
    timeout connect 2s
    timeout client 30s
    timeout server 30s
    option http-keep-alive
frontend game
    bind 127.0.0.1:$port
    default_backend instances
backend instances
    balance roundrobin
    option httpchk GET /v1/health
    http-check expect status 200
    http-reuse always
CFG
  local i=0
  for p in "${instance_ports[@]}"; do
    i=$((i + 1))
    echo "    server instance$i 127.0.0.1:$p check inter 1s fall 2 rise 1 maxconn 256" >>"$cfg"
  done
  haproxy -f "$cfg" -db >"$work/haproxy.log" 2>&1 &
  balancer_pid=$!
  for _ in $(seq 100); do
    curl -sf "http://127.0.0.1:$port/v1/health" >/dev/null 2>&1 && return 0
    sleep 0.1
  done
  echo "haproxy did not start:" >&2
  cat "$work/haproxy.log" >&2
  return 1
}

instances_stop() {
  if [[ -n "${balancer_pid:-}" ]]; then kill -TERM "$balancer_pid" 2>/dev/null || true; wait "$balancer_pid" 2>/dev/null || true; fi
  balancer_pid=""
  for p in "${instance_pids[@]:-}"; do
    [[ -n "$p" ]] || continue
    kill -TERM "$p" 2>/dev/null || true
    wait "$p" 2>/dev/null || true
  done
  instance_pids=()
}

pg_stop() {
  if [[ -n "${pg_ctl_cmd:-}" ]]; then pg_as "$pg_ctl_cmd" -D "$pg_dir/data" -m fast -w stop >/dev/null 2>&1 || true; fi
  pg_ctl_cmd=""
}

if [[ "${BASH_SOURCE[0]}" != "$0" ]]; then return 0; fi

count=3
port=8480
server=""
database=""
while [[ $# -gt 0 ]]; do
  case "$1" in
    -n) count="$2"; shift 2 ;;
    -p) port="$2"; shift 2 ;;
    --server) server="$2"; shift 2 ;;
    --database) database="$2"; shift 2 ;;
    *) echo "usage: $0 [-n N] [-p PORT] [--server BINARY] [--database URL]" >&2; exit 2 ;;
  esac
done
repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
if [[ -z "$server" ]]; then
  (cd "$repo" && cmake --preset release >/dev/null)
  cmake --build "$repo/build/release" --target dragonlanes-server >/dev/null
  server="$repo/build/release/bin/dragonlanes-server"
fi
work="$(mktemp -d)"
[[ "$(id -u)" == 0 ]] && chmod 755 "$work"
trap 'instances_stop; pg_stop; rm -rf "$work"' EXIT
trap 'exit 0' INT TERM
if [[ -z "$database" ]]; then
  pg_start
  database="$pg_url"
fi
instances_start "$count" "$database"
balancer_start "$port"
echo "$count instances (ports ${instance_ports[*]}) on $database behind http://127.0.0.1:$port; Ctrl-C stops"
while :; do sleep 3600 & wait $! || true; done
