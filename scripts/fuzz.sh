#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a bounded time.
# Usage: scripts/fuzz.sh [seconds-per-target] [target-name-filter]
# A crash, hang (over 10 s on one input) or memory blow-up (over 2 GiB) fails the run; the finding is
# left in build-fuzz/findings/.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
filter=${2:-}
need=(clang-16 libclang-rt-16-dev)
missing=()
for p in "${need[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  if [ "$(id -u)" -eq 0 ]; then
    DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}" >/dev/null
  else
    echo "fuzzing needs: apt-get install -y ${missing[*]}" >&2; exit 1
  fi
fi
./scripts/deps.sh draw
CXX=clang++-16 cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUORVEL_FUZZ=ON \
  -DQUORVEL_TESTS=OFF -DQUORVEL_BENCH=OFF >/dev/null
cmake --build build-fuzz -j "$(nproc)"
mkdir -p build-fuzz/findings
status=0
for target in build-fuzz/*_fuzz; do
  [ -x "$target" ] || continue
  name=$(basename "$target")
  [ -n "$filter" ] && [[ "$name" != *"$filter"* ]] && continue
  corpus=build-fuzz/corpus/$name
  mkdir -p "$corpus"
  # Seeds: the committed corpus, then the inputs kept from earlier findings and, for the description
  # targets, the examples.
  seeds=()
  [ -d "fuzz/corpus/$name" ] && seeds+=("fuzz/corpus/$name")
  case "$name" in
    icon_parser_fuzz) seeds+=(tests/data/fuzz/icon) ;;
    dungeon_parser_fuzz|hex_parser_fuzz|run_fuzz) seeds+=(tests/data/fuzz/description examples) ;;
  esac
  echo "--- $name for ${seconds}s"
  if ! "$target" "$corpus" "${seeds[@]}" -dict=fuzz/quorvel.dict -max_total_time="$seconds" \
       -rss_limit_mb=2048 -timeout=10 -print_final_stats=1 -artifact_prefix=build-fuzz/findings/ \
       >"build-fuzz/$name.log" 2>&1; then
    echo "$name found a fault:"; tail -n 40 "build-fuzz/$name.log"; status=1
  else
    grep -E "stat::number_of_executed_units|Done" "build-fuzz/$name.log" | tail -n 2
  fi
done
exit $status
