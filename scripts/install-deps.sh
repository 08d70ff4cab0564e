#!/usr/bin/env bash
# Installs the Debian packages the builds, the tests and the run need, when any is missing.
set -euo pipefail

packages=(
    cmake ninja-build g++ libgtest-dev libgmock-dev libbenchmark-dev libcurl4-openssl-dev
    g++-mingw-w64-x86-64-posix mingw-w64-tools
    wine wine64 xvfb xauth imagemagick
    fonts-ipafont-gothic fonts-ipafont-mincho fonts-dejavu
    python3
)

missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$package")
    fi
done

if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    sudo_cmd=()
    [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
    "${sudo_cmd[@]}" apt-get update -q
    DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
