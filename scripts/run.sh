#!/usr/bin/env bash
# Installs what is missing, builds the program and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build-run -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKRONALT_BUILD_TESTS=OFF -DKRONALT_BUILD_BENCHMARKS=OFF
cmake --build build-run --target Kronalt
exec build-run/app/Kronalt "$@"
