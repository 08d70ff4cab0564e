#!/usr/bin/env bash
# Configures and builds the native tree (core, tests, tools) and the Windows tree (programs and
# Windows tests). Usage: scripts/build.sh [native|windows]...
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=$(nproc)

build_native() {
    cmake -S "$root" --preset native >/dev/null
    cmake --build "$root/build/native" -j "$jobs"
}

build_windows() {
    cmake -S "$root" --preset windows >/dev/null
    cmake --build "$root/build/windows" -j "$jobs"
}

trees=("$@")
[ ${#trees[@]} -gt 0 ] || trees=(native windows)
for tree in "${trees[@]}"; do
    "build_$tree"
done
