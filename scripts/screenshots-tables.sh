#!/usr/bin/env bash
# Screenshots of the table tools of "Тарирование": tables-page.png (the page with its
# buttons), tables-shape.png (a table from the tank's shape, previewed), tables-smooth.png
# (the smoothing's preview against the grid) and tables-export.png (the export for
# tracking platforms). Runs the configurator under Xvfb against fls-sim and drives the
# window with xdotool.
#
#   scripts/screenshots-tables.sh      uses ./build (BUILD_DIR to change it)
set -euo pipefail
source "$(dirname "$0")/shots-lib.sh"
shots_begin tables
export XDG_DATA_HOME=$W/data
cat >"$W/bus.json" <<'JSON'
{"latency_ms": 3,
 "sensors": [{"name": "tank", "address": 1, "speed": 19200, "password": "0000", "serial_number": 210004301,
              "freq_out_max": 2000, "level": 600, "temperature": 19, "stable": true}]}
JSON
# A table poured by hand, with a row read a little high.
printf '0;30\n52;400\n104;800\n160;1200\n198;1600\n262;2000\n305;2400\n362;2800\n410;3200\n455;3600\n' >"$W/poured.csv"
shots_sim "$W/bus.json"
shots_app '^shown' --port "$W/tty0" --connect "$W/tty0" --report-shown
sleep 2
click 98 156 2                                  # "Тарирование"
shot tables-page.png
# The tank of the shape dialog, as its last inputs were kept.
cat >"$W/Form.ini" <<'INI'
[TankShape]
Shape=horizontal-cylinder
Diameter=1000
Length=2200
Wall=4
RoundedEnds=true
EndDepth=200
Tilt=40
SensorLength=900
SensorOffset=30
SensorPosition=500
Rows=20
Spacing=height
INI
tools() {                                       # "Инструменты таблицы...", its item N
  xdotool windowfocus "$WIN"; sleep 0.3         # no window manager gives it back after a dialog
  click 333 470 0.3                             # the grid's empty part: the window is active again
  click 333 630 1
  for _ in $(seq "$1"); do xdotool key Down; sleep 0.1; done
  xdotool key Return; sleep 2
}
tools 1                                         # "Таблица по форме бака..."
shot tables-shape.png
click 905 670 1                                 # "Применить"
click 333 522 1.5                               # "Импорт из файла"
xdotool type --delay 40 "$W/poured.csv"; xdotool key Return; sleep 1.5
tools 3                                         # "Сгладить..."
shot tables-smooth.png
xdotool key Escape; sleep 0.5
tools 5                                         # "Экспорт для систем мониторинга..."
shot tables-export.png
