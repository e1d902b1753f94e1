#!/usr/bin/env bash
# Builds the fuzz targets with clang and libFuzzer (AddressSanitizer and
# UndefinedBehaviorSanitizer on) and runs each for a number of inputs.
#
#   scripts/fuzz.sh [RUNS] [TARGET...]
#
# RUNS: inputs per target (default 200000). FUZZ_SECONDS (default 300) caps each
# target's time: the serial targets answer through the real serial layer and run
# tens to hundreds of inputs a second. FUZZ_BUILD_DIR: build folder (default
# build-fuzz). TARGETs: names of fuzz/CMakeLists.txt (default: every target there).
#
# Each target starts from its seed corpus fuzz/corpus/<target>/ (only read) and keeps
# what it adds in FUZZ_BUILD_DIR/corpus/<target>/. A crash, a failed check or a hang
# is written to fuzz/crashes/<target>/; fix it, then move the file into the seed
# corpus, where the fuzz.<target> test replays it on every test run. Exits 1 if
# anything was found.
set -euo pipefail
cd "$(dirname "$0")/.."

RUNS=${1:-200000}
[ $# -gt 0 ] && shift
TARGETS=("$@")
SECONDS_PER_TARGET=${FUZZ_SECONDS:-300}
BUILD_DIR=${FUZZ_BUILD_DIR:-build-fuzz}
JOBS=${JOBS:-$(nproc)}

bash scripts/install-deps.sh
CC=clang CXX=clang++ cmake -S . -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DFLS_FUZZ=ON -DFLS_GUI=OFF >/dev/null
if [ ${#TARGETS[@]} -eq 0 ]; then
  mapfile -t TARGETS <"$BUILD_DIR/fuzz/targets.txt"
  cmake --build "$BUILD_DIR" -j "$JOBS" --target fuzz_targets
else
  cmake --build "$BUILD_DIR" -j "$JOBS" --target "${TARGETS[@]/#/fuzz_}"
fi

. scripts/sanitizer-env.sh
export QT_QPA_PLATFORM=offscreen

# A figure of libFuzzer's final statistics (-print_final_stats=1): final_stat LOG NAME.
final_stat() { sed -n "s/^stat::$2: *//p" "$1" | tail -1; }

found=0
summary=()
for t in "${TARGETS[@]}"; do
  work="$BUILD_DIR/corpus/$t"
  crashes="fuzz/crashes/$t"
  log="$BUILD_DIR/fuzz-$t.log"
  mkdir -p "$work" "$crashes"
  echo "=== $t: up to $RUNS inputs or ${SECONDS_PER_TARGET} s"
  rc=0
  start=$(date +%s.%N)
  "$BUILD_DIR/bin/fuzz_$t" -runs="$RUNS" -max_total_time="$SECONDS_PER_TARGET" -timeout=10 \
    -print_final_stats=1 -artifact_prefix="$crashes/" "$work" "fuzz/corpus/$t" >"$log" 2>&1 || rc=$?
  took=$(echo "$(date +%s.%N) $start" | awk '{ printf "%.0f", $1 - $2 }')
  units=$(final_stat "$log" number_of_executed_units)
  rate=$(echo "${units:-0} $(date +%s.%N) $start" | awk '{ printf "%.0f", $1 / ($2 - $3) }')
  added=$(final_stat "$log" new_units_added)
  cov=$(grep -o 'cov: [0-9]*' "$log" | tail -1 | cut -d' ' -f2)
  artifact=$(sed -n 's/.*Test unit written to \(.*\)$/\1/p' "$log" | tail -1)
  if [ "$rc" -ne 0 ] || [ -n "$artifact" ]; then
    found=1
    result="FOUND (exit $rc): ${artifact:-see $log}"
    grep -E 'ERROR|FUZZ CHECK|runtime error|SUMMARY' "$log" | head -5 || true
  else
    result="nothing found"
  fi
  line=$(printf '%-15s %8s inputs in %4s s, %6s/s, coverage %-5s new inputs %-5s %s' \
    "$t" "${units:-?}" "$took" "$rate" "${cov:-?}" "${added:-?}" "$result")
  echo "$line"
  summary+=("$line")
done

rmdir fuzz/crashes/* fuzz/crashes 2>/dev/null || true  # only the empty ones

echo
echo "=== fuzzing summary (log of each target: $BUILD_DIR/fuzz-TARGET.log)"
printf '%s\n' "${summary[@]}"
exit "$found"
