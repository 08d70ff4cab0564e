#!/usr/bin/env bash
# The gadget left running under Wine against the sample server while its faults come and go,
# sampled every minute, then checked for growth and reported (README "Soak"). Builds Ticklark and
# the sampler in a tree of their own, build/soak-windows, so that a build of build/windows is never
# disturbed; the report goes to build/soak-report/.
# Usage: scripts/soak.sh [--minutes N]   (10 unless given; 1440 for a day; more driver options:
#        bench/win/soak_driver.py --help)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
win="$root/build/soak-windows"
cmake -S "$root" --preset soak >/dev/null
cmake --build "$win" --target Ticklark tkl_soak_sampler -j "$(nproc)"
export TZ=${TZ:-Asia/Tokyo}
exec python3 "$root/bench/win/soak_driver.py" \
    --sampler "$win/bench-programs/tkl_soak_sampler.exe" --program-dir "$win/program" \
    --wine-root "$win/wine" --report "$root/build/soak-report" "$@"
