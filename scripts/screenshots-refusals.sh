#!/usr/bin/env bash
# Screenshots of the Tarir page refusing what it cannot stand behind, under Xvfb
# against a simulator: tarir-read-lost.png (a table read whose block got no answer:
# the grid keeps its rows, the error stands) and tarir-append-refused.png ("Добавить
# строку" while the sensor is silent: the panel is grey, the reason is on the line).
#
#   scripts/screenshots-refusals.sh     uses ./build (BUILD_DIR to change), writes docs/screenshots
set -euo pipefail
source "$(dirname "$0")/shots-lib.sh"
shots_begin refusals

# One calibrated sensor with a table of 9 rows.
cat >"$W/bus.json" <<'JSON'
{"latency_ms": 3,
 "sensors": [{"name": "tank", "address": 1, "speed": 19200, "password": "0000", "serial_number": 210004301,
              "level": 2000, "temperature": 18,
              "tarir": {"count": 9, "lines": [[0,30],[50,480],[100,930],[150,1380],[200,1830],[250,2280],
                                              [300,2730],[350,3180],[400,3630]]}}]}
JSON
shots_sim "$W/bus.json"
shots_app '^connected$' --port "$W/tty0" --connect "$W/tty0"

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
