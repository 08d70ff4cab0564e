#!/usr/bin/env bash
# Builds the benchmarks optimised and without sanitizers, and runs them: first the core's native
# benchmarks (arguments go to them, as Google Benchmark options), then the gadget's Windows
# benchmarks under Wine, built in a tree of their own (build/bench-windows).
# TKL_BENCH_IDLE_SECONDS sets how long the gadget's idle processor time is measured (60).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
cmake -S "$root" --preset bench >/dev/null
cmake --build "$root/build/bench" --target tkl_bench tkl_news_bench -j "$(nproc)"
export TZ=${TZ:-Asia/Tokyo}
"$root/build/bench/bench/tkl_bench" "$@"
"$root/build/bench/bench/tkl_news_bench" "$@"

# The gadget: start-up, a paint of the calendar view, memory and idle processor time. The Windows
# build's options plus TKL_BENCH, in a tree apart so that a build of build/windows is never
# disturbed.
export root win="$root/build/bench-windows" idle=${TKL_BENCH_IDLE_SECONDS:-60}
cmake -S "$root" --preset bench-windows >/dev/null
cmake --build "$win" --target tkl_paint_bench tkl_gadget_process_bench -j "$(nproc)"

# The gadget's start and memory are measured as it runs day to day: against a data server that
# answers (the sample server), so no download falls back to the system's.
server_state="$win/bench-server"
"$root/tools/sample_server/ctest_server.sh" start "$server_state"
trap '"$root/tools/sample_server/ctest_server.sh" stop "$server_state"' EXIT
export server_url="http://127.0.0.1:$(sed -n 2p "$server_state")/sv_ticklark/websys/"

windows_benchmarks() {
    export TZ=Asia/Tokyo
    "$root/cmake/wine-run.sh" "$win/wine" "$win/bench-programs/tkl_paint_bench.exe"
    "$root/cmake/wine-run.sh" "$win/wine" "$win/bench-programs/tkl_gadget_process_bench.exe" \
        --idle-seconds "$idle" --server "$server_url"
    # Wine's own processes end before the display they use goes away; a program that crashed
    # leaves a debugger waiting for ever, so the benchmark's own prefix is ended after a while.
    WINEPREFIX="$win/wine/prefix-Asia_Tokyo" timeout 60 wineserver -w ||
        WINEPREFIX="$win/wine/prefix-Asia_Tokyo" wineserver -k
}

if [ -n "${DISPLAY:-}" ]; then
    windows_benchmarks
else
    # One virtual display for all of them, rather than one per program.
    xvfb-run -a -s "-screen 0 1280x1024x24" \
        bash -c "set -euo pipefail; $(declare -f windows_benchmarks); windows_benchmarks"
fi
