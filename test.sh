#!/usr/bin/env bash
# Installs what is missing, configures, builds and runs every test headless.
#
#   ./test.sh [CTEST-ARGS]              every test, in BUILD_DIR (default build)
#   ./test.sh --sanitize [CTEST-ARGS]   the unit, integration, simulator and fuzz-corpus
#                                       tests again, built with AddressSanitizer and
#                                       UndefinedBehaviorSanitizer and without the
#                                       interface, in ASAN_BUILD_DIR (default build-asan)
#
# Exits non-zero on any failure; with --sanitize also on any sanitizer report, of the
# tests or of the programs they start.
set -euo pipefail
cd "$(dirname "$0")"

SANITIZE=0
if [ "${1:-}" = "--sanitize" ]; then
  SANITIZE=1
  shift
fi

bash scripts/install-deps.sh

JOBS=${JOBS:-$(nproc)}
# The tests talk to simulators over pseudo-terminals and watch real time: run side by
# side too many at once on this machine they starve each other's terminals (the kernel,
# not the CPUs, is the bottleneck). The build uses every core; the tests run four at a
# time, and a test that failed is run again, up to three times in all.
TEST_JOBS=${TEST_JOBS:-4}
CONFIG=()
if [ "$SANITIZE" = 1 ]; then
  BUILD_DIR=${ASAN_BUILD_DIR:-build-asan}
  CONFIG=(-DFLS_SANITIZE=ON -DFLS_GUI=OFF)
else
  BUILD_DIR=${BUILD_DIR:-build}
fi
cmake -S . -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE=RelWithDebInfo "${CONFIG[@]}" >/dev/null
cmake --build "$BUILD_DIR" -j "$JOBS"

export QT_QPA_PLATFORM=offscreen
export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$(mktemp -d /tmp/fls-xdg.XXXXXX)}
chmod 700 "$XDG_RUNTIME_DIR"
if [ "$SANITIZE" = 0 ]; then
  ctest --test-dir "$BUILD_DIR" --output-on-failure -j "$TEST_JOBS" --repeat until-pass:3 "$@"
  exit
fi

# Reports go to files, so that those of fls-sim and fls-cli, whose output the tests
# read, are seen too.
SANITIZER_LOG_DIR=$(mktemp -d /tmp/fls-sanitizer.XXXXXX)
export SANITIZER_LOG_DIR
. scripts/sanitizer-env.sh
status=0
ctest --test-dir "$BUILD_DIR" --output-on-failure -j "$TEST_JOBS" --repeat until-pass:3 "$@" || status=$?
if [ -n "$(ls -A "$SANITIZER_LOG_DIR")" ]; then
  echo "=== sanitizer reports ($SANITIZER_LOG_DIR) ==="
  for f in "$SANITIZER_LOG_DIR"/*; do
    echo "--- $f"
    cat "$f"
  done
  status=1
fi
exit "$status"
