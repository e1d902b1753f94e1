# Shared by the screenshot scripts that run one simulated bus and the configurator
# connected to it under Xvfb (source it; bash, set -euo pipefail):
#
#   shots_begin NAME        work folder, XDG_RUNTIME_DIR, a free X display, clean-up on exit
#   shots_sim BUS.json      fls-sim on the link $W/tty0, its control channel on fd 3: sim CMD
#   shots_app WAIT ARGS...  the configurator in $W with ARGS, once its output has a line
#                           matching WAIT: X Y WIDTH HEIGHT of its window, click, shot
#
# BUILD_DIR (default build) selects the build folder, OUT_DIR (default docs/screenshots)
# where the shots go.
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
BUILD_DIR=${BUILD_DIR:-build}
OUT_DIR=${OUT_DIR:-$ROOT/docs/screenshots}
case "$BUILD_DIR" in /*) B=$BUILD_DIR/bin ;; *) B=$ROOT/$BUILD_DIR/bin ;; esac
PIDS=()

shots_cleanup() {
  exec 3>&- 2>/dev/null || true
  for p in "${PIDS[@]}"; do kill "$p" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$W"
}

shots_begin() {
  W=$(mktemp -d "/tmp/fls-$1.XXXXXX")
  trap shots_cleanup EXIT
  export XDG_RUNTIME_DIR=$W/xdg
  mkdir -m 700 "$XDG_RUNTIME_DIR"
  mkdir -p "$OUT_DIR"
  local n=${SHOT_DISPLAY:-95}
  while [ -e /tmp/.X11-unix/X$n ] || [ -e /tmp/.X$n-lock ]; do n=$((n + 1)); done
  Xvfb :$n -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
  PIDS+=($!)
  export DISPLAY=:$n
  for _ in $(seq 50); do xdotool getmouselocation >/dev/null 2>&1 && break; sleep 0.1; done
}

sim() { echo "$*" >&3; sleep 0.3; }

shots_sim() {
  mkfifo "$W/sim.in"
  "$B/fls-sim" --config "$1" --link "$W/tty0" <"$W/sim.in" >"$W/sim.out" 2>"$W/sim.err" &
  PIDS+=($!)
  exec 3>"$W/sim.in"
  for _ in $(seq 50); do [ -s "$W/sim.out" ] && break; sleep 0.1; done
}

shots_app() {
  local wait=$1
  shift
  (cd "$W" && exec "$B/fls-configurator" "$@" >"$W/app.out" 2>"$W/app.err") &
  PIDS+=($!)
  local seen=""
  for _ in $(seq 100); do grep -q "$wait" "$W/app.out" 2>/dev/null && seen=1 && break; sleep 0.1; done
  if [ -z "$seen" ]; then
    echo "$(basename "$0"): the configurator did not print '$wait':" >&2
    cat "$W/app.out" "$W/app.err" >&2
    exit 1
  fi
  sleep 1
  WIN=$(xdotool search --name 'FLS PALMIR' | head -n1)
  eval "$(xdotool getwindowgeometry --shell "$WIN")"   # X Y WIDTH HEIGHT
}

# Clicks at window-relative positions (no --sync: there is no window manager).
click() { xdotool mousemove $((X + $1)) $((Y + $2)); sleep 0.15; xdotool click 1; sleep "${3:-0.6}"; }
shot() { import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$OUT_DIR/$1"; }
