#!/usr/bin/env bash
# Installs the Debian packages quorvel needs to build, test and draw.
# As root it installs what is missing; otherwise it prints the apt-get line to run.
set -euo pipefail
packages=(g++ cmake make pkg-config libre2-dev libicu-dev libxml2-dev
          libgtest-dev libgmock-dev libbenchmark-dev curl librsvg2-bin python3 ca-certificates)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
# node and npm run the reference LZ-String package in the tests; a machine may have them from elsewhere.
command -v npm >/dev/null 2>&1 || missing+=(nodejs npm)
[ ${#missing[@]} -eq 0 ] && exit 0
if [ "$(id -u)" -eq 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -q >/dev/null
  apt-get install -y -q --no-install-recommends "${missing[@]}" >/dev/null
else
  echo "quorvel needs these packages; run as root:" >&2
  echo "  apt-get install -y ${missing[*]}" >&2
  exit 1
fi
