#!/usr/bin/env bash
# Builds trellan and runs it on the bundled sample program.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/build.sh"
build=${BUILD_DIR:-$root/build}
cd "$root"
"$build/trellan" parse samples/hello.cbl
