#!/usr/bin/env bash
# Builds the Debian package: build/zorvdesign_<version>_<arch>.deb (installs what it needs first).
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh test
./scripts/build.sh -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZORV_BUILD_PACKAGING=ON
cd build
cpack -G DEB
ls -1 zorvdesign_*.deb
