#!/usr/bin/env bash
# Screenshots of what the window shows after things went wrong or changed behind it:
# journal-partial.png (a journal load whose third record went unanswered: the error
# stays on the status line and the report says where it stopped) and
# general-after-reset.png (the General page after a factory reset of a sensor that
# ran at 38400: the factory speed and settings, read back from the sensor). Runs the
# configurator under Xvfb against fls-sim and drives it with xdotool.
#
#   scripts/screenshots-recovery.sh      uses ./build (BUILD_DIR to change it)
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$(pwd)
BUILD_DIR=${BUILD_DIR:-build}
OUT_DIR=${OUT_DIR:-$ROOT/docs/screenshots}
case "$BUILD_DIR" in /*) B=$BUILD_DIR/bin ;; *) B=$ROOT/$BUILD_DIR/bin ;; esac
WORK=$(mktemp -d /tmp/fls-recovery.XXXXXX)
trap 'kill ${APID:-} ${SPID:-} ${XPID:-} 2>/dev/null || true; rm -rf "$WORK"' EXIT
export XDG_RUNTIME_DIR=$WORK/xdg; mkdir -m 700 $XDG_RUNTIME_DIR
N=95; while [ -e /tmp/.X11-unix/X$N ] || [ -e /tmp/.X$N-lock ]; do N=$((N+1)); done
Xvfb :$N -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 & XPID=$!
export DISPLAY=:$N
for _ in $(seq 50); do xdotool getmouselocation >/dev/null 2>&1 && break; sleep 0.1; done
cat > $WORK/bus.json <<'JSON'
{"latency_ms": 3,
 "sensors": [{"name": "tank", "address": 1, "speed": 38400, "password": "0000", "serial_number": 210004301,
              "output_interval": 5, "filter_seconds": 20, "freq_out_max": 1500,
              "level_script": {"from": 400, "to": 3600, "seconds": 300}, "temperature": 19,
              "journal": {"power_on_count": 17, "work_time": 4821, "records": [
                 {"time": "2024-03-15T10:20:30", "pc_id": "1A2B3C4D", "kind": 5},
                 {"time": "2024-03-15T10:45:02", "pc_id": "1A2B3C4D", "kind": 6},
                 {"time": "2024-03-15T11:02:10", "pc_id": "1A2B3C4D", "kind": 9},
                 {"time": "2024-04-02T08:15:00", "pc_id": "0BADF00D", "kind": 1, "data": "05"},
                 {"time": "2024-04-03T09:00:00", "pc_id": "0BADF00D", "kind": 14, "data": "01"}]}}]}
JSON
mkfifo $WORK/sim.in
$B/fls-sim --config $WORK/bus.json --link $WORK/tty0 <$WORK/sim.in >$WORK/sim.out 2>$WORK/sim.err & SPID=$!
exec 3>$WORK/sim.in
for _ in $(seq 50); do [ -s $WORK/sim.out ] && break; sleep 0.1; done
sim() { echo "$*" >&3; sleep 0.2; }
(cd $WORK && exec $B/fls-configurator --port $WORK/tty0 --connect $WORK/tty0 --report-shown >$WORK/app.out 2>$WORK/app.err) & APID=$!
for _ in $(seq 100); do grep -q '^shown' $WORK/app.out 2>/dev/null && break; sleep 0.1; done
sleep 3
WIN=$(xdotool search --name 'FLS PALMIR' | head -n1)
eval "$(xdotool getwindowgeometry --shell "$WIN")"
MX=$X MY=$Y MW=$WIDTH MH=$HEIGHT
click() { xdotool mousemove $((MX + $1)) $((MY + $2)); sleep 0.15; xdotool click 1; sleep "${3:-0.6}"; }
shot() { import -window root -crop "${MW}x${MH}+${MX}+${MY}" +repage "$OUT_DIR/$1"; }
# Journal: the third record request is not answered.
click 98 199 1
sim fault 1 0x9A none 1 skip=2
click 288 521 3
shot journal-partial.png
# Factory reset from the Service page.
click 98 241 1
click 299 215 1
# The message dialog's right button: find it by the dialog window.
click 588 352 2
click 98 73 3
shot general-after-reset.png
