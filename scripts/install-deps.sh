#!/usr/bin/env bash
# Installs the Debian packages the builds, the tests and the run need, when any is missing.
set -euo pipefail
"$(dirname "$0")/ensure-packages.sh" \
    cmake ninja-build g++ libgtest-dev libgmock-dev libbenchmark-dev libcurl4-openssl-dev \
    g++-mingw-w64-x86-64-posix g++-mingw-w64-i686-posix mingw-w64-tools \
    wine wine64 xvfb xauth imagemagick \
    fonts-ipafont-gothic fonts-ipafont-mincho fonts-dejavu \
    python3 \
    openssl osslsigncode nsis \
    weasyprint poppler-utils \
    gnuplot-nox
