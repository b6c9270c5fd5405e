#!/usr/bin/env bash
# Draws the pictures of the guides: every docs/examples/<name>.txt becomes docs/images/<name>.png.
# Usage: scripts/docs-pictures.sh [build-dir]
# The build folder (default build-release) is configured for a release build when it has no
# configuration yet; quorvel is built in it either way.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/deps.sh pictures
build=${1:-build-release}
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DQUORVEL_TESTS=OFF -DQUORVEL_BENCH=OFF >/dev/null
fi
cmake --build "$build" -j "$(nproc)" --target quorvel >/dev/null
quorvel=$(cd "$build" && pwd)/quorvel
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$scratch/home" "$scratch/no-tools" docs/images
# One screen pixel for each picture unit, a little enlarged.
zoom=1.25
for example in docs/examples/*.txt; do
  name=$(basename "$example" .txt)
  # An empty home and a search path without curl: icons are drawn as their placeholders, so the
  # pictures come out the same on every machine, with or without a network.
  env -i HOME="$scratch/home" PATH="$scratch/no-tools" "$quorvel" "$example" >"$scratch/$name.svg"
  rsvg-convert --zoom "$zoom" -o "$scratch/$name.png" "$scratch/$name.svg"
  pngquant --force --strip --quality 60-90 --output "docs/images/$name.png" "$scratch/$name.png" ||
    cp "$scratch/$name.png" "docs/images/$name.png"
  echo "docs/images/$name.png  $(stat -c %s "docs/images/$name.png") bytes"
done
