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

if [ -n "${DISPLAY:-}" ]; then
    exec "$root/cmake/wine-run.sh" "$wine_root" "$program/Ticklark.exe"
fi

# No display: a virtual one, with Wine drawing its own desktop so windows get their frames.
display=:$((90 + RANDOM % 100))
Xvfb "$display" -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null || true' EXIT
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
