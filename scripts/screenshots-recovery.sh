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
source "$(dirname "$0")/shots-lib.sh"
shots_begin recovery

cat >"$W/bus.json" <<'JSON'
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
shots_sim "$W/bus.json"
shots_app '^shown' --port "$W/tty0" --connect "$W/tty0" --report-shown
sleep 2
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
