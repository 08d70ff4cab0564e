#!/usr/bin/env bash
# Fuzzes the portable core's readers of outside bytes with libFuzzer: builds the targets of
# tests/fuzz in a tree of their own (build/fuzz, clang with AddressSanitizer and
# UndefinedBehaviorSanitizer) and runs each for MINUTES (10) in turn, or only the TARGETs named.
# Each run starts from build/fuzz/corpus/<target>, the seeds and regressions of the sources added
# to what earlier runs found, so that new inputs never land in the sources. Inputs that crash,
# hang, leak or allocate without bound are kept in build/fuzz/findings/<target>/, each run's log
# in build/fuzz/logs/<target>.log. Exits 1 when anything was found.
#
#   scripts/fuzz.sh [MINUTES] [TARGET...]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
minutes=${1:-10}
shift $(($# > 0 ? 1 : 0))
if ! [[ $minutes =~ ^[1-9][0-9]*$ ]]; then
    echo "usage: scripts/fuzz.sh [MINUTES] [TARGET...]" >&2
    exit 2
fi
sources=$root/tests/fuzz
tree=$root/build/fuzz
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
    for seeds in "$sources"/corpus/*/; do
        targets+=("$(basename "$seeds")")
    done
fi

# libclang-rt-14-dev holds libFuzzer (libclang_rt.fuzzer*.a) for Debian's clang 14.
"$root/scripts/ensure-packages.sh" cmake ninja-build clang libclang-rt-14-dev libcurl4-openssl-dev
cmake -S "$root" --preset fuzz >/dev/null
cmake --build "$tree" -j "$(nproc)" --target "${targets[@]/#/tkl_fuzz_}"

# The targets' scratch files go to memory where there is a place for it: a store save flushes
# its file to the disk, and on a disk that costs more than the rest of a run.
scratch_root=/tmp
[ -d /dev/shm ] && [ -w /dev/shm ] && scratch_root=/dev/shm
scratch=$(mktemp -d "$scratch_root/tkl-fuzz.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
export TMPDIR=$scratch TZ=Asia/Tokyo

mkdir -p "$tree/logs"
summary=()
found=0
for target in "${targets[@]}"; do
    corpus=$tree/corpus/$target
    findings=$tree/findings/$target
    log=$tree/logs/$target.log
    mkdir -p "$corpus" "$findings"
    for folder in "$sources/corpus/$target" "$sources/regressions/$target"; do
        if [ -d "$folder" ]; then
            cp -n "$folder"/* "$corpus"/
        fi
    done
    before=$(find "$findings" -type f | wc -l)
    echo "== $target: $minutes minute(s)"
    # A finding ends the run early; the summary below tells it. The seeds are a few hundred
    # bytes, and stores and feeds many times that long read nothing new.
    "$tree/tests/fuzz/tkl_fuzz_$target" "$corpus" -max_total_time=$((minutes * 60)) \
        -rss_limit_mb=2048 -timeout=10 -max_len=16384 -print_final_stats=1 \
        -artifact_prefix="$findings/" >"$log" 2>&1 || true
    runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || echo '?')
    coverage=$(grep -o 'cov: [0-9]*' "$log" | tail -1 || true)
    new=$(($(find "$findings" -type f | wc -l) - before))
    if [ "$new" -gt 0 ]; then
        found=1
        summary+=("$target: $new finding(s) in $findings (${coverage:-cov: ?}, $runs runs; see $log)")
    else
        summary+=("$target: nothing found (${coverage:-cov: ?}, $runs runs, $(find "$corpus" -type f | wc -l) inputs)")
    fi
done

echo
echo "Fuzzing summary ($minutes minute(s) per target):"
printf '  %s\n' "${summary[@]}"
exit $found
