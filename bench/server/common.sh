# Shared by the server benchmarks (sourced): starting the server and logging in.
#   start_server DB [extra server arguments...]   sets pid, port and url
#                                                 (on the cores in $server_cpus, if set)
#   login CUSTOM_ID CREATE                        prints a session ticket
# Expects $server (the binary) and $work (a temporary folder).

start_server() {
  local db="$1"; shift
  # Logins are not what is measured: lift the per-address limit.
  local pin=()
  [[ -n "${server_cpus:-}" ]] && pin=(taskset -c "$server_cpus")
  "${pin[@]}" "$server" --listen 127.0.0.1:0 --database "$db" --log-level warning \
    --login-burst 1000000 --login-per-minute 1000000 "$@" >"$work/server.out" 2>"$work/server.err" &
  pid=$!
  for _ in $(seq 100); do
    grep -q '^listening' "$work/server.out" 2>/dev/null && break
    sleep 0.1
  done
  port="$(sed -n 's/^listening .*:\([0-9]*\)$/\1/p' "$work/server.out")"
  [[ -n "$port" ]] || { echo "the server did not start:" >&2; cat "$work/server.err" >&2; exit 1; }
  url="http://127.0.0.1:$port"
}

login() {
  curl -sf -X POST "$url/v1/client/login-custom-id" -H 'Content-Type: application/json' \
    -d "{\"title_id\":\"dragonlanes\",\"custom_id\":\"$1\",\"create_account\":$2}" |
    python3 -c 'import json,sys; print(json.load(sys.stdin)["session_ticket"])'
}
