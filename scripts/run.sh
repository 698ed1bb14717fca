#!/usr/bin/env bash
# Sets everything up, builds and launches ZorvDesign.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
./scripts/build.sh
exec ./build/bin/zorvdesign "$@"
