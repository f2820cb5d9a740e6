#!/usr/bin/env bash
# Configures and builds everything, the trellan program, the test suites and
# the benchmarks, into build/ (or $BUILD_DIR; $JOBS sets the parallelism).
# Extra arguments go to cmake after the settings below, so they win.
#
# build/ is always the ordinary tree: a run into it switches the sanitizer
# and fuzz settings off, and refuses to switch them on, since cmake keeps a
# setting cached for every later build of the folder. Such a tree gets a
# folder of its own:
#   BUILD_DIR=build-sanitize ./scripts/build.sh -DTRELLAN_SANITIZE=ON
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd -P)
build=$(realpath -m "${BUILD_DIR:-$root/build}")
jobs=${JOBS:-$(nproc)}
groups=(program tests)
settings=(-DTRELLAN_BUILD_TESTS=ON -DTRELLAN_BUILD_BENCH=ON)
[ "$build" != "$root/build" ] || settings+=(-DTRELLAN_SANITIZE=OFF -DTRELLAN_FUZZ=OFF)
for arg in "$@"; do
  [[ $arg =~ ^(-D)?TRELLAN_(SANITIZE|FUZZ)(:BOOL)?=(.*)$ ]] || continue
  case "${BASH_REMATCH[4]^^}" in
    ON | 1 | TRUE | YES | Y)
      if [ "$build" = "$root/build" ]; then
        echo "build.sh: TRELLAN_${BASH_REMATCH[2]} would stay cached in build/; give the tree a folder of its own:" >&2
        cc=""
        [ "${BASH_REMATCH[2]}" != FUZZ ] || cc="CC=clang CXX=clang++ "
        echo "  ${cc}BUILD_DIR=build-${BASH_REMATCH[2],,} ./scripts/build.sh $*" >&2
        exit 2
      fi
      [ "${BASH_REMATCH[2]}" != FUZZ ] || groups+=(fuzz)
      ;;
  esac
done
"$root/scripts/install-deps.sh" "${groups[@]}"
cmake -S "$root" -B "$build" -G Ninja "${settings[@]}" "$@" >/dev/null
ninja -C "$build" -j "$jobs"
