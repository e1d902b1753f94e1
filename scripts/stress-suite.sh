#!/usr/bin/env bash
# Runs the whole test suite several times with other work beside it, to show whether
# the suite holds on a busy machine: one line per run with the tests that failed, then
# a summary. The build must be there already (./test.sh, or cmake --build).
#
#   scripts/stress-suite.sh [--runs N] [--busy K] [--stray] [--jobs J] [--delivery MODE] [-- CTEST-ARGS]
#
#   --runs N    how many times the whole suite runs (default 10)
#   --busy K    K busy loops (sh -c 'while :; do :; done') run beside the suite
#   --stray     a configurator window (offscreen) is connected to a simulator by the
#               terminal's own name (/dev/pts/N), and the simulator is then killed:
#               the window keeps reopening that name every second and polls whatever
#               terminal gets the number next. Before the runs a probe simulator takes
#               the freed number for a few seconds and the frames it was sent are
#               counted, to show that the stray window is live.
#   --jobs J    ctest -j J (default 4)
#   --delivery MODE
#               how every simulator of the suite hands its answers over: usb (the
#               suite's own default: an adapter's latency ticks and bursts), split
#               (cut in two with a gap), paced or whole (FLS_SIM_DELIVERY)
#   BUILD_DIR   the build folder (default build)
#
# Every process the script starts is ended when it exits, also on Ctrl+C. The logs of
# the runs stay in the folder named at the end when a run failed. Exit code 0 when
# every run passed.
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD_DIR=${BUILD_DIR:-$ROOT/build}
BIN=$BUILD_DIR/bin

runs=10
busy=0
stray=0
jobs=4
ctest_args=()
while [ $# -gt 0 ]; do
  case "$1" in
    --runs) runs=$2; shift ;;
    --busy) busy=$2; shift ;;
    --stray) stray=1 ;;
    --jobs) jobs=$2; shift ;;
    --delivery) export FLS_SIM_DELIVERY=$2; shift ;;
    --) shift; ctest_args=("$@"); break ;;
    -h|--help) sed -n '2,25p' "$0"; exit 0 ;;
    *) echo "stress-suite.sh: unknown argument $1" >&2; exit 2 ;;
  esac
  shift
done

