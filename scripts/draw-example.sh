#!/usr/bin/env bash
# Builds quorvel. (Drawing the bundled example comes with the command line.)
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/deps.sh
cmake -S . -B build-release -DCMAKE_BUILD_TYPE=Release -DQUORVEL_TESTS=OFF -DQUORVEL_BENCH=OFF >/dev/null
cmake --build build-release -j "$(nproc)" --target quorvel
