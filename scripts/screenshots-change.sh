#!/usr/bin/env bash
# Screenshots of the Journal and Tarir pages after a change of sensor, under Xvfb
# against a simulator: sensor 1's journal and table are read, then sensor 2 is chosen
# in "Выбор датчика". journal-after-change.png: the page holds nothing of sensor 1's
# records; tarir-after-change.png: the grid still holds sensor 1's table, marked as
# the sensor's before, the use-table switch unknown, and sensor 2 (not calibrated)
# shows its frequency but no level.
#
#   scripts/screenshots-change.sh     uses ./build (BUILD_DIR to change), writes docs/screenshots
set -euo pipefail
source "$(dirname "$0")/shots-lib.sh"
shots_begin change

cat >"$W/bus.json" <<'JSON'
{"latency_ms": 3,
 "sensors": [{"name": "first", "address": 1, "speed": 19200, "password": "0000", "serial_number": 210004301,
              "level": 2000, "temperature": 18,
              "tarir": {"count": 6, "lines": [[0,30],[50,480],[100,930],[150,1380],[200,1830],[250,2280]]},
              "journal": {"records": [
                {"time": "2026-12-01T09:15:00", "pc_id": "1A2B3C4D", "kind": 5},
                {"time": "2026-12-02T10:20:00", "pc_id": "1A2B3C4D", "kind": 7, "data": "21 05 0A 07 D0"}]}},
             {"name": "second", "address": 2, "speed": 38400, "password": "0000", "serial_number": 210004302,
              "level": 1500, "calibration": {"state": 0}}]}
JSON
shots_sim "$W/bus.json"
shots_app '^connected$' --port "$W/tty0" --connect "$W/tty0"

click 98 199 1.5        # the Journal page
click 287 521 4         # "Прочитать журнал": sensor 1's records
click 98 157 2          # the Tarir page
click 796 98 3          # "Прочитать таблицу": sensor 1's 6 rows
click 98 73 1           # "Общие": the search button is there
click 323 78 1.5        # "Выбор датчика"
click 209 428 6         # "Поиск" (broadcast): 1 at 19200, 2 at 38400
click 490 298 2.5       # the second line: sensor 2
click 98 199 1.5        # the Journal page
xdotool mousemove $((X + 600)) $((Y + 400)); sleep 0.5
shot journal-after-change.png
click 98 157 7          # the Tarir page, past five readings
xdotool mousemove $((X + 600)) $((Y + 400)); sleep 0.5
shot tarir-after-change.png
