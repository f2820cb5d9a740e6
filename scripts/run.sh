#!/usr/bin/env bash
# Builds the trellan program alone (none of the suites, benchmarks or fuzz
# targets) into build/ (or $BUILD_DIR; $JOBS sets the parallelism), then runs
# it on the bundled sample program. Installs only the program's packages.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd -P)
"$root/scripts/install-deps.sh" program
build=$(realpath -m "${BUILD_DIR:-$root/build}")
jobs=${JOBS:-$(nproc)}
if [ ! -f "$build/CMakeCache.txt" ]; then
  # A new tree leaves out the suites and benchmarks, whose packages are not
  # installed here; ./scripts/build.sh and test.sh switch them on later.
  cmake -S "$root" -B "$build" -G Ninja -DTRELLAN_BUILD_TESTS=OFF -DTRELLAN_BUILD_BENCH=OFF >/dev/null
elif [ "$build" = "$root/build" ] &&
     grep -qiE '^TRELLAN_(SANITIZE|FUZZ):BOOL=(ON|1|TRUE|YES|Y)$' "$build/CMakeCache.txt"; then
  # build/ holds the ordinary program, whatever an earlier command cached.
  cmake -S "$root" -B "$build" -DTRELLAN_SANITIZE=OFF -DTRELLAN_FUZZ=OFF >/dev/null
fi
ninja -C "$build" -j "$jobs" trellan
cd "$root"
"$build/trellan" parse samples/hello.cbl
