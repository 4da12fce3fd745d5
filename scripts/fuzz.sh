#!/usr/bin/env bash
# Builds the libFuzzer targets (fuzz/, clang with address + undefined sanitizers) and runs each
# for FUZZ_SECONDS (default 60), FUZZ_PARALLEL of them (default 2) at a time, from its seed
# corpus in fuzz/corpus/, after replaying every input in fuzz/regressions/<target>/ once (each
# is an input that once crashed). Prints
# executions, corpus size and crashes per target; exits non-zero when any input crashed.
# A crashing input is kept in build-fuzz/crashes/<target>/: add it to fuzz/regressions/.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${FUZZ_SECONDS:-60}"
jobs="${FUZZ_JOBS:-$(nproc)}"
parallel="${FUZZ_PARALLEL:-2}"  # fuzz targets running at once

cmake -S fuzz -B build-fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++ > /dev/null
cmake --build build-fuzz -j "$jobs"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export TMPDIR="${FUZZ_TMPDIR:-/dev/shm}"  # the stored-data target writes a database per input
# One target's regression replay and timed run; its report lines go to $work/<target>.report
# and its verdict to $work/<target>.failed (present when it failed).
fuzz_one() {
  local target="$1" crashes="build-fuzz/crashes/$1" status=0 runs corpus found
  mkdir -p "$crashes" "$work/$target"
  {
    if compgen -G "fuzz/regressions/$target/*" > /dev/null; then
      if ! "build-fuzz/$target" -runs=1 fuzz/regressions/$target/* > "$work/$target.regressions.log" 2>&1; then
        echo "fuzz: $target fails a regression input:"; tail -30 "$work/$target.regressions.log"; touch "$work/$target.failed"
      fi
    fi
    "build-fuzz/$target" -max_total_time="$seconds" -max_len=4096 -timeout=10 -rss_limit_mb=2048 \
      -artifact_prefix="$crashes/" -print_final_stats=1 "$work/$target" "fuzz/corpus/$target" \
      > "$work/$target.log" 2>&1 || status=$?
    runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$work/$target.log" | grep -o '[0-9]*$' || echo 0)
    corpus=$(find "$work/$target" -type f | wc -l)
    found=$(find "$crashes" -type f | wc -l)
    echo "fuzz: $target: $runs executions in ${seconds} s, corpus $corpus inputs (seeds $(ls fuzz/corpus/$target | wc -l)), crashes $found"
    if [ "$status" -ne 0 ] || [ "$found" -ne 0 ]; then
      grep -A25 -E "ERROR|runtime error" "$work/$target.log" | head -40 || true
      touch "$work/$target.failed"
    fi
  } > "$work/$target.report"
}

# The targets run side by side, at most $parallel at once (the CI machine has 2 cores, and
# each fuzzer uses one); the reports are printed in the targets' order once all have ended.
targets=()
for source in fuzz/fuzz_*.cpp; do targets+=("$(basename "$source" .cpp)"); done
running=0
for target in "${targets[@]}"; do
  if [ "$running" -ge "$parallel" ]; then
    wait -n || true  # a target's verdict is in its files
    running=$((running - 1))
  fi
  fuzz_one "$target" &
  running=$((running + 1))
done
wait || true
failed=0
for target in "${targets[@]}"; do
  cat "$work/$target.report" 2> /dev/null || { echo "fuzz: $target: ended without a report"; failed=1; }
  [ -e "$work/$target.failed" ] && failed=1
done
exit "$failed"
