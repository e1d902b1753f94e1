#!/usr/bin/env bash
# Follows the README's demo tour as a newcomer would and takes a screenshot of each
# step into docs/screenshots/tour/: starts `./run.sh --demo` (which installs, builds
# and starts everything) under Xvfb and drives the window with xdotool.
#
#   scripts/tour-shots.sh                  the tour in this checkout
#   TOUR_ROOT=/tmp/fresh scripts/tour-shots.sh
#                                          the tour in another checkout (a fresh clone:
#                                          its first run builds from nothing)
#
# The shots go to OUT_DIR (default docs/screenshots/tour of this checkout).
set -euo pipefail
HERE=$(cd "$(dirname "$0")/.." && pwd)
TOUR_ROOT=${TOUR_ROOT:-$HERE}
OUT_DIR=${OUT_DIR:-$HERE/docs/screenshots/tour}
mkdir -p "$OUT_DIR"

WORK=$(mktemp -d /tmp/fls-tour.XXXXXX)
# The configurator keeps Form.ini and TernLOG.txt below these (user_dirs.h): a first
# start of its own, nothing left in the home folder.
export XDG_CONFIG_HOME="$WORK/config" XDG_DATA_HOME="$WORK/data"
PIDS=()
cleanup() {
  for p in "${PIDS[@]}"; do kill -- "-$p" 2>/dev/null || kill "$p" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$WORK"
}
trap cleanup EXIT

N=${SHOT_DISPLAY:-93}
while [ -e /tmp/.X11-unix/X$N ] || [ -e /tmp/.X$N-lock ]; do N=$((N + 1)); done
Xvfb :$N -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
PIDS+=($!)
export DISPLAY=:$N
for _ in $(seq 50); do xdotool getmouselocation >/dev/null 2>&1 && break; sleep 0.1; done

# The README's first command, from the checkout's root, as a user types it (a Form.ini
# left there from an earlier run is moved aside: this is a first start).
[ -e "$TOUR_ROOT/Form.ini" ] && mv "$TOUR_ROOT/Form.ini" "$WORK/Form.ini.before"
(cd "$TOUR_ROOT" && exec setsid ./run.sh --demo >"$WORK/run.out" 2>"$WORK/run.err") &
PIDS+=($!)
echo "tour: ./run.sh --demo started in $TOUR_ROOT (a first build takes minutes)"
WIN=""
for _ in $(seq 1800); do
  WIN=$(xdotool search --name 'FLS PALMIR' 2>/dev/null | head -n1 || true)
  [ -n "$WIN" ] && break
  if ! kill -0 "${PIDS[1]}" 2>/dev/null; then echo "tour: run.sh ended:" >&2; tail -n 30 "$WORK/run.err" >&2; exit 1; fi
  sleep 1
done
[ -n "$WIN" ] || { echo "tour: no window after 30 minutes" >&2; exit 1; }
sleep 2
grep -E '^Demo bus' "$WORK/run.out" || true
eval "$(xdotool getwindowgeometry --shell "$WIN")"   # X Y WIDTH HEIGHT
MX=$X MY=$Y MW=$WIDTH MH=$HEIGHT

click() { xdotool mousemove $((MX + $1)) $((MY + $2)); sleep 0.15; xdotool click 1; sleep "${3:-0.4}"; }
dclick() { xdotool mousemove $((MX + $1)) $((MY + $2)); sleep 0.15; xdotool click --repeat 2 --delay 80 1; sleep "${3:-0.4}"; }
shot() { import -window root -crop "${MW}x${MH}+${MX}+${MY}" +repage "$OUT_DIR/$1"; echo "tour: $1"; }
park() { xdotool mousemove $((MX + 600)) $((MY + 575)); sleep "${1:-0.5}"; }

# The window's layout (see scripts/screenshots.sh): the menu at x 98, the search
# dialog centred, its lines 22 px apart.
DEVSEL_X=$((188 + 10 + 125)) DEVSEL_Y=$((50 + 10 + 18))
DLG_W=640 DLG_H=330
DLG_X=$(((MW - DLG_W) / 2)) DLG_Y=$(((MH - DLG_H) / 2))
SEARCH_X=$((DLG_X + 14 + 55)) SEARCH_Y=$((DLG_Y + DLG_H - 5 - 12 - 15))
RANGE_X=$((DLG_X + 26)) RANGE_Y=$((DLG_Y + 174))
LINE_X=$((DLG_X + 290 + 60))
line_y() { echo $((DLG_Y + 43 + 68 + 24 + $1 * 22 + 11)); }
MSG_W=400 MSG_H=170

park
shot 01-start.png

# "Выбор датчика": the demo's port preselected; "Поиск" (broadcast).
click $DEVSEL_X $DEVSEL_Y 1
click $SEARCH_X $SEARCH_Y 5
park 0.3
shot 02-search.png

# "По диапазону адресов" (0-5 as offered), "Поиск": sensors 1, 3 and 5.
click $RANGE_X $RANGE_Y 0.3
click $SEARCH_X $SEARCH_Y 12
park 0.3
shot 03-range.png

# Sensor 1's line: the General page polls it, its password box holds 0000.
click $LINE_X "$(line_y 0)" 1.5
park 3
shot 04-general.png

# "Калибровка".
click 98 115 2.5
park 0.5
shot 05-calibration.png

# "Тарирование": "Прочитать таблицу".
click 98 157 1.5
click 796 98 3
park 1
shot 06-tarir-read.png

# Two "Добавить строку" from the live level, the step 5 l.
click 581 188 2.5
click 581 188 1.5
park 1
shot 07-tarir-rows.png

# "Записать таблицу" with the General page's password.
click 796 138 4
park 1
shot 08-tarir-written.png

# A value that does not rise: row 8's value made 2000, then "Записать таблицу".
dclick 402 317 0.5
xdotool key ctrl+a; xdotool type --delay 30 "2000"; xdotool key Return; sleep 0.5
click 796 138 2
park 0.5
shot 09-tarir-refused.png

# A table from the empty grid: "Очистить (Конф.)", confirmed with "Очистить"; then a
# row at the level read now (0 l) and one more while the tank fills; then written.
click 581 228 1
shot 10-tarir-clear-confirm.png
click $(((MW - MSG_W) / 2 + MSG_W - 16 - 55)) $(((MH - MSG_H) / 2 + MSG_H - 12 - 15)) 1   # "Очистить"
click 581 188 3
click 581 188 1.5
click 796 138 4
park 1
shot 11-tarir-from-empty.png

# The Logging page with sensor 3: search "По диапазону адресов", its line "… : 3 : 19200".
click 98 73 1
click $DEVSEL_X $DEVSEL_Y 1
click $RANGE_X $RANGE_Y 0.3
click $SEARCH_X $SEARCH_Y 12
click $LINE_X "$(line_y 1)" 1.5
click 98 325 5
park 0.5
shot 12-logging.png

# "EN" in the title bar: the same page in English.
click 790 28 1.5
park 1
shot 13-english.png
click 790 28 1

# Closed with its close image; run.sh stops the simulator.
click $((MW - 8 - 9 - 12)) $((8 + 21)) 2
[ -e "$WORK/Form.ini.before" ] && mv "$WORK/Form.ini.before" "$TOUR_ROOT/Form.ini"
echo "tour: shots in $OUT_DIR"
