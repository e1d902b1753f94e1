// Texts of the sensor profiles (src/core/sensor_profile, the Service page's profile
// buttons and dialogs). Expanded by uresstr.h/.cpp like uresstr_texts.h.

// Why a profile file is refused
FLS_RESSTR(msg_prof_file_unread,   QT_TRANSLATE_NOOP("uresstr", "Не удалось прочитать файл профиля: %1"))
FLS_RESSTR(msg_prof_file_too_big,  QT_TRANSLATE_NOOP("uresstr", "Файл профиля слишком большой"))
FLS_RESSTR(msg_prof_damaged,       QT_TRANSLATE_NOOP("uresstr", "Файл профиля поврежден: ошибка JSON в позиции %1"))
FLS_RESSTR(msg_prof_foreign,       QT_TRANSLATE_NOOP("uresstr", "Это не профиль датчика (поле format должно быть \"fls-profile\")"))
FLS_RESSTR(msg_prof_newer,         QT_TRANSLATE_NOOP("uresstr", "Профиль версии %1 сделан более новой программой; эта программа читает версию %2 (поле version)"))
// %1 the field ("settings.output_interval"), %2 what is wrong with it
FLS_RESSTR(msg_prof_field,         QT_TRANSLATE_NOOP("uresstr", "Профиль отклонен: поле %1: %2"))
FLS_RESSTR(msg_prof_missing,       QT_TRANSLATE_NOOP("uresstr", "отсутствует"))
FLS_RESSTR(msg_prof_rows_differ,   QT_TRANSLATE_NOOP("uresstr", "отличаются строки %1"))
FLS_RESSTR(msg_prof_rows_differ_n, QT_TRANSLATE_NOOP("uresstr", "отличаются строк: %1, первые: %2"))
FLS_RESSTR(msg_prof_source,        QT_TRANSLATE_NOOP("uresstr", "датчик № %1, ПО %2, сохранен %3"))
FLS_RESSTR(msg_prof_fw_differs,    QT_TRANSLATE_NOOP("uresstr", "Внимание: ПО датчика (%1) отличается от ПО, с которого сохранен профиль (%2)"))
// The sensor's table that did not come whole: the apply writes the profile's over it.
FLS_RESSTR(msg_prof_v_table_broken, QT_TRANSLATE_NOOP("uresstr", "неполная: записей %1 из %2 (будет заменена)"))
FLS_RESSTR(msg_prof_twice,         QT_TRANSLATE_NOOP("uresstr", "задано дважды"))
FLS_RESSTR(msg_prof_unknown,       QT_TRANSLATE_NOOP("uresstr", "неизвестное поле"))
FLS_RESSTR(msg_prof_need_int,      QT_TRANSLATE_NOOP("uresstr", "нужно целое число"))
FLS_RESSTR(msg_prof_need_bool,     QT_TRANSLATE_NOOP("uresstr", "нужно true или false"))
FLS_RESSTR(msg_prof_need_text,     QT_TRANSLATE_NOOP("uresstr", "нужна строка"))
FLS_RESSTR(msg_prof_need_object,   QT_TRANSLATE_NOOP("uresstr", "нужен объект"))
FLS_RESSTR(msg_prof_need_list,     QT_TRANSLATE_NOOP("uresstr", "нужен список"))
FLS_RESSTR(msg_prof_range,         QT_TRANSLATE_NOOP("uresstr", "значение вне диапазона %1..%2"))
FLS_RESSTR(msg_prof_speed,         QT_TRANSLATE_NOOP("uresstr", "нужна одна из скоростей 9600, 19200, 38400, 57600, 115200"))
FLS_RESSTR(msg_prof_dac_rules,     QT_TRANSLATE_NOOP("uresstr", "нужно 4500 <= vdd <= 5500, vmin < vmax < vdd, vmax - vmin >= 1000"))
FLS_RESSTR(msg_prof_calib_order,   QT_TRANSLATE_NOOP("uresstr", "нужно full_freq < empty_freq: частота полного бака ниже частоты пустого"))
FLS_RESSTR(msg_prof_date,          QT_TRANSLATE_NOOP("uresstr", "нужны дата и время ISO 8601"))
// %1 the reason of the table's checks ("Строка 3, столбец 1: объем должен возрастать")
FLS_RESSTR(msg_prof_table,         QT_TRANSLATE_NOOP("uresstr", "Профиль отклонен: поле table: %1"))

