#!/usr/bin/env bash
# Installs the Debian packages the build needs; does nothing when all are present.
set -euo pipefail
pkgs=(cmake ninja-build g++ pkg-config libpcre2-dev nlohmann-json3-dev libicu-dev libgmp-dev
      zlib1g-dev libgtest-dev libgmock-dev libbenchmark-dev
      clang libclang-rt-14-dev)  # clang and its libFuzzer runtime: the fuzz tree of scripts/test.sh
missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
fi
