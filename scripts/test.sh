#!/usr/bin/env bash
# Builds both trees and runs every test: the native core tests (with AddressSanitizer and
# UndefinedBehaviorSanitizer) and the Windows tests under Wine, on a virtual display.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

"$root/scripts/install-deps.sh"
"$root/scripts/build.sh" native windows

status=0
ctest --test-dir "$root/build/native" --output-on-failure -j "$(nproc)" || status=1
# The Windows tests find their own display when there is none (cmake/wine-run.sh).
ctest --test-dir "$root/build/windows" --output-on-failure -j "$(nproc)" || status=1
exit $status
