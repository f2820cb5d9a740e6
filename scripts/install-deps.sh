#!/usr/bin/env bash
# Installs the Debian packages of the groups named as arguments (none: the
# program group); does nothing when all are present.
#   program  the trellan program: compiler, CMake, Ninja and the libraries it
#            links (what ./scripts/run.sh needs)
#   coverage valijson, for the trellan-coverage program
#   tests    GoogleTest, GoogleMock and Google Benchmark: the suites and the
#            benchmarks of a full build (./scripts/build.sh, test.sh); valijson
#            for the trellan-coverage program, which a full build includes;
#            Graphviz, whose dot checks the DOT flowcharts the suites write;
#            GnuCOBOL 3, whose cobc lays out the record fixtures the suites
#            compare record lengths with, and runs the folded programs
#            the suites check
#   fuzz     clang and its libFuzzer runtime: the fuzz tree of scripts/test.sh
set -euo pipefail
[ $# -gt 0 ] || set -- program
pkgs=()
for group in "$@"; do
  case "$group" in
    program) pkgs+=(cmake ninja-build g++ pkg-config libpcre2-dev nlohmann-json3-dev libicu-dev libgmp-dev
                    zlib1g-dev libmimalloc-dev) ;;
    coverage) pkgs+=(libvalijson-dev) ;;
    tests) pkgs+=(libgtest-dev libgmock-dev libbenchmark-dev libvalijson-dev graphviz gnucobol3) ;;
    fuzz) pkgs+=(clang libclang-rt-14-dev) ;;
    *) echo "install-deps.sh: unknown package group '$group' (program, coverage, tests, fuzz)" >&2; exit 2 ;;
  esac
done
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
