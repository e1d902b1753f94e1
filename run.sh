#!/usr/bin/env bash
# Installs what is missing, builds, and starts the configurator.
#
#   ./run.sh                     the configurator
#   ./run.sh --demo              also a simulated sensor bus (sim/demo-bus.json) on a
#                                pseudo-terminal, added to the port list of "Выбор датчика"
#   ./run.sh --port PATH ...     add any device path to the port list (repeatable)
#
# Other arguments go to fls-configurator. BUILD_DIR (default: build) selects the build
# folder. Form.ini is kept in the folder the program is started from.
set -euo pipefail
ROOT=$(cd "$(dirname "$0")" && pwd)
BUILD_DIR=${BUILD_DIR:-$ROOT/build}

demo=0
args=()
while [ $# -gt 0 ]; do
  case "$1" in
    --demo) demo=1 ;;
    *) args+=("$1") ;;
  esac
  shift
done

bash "$ROOT/scripts/install-deps.sh"
cmake -S "$ROOT" -B "$BUILD_DIR" >/dev/null
cmake --build "$BUILD_DIR" -j "$(nproc)" --target fls-configurator fls-sim

if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
  export XDG_RUNTIME_DIR
  XDG_RUNTIME_DIR=$(mktemp -d /tmp/fls-xdg.XXXXXX)
fi

sim_pid=""
sim_dir=""
stop_sim() {
  if [ -n "$sim_pid" ]; then
    kill "$sim_pid" 2>/dev/null || true
    wait "$sim_pid" 2>/dev/null || true
  fi
  [ -n "$sim_dir" ] && rm -rf "$sim_dir"
  return 0
}
trap stop_sim EXIT INT TERM

if [ "$demo" = 1 ]; then
  sim_dir=$(mktemp -d /tmp/fls-demo.XXXXXX)
  # The simulator keeps running until it is killed; its control channel is not used here.
  "$BUILD_DIR/bin/fls-sim" --config "$ROOT/sim/demo-bus.json" </dev/null >"$sim_dir/sim.out" 2>"$sim_dir/sim.err" &
  sim_pid=$!
  for _ in $(seq 100); do [ -s "$sim_dir/sim.out" ] && break; sleep 0.05; done
  pty=$(head -n1 "$sim_dir/sim.out" 2>/dev/null || true)
  if [ -z "$pty" ]; then
    echo "run.sh: the simulator did not start:" >&2
    cat "$sim_dir/sim.err" >&2
    exit 1
  fi
  echo "Demo bus on $pty: sensor 1 at 9600 baud (the tour's tank, filling), sensors 3 and 5 at"
  echo "19200 (the Logging page's), sensor 7 at 38400. In \"Выбор датчика\" press \"Поиск\" and"
  echo "click the first line, sensor 1 (settings password 0000); see README.md, \"The configurator\"."
  args+=(--port "$pty")
fi

# Not exec: the simulator is stopped when the configurator exits.
"$BUILD_DIR/bin/fls-configurator" "${args[@]+"${args[@]}"}"
