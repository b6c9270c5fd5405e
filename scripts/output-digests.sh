#!/usr/bin/env bash
# Writes the SHA-256 of the SVG that a quorvel binary draws from every bundled example and description
# fixture, with its exit status, one "status<TAB>sha256<TAB>path" line each. tests/data/output-digests.tsv
# holds these for the pictures as they must stay; remake it only when a change is meant to alter output:
#   scripts/output-digests.sh build/quorvel > tests/data/output-digests.tsv
# The runs reach no network (nothing on the search path, so no curl: icons are placeholders).
set -euo pipefail
cd "$(dirname "$0")/.."
binary=$(realpath "${1:?usage: scripts/output-digests.sh <quorvel binary>}")
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
for file in examples/*.txt docs/examples/*.txt tests/data/cli/*.txt tests/data/hexparse/*.txt \
            tests/data/parser/*.map tests/data/fuzz/description/* fuzz/corpus/run_fuzz/* \
            fuzz/corpus/dungeon_parser_fuzz/* fuzz/corpus/hex_parser_fuzz/* tests/data/workloads/*.txt; do
  status=0
  digest=$(HOME=$home PATH=/nonexistent "$binary" "$file" 2>/dev/null | sha256sum | cut -d' ' -f1) || true
  HOME=$home PATH=/nonexistent "$binary" "$file" >/dev/null 2>&1 || status=$?
  printf '%s\t%s\t%s\n' "$status" "$digest" "$file"
done
