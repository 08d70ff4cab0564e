#!/usr/bin/env bash
# Builds the Windows programs and runs Ticklark under Wine: on $DISPLAY when there is one,
# otherwise on a virtual display, saving a screenshot. The program folder (with its "setting"
# folder) is build/windows/program. On a virtual display TKL_RUN_SECONDS=N ends the run after N
# seconds.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

"$root/scripts/install-deps.sh"
"$root/scripts/build.sh" windows

program="$root/build/windows/program"
wine_root="$root/build/windows/wine-run"
export TZ=${TZ:-Asia/Tokyo}

# The bundled sample data server on the gadget's default address, in the same time zone, with
# live changes so that the poll and the signal sound can be seen working. It serves the build's
# signed update set (its prims/ replaces the sample file list), so "強制アップデート" installs it.
server_log="$root/build/windows/sample-server.log"
python3 "$root/tools/sample_server/server.py" --port 8787 --live --data "$root/build/windows/update" \
    >/dev/null 2>"$server_log" &
server=$!
cleanup() {
    kill "$server" 2>/dev/null || true
}
trap cleanup EXIT
echo "Sample data server on 127.0.0.1:8787, log: $server_log"

if [ -n "${DISPLAY:-}" ]; then
    "$root/cmake/wine-run.sh" "$wine_root" "$program/Ticklark.exe"
    exit 0
fi

# No display: a virtual one, with Wine drawing its own desktop so windows get their frames.
display=:$((90 + RANDOM % 100))
Xvfb "$display" -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
cleanup() {
    kill "$server" "$xvfb" 2>/dev/null || true
}
export DISPLAY=$display
sleep 1
"$root/cmake/wine-run.sh" "$wine_root" cmd /c exit  # a new Wine prefix is set up first
"$root/cmake/wine-run.sh" "$wine_root" explorer /desktop=Ticklark,1280x800 "$program/Ticklark.exe" &
ticklark=$!
sleep 8
screenshot="$root/build/windows/screenshot.png"
import -display "$display" -window root "$screenshot"
echo "Ticklark is running on the virtual display $display; screenshot: $screenshot"
if [ -n "${TKL_RUN_SECONDS:-}" ]; then
    sleep "$TKL_RUN_SECONDS"
    kill $ticklark 2>/dev/null || true
    WINEPREFIX="$wine_root/prefix-${TZ//\//_}" wineserver -k 2>/dev/null || true
else
    wait $ticklark
fi
