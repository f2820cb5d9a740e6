#!/usr/bin/env bash
# Builds everything and runs the whole test suite (what .ci/run calls), in
# three trees:
#   1. build/ (or $BUILD_DIR), the ordinary g++ build: the whole ctest suite,
#      which includes the fuzz replay drivers over their seeds, regression
#      inputs and the NIST corpus;
#   2. build-sanitize/, g++ with AddressSanitizer and UndefinedBehaviorSanitizer
#      (leak detection on): the whole ctest suite again, then every
#      subcommand on every NIST program (fixed format and free form; the
#      fixed-form runs the suite's corpus tests already made are left out),
#      on >>SOURCE FORMAT FREE and tab-indented variants of a few of them,
#      and trellan parse on every hostile-input fixture;
#   3. build-fuzz/, clang with libFuzzer: each fuzz target for a fixed number
#      of runs ($FUZZ_RUNS, 4000) with a fixed seed over its seeds.
# The ordinary tree runs first, so a failure there is reported first.
# SANITIZE=0 or FUZZ=0 leave out tree 2 or 3 (for a quick local run).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=${JOBS:-$(nproc)}
start=$SECONDS
stamp() { echo "== test.sh: $1 ($((SECONDS - start)) s)"; }

# ---- 1. ordinary tree
"$root/scripts/build.sh"
build=${BUILD_DIR:-$root/build}
(cd "$build" && ctest --output-on-failure -j "$jobs")
stamp "ordinary build and suite passed"

corpus="$root/../shared/corpus/nist-cobol85"

