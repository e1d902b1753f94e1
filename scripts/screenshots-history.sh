#!/usr/bin/env bash
# Screenshot of the page "История": history.png, the events of a sensor whose table
# fls-cli wrote and whose settings it read before the window connected, the table
# event opened with its rows and curve. Runs the configurator under Xvfb against
# fls-sim, with a history of its own.
#
#   scripts/screenshots-history.sh      uses ./build (BUILD_DIR to change it)
set -euo pipefail
source "$(dirname "$0")/shots-lib.sh"
shots_begin history
export XDG_DATA_HOME=$W/data
cat >"$W/bus.json" <<'JSON'
{"latency_ms": 3, "sensors": [{"name": "tank", "address": 1, "speed": 19200, "password": "0000", "serial_number": 210004301, "freq_out_max": 2000, "level": 600, "temperature": 19, "stable": true}]}
JSON
shots_sim "$W/bus.json"
printf '0;30\n60;436\n120;843\n185;1250\n262;2000\n330;2600\n410;3300\n455;3700\n' >"$W/t.csv"
FLS_INSTALLER="Иванов И. И." FLS_PASSWORD=0000 "$B/fls-cli" --port "$W/tty0" --address 1 tarir-write "$W/t.csv" >/dev/null
FLS_INSTALLER="Иванов И. И." "$B/fls-cli" --port "$W/tty0" --address 1 settings >/dev/null
shots_app '^shown' --port "$W/tty0" --connect "$W/tty0" --report-shown
sleep 2
click 98 408 2
click 400 202 1
shot history.png
