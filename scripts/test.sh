#!/usr/bin/env bash
# Builds quorvel and runs every test suite. Usage: scripts/test.sh [build-dir] [extra cmake options...]
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/deps.sh test
# The reference LZ-String package for the editor-link tests; without it those comparisons are skipped.
if command -v npm >/dev/null 2>&1; then
  npm ci --prefix tests/share/lzstring --no-audit --no-fund --silent >/dev/null 2>&1 ||
    echo "note: lz-string reference not installed; its comparisons are skipped" >&2
fi
build=${1:-build}; shift || true
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUORVEL_TESTS=ON "$@" >/dev/null
cmake --build "$build" -j "$(nproc)"
ctest --test-dir "$build" --output-on-failure --no-tests=error -j "$(nproc)"
