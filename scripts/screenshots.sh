#!/usr/bin/env bash
# Takes the screenshots of docs/screenshots/: runs the configurator under Xvfb against
# the simulator's demo bus and drives it with xdotool like a user.
#
#   scripts/screenshots.sh            uses (or builds) ./build
#   BUILD_DIR=build-gui scripts/screenshots.sh
#
# Shots: devsel.png (search dialog with results), general.png (General page connected
# and polling), calib.png (Calibration page), tarir.png (Tarir page with the sensor's
# table and its curve), tarir-en.png (the same in English), print-preview.png (the
# table's print preview), workbook.png (the table exported to .xls, rendered by
# LibreOffice if it is installed), journal.png (the journal loaded), service.png, fwupd.png (a
# firmware update half-way), techno.png (Technological page), logging.png (two sensors
# logged), about.png (about box), msgdlg.png (message dialog: the bootloader
# notice of a sensor in bootloader mode), devsel-byid.png (a sensor found on a long
# /dev/serial/by-id/ name, its full path as the tooltip) and devsel-115200.png (a
# sensor at 115200 on a ttyUSB0 name). The last two use a second simulator whose
# terminal is reached through links in /tmp/fls-dev that look like a USB adapter's names.
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$(pwd)
BUILD_DIR=${BUILD_DIR:-build}
OUT_DIR=${OUT_DIR:-$ROOT/docs/screenshots}
case "$BUILD_DIR" in /*) B=$BUILD_DIR ;; *) B=$ROOT/$BUILD_DIR ;; esac
APP=$B/bin/fls-configurator
SIM=$B/bin/fls-sim

if [ ! -x "$APP" ] || [ ! -x "$SIM" ]; then
  bash scripts/install-deps.sh
  cmake -S . -B "$BUILD_DIR" >/dev/null
  cmake --build "$BUILD_DIR" -j "$(nproc)" --target fls-configurator fls-sim
fi
mkdir -p "$OUT_DIR"

WORK=$(mktemp -d /tmp/fls-shots.XXXXXX)
# The configurator keeps Form.ini and TernLOG.txt below these (user_dirs.h): a first
# start of its own, nothing left in the home folder.
export XDG_CONFIG_HOME="$WORK/config" XDG_DATA_HOME="$WORK/data"
export XDG_RUNTIME_DIR=$WORK/xdg
mkdir -m 700 "$XDG_RUNTIME_DIR"
PIDS=()
cleanup() {
  exec 3>&- 4>&- 2>/dev/null || true
  for p in "${PIDS[@]}"; do kill "$p" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$WORK" "${DEV_DIR:-}"
}
trap cleanup EXIT

# A free X display.
N=${SHOT_DISPLAY:-91}
while [ -e /tmp/.X11-unix/X$N ] || [ -e /tmp/.X$N-lock ]; do N=$((N + 1)); done
# SHOT_SCALE=1.5 (or 2): the whole run at that interface scale (QT_SCALE_FACTOR); the
# positions below stay in the window's own units and are scaled for the clicks.
SHOT_SCALE=${SHOT_SCALE:-1}
S10=$(awk "BEGIN { print int(${SHOT_SCALE} * 10 + 0.5) }")
[ "$S10" != 10 ] && export QT_SCALE_FACTOR=$SHOT_SCALE
Xvfb :$N -screen 0 $((1280 * S10 / 10))x$((800 * S10 / 10))x24 -nolisten tcp >/dev/null 2>&1 &
PIDS+=($!)
export DISPLAY=:$N
for _ in $(seq 50); do xdotool getmouselocation >/dev/null 2>&1 && break; sleep 0.1; done

# The simulator, with its control channel on a fifo that stays open.
mkfifo "$WORK/sim.in"
"$SIM" --config sim/demo-bus.json <"$WORK/sim.in" >"$WORK/sim.out" 2>"$WORK/sim.err" &
PIDS+=($!)
exec 3>"$WORK/sim.in"
for _ in $(seq 50); do [ -s "$WORK/sim.out" ] && break; sleep 0.1; done
PTY=$(head -n1 "$WORK/sim.out")
sim() { echo "$*" >&3; }

# The second simulator: one sensor at 115200, address 7, behind a ttyUSB0 name and a
# stable by-id name as a USB adapter would have them.
DEV_DIR=/tmp/fls-dev
USB_PORT=$DEV_DIR/ttyUSB0
BYID_PORT=$DEV_DIR/serial/by-id/usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0
cat >"$WORK/bus-115200.json" <<'JSON'
{"latency_ms": 3,
 "sensors": [{"name": "tank 3", "address": 7, "speed": 115200, "password": "0000",
              "serial_number": 210004301, "level": 3100, "temperature": 19}]}
JSON
mkfifo "$WORK/sim2.in"
"$SIM" --config "$WORK/bus-115200.json" <"$WORK/sim2.in" >"$WORK/sim2.out" 2>"$WORK/sim2.err" &
SIM2_PID=$!
PIDS+=($SIM2_PID)
exec 4>"$WORK/sim2.in"
for _ in $(seq 50); do [ -s "$WORK/sim2.out" ] && break; sleep 0.1; done
PTY2=$(head -n1 "$WORK/sim2.out")
rm -rf "$DEV_DIR"
mkdir -p "$(dirname "$BYID_PORT")"
ln -s "$PTY2" "$USB_PORT"
ln -s "$PTY2" "$BYID_PORT"

# A firmware file of 200 blocks (199 sent): version 1.5.3 of 2026-12-15, its trailer
# checksum a CRC-16/MODBUS over the image and the first five trailer bytes.
/usr/bin/python3 - "$WORK/fw.bin" <<'PY'
import sys
image = bytes((i * 7 + 3) & 0xFF for i in range(199 * 64))
trailer = bytearray(64)
trailer[0:4] = bytes([1, 5, 3, 0])
date = 15 | (12 << 5) | ((2026 - 2000) << 9)
trailer[4:6] = date.to_bytes(2, "little")
crc = 0xFFFF
for b in image + bytes(trailer[0:5]):
    crc ^= b
    for _ in range(8):
        crc = (crc >> 1) ^ 0xA001 if crc & 1 else crc >> 1
trailer[6:8] = crc.to_bytes(2, "little")
open(sys.argv[1], "wb").write(image + bytes(trailer))
PY

# SHOT_LANG=EN: the whole run in English (a Form.ini holding only "Lang"), to look at
# every window's English texts; the shots then go to OUT_DIR as usual.
if [ -n "${SHOT_LANG:-}" ]; then printf '[MainForm]\nLang=%s\n' "$SHOT_LANG" >"$WORK/Form.ini"; fi

# The configurator, first start (no Form.ini): centred at 920 x 590. The search
# preselects the first --port, the demo bus.
(cd "$WORK" && exec "$APP" --port "$PTY" --port "$USB_PORT" --port "$BYID_PORT" --report-shown \
   >"$WORK/app.out" 2>"$WORK/app.err") &
PIDS+=($!)
for _ in $(seq 100); do grep -q '^shown' "$WORK/app.out" 2>/dev/null && break; sleep 0.1; done
sleep 0.5

WIN=$(xdotool search --name 'FLS PALMIR' | head -n1)
eval "$(xdotool getwindowgeometry --shell "$WIN")"   # X Y WIDTH HEIGHT
PW=$WIDTH PH=$HEIGHT                                  # on the screen
MX=$X MY=$Y MW=$((PW * 10 / S10)) MH=$((PH * 10 / S10))  # the window's own units

# Clicks at window-relative positions (no --sync: there is no window manager).
at() { xdotool mousemove $((MX + $1 * S10 / 10)) $((MY + $2 * S10 / 10)); }
click() { at "$1" "$2"; sleep 0.15; xdotool click 1; sleep "${3:-0.4}"; }
shot() { import -window root -crop "${PW}x${PH}+${MX}+${MY}" +repage "$OUT_DIR/$1"; }

# Layout of the main window (see src/ui/main): page area from (188, 50), the sensor
# selection button at its top left; the dialogs centred over the window.
DEVSEL_X=$((188 + 10 + 125)) DEVSEL_Y=$((50 + 10 + 18))
DLG_W=640 DLG_H=330
DLG_X=$(((MW - DLG_W) / 2)) DLG_Y=$(((MH - DLG_H) / 2))
SEARCH_X=$((DLG_X + 14 + 55)) SEARCH_Y=$((DLG_Y + DLG_H - 5 - 12 - 15))
line_y() { echo $((DLG_Y + 43 + 68 + 24 + $1 * 22 + 11)); }
RANGE_X=$((DLG_X + 26)) RANGE_Y=$((DLG_Y + 174))   # "По диапазону адресов"
LINE_X=$((DLG_X + 290 + 60))

COMBO_X=$((DLG_X + 14 + 80)) COMBO_Y=$((DLG_Y + 43 + 32 + 13))
# The given paths come last in the port list (after the machine's own ports), in
# their order: the by-id name last, ttyUSB0 before it.
pick_port_from_end() {
  click $COMBO_X $COMBO_Y 0.5; xdotool key End; sleep 0.2
  for _ in $(seq "$1"); do xdotool key Up; sleep 0.1; done
  xdotool key Return; sleep 0.3
}

# 1. Search dialog with results (broadcast: sensor 1 at 9600, sensor 7 at 38400; sensors 3
#    and 5 collide at 19200) on the preselected demo bus.
click $DEVSEL_X $DEVSEL_Y 1
click $SEARCH_X $SEARCH_Y 5
at $LINE_X "$(line_y 0)"; sleep 0.3
shot devsel.png

# 2. Select the tour's tank (first line, 9600 baud); check the password; let it poll.
click $LINE_X "$(line_y 0)" 1.5
# "Проверить" of the password group (the demo sensor's password is the initial "0000").
click 383 274 0.5
at 600 560; sleep 3
shot general.png

# 2a. The Calibration page of the filling tank (both points calibrated), then the Tarir
#     page with the sensor's table read into the grid and drawn beside it, and two rows
#     appended from the live level.
click 98 115 2.5
shot calib.png
click 98 157 1.5
click 796 98 3
# Two rows appended from the live level: the tank is filled on above the table's end.
click 581 188 2.5
click 581 188 1
at 600 560; sleep 2
shot tarir.png

# 2a'. The table in files and on paper: "Экспорт в файл" into a workbook (typed into the
#      file dialog), rendered by LibreOffice when it is installed; "Распечатать" opens
#      the print preview (1200 x 800, larger than the main window: shot on its own).
click 333 477 1.5
xdotool type --delay 20 "$WORK/tank.xls"; xdotool key Return; sleep 1.5
if command -v soffice >/dev/null 2>&1 && [ -s "$WORK/tank.xls" ]; then
  (cd "$WORK" && HOME=$WORK soffice --headless --convert-to pdf --outdir "$WORK" "$WORK/tank.xls" >/dev/null 2>&1) || true
  if [ -s "$WORK/tank.pdf" ]; then
    pdftoppm -png -r 160 -f 1 -l 1 "$WORK/tank.pdf" "$WORK/tank"
    convert "$WORK"/tank-1.png -trim -bordercolor white -border 24 "$OUT_DIR/workbook.png"
  fi
fi
click 333 513 2.5
PREVIEW=$(xdotool search --name 'Предварительный просмотр|Print preview' | head -n1)
import -window "$PREVIEW" "$OUT_DIR/print-preview.png"
xdotool key Escape; sleep 0.8

# 2a''. The same page in English ("EN" in the title bar), then back to Russian.
click 790 28 1.5
at 600 560; sleep 1.5
shot tarir-en.png
click 790 28 1.5

# 2b. The Journal page with the demo sensor's journal loaded.
click 98 199 1.5
click 287 521 3
shot journal.png

# 2c. The Service page, then the firmware update of the demo sensor half-way (the
#     dialog is centred: open button and "Обновить"); Enter closes the success message,
#     which leads back to the General page.
click 98 241 1.5
shot service.png
click 299 169 1
click 599 261 1.5
xdotool type --delay 20 "$WORK/fw.bin"; xdotool key Return; sleep 1
click 545 385 9
shot fwupd.png
sleep 16
xdotool key Return; sleep 1.5

# 2d. The Technological page.
click 98 283 2
shot techno.png
click 98 73 1

# 3. About box.
ABOUT_X=$((MW - 8 - 9 - 24 - 30 - 30 + 12)) ABOUT_Y=$((8 + 21))
click $ABOUT_X $ABOUT_Y 1
shot about.png
xdotool key Escape; sleep 0.5

# 4. A sensor at 115200 on long and short adapter names, the port list open beside the
#    result; the dialog is closed with Esc, which leaves the demo sensor connected as it was.
click $DEVSEL_X $DEVSEL_Y 1
pick_port_from_end 0
click $SEARCH_X $SEARCH_Y 2
click $COMBO_X $COMBO_Y 0.5
at $LINE_X "$(line_y 0)"; sleep 0.3
shot devsel-byid.png
xdotool key Escape; sleep 0.3
pick_port_from_end 1
click $SEARCH_X $SEARCH_Y 2
at $LINE_X "$(line_y 0)"; sleep 0.3
shot devsel-115200.png
xdotool key Escape; sleep 1.5

# 5. Message dialog: the bootloader notice of a sensor in bootloader mode (the demo
#    bus is preselected again: it was selected last).
sim "set 1 boot_mode true" ; sleep 0.3
click $DEVSEL_X $DEVSEL_Y 1
click $SEARCH_X $SEARCH_Y 5
click $LINE_X "$(line_y 0)" 1.5
shot msgdlg.png
MSG_X=$(((MW - 400) / 2 + 400 - 16 - 55)) MSG_Y=$(((MH - 170) / 2 + 170 - 12 - 15))
click $MSG_X $MSG_Y 0.5
sim "set 1 boot_mode false"

# 6. The adapter is unplugged while the 115200 sensor on ttyUSB0 is polled: "Ошибка
#    порта", the readings greyed; plugged in again (the same name comes back), polling
#    goes on by itself.
click 98 73 1   # "Общие": the search button is on the General page
click $DEVSEL_X $DEVSEL_Y 1
pick_port_from_end 1
click $SEARCH_X $SEARCH_Y 2
click $LINE_X "$(line_y 0)" 1.5
at 600 560; sleep 2.5   # the General page polls
exec 4>&-
kill "$SIM2_PID"; sleep 0.3; rm -f "$USB_PORT" "$BYID_PORT"
sleep 2.5
shot unplugged.png
mkfifo "$WORK/sim3.in"
"$SIM" --config "$WORK/bus-115200.json" <"$WORK/sim3.in" >"$WORK/sim3.out" 2>"$WORK/sim3.err" &
PIDS+=($!)
exec 4>"$WORK/sim3.in"
for _ in $(seq 50); do [ -s "$WORK/sim3.out" ] && break; sleep 0.1; done
ln -s "$(head -n1 "$WORK/sim3.out")" "$USB_PORT"
sleep 2.5
shot replugged.png

# 7. The two-sensor log: sensor 3 of the demo bus found by the address range search (its
#    second line, after sensor 1 at 9600) and connected; sensors 3 and 5 polled on the
#    Logging page.
click 98 73 1
click $DEVSEL_X $DEVSEL_Y 1
pick_port_from_end 2
click $RANGE_X $RANGE_Y 0.3
click $SEARCH_X $SEARCH_Y 12
click $LINE_X "$(line_y 1)" 1.5
click 98 325 4
shot logging.png

# Close the program with its close image.
click $((MW - 8 - 9 - 12)) $((8 + 21)) 1
echo "screenshots in $OUT_DIR:"; ls -1 "$OUT_DIR"
