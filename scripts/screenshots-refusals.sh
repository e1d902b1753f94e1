#!/usr/bin/env bash
# Screenshots of the Tarir page refusing what it cannot stand behind, under Xvfb
# against a simulator: tarir-read-lost.png (a table read whose block got no answer:
# the grid keeps its rows, the error stands) and tarir-append-refused.png ("Добавить
# строку" while the sensor is silent: the panel is grey, the reason is on the line).
#
#   scripts/screenshots-refusals.sh     uses ./build (BUILD_DIR to change), writes docs/screenshots
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$(pwd)
BUILD_DIR=${BUILD_DIR:-build}
OUT_DIR=${OUT_DIR:-$ROOT/docs/screenshots}
case "$BUILD_DIR" in /*) B=$BUILD_DIR/bin ;; *) B=$ROOT/$BUILD_DIR/bin ;; esac
W=$(mktemp -d /tmp/fls-refusals.XXXXXX)
export XDG_RUNTIME_DIR=$W/xdg
mkdir -m 700 "$XDG_RUNTIME_DIR"
PIDS=()
cleanup() {
  exec 3>&- 2>/dev/null || true
  for p in "${PIDS[@]}"; do kill "$p" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$W"
}
trap cleanup EXIT

N=${SHOT_DISPLAY:-95}
while [ -e /tmp/.X11-unix/X$N ] || [ -e /tmp/.X$N-lock ]; do N=$((N + 1)); done
Xvfb :$N -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
PIDS+=($!)
export DISPLAY=:$N
for _ in $(seq 50); do xdotool getmouselocation >/dev/null 2>&1 && break; sleep 0.1; done

# One calibrated sensor with a table of 9 rows.
cat >"$W/bus.json" <<'JSON'
{"latency_ms": 3,
 "sensors": [{"name": "tank", "address": 1, "speed": 19200, "password": "0000", "serial_number": 210004301,
              "level": 2000, "temperature": 18,
              "tarir": {"count": 9, "lines": [[0,30],[50,480],[100,930],[150,1380],[200,1830],[250,2280],
                                              [300,2730],[350,3180],[400,3630]]}}]}
JSON
mkfifo "$W/sim.in"
"$B/fls-sim" --config "$W/bus.json" --link "$W/tty0" <"$W/sim.in" >"$W/sim.out" 2>"$W/sim.err" &
PIDS+=($!)
exec 3>"$W/sim.in"
for _ in $(seq 50); do [ -s "$W/sim.out" ] && break; sleep 0.1; done
sim() { echo "$*" >&3; sleep 0.3; }

(cd "$W" && exec "$B/fls-configurator" --port "$W/tty0" --connect "$W/tty0" >"$W/app.out" 2>"$W/app.err") &
PIDS+=($!)
for _ in $(seq 100); do grep -q connected "$W/app.out" 2>/dev/null && break; sleep 0.1; done
sleep 1
WIN=$(xdotool search --name 'FLS PALMIR' | head -n1)
eval "$(xdotool getwindowgeometry --shell "$WIN")"   # X Y WIDTH HEIGHT
click() { xdotool mousemove $((X + $1)) $((Y + $2)); sleep 0.15; xdotool click 1; sleep "${3:-0.6}"; }
shot() { import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$OUT_DIR/$1"; }

click 98 157 2          # the Tarir page
click 796 98 3          # "Прочитать таблицу": the sensor's 9 rows
sim "fault 1 0x91 none 1"
click 796 98 3          # again, and its first block gets no answer
xdotool mousemove $((X + 600)) $((Y + 400)); sleep 1.5
shot tarir-read-lost.png

sim "fault 1 0x6E none" # the sensor stops answering the poll
sleep 3.5
click 580 188 0.05      # "Добавить строку", right after a failed poll
shot tarir-append-refused.png