// Reading a profile from the sensor: %1 what was being read, %2 why it failed
FLS_RESSTR(msg_prof_read_failed,   QT_TRANSLATE_NOOP("uresstr", "Профиль не прочитан: %1: %2"))
FLS_RESSTR(msg_prof_apply_unread,  QT_TRANSLATE_NOOP("uresstr", "Профиль не применен, ничего не записано: %1"))

// The fields in the user's words
FLS_RESSTR(msg_prof_f_out_mode,    QT_TRANSLATE_NOOP("uresstr", "Режим выдачи"))
FLS_RESSTR(msg_prof_f_interval,    QT_TRANSLATE_NOOP("uresstr", "Интервал выдачи"))
FLS_RESSTR(msg_prof_f_filter,      QT_TRANSLATE_NOOP("uresstr", "Время фильтрации, с"))
FLS_RESSTR(msg_prof_f_freq_max,    QT_TRANSLATE_NOOP("uresstr", "Максимум частотного выхода, Гц"))
FLS_RESSTR(msg_prof_f_pullup,      QT_TRANSLATE_NOOP("uresstr", "Подтяжка частотного выхода"))
FLS_RESSTR(msg_prof_f_avg_delta,   QT_TRANSLATE_NOOP("uresstr", "Дельта усреднения"))
FLS_RESSTR(msg_prof_f_dac,         QT_TRANSLATE_NOOP("uresstr", "Аналоговый выход (Vdd, VMax, VMin), мВ"))
FLS_RESSTR(msg_prof_f_table,       QT_TRANSLATE_NOOP("uresstr", "Тарировочная таблица"))
FLS_RESSTR(msg_prof_f_use_table,   QT_TRANSLATE_NOOP("uresstr", "Пересчет по тарировочной таблице"))
FLS_RESSTR(msg_prof_f_calib,       QT_TRANSLATE_NOOP("uresstr", "Частоты калибровки (пустой, полный), Гц"))
FLS_RESSTR(msg_prof_f_speed,       QT_TRANSLATE_NOOP("uresstr", "Скорость порта"))
// What was being read when a read failed
FLS_RESSTR(msg_prof_r_serial,      QT_TRANSLATE_NOOP("uresstr", "серийный номер"))
FLS_RESSTR(msg_prof_r_version,     QT_TRANSLATE_NOOP("uresstr", "версия ПО"))
FLS_RESSTR(msg_prof_r_settings,    QT_TRANSLATE_NOOP("uresstr", "настройки"))
FLS_RESSTR(msg_prof_r_pullup,      QT_TRANSLATE_NOOP("uresstr", "подтяжка частотного выхода"))
FLS_RESSTR(msg_prof_r_avg_delta,   QT_TRANSLATE_NOOP("uresstr", "дельта усреднения"))
FLS_RESSTR(msg_prof_r_table,       QT_TRANSLATE_NOOP("uresstr", "тарировочная таблица"))
FLS_RESSTR(msg_prof_r_calib,       QT_TRANSLATE_NOOP("uresstr", "частоты калибровки"))

// Values
FLS_RESSTR(msg_prof_v_on,          QT_TRANSLATE_NOOP("uresstr", "вкл"))
FLS_RESSTR(msg_prof_v_off,         QT_TRANSLATE_NOOP("uresstr", "выкл"))
// A calibration point the sensor does not hold as calibrated.
FLS_RESSTR(msg_prof_v_uncalibrated, QT_TRANSLATE_NOOP("uresstr", "не откалиброван"))
// profile-save with calibration from a sensor whose two points would not load.
FLS_RESSTR(msg_prof_calib_left_out, QT_TRANSLATE_NOOP("uresstr", "Частоты калибровки не сохранены: частота полного бака (%1 Гц) не ниже частоты пустого (%2 Гц)"))
FLS_RESSTR(msg_prof_v_unknown,     QT_TRANSLATE_NOOP("uresstr", "неизвестно"))
FLS_RESSTR(msg_prof_v_no_table,    QT_TRANSLATE_NOOP("uresstr", "нет таблицы"))
// %1 rows, %2 and %3 the first and last volume, %4 and %5 the first and last value
FLS_RESSTR(msg_prof_v_table,       QT_TRANSLATE_NOOP("uresstr", "строк: %1 (%2..%3 л, %4..%5)"))

