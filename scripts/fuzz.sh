#!/usr/bin/env bash
# Builds the libFuzzer targets (fuzz/, clang with address + undefined sanitizers) and runs each
# for FUZZ_SECONDS (default 60) from its seed corpus in fuzz/corpus/, after replaying every
# input in fuzz/regressions/<target>/ once (each is an input that once crashed). Prints
# executions, corpus size and crashes per target; exits non-zero when any input crashed.
# A crashing input is kept in build-fuzz/crashes/<target>/: add it to fuzz/regressions/.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${FUZZ_SECONDS:-60}"
jobs="${FUZZ_JOBS:-$(nproc)}"

cmake -S fuzz -B build-fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++ > /dev/null
cmake --build build-fuzz -j "$jobs"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export TMPDIR="${FUZZ_TMPDIR:-/dev/shm}"  # the stored-data target writes a database per input
failed=0
for target in fuzz_protocol_line fuzz_scene_file fuzz_stored_values; do
  crashes="build-fuzz/crashes/$target"
  mkdir -p "$crashes" "$work/$target"
  if compgen -G "fuzz/regressions/$target/*" > /dev/null; then
    if ! "build-fuzz/$target" -runs=1 fuzz/regressions/$target/* > "$work/$target.regressions.log" 2>&1; then
      echo "fuzz: $target fails a regression input:"; tail -30 "$work/$target.regressions.log"; failed=1
    fi
  fi
  status=0
  "build-fuzz/$target" -max_total_time="$seconds" -max_len=4096 -timeout=10 -rss_limit_mb=2048 \
    -artifact_prefix="$crashes/" -print_final_stats=1 "$work/$target" "fuzz/corpus/$target" \
    > "$work/$target.log" 2>&1 || status=$?
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$work/$target.log" | grep -o '[0-9]*$' || echo 0)
  corpus=$(find "$work/$target" -type f | wc -l)
  found=$(find "$crashes" -type f | wc -l)
  echo "fuzz: $target: $runs executions in ${seconds} s, corpus $corpus inputs (seeds $(ls fuzz/corpus/$target | wc -l)), crashes $found"
  if [ "$status" -ne 0 ] || [ "$found" -ne 0 ]; then
    grep -A25 -E "ERROR|runtime error" "$work/$target.log" | head -40 || true
    failed=1
  fi
done
exit "$failed"
