#!/usr/bin/env bash
# Installs what building and running need, builds the app, the CLI and their modules (no tests,
# benchmarks or package data) and launches ZorvDesign.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh run
./scripts/build.sh -DZORV_BUILD_TESTS=OFF -DZORV_BUILD_BENCH=OFF -DZORV_BUILD_PACKAGING=OFF
exec ./build/bin/zorvdesign "$@"
