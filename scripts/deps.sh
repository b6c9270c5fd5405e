#!/usr/bin/env bash
# Installs the Debian packages a task needs. Usage: scripts/deps.sh draw|test|pictures|bench
#   draw      build quorvel and draw maps (SVG, PNG through rsvg-convert, icons through curl)
#   test      everything "draw" needs, and the test and benchmark tools (Graphviz and hyperfine for
#             bench/compare_with_dot.py; Inkscape, Chromium and strace for the converter tests)
#   pictures  everything "draw" needs, and pngquant to keep the guide's pictures small
#   bench     everything "draw" needs, and what measures the README's speed tables (bench/speed_table.py:
#             valgrind and GNU time) and times quorvel beside dot (bench/compare_with_dot.py)
# As root it installs what is missing; otherwise it prints the apt-get line to run.
set -euo pipefail
task=${1:-}
# The -dev packages ship the static archives the quorvel program links (libre2.a, libicu*.a, libxml2.a);
# zlib1g-dev and liblzma-dev the archives libxml2.a needs.
draw=(g++ cmake make pkg-config libre2-dev libicu-dev libxml2-dev zlib1g-dev liblzma-dev curl ca-certificates
      librsvg2-bin)
case "$task" in
  draw) packages=("${draw[@]}") ;;
  # inkscape: one test converts to PNG with the real Inkscape. chromium and strace: one test watches
  # every connect the browser makes while it converts, inside a network namespace of its own.
  test) packages=("${draw[@]}" libgtest-dev libgmock-dev libbenchmark-dev python3 inkscape chromium strace
                  graphviz hyperfine) ;;
  pictures) packages=("${draw[@]}" pngquant) ;;
  bench) packages=("${draw[@]}" python3 valgrind time graphviz hyperfine) ;;
  *) echo "usage: $0 draw|test|pictures|bench" >&2; exit 2 ;;
esac
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
# node and npm run the reference LZ-String package in the tests; a machine may have them from elsewhere.
if [ "$task" = test ]; then command -v npm >/dev/null 2>&1 || missing+=(nodejs npm); fi
[ ${#missing[@]} -eq 0 ] && exit 0
if [ "$(id -u)" -eq 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -q >/dev/null
  apt-get install -y -q --no-install-recommends "${missing[@]}" >/dev/null
else
  echo "quorvel needs these packages; run as root:" >&2
  echo "  apt-get install -y --no-install-recommends ${missing[*]}" >&2
  exit 1
fi