// What became of a field in an apply
FLS_RESSTR(msg_prof_o_unchanged,   QT_TRANSLATE_NOOP("uresstr", "без изменений"))
FLS_RESSTR(msg_prof_o_verified,    QT_TRANSLATE_NOOP("uresstr", "записано, прочитано обратно - совпадает"))
FLS_RESSTR(msg_prof_o_mismatch,    QT_TRANSLATE_NOOP("uresstr", "прочитано обратно - не совпадает"))
FLS_RESSTR(msg_prof_o_failed,      QT_TRANSLATE_NOOP("uresstr", "не записано"))
FLS_RESSTR(msg_prof_o_not_tried,   QT_TRANSLATE_NOOP("uresstr", "не записывалось после ошибки"))
FLS_RESSTR(msg_prof_o_unverifiable, QT_TRANSLATE_NOOP("uresstr", "записано; датчик не сообщает это значение"))
FLS_RESSTR(msg_prof_o_unread,      QT_TRANSLATE_NOOP("uresstr", "записано, но не прочитано обратно"))
// An apply: the sensor equals the profile, or not (%1 the first failure)
FLS_RESSTR(msg_prof_apply_ok,      QT_TRANSLATE_NOOP("uresstr", "Профиль применен: датчик прочитан обратно и совпадает с профилем"))
// %1 the fields the sensor cannot report, written without a check
FLS_RESSTR(msg_prof_apply_ok_unchecked, QT_TRANSLATE_NOOP("uresstr", "Профиль применен: прочитанное обратно совпадает с профилем; записано без проверки (датчик не сообщает): %1"))
// A profile apply the user stopped ("Отмена"): the fields after it are not written.
FLS_RESSTR(msg_prof_apply_stopped,  QT_TRANSLATE_NOOP("uresstr", "Применение профиля остановлено: остальные поля не записаны"))
FLS_RESSTR(msg_prof_apply_partial, QT_TRANSLATE_NOOP("uresstr", "Профиль применен не полностью: %1"))
FLS_RESSTR(msg_prof_apply_differs, QT_TRANSLATE_NOOP("uresstr", "датчик после записи не совпадает с профилем"))
// %1 the field, %2 why the write failed
FLS_RESSTR(msg_prof_write_failed,  QT_TRANSLATE_NOOP("uresstr", "%1: не записано: %2"))
FLS_RESSTR(msg_prof_readback_failed, QT_TRANSLATE_NOOP("uresstr", "чтение обратно не удалось: %1"))
FLS_RESSTR(msg_prof_equal,         QT_TRANSLATE_NOOP("uresstr", "Датчик совпадает с профилем"))

// The Service page's profile buttons
FLS_RESSTR(msg_prof_save,          QT_TRANSLATE_NOOP("uresstr", "Сохранить профиль"))
FLS_RESSTR(msg_prof_apply,         QT_TRANSLATE_NOOP("uresstr", "Применить профиль"))
FLS_RESSTR(msg_prof_saved,         QT_TRANSLATE_NOOP("uresstr", "Профиль датчика сохранен: %1"))
FLS_RESSTR(msg_prof_save_err,      QT_TRANSLATE_NOOP("uresstr", "Не удалось записать файл профиля %1: %2"))
// The long operations, as the data log names its pause
FLS_RESSTR(msg_op_profile_read,    QT_TRANSLATE_NOOP("uresstr", "Чтение профиля датчика"))
FLS_RESSTR(msg_op_profile_apply,   QT_TRANSLATE_NOOP("uresstr", "Применение профиля"))
