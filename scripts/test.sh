#!/usr/bin/env bash
# Sets everything up, builds and runs every test (unit tests and, where an X server can be
# started, the x11 ones). Ends with CTest's summary.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh test
# Everything, also after the run command built the app alone in the same folder.
./scripts/build.sh -DZORV_BUILD_TESTS=ON -DZORV_BUILD_BENCH=ON -DZORV_BUILD_PACKAGING=ON
cd build
# The soak test runs for ten minutes and the full stress run for several: each is run on its own
# (ctest -L soak, ctest -L stress). Twice as many tests as cores: the desktop-session tests spend
# most of their time waiting on their compositors.
ctest --output-on-failure -j"$(( $(nproc) * 2 ))" -LE 'soak|stress'