# ---- 2. sanitizer tree
if [ "${SANITIZE:-1}" != 0 ]; then
  san=${SANITIZE_BUILD_DIR:-$root/build-sanitize}
  cmake -S "$root" -B "$san" -G Ninja -DTRELLAN_SANITIZE=ON -DTRELLAN_BUILD_BENCH=OFF >/dev/null
  ninja -C "$san" -j "$jobs"
  # Distinct exit codes, so a sanitizer stop is never taken for trellan's own
  # status 1; leaks are reported (LeakSanitizer runs inside ASan).
  export ASAN_OPTIONS="detect_leaks=1:exitcode=86:abort_on_error=0:detect_stack_use_after_return=0"
  export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1:exitcode=87"
  (cd "$san" && ctest --output-on-failure -j "$jobs")
  stamp "sanitizer suite passed"

  logs="$san/corpus-run"
  rm -rf "$logs"
  mkdir -p "$logs"
  # One trellan run: status 0, 1 or 2 with no sanitizer output passes; a
  # sanitizer report, a signal or a timeout fails.
  check_one() {
    local bin=$1 logs=$2 file=$3
    shift 3
    local name
    name=$(basename "$file")-$(echo "$*" | tr -c 'A-Za-z0-9' '_')
    local err="$logs/$name.err" status=0
    timeout 300 "$bin" "$@" "$file" >/dev/null 2>"$err" </dev/null || status=$?
    if [ "$status" -gt 2 ] || grep -qE 'ERROR: (Address|Leak)Sanitizer|runtime error:|SUMMARY: (Address|Undefined|Leak)' "$err"; then
      echo "FAIL (status $status): trellan $* $file" >&2
      sed -n '1,40p' "$err" >&2
      return 1
    fi
    rm -f "$err"
  }
  export -f check_one
  trellan_bin="$san/trellan"
  commands=()
  # The parse subcommand is there once the parser facade is.
  if "$trellan_bin" parse --help >/dev/null 2>&1; then commands+=("parse --compact"); fi
  commands+=("tokenize --compact" "preprocess")
  commands+=("analyze --compact")
  commands+=("dead-code --compact")
  commands+=("recursion-check --compact")
  commands+=("language-env --compact")
  commands+=("ims-dli --compact")
  commands+=("unused-variables --compact")
  commands+=("data-items --compact")
  commands+=("complexity --compact" "health --compact")
  commands+=("linkage-check --compact")
  commands+=("io-sequence --compact")
  commands+=("move-type-check --compact")
  # The flow analysis and both flowcharts of every program.
  if "$trellan_bin" program-flow --help >/dev/null 2>&1; then
    commands+=("program-flow" "program-flow --format mermaid" "program-flow --format dot")
  fi
  # The suite above already ran these command lines on every NIST program
  # under the sanitizers (the end-to-end corpus tests: parse, text commands,
  # dead code, quality, linkage check, I/O sequence, MOVE check, gen-data and
  # gen-fixtures). Each of those runs had to end with the status its test
  # expects, which a sanitizer's report (exit codes 86 and 87 above) never
  # is, and its output was checked besides; so their fixed-form runs are not
  # repeated here. Their --free-form runs are: no test makes those.
  declare -A in_suite
  for c in "parse --compact" "tokenize --compact" "preprocess" "dead-code --compact" "complexity --compact" \
           "health --compact" "linkage-check --compact" "io-sequence --compact" "move-type-check --compact"; do
    in_suite[$c]=1
  done
  # gen-data and gen-fixtures (run by the suite too) have no --free-form
  # option, so nothing is left of them to run here.
  runs="$logs/runs.txt"
  : > "$runs"
  if [ -d "$corpus" ]; then
    for f in "$corpus"/*; do
      [ -f "$f" ] || continue
      for c in "${commands[@]}"; do
        [ -n "${in_suite[$c]:-}" ] || printf '%s\0%s\0' "$f" "$c" >> "$runs"
        printf '%s\0%s\0' "$f" "$c --free-form" >> "$runs"
      done
    done
    # Variants of a few programs made here: free form announced by
    # >>SOURCE FORMAT FREE (columns 1-7 and 73 on cut, comment lines as *>),
    # and fixed form with a tab for the blanks before column 9.
    variants="$logs/variants"
    mkdir -p "$variants"
    for p in NC101A SQ102A IC101A SM101A; do
      f="$corpus/$p.CBL"
      [ -f "$f" ] || continue
      awk 'BEGIN { print ">>SOURCE FORMAT FREE" }
           { i = substr($0, 7, 1); t = substr($0, 8, 65)
             if (i == "*" || i == "/") print "*>" t; else if (i == "-") print ""; else print t }' \
        "$f" > "$variants/$p-free.CBL"
      sed -E 's/^[0-9 ]{6}  /\t/' "$f" > "$variants/$p-tabs.CBL"
      for v in "$variants/$p-free.CBL" "$variants/$p-tabs.CBL"; do
        for c in "${commands[@]}"; do printf '%s\0%s\0' "$v" "$c" >> "$runs"; done
      done
    done
  else
    echo "test.sh: no NIST corpus at $corpus; corpus run left out" >&2
  fi
  for f in "$root"/fuzz/seeds/hostile/*; do
    if [ "${commands[0]}" = "parse --compact" ]; then
      printf '%s\0%s\0' "$f" "parse" >> "$runs"
    else
      printf '%s\0%s\0' "$f" "tokenize" >> "$runs"
    fi
  done
  # The copybook fixtures with their copybooks: nested, REPLACING, errors.
  if [ "${commands[0]}" = "parse --compact" ]; then
    for d in copybooks origins; do
      printf '%s\0%s\0' "$root/tests/data/$d/program.cbl" \
        "parse --compact --errors --copybook-path $root/tests/data/$d/copy" >> "$runs"
    done
  fi
  xargs -0 -n 2 -P "$jobs" bash -c 'check_one "$0" "$1" "$2" $3' "$trellan_bin" "$logs" < "$runs"
  stamp "sanitizer corpus run passed ($(($(tr -cd '\0' < "$runs" | wc -c) / 2)) runs)"
fi

# ---- 3. fuzz tree
if [ "${FUZZ:-1}" != 0 ]; then
  fz=${FUZZ_BUILD_DIR:-$root/build-fuzz}
  "$root/scripts/install-deps.sh" fuzz
  CC=clang CXX=clang++ cmake -S "$root" -B "$fz" -G Ninja -DTRELLAN_FUZZ=ON -DTRELLAN_BUILD_TESTS=OFF \
    -DTRELLAN_BUILD_BENCH=OFF >/dev/null
  targets=()
  for src in "$root"/fuzz/fuzz_*.cpp; do
    t=$(basename "$src" .cpp)
    targets+=("${t#fuzz_}")
  done
  ninja -C "$fz" -j "$jobs" "${targets[@]/#/fuzz_}"
  unset ASAN_OPTIONS UBSAN_OPTIONS
  pids=()
  for t in "${targets[@]}"; do
    seeds=()
    for d in "$root/fuzz/seeds/$t" "$root/fuzz/seeds/hostile" "$root/fuzz/regressions/$t"; do
      [ -d "$d" ] && seeds+=("$d")
    done
    work="$fz/ci-run/$t"
    rm -rf "$work"
    mkdir -p "$work/corpus"
    # The corpus directory first: new inputs go there, never into the seeds.
    "$fz/fuzz/fuzz_$t" "$work/corpus" "${seeds[@]}" -seed=1 -runs="${FUZZ_RUNS:-4000}" \
      -dict="$root/fuzz/cobol.dict" -timeout=10 -rss_limit_mb=2048 -max_len=1048576 \
      -artifact_prefix="$work/" > "$work/log" 2>&1 &
    pids+=("$!:$t")
  done
  failed=0
  for p in "${pids[@]}"; do
    if ! wait "${p%%:*}"; then
      t=${p#*:}
      echo "FAIL: fuzz target $t" >&2
      grep -v NEW_FUNC "$fz/ci-run/$t/log" | tail -n 60 >&2
      failed=1
    fi
  done
  [ "$failed" = 0 ]
  stamp "fuzz runs passed (${targets[*]})"
fi
stamp "all passed"
