#!/usr/bin/env bash
# Screenshots of sensor profiles on the Service page, under Xvfb against a simulator:
# profile-save.png ("Сохранить профиль" done, the status line names the file),
# profile-apply-diff.png (the sensor changed since: "Применить профиль" shows what the
# profile would change) and profile-apply-report.png (applied: what became of each
# field, written and read back).
#
#   scripts/screenshots-profile.sh     uses ./build (BUILD_DIR to change), writes docs/screenshots
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$(pwd)
BUILD_DIR=${BUILD_DIR:-build}
OUT_DIR=${OUT_DIR:-$ROOT/docs/screenshots}
case "$BUILD_DIR" in /*) B=$BUILD_DIR/bin ;; *) B=$ROOT/$BUILD_DIR/bin ;; esac
W=$(mktemp -d /tmp/fls-profile.XXXXXX)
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

N=${SHOT_DISPLAY:-97}
while [ -e /tmp/.X11-unix/X$N ] || [ -e /tmp/.X$N-lock ]; do N=$((N + 1)); done
Xvfb :$N -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
PIDS+=($!)
export DISPLAY=:$N
for _ in $(seq 50); do xdotool getmouselocation >/dev/null 2>&1 && break; sleep 0.1; done

# One sensor set up for its tank: output mode, filter, pull-up, a table of 6 rows.
cat >"$W/bus.json" <<'JSON'
{"latency_ms": 3,
 "sensors": [{"name": "tank", "address": 1, "speed": 19200, "password": "0000", "serial_number": 210004217,
              "level": 2000, "output_mode": 1, "output_interval": 5, "filter_seconds": 12,
              "freq_out_max": 1500, "freq_pull_up": true, "avg_delta": 2000,
              "tarir": {"lines": [[0,30],[60,420],[120,830],[180,1240],[240,1650],[300,2062]]}}]}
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

# The Service page's rows: the page's content from (188, 49) in the window; the
# profile row's two buttons at 238 + 20; the dialog (700 x 440) centred on the window.
DLG_X=$(((WIDTH - 700) / 2)) DLG_Y=$(((HEIGHT - 440) / 2))
click 98 241 1.5                 # the Service page
click 299 307 1.5                # "Сохранить профиль": the file dialog
xdotool type --delay 20 "$W/tank-1.json"; xdotool key Return; sleep 3
xdotool mousemove $((X + 600)) $((Y + 560)); sleep 0.5
shot profile-save.png

# The sensor changed since (another engineer, a factory reset, a new table).
sim "set 1 output_mode 0"
sim "set 1 filter_seconds 10"
sim "set 1 freq_pull_up false"
sim 'set 1 tarir {"lines": [[0,30],[100,900],[200,1800]]}'
click 497 307 1.5                # "Применить профиль": the file dialog
xdotool type --delay 20 "$W/tank-1.json"; xdotool key Return; sleep 3
shot profile-apply-diff.png
click $((DLG_X + 700 - 14 - 80)) $((DLG_Y + 440 - 5 - 10 - 16)) 5   # "Применить"
shot profile-apply-report.png
