#!/usr/bin/env bash
# Sets everything up, builds and runs every test (unit tests and, where an X server can be
# started, the x11 ones). Ends with CTest's summary.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
./scripts/build.sh
cd build
ctest --output-on-failure -j"$(nproc)"
