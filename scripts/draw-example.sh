#!/usr/bin/env bash
# Builds quorvel and draws every bundled example under examples/ to out/<name>.svg.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/deps.sh
cmake -S . -B build-release -DCMAKE_BUILD_TYPE=Release -DQUORVEL_TESTS=OFF -DQUORVEL_BENCH=OFF >/dev/null
cmake --build build-release -j "$(nproc)" --target quorvel
mkdir -p out
for example in examples/*.txt; do
  ./build-release/quorvel "$example" -o "out/$(basename "$example" .txt).svg"
done
