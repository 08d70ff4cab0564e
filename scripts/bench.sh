#!/usr/bin/env bash
# Builds the benchmarks optimised and without sanitizers, and runs them.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
cmake -S "$root" -B "$root/build/bench" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTKL_SANITIZE=OFF >/dev/null
cmake --build "$root/build/bench" --target tkl_bench tkl_news_bench -j "$(nproc)"
export TZ=${TZ:-Asia/Tokyo}
"$root/build/bench/bench/tkl_bench" "$@"
"$root/build/bench/bench/tkl_news_bench" "$@"
