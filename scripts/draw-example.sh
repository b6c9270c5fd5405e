#!/usr/bin/env bash
# Builds quorvel and draws every bundled example under examples/ to out/<name>.svg.
# The program is left in build-release/quorvel; "cmake --install build-release" puts it on the PATH.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/deps.sh draw
cmake -S . -B build-release -DCMAKE_BUILD_TYPE=Release -DQUORVEL_TESTS=OFF -DQUORVEL_BENCH=OFF >/dev/null
cmake --build build-release -j "$(nproc)" --target quorvel
mkdir -p out
for example in examples/*.txt; do
  ./build-release/quorvel "$example" -o "out/$(basename "$example" .txt).svg"
done
echo "quorvel is built: build-release/quorvel"
echo "install it (to /usr/local/bin, with its man page): cmake --install build-release"
