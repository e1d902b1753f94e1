#!/usr/bin/env bash
# Screenshots of a tank calibrated pour by pour: tank-session.png (the rows as they
# were taken), tank-chart.png (the live chart with a marker per row), tank-finished.png
# (the checks and the curve after "Завершить") and tank-certificate-1.png (the first
# page of its certificate, made by fls-cli from the session file). Runs the configurator
# under Xvfb against fls-sim, pours through the simulator's control channel, and drives
# the window with xdotool.
#
#   scripts/screenshots-tank.sh      uses ./build (BUILD_DIR to change it)
set -euo pipefail
source "$(dirname "$0")/shots-lib.sh"
shots_begin tank
export XDG_DATA_HOME=$W/data
cat >"$W/bus.json" <<'JSON'
{"latency_ms": 3,
 "sensors": [{"name": "tank", "address": 1, "speed": 19200, "password": "0000", "serial_number": 210004301,
              "freq_out_max": 2000, "level": 600, "temperature": 19, "stable": true}]}
JSON
shots_sim "$W/bus.json"
shots_app '^shown' --port "$W/tty0" --connect "$W/tty0" --report-shown
sleep 2
click 98 366 2                                  # "Тарировка бака"
click 820 107 0.3; xdotool type --delay 120 "А123ВС 77"
click 820 159 0.3; xdotool type --delay 120 "ООО Перевозчик"
click 820 185 0.3; xdotool type --delay 120 "Левый бак"
click 820 239 0.3; xdotool type --delay 120 "Иванов И. И."
click 659 74 1                                  # "Метод"
click 835 250 0.3; xdotool key ctrl+a; xdotool type --delay 120 "8"; xdotool key Tab   # settle: 8 s
click 352 183 12                                # "Начать сеанс": the start level settles
for lv in 900 1200 1500 1800; do
  sim set 1 level_script "{\"from\": $((lv - 300)), \"to\": $lv, \"seconds\": 2}"
  sleep 13
done
shot tank-session.png
click 878 74 1                                  # "График"
shot tank-chart.png
click 352 288 2                                 # "Завершить"
shot tank-finished.png
session=$(ls "$W"/data/fls-configurator/sessions/*.json | head -n1)
"$B/fls-cli" session-certificate "$session" --out "$W/cert.pdf" --lang ru >/dev/null
pdftoppm -r 60 -png -f 1 -l 1 "$W/cert.pdf" "$W/cert"
cp "$W"/cert-1.png "$OUT_DIR/tank-certificate-1.png"
