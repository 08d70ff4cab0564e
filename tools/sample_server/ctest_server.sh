#!/usr/bin/env bash
# Starts and stops the sample data server for tests (a ctest fixture).
#
#   ctest_server.sh start STATEFILE [server args...]
#       Starts the server in the background on a free loopback port and, once it listens,
#       writes two lines to STATEFILE: its process id and its port. The server's output goes
#       to STATEFILE.log. Fails when the server is not listening within 10 seconds.
#   ctest_server.sh stop STATEFILE
#       Stops the server named in STATEFILE and removes the file.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
python=${PYTHON:-python3}
wait_seconds=10

usage() {
    echo "usage: $0 start STATEFILE [server args...] | stop STATEFILE" >&2
    exit 2
}

is_our_server() {  # the process id still belongs to a sample server (not a reused id)
    [ -r "/proc/$1/cmdline" ] && tr '\0' ' ' <"/proc/$1/cmdline" | grep -q "sample_server/server.py"
}

start() {
    local state=$1
    shift
    local port_file="$state.port"
    rm -f "$port_file"
    # A session of its own and no inherited output: ctest must not wait for the server.
    local launcher=()
    command -v setsid >/dev/null && launcher=(setsid)
    "${launcher[@]}" "$python" "$here/server.py" --port 0 --port-file "$port_file" "$@" \
        </dev/null >"$state.log" 2>&1 &
    local pid=$!
    local deadline=$((SECONDS + wait_seconds))
    until [ -s "$port_file" ]; do
        if ! kill -0 "$pid" 2>/dev/null; then
            echo "sample server exited before listening; its output:" >&2
            cat "$state.log" >&2
            exit 1
        fi
        if [ "$SECONDS" -ge "$deadline" ]; then
            echo "sample server not listening after ${wait_seconds} s" >&2
            kill "$pid" 2>/dev/null || true
            exit 1
        fi
        sleep 0.1
    done
    local port
    port=$(tr -d '[:space:]' <"$port_file")
    rm -f "$port_file"
    printf '%s\n%s\n' "$pid" "$port" >"$state.tmp"
    mv "$state.tmp" "$state"
}

stop() {
    local state=$1
    [ -f "$state" ] || exit 0
    local pid
    pid=$(head -n 1 "$state")
    if [ -n "$pid" ] && is_our_server "$pid"; then
        kill "$pid" 2>/dev/null || true
        for _ in $(seq 50); do
            is_our_server "$pid" || break
            sleep 0.1
        done
        if is_our_server "$pid"; then
            kill -KILL "$pid" 2>/dev/null || true
        fi
    fi
    rm -f "$state"
}

[ $# -ge 2 ] || usage
command=$1
shift
case $command in
    start) start "$@" ;;
    stop) stop "$1" ;;
    *) usage ;;
esac
