#!/usr/bin/env bash
# Fails when a C++ source differs from the repository's .clang-format, and names the files.
# scripts/check-format.sh --fix formats them instead.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ "${1:-}" = "--fix" ]; then
  git ls-files -z '*.cpp' '*.h' | xargs -0 -P"$(nproc)" -n 16 clang-format -i
  exit 0
fi
unformatted=$(git ls-files -z '*.cpp' '*.h' | xargs -0 -P"$(nproc)" -I{} \
  sh -c 'clang-format --dry-run -Werror "$1" >/dev/null 2>&1 || echo "$1"' _ {} | sort)
if [ -n "$unformatted" ]; then
  echo "These files differ from .clang-format (scripts/check-format.sh --fix formats them):" >&2
  echo "$unformatted" | sed 's/^/  /' >&2
  exit 1
fi
echo "Every C++ source follows .clang-format."