work=$(mktemp -d /tmp/fls-stress.XXXXXX)
# The window keeps Form.ini below these (user_dirs.h), not in the home folder.
export XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data"
pids=()  # everything started here, ended in this order on exit
suite=""  # the running ctest
keep_logs=0
# Every process below $1: ctest starts each test in a process group of its own.
descendants() {
  local child
  for child in $(pgrep -P "$1" || true); do
    echo "$child"
    descendants "$child"
  done
}
# Ends process $1 and every process below it: SIGTERM, and SIGKILL for what is left
# after two seconds (a test may finish its current case first).
stop_tree() {
  local tree p alive
  tree="$1 $(descendants "$1")"
  # shellcheck disable=SC2086  # one process number a word
  kill -TERM $tree 2>/dev/null || true
  for _ in $(seq 20); do
    alive=""
    for p in $tree; do kill -0 "$p" 2>/dev/null && alive="$alive $p"; done
    [ -z "$alive" ] && return 0
    sleep 0.1
  done
  # shellcheck disable=SC2086
  kill -KILL $alive 2>/dev/null || true
}
cleanup() {
  local p
  if [ -n "$suite" ]; then
    stop_tree "$suite"
    wait "$suite" 2>/dev/null || true
  fi
  for p in "${pids[@]+"${pids[@]}"}"; do kill "$p" 2>/dev/null || true; done
  for p in "${pids[@]+"${pids[@]}"}"; do wait "$p" 2>/dev/null || true; done
  if [ "$keep_logs" = 0 ]; then rm -rf "$work"; fi
  return 0
}
# Drops an ended process from the list, so that its number is never signalled again.
forget() {
  local p kept=()
  for p in "${pids[@]}"; do [ "$p" = "$1" ] || kept+=("$p"); done
  pids=("${kept[@]+"${kept[@]}"}")
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

export QT_QPA_PLATFORM=offscreen
if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
  export XDG_RUNTIME_DIR=$work/xdg
  mkdir -m 700 "$XDG_RUNTIME_DIR"
fi

for tool in fls-sim fls-configurator; do
  if [ "$tool" = fls-sim ] || [ "$stray" = 1 ]; then
    [ -x "$BIN/$tool" ] || { echo "stress-suite.sh: $BIN/$tool is not built" >&2; exit 2; }
  fi
done

# Starts fls-sim on the bus file $1 with the extra arguments after it; sets sim_pid and
# sim_pty.
start_sim() {
  local bus=$1 out
  shift
  out=$(mktemp "$work/sim.XXXXXX")
  "$BIN/fls-sim" --config "$bus" --quiet "$@" </dev/null >"$out" 2>&1 &
  sim_pid=$!
  pids+=("$sim_pid")
  sim_pty=""
  for _ in $(seq 100); do
    sim_pty=$(head -n1 "$out" 2>/dev/null || true)
    [ -n "$sim_pty" ] && return 0
    sleep 0.05
  done
  echo "stress-suite.sh: the simulator did not start: $(cat "$out")" >&2
  exit 1
}

if [ "$stray" = 1 ]; then
  echo '{"sensors": [{"address": 1, "speed": 19200}]}' >"$work/bus.json"
  start_sim "$work/bus.json"
  stray_sim=$sim_pid
  stray_pty=$sim_pty
  mkdir "$work/window"  # its working folder
  (cd "$work/window" && exec "$BIN/fls-configurator" --connect "$stray_pty") >"$work/window.out" 2>"$work/window.err" &
  window=$!
  pids+=("$window")
  for _ in $(seq 300); do
    grep -q connected "$work/window.out" 2>/dev/null && break
    sleep 0.1
  done
  if [ "$(head -n1 "$work/window.out" 2>/dev/null)" != connected ]; then
    echo "stress-suite.sh: the configurator window did not connect to $stray_pty" >&2
    exit 1
  fi
  kill -KILL "$stray_sim"
  wait "$stray_sim" 2>/dev/null || true
  forget "$stray_sim"
  # The number is free once the window has closed its end too (it notices the lost
  # port at its next poll).
  for _ in $(seq 100); do
    find "/proc/$window/fd" -lname "$stray_pty*" 2>/dev/null | grep -q . || break
    sleep 0.1
  done
  # The probe: the next terminal made on this machine most likely gets the freed number.
  start_sim "$work/bus.json" --frame-log "$work/probe-frames.log"
  probe=$sim_pid
  sleep 3
  kill "$probe"
  wait "$probe" 2>/dev/null || true
  forget "$probe"
  frames=$(grep -c ' RX ' "$work/probe-frames.log" 2>/dev/null || true)
  echo "stray: window PID $window was connected to $stray_pty, whose simulator was killed;" \
       "a probe simulator then on $sim_pty, which nothing here talks to, received ${frames:-0} request frames in 3 s"
fi

for _ in $(seq "$busy"); do
  sh -c 'while :; do :; done' &
  pids+=("$!")
done

passed=0
declare -A failed_tests=()
for run in $(seq "$runs"); do
  log=$work/run$run.log
  start=$SECONDS
  status=0
  # Waited for in the background, so that a signal to this script is acted on at once.
  ctest --test-dir "$BUILD_DIR" -j "$jobs" --output-on-failure "${ctest_args[@]+"${ctest_args[@]}"}" \
    >"$log" 2>&1 &
  suite=$!
  wait "$suite" || status=$?
  suite=""
  took=$((SECONDS - start))
  total=$(sed -n 's/.*tests passed, [0-9]* tests failed out of \([0-9]*\)$/\1/p' "$log" | tail -n1)
  # "  12 - integration.journal (Failed)" under "The following tests FAILED:"
  failures=$(sed -n '/The following tests FAILED:/,$p' "$log" | sed -n 's/^[[:space:]]*[0-9]* - \(.*\)$/\1/p')
  if [ "$status" = 0 ] && [ -z "$failures" ]; then
    passed=$((passed + 1))
    echo "run $run/$runs: ${total:-?} tests, all passed (${took} s)"
  else
    keep_logs=1
    count=$(printf '%s\n' "$failures" | grep -c . || true)
    echo "run $run/$runs: ${total:-?} tests, $count failed (${took} s): $(printf '%s\n' "$failures" | paste -sd ';' | sed 's/;/; /g')"
    [ -z "$failures" ] && echo "  ctest exited with $status; see $log"
    while IFS= read -r t; do
      [ -n "$t" ] || continue
      name=${t% (*}
      failed_tests[$name]=$(( ${failed_tests[$name]:-0} + 1 ))
    done <<<"$failures"
  fi
done

load="busy loops: $busy, stray window: $([ "$stray" = 1 ] && echo yes || echo no)"
if [ "$stray" = 1 ]; then
  if kill -0 "$window" 2>/dev/null; then load+=" (still running)"; else load+=" (ended during the runs)"; fi
fi
echo "summary: $passed of $runs runs passed; $load; ctest -j $jobs; delivery ${FLS_SIM_DELIVERY:-usb}"
for name in "${!failed_tests[@]}"; do
  echo "  $name failed in ${failed_tests[$name]} of $runs runs"
done
if [ "$keep_logs" = 1 ]; then
  echo "logs: $work"
fi
[ "$passed" = "$runs" ]
