#!/usr/bin/env bash
# Screenshots of sensor profiles on the Service page, under Xvfb against a simulator:
# profile-save.png ("Сохранить профиль" done, the status line names the file),
# profile-apply-diff.png (the sensor changed since: "Применить профиль" shows what the
# profile would change) and profile-apply-report.png (applied: what became of each
# field, written and read back), profile-apply-table-row.png (one row of the table
# differs: the diff names it) and profile-apply-tables.png ("Таблицы": both tables
# side by side, the row marked).
#
#   scripts/screenshots-profile.sh     uses ./build (BUILD_DIR to change), writes docs/screenshots
set -euo pipefail
source "$(dirname "$0")/shots-lib.sh"
shots_begin profile

# One sensor set up for its tank: output mode, filter, pull-up, a table of 6 rows.
cat >"$W/bus.json" <<'JSON'
{"latency_ms": 3,
 "sensors": [{"name": "tank", "address": 1, "speed": 19200, "password": "0000", "serial_number": 210004217,
              "level": 2000, "output_mode": 1, "output_interval": 5, "filter_seconds": 12,
              "freq_out_max": 1500, "freq_pull_up": true, "avg_delta": 2000,
              "tarir": {"lines": [[0,30],[60,420],[120,830],[180,1240],[240,1650],[300,2062]]}}]}
JSON
shots_sim "$W/bus.json"
shots_app '^connected$' --port "$W/tty0" --connect "$W/tty0"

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
click $((DLG_X + 14 + 80)) $((DLG_Y + 440 - 5 - 10 - 16)) 1.5          # "Закрыть"

# One row of six changed: the same count, the same first and last rows.
sim 'set 1 tarir {"lines": [[0,30],[60,420],[120,900],[180,1240],[240,1650],[300,2062]]}'
click 497 307 1.5                # "Применить профиль": the file dialog
xdotool type --delay 20 "$W/tank-1.json"; xdotool key Return; sleep 3
shot profile-apply-table-row.png
click $((DLG_X + 350)) $((DLG_Y + 440 - 5 - 10 - 16)) 1.5             # "Таблицы"
shot profile-apply-tables.png
TBL_X=$(((WIDTH - 560) / 2)) TBL_Y=$(((HEIGHT - 480) / 2))
click $((TBL_X + 560 - 14 - 80)) $((TBL_Y + 480 - 5 - 10 - 16)) 1     # "Закрыть"
click $((DLG_X + 14 + 80)) $((DLG_Y + 440 - 5 - 10 - 16)) 1           # "Отменить"
