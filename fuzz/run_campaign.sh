#!/usr/bin/env bash
# Starts a libFuzzer campaign of one target:
#     fuzz/run_campaign.sh <lexer|text_passes|expand|parse> [seconds] [workers]
# Builds the clang fuzz tree (build-fuzz/, or $FUZZ_BUILD_DIR) when needed.
# The corpus, artifacts and log go to $FUZZ_RUN_DIR/<target> (default
# ../fuzz-runs beside the checkout). Seeds: fuzz/seeds/<target>, the shared
# hostile inputs, the saved regressions, the test fixtures and the NIST
# corpus when present. The campaign runs in fork mode, so a finding is
# saved in artifacts/ and the campaign goes on.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
target=${1:?usage: fuzz/run_campaign.sh <target> [seconds] [workers]}
seconds=${2:-3600}
workers=${3:-1}
build=${FUZZ_BUILD_DIR:-$root/build-fuzz}
out=${FUZZ_RUN_DIR:-$root/../fuzz-runs}/$target
if [ ! -x "$build/fuzz/fuzz_$target" ]; then
  CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DTRELLAN_FUZZ=ON \
    -DTRELLAN_BUILD_TESTS=OFF -DTRELLAN_BUILD_BENCH=OFF >/dev/null
  ninja -C "$build" -j "${JOBS:-$(nproc)}" "fuzz_$target"
fi
mkdir -p "$out/corpus" "$out/artifacts"
seeds=("$root/fuzz/seeds/$target" "$root/fuzz/seeds/hostile" "$root/fuzz/regressions/$target" "$root/tests/data")
corpus_dir="$root/../shared/corpus/nist-cobol85"
[ -d "$corpus_dir" ] && seeds+=("$corpus_dir")
existing=()
for d in "${seeds[@]}"; do [ -d "$d" ] && existing+=("$d"); done
exec "$build/fuzz/fuzz_$target" "$out/corpus" "${existing[@]}" \
  -dict="$root/fuzz/cobol.dict" -timeout=10 -rss_limit_mb=2048 -max_len=1048576 \
  -max_total_time="$seconds" -fork="$workers" -ignore_crashes=1 -ignore_timeouts=1 -ignore_ooms=1 \
  -artifact_prefix="$out/artifacts/" -print_final_stats=1
