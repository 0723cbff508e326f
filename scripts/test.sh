#!/usr/bin/env bash
# Installs what is missing, builds everything, checks the Debian package built from
# that build (installed, started once headless), then runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh --tests
# Line tables are all the debug information a failing test's backtrace needs; the full
# information would cost the compiler and the linker a good part of the build's time.
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" -DKRONALT_WERROR=ON
cmake --build build
bash scripts/package-check.sh build
# Two at a time, one per core: the long crash tests run beside the others. Every test
# runs in the C locale and again in the users' German one, de_DE.UTF-8
# (tests/CMakeLists.txt), the long crash tests in the German one only.
ctest --test-dir build --output-on-failure -j2
