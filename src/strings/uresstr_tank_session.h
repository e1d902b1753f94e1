// Texts of the tank calibration session's file (src/core/tank_session): a list of
// named texts like uresstr_profile.h, expanded by the FLS_RESSTR macro (not a header to
// include by itself). The words of a refused field's fault ("отсутствует", "нужно
// целое число", ...) are the profile's (uresstr_profile.h).

// Why a session file is refused
FLS_RESSTR(msg_tank_file_unread,   QT_TRANSLATE_NOOP("uresstr", "Не удалось прочитать файл сеанса тарировки: %1"))
// %1 the limit in MB
FLS_RESSTR(msg_tank_file_too_big,  QT_TRANSLATE_NOOP("uresstr", "Файл сеанса тарировки слишком большой (больше %1 МБ)"))
// %1 the line, %2 the byte position in the file
FLS_RESSTR(msg_tank_damaged,       QT_TRANSLATE_NOOP("uresstr", "Файл сеанса тарировки поврежден: ошибка JSON в строке %1 (позиция %2)"))
FLS_RESSTR(msg_tank_foreign,       QT_TRANSLATE_NOOP("uresstr", "Это не файл сеанса тарировки (поле format должно быть \"fls-tank-session\")"))
FLS_RESSTR(msg_tank_newer,         QT_TRANSLATE_NOOP("uresstr", "Сеанс тарировки версии %1 записан более новой программой; эта программа читает версию %2 (поле version)"))
// %1 the field ("rows[3].values"), %2 what is wrong with it
FLS_RESSTR(msg_tank_field,         QT_TRANSLATE_NOOP("uresstr", "Сеанс тарировки отклонен: поле %1: %2"))
FLS_RESSTR(msg_tank_need_number,   QT_TRANSLATE_NOOP("uresstr", "нужно число"))
FLS_RESSTR(msg_tank_need_positive, QT_TRANSLATE_NOOP("uresstr", "нужно число больше 0"))
FLS_RESSTR(msg_tank_method,        QT_TRANSLATE_NOOP("uresstr", "нужно \"portions\" или \"cumulative\""))
FLS_RESSTR(msg_tank_value_kind,    QT_TRANSLATE_NOOP("uresstr", "нужно \"N\" или \"F\""))
FLS_RESSTR(msg_tank_sensor_count,  QT_TRANSLATE_NOOP("uresstr", "нужен один или два датчика"))
// %1 the other sensor's number (1-based)
FLS_RESSTR(msg_tank_same_address,  QT_TRANSLATE_NOOP("uresstr", "тот же адрес, что у датчика %1"))
// %1 the number of sensors
FLS_RESSTR(msg_tank_per_sensor,    QT_TRANSLATE_NOOP("uresstr", "нужно по одному значению на датчик (датчиков: %1)"))
FLS_RESSTR(msg_tank_date_offset,   QT_TRANSLATE_NOOP("uresstr", "нужны дата и время ISO 8601 со смещением от UTC"))
// A session that would not load back is not written: %1 the field, %2 why
FLS_RESSTR(msg_tank_not_saved,     QT_TRANSLATE_NOOP("uresstr", "Сеанс тарировки не сохранен: поле %1: %2"))

// A row taken by hand (the last portion) that cannot be taken
FLS_RESSTR(msg_tank_hand_no_reading, QT_TRANSLATE_NOOP("uresstr", "Строка не записана: нет измерения датчика за последнюю секунду"))
FLS_RESSTR(msg_tank_hand_no_rise,    QT_TRANSLATE_NOOP("uresstr", "Строка не записана: уровень не выше, чем в прошлой строке"))
FLS_RESSTR(msg_tank_hand_volume_low, QT_TRANSLATE_NOOP("uresstr", "Строка не записана: литров не больше, чем в прошлой строке"))
