#!/usr/bin/env bash
# Builds quorvel. (Drawing the bundled example comes with the command line.)
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DQUORVEL_TESTS=OFF -DQUORVEL_BENCH=OFF >/dev/null
cmake --build build -j "$(nproc)" --target quorvel
