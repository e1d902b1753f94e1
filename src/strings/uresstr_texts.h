// The named texts: FLS_RESSTR(name, source text), or FLS_RESSTR_AS(name, source text
// and its use) where the same source text reads otherwise by its use. No include
// guard: this file is expanded twice, once for the declarations and once for the
// definitions. QT_TRANSLATE_NOOP (QT_TRANSLATE_NOOP3) marks each text for lupdate.

// Sensor operations
FLS_RESSTR(msg_dutcmd_data_err,    QT_TRANSLATE_NOOP("uresstr", "Ошибка в полученных данных"))
FLS_RESSTR(msg_dutcmd_not_ack,     QT_TRANSLATE_NOOP("uresstr", "Датчик не ответил"))
FLS_RESSTR(msg_dutcmd_pwd_err,     QT_TRANSLATE_NOOP("uresstr", "Неверный пароль для изменения настроек"))
FLS_RESSTR(msg_dutcmd_leveln,      QT_TRANSLATE_NOOP("uresstr", "Уровень (N) : "))
FLS_RESSTR(msg_dutcmd_freqf,       QT_TRANSLATE_NOOP("uresstr", "Частота (F) : "))
FLS_RESSTR(msg_dutcmd_tempr,       QT_TRANSLATE_NOOP("uresstr", "Температура : "))
// The unit after the temperature: the degree sign and the Cyrillic letter Es.
FLS_RESSTR(msg_dutcmd_degc,        QT_TRANSLATE_NOOP("uresstr", "°С"))
FLS_RESSTR(msg_dutcmd_wrong_line,  QT_TRANSLATE_NOOP("uresstr", "Неверный номер строки тарировочной таблицы"))
FLS_RESSTR(msg_dutcmd_tbl_fail,    QT_TRANSLATE_NOOP("uresstr", "Неверное количество записей в таблице"))
FLS_RESSTR(msg_dutcmd_pwd_4,       QT_TRANSLATE_NOOP("uresstr", "Пароль должен состоять из 4-х символов"))
FLS_RESSTR(msg_dutcmd_pwd_save,    QT_TRANSLATE_NOOP("uresstr", "Новый пароль сохранен!"))
FLS_RESSTR(msg_dutcmd_master_err,  QT_TRANSLATE_NOOP("uresstr", "Неверный мастер-пароль"))
FLS_RESSTR(msg_dutcmd_rstcode_err, QT_TRANSLATE_NOOP("uresstr", "Неверные коды для перезагрузки"))
FLS_RESSTR(msg_dutcmd_answ_err,    QT_TRANSLATE_NOOP("uresstr", "Неожиданный ответ"))
// An answer whose status refuses the command, where the operation says nothing itself.
FLS_RESSTR(msg_dutcmd_refused,     QT_TRANSLATE_NOOP("uresstr", "Датчик отклонил команду"))
// A factory reset whose answer did not come back right says only this.
FLS_RESSTR(msg_dutcmd_plain_err,   QT_TRANSLATE_NOOP("uresstr", "ошибка"))
// The window closed during a long operation: it closes when the operation ends.
FLS_RESSTR(msg_mf_close_after,     QT_TRANSLATE_NOOP("uresstr", "Окно закроется, когда закончится: %1"))
// A file the user picked that is a FIFO, a device or a socket: it is not opened.
FLS_RESSTR(msg_file_not_regular,   QT_TRANSLATE_NOOP("uresstr", "это не обычный файл"))
// A write went out and its answer was lost or spoiled: the sensor may have taken it.
FLS_RESSTR(msg_dutcmd_unconfirmed, QT_TRANSLATE_NOOP("uresstr", "Запись не подтверждена: ответ датчика потерян"))
// ...and a read back found the sensor holding another value: it did not take it.
FLS_RESSTR(msg_dutcmd_unconf_diff, QT_TRANSLATE_NOOP("uresstr", "Запись не подтверждена: датчик не принял значение"))
FLS_RESSTR(msg_dutcmd_port_lost,   QT_TRANSLATE_NOOP("uresstr", "Порт потерян"))
FLS_RESSTR(msg_dutcmd_collision,   QT_TRANSLATE_NOOP("uresstr", "Коллизия на линии: запрос искажен"))
// Appended to a transfer's closing message when reads had to be sent again.
FLS_RESSTR(msg_dutcmd_retries,     QT_TRANSLATE_NOOP("uresstr", " (повторов: %1)"))

// Calibration page and the manual calibration dialog
FLS_RESSTR(msg_calib_no_sensor,    QT_TRANSLATE_NOOP("uresstr", "Нет датчика"))
FLS_RESSTR(msg_calib_btn,          QT_TRANSLATE_NOOP("uresstr", "Калибровать"))
FLS_RESSTR(msg_calib_reset_btn,    QT_TRANSLATE_NOOP("uresstr", "Сброс калибровки"))
FLS_RESSTR(msg_calib_text,         QT_TRANSLATE_NOOP("uresstr", "   Перед началом эксплуатации нового датчика необходимо произвести его калибровку в двух крайних точках, соответствующих  пустому и полному топливному баку"))
FLS_RESSTR(msg_mfsc_calibrated,    QT_TRANSLATE_NOOP("uresstr", "Калиброван"))
FLS_RESSTR(msg_mfsc_notcalibrated, QT_TRANSLATE_NOOP("uresstr", "Не калиброван"))
FLS_RESSTR(msg_mfsc_nodata,        QT_TRANSLATE_NOOP("uresstr", "нет данных"))
FLS_RESSTR(msg_mfsc_calib,         QT_TRANSLATE_NOOP("uresstr", "Калибровка датчика"))
FLS_RESSTR(msg_mfsc_calibempty_query, QT_TRANSLATE_NOOP("uresstr", "Произвести перекалибровку по пустому баку?"))
FLS_RESSTR(msg_mfsc_calibfull_query, QT_TRANSLATE_NOOP("uresstr", "Произвести перекалибровку по полному баку?"))
FLS_RESSTR(msg_calib_manual,       QT_TRANSLATE_NOOP("uresstr", "Произвести перекалибровку датчика вручную?"))
// The button that confirms a calibration (a verb in English), not the page's name.
FLS_RESSTR_AS(msg_mfsc_calib_yes,  QT_TRANSLATE_NOOP3("uresstr", "Калибровка", "confirm button"))
FLS_RESSTR(msg_mfsc_calibrst_cancel, QT_TRANSLATE_NOOP("uresstr", "Отменить"))
FLS_RESSTR(msg_mfsc_calibempty_ok, QT_TRANSLATE_NOOP("uresstr", "Калибровка по пустому баку - ОК!"))
FLS_RESSTR(msg_mfsc_calibfull_ok,  QT_TRANSLATE_NOOP("uresstr", "Калибровка по полному баку - ОК!"))
FLS_RESSTR(msg_mfsc_calib_reset,   QT_TRANSLATE_NOOP("uresstr", "Сброс калибровки"))
FLS_RESSTR(msg_mfsc_calib_rstquery, QT_TRANSLATE_NOOP("uresstr", "Сбросить калибровку датчика по пустому/полному баку?"))
FLS_RESSTR(msg_mfsc_calibrst_reset, QT_TRANSLATE_NOOP("uresstr", "Сбросить"))
FLS_RESSTR(msg_mfsc_calibrst_ok,   QT_TRANSLATE_NOOP("uresstr", "Сброс калибровки датчика - ОК!"))
FLS_RESSTR(msg_mfsc_sens_calib,    QT_TRANSLATE_NOOP("uresstr", "Калибровка датчика"))
// The reasons of the sensor's calibration error code
FLS_RESSTR(msg_mfsc_sens_calib_unstable, QT_TRANSLATE_NOOP("uresstr", "Ошибка калибровки. Нестабильный уровень в баке."))
FLS_RESSTR(msg_mfsc_sens_calib_invert, QT_TRANSLATE_NOOP("uresstr", "Ошибка калибровки. \"Обратная\" калибровка."))
FLS_RESSTR(msg_mfsc_sens_calib_small, QT_TRANSLATE_NOOP("uresstr", "Разность уровней пустого и полного бака слишком мала."))
FLS_RESSTR(msg_mfsc_sens_calib_err, QT_TRANSLATE_NOOP("uresstr", "Ошибка калибровки. Неизвестная ошибка."))
FLS_RESSTR(msg_mfsc_manualcalibfull_title, QT_TRANSLATE_NOOP("uresstr", "Ручная калибровка по полному баку"))
FLS_RESSTR(msg_mfsc_manualcalibempty_title, QT_TRANSLATE_NOOP("uresstr", "Ручная калибровка по пустому баку"))
FLS_RESSTR(msg_mfsc_manualcalibfull, QT_TRANSLATE_NOOP("uresstr", "Введите новое значение частоты калибровки по полному баку и нажмите \"Записать\""))
FLS_RESSTR(msg_mfsc_manualcalibempty, QT_TRANSLATE_NOOP("uresstr", "Введите новое значение частоты калибровки по пустому баку и нажмите \"Записать"))
FLS_RESSTR(msg_ffwupd_cancel,      QT_TRANSLATE_NOOP("uresstr", "Отмена"))
FLS_RESSTR(msg_mfsc_level_stab,    QT_TRANSLATE_NOOP("uresstr", "Уровень стабилен: "))
FLS_RESSTR(msg_mfsc_level_notstab, QT_TRANSLATE_NOOP("uresstr", "Уровень не стабилен: "))
// The manual write's own messages are fixed texts; the command-line tool shares them.
FLS_RESSTR(msg_calib_manual_err,   QT_TRANSLATE_NOOP("uresstr", "Ошибка ручной калибровки!"))

// Tarir page: the table on the screen, its transfer to and from the sensor
FLS_RESSTR(msg_mfsc_tartbl_memoryfull, QT_TRANSLATE_NOOP("uresstr", "Достигнуто максимальное кол-во записей!"))
FLS_RESSTR(msg_mfsc_tartbl_errval, QT_TRANSLATE_NOOP("uresstr", "Ошибочное значение"))
FLS_RESSTR(msg_mfsc_tartbl_lineaddok, QT_TRANSLATE_NOOP("uresstr", "Строка добавлена"))
FLS_RESSTR(msg_mfsc_tbl_delline,   QT_TRANSLATE_NOOP("uresstr", "Удалить строку?"))
FLS_RESSTR(msg_mfsc_tbl_delline_query, QT_TRANSLATE_NOOP("uresstr", "Удалить строку "))
FLS_RESSTR(msg_mfsc_tbl_delline_del, QT_TRANSLATE_NOOP("uresstr", "Удалить"))
FLS_RESSTR(msg_mfsc_tartbl_empty,  QT_TRANSLATE_NOOP("uresstr", "Очистка таблицы"))
FLS_RESSTR(msg_mfsc_tartbl_emptyquerypc, QT_TRANSLATE_NOOP("uresstr", "Содержимое таблицы на экране будет очищено. Продолжить?"))
FLS_RESSTR(msg_mfsc_tartbl_emptyquery, QT_TRANSLATE_NOOP("uresstr", "Тарировочная таблица в датчике будет очищена. Продолжить?"))
FLS_RESSTR(msg_mfsc_tartbl_emptytbl, QT_TRANSLATE_NOOP("uresstr", "Очистить"))
FLS_RESSTR(msg_mfsc_tartbl_emptyok, QT_TRANSLATE_NOOP("uresstr", "Очистка таблицы в датчике - OK!"))
FLS_RESSTR(msg_mfsc_tar_table,     QT_TRANSLATE_NOOP("uresstr", "Тарировочная таблица"))
FLS_RESSTR(msg_mfsc_tar_table_notexist, QT_TRANSLATE_NOOP("uresstr", "Тарировочная таблица в датчик не загружена."))
FLS_RESSTR(msg_mfsc_tar_table_loading, QT_TRANSLATE_NOOP("uresstr", "Загрузка тарировочной таблицы..."))
FLS_RESSTR(msg_mfsc_tar_table_loadok, QT_TRANSLATE_NOOP("uresstr", "Загрузка тарировочной таблицы - OK!"))
// A read whose used lines are not the count's first lines: the grid keeps its rows.
FLS_RESSTR(msg_mfsc_tar_table_norows, QT_TRANSLATE_NOOP("uresstr", "В таблице датчика нет ни одной заполненной строки (по счетчику строк: %1)"))
FLS_RESSTR(msg_mfsc_tar_table_partial, QT_TRANSLATE_NOOP("uresstr", "Таблица датчика прочитана не целиком: заполненных строк %1, по счетчику строк %2"))
FLS_RESSTR(msg_mfsc_tar_table_errin, QT_TRANSLATE_NOOP("uresstr", "Тарировочная таблица содержит ошибки"))
FLS_RESSTR(msg_mfsc_tar_table_writing, QT_TRANSLATE_NOOP("uresstr", "Запись тарировочной таблицы..."))
FLS_RESSTR(msg_mfsc_tar_table_writeok, QT_TRANSLATE_NOOP("uresstr", "Запись тарировочной таблицы - OK!"))
// A table transfer stopped between two blocks (fls-cli: Ctrl+C). The sensor stores
// each block's rows at once and takes the row count last: before the first block its
// table is the old one; after block %1 of %2 its rows 1..%3 are already the new ones
// under the old row count.
FLS_RESSTR(msg_mfsc_tar_table_read_stopped, QT_TRANSLATE_NOOP("uresstr", "Загрузка тарировочной таблицы прервана: прочитано блоков %1 из %2"))
FLS_RESSTR(msg_mfsc_tar_table_write_stopped_old, QT_TRANSLATE_NOOP("uresstr", "Запись тарировочной таблицы прервана до первого блока: в датчике осталась прежняя таблица"))
FLS_RESSTR(msg_mfsc_tar_table_write_stopped_mixed, QT_TRANSLATE_NOOP("uresstr", "Запись тарировочной таблицы прервана после блока %1 из %2: число строк не записано, в датчике осталось прежнее число строк, но строки 1-%3 в нём уже новые. Таблица в датчике не прежняя и не новая: запишите таблицу снова"))
// A table file that cannot be taken (%1 line, %2 column, %3 the reason; %1 line, %2 the reason)
FLS_RESSTR(msg_tarcsv_at_cell,     QT_TRANSLATE_NOOP("uresstr", "Строка %1, столбец %2: %3"))
FLS_RESSTR(msg_tarcsv_at_line,     QT_TRANSLATE_NOOP("uresstr", "Строка %1: %2"))
FLS_RESSTR(msg_tarcsv_empty_cell,  QT_TRANSLATE_NOOP("uresstr", "пустое значение"))
FLS_RESSTR(msg_tarcsv_not_number,  QT_TRANSLATE_NOOP("uresstr", "не целое неотрицательное число"))
FLS_RESSTR(msg_tarcsv_too_large,   QT_TRANSLATE_NOOP("uresstr", "значение больше 65535"))
// The sensor reads a volume of 60000 or more back as an unused line.
FLS_RESSTR(msg_tarcsv_volume_too_large, QT_TRANSLATE_NOOP("uresstr", "объем должен быть меньше 60000"))
FLS_RESSTR(msg_tarcsv_volume_order, QT_TRANSLATE_NOOP("uresstr", "объем должен возрастать"))
FLS_RESSTR(msg_tarcsv_value_order, QT_TRANSLATE_NOOP("uresstr", "значение ДУТ должно возрастать"))
FLS_RESSTR(msg_tarcsv_two_fields,  QT_TRANSLATE_NOOP("uresstr", "нужны два значения: объем и значение ДУТ"))
FLS_RESSTR(msg_tarcsv_not_utf8,    QT_TRANSLATE_NOOP("uresstr", "текст не в кодировке UTF-8"))
FLS_RESSTR(msg_tarcsv_no_rows,     QT_TRANSLATE_NOOP("uresstr", "В файле нет ни одной строки таблицы"))
FLS_RESSTR(msg_tarcsv_too_big,     QT_TRANSLATE_NOOP("uresstr", "Файл слишком велик для тарировочной таблицы"))

// Journal records
FLS_RESSTR(msg_journal_rec_line,   QT_TRANSLATE_NOOP("uresstr", "%1, ПК %2, вид %3, данные %4"))

// Main window: page titles on the status line, menu captions
FLS_RESSTR(msg_stat_mngeneral,     QT_TRANSLATE_NOOP("uresstr", "Информация и основные настройки датчика"))
FLS_RESSTR(msg_stat_mncalib,       QT_TRANSLATE_NOOP("uresstr", "Калибровка датчика по полному/пустому баку"))
FLS_RESSTR(msg_stat_mntarir,       QT_TRANSLATE_NOOP("uresstr", "Тарирование"))
FLS_RESSTR(msg_stat_mnlog,         QT_TRANSLATE_NOOP("uresstr", "Журнал изменений параметров датчика"))
FLS_RESSTR(msg_stat_mnservice,     QT_TRANSLATE_NOOP("uresstr", "Служебные функции"))
FLS_RESSTR(msg_mm_general,         QT_TRANSLATE_NOOP("uresstr", "Общие"))
FLS_RESSTR(msg_mm_calib,           QT_TRANSLATE_NOOP("uresstr", "Калибровка"))
FLS_RESSTR(msg_mm_taring,          QT_TRANSLATE_NOOP("uresstr", "Тарирование"))
FLS_RESSTR(msg_mm_log,             QT_TRANSLATE_NOOP("uresstr", "Журнал"))
FLS_RESSTR(msg_mm_service,         QT_TRANSLATE_NOOP("uresstr", "Сервис"))

// Exchange timer
FLS_RESSTR(msg_mfsc_sensinbldr,    QT_TRANSLATE_NOOP("uresstr", "Датчик находится в режиме загрузчика"))
FLS_RESSTR(msg_mfsc_porterr,       QT_TRANSLATE_NOOP("uresstr", "Ошибка порта"))
// The adapter came back after "Ошибка порта": the same sensor is polled again.
FLS_RESSTR(msg_mfsc_port_restored, QT_TRANSLATE_NOOP("uresstr", "Порт снова доступен, опрос датчика продолжен"))
FLS_RESSTR(msg_mfsc_no_sensor,     QT_TRANSLATE_NOOP("uresstr", "Датчик не подключен"))
FLS_RESSTR(msg_mfsc_hz,            QT_TRANSLATE_NOOP("uresstr", " Гц"))

// General page
FLS_RESSTR(msg_mf_cboutputmode1,   QT_TRANSLATE_NOOP("uresstr", "Не выдавать данные"))
FLS_RESSTR(msg_mf_cboutputmode2,   QT_TRANSLATE_NOOP("uresstr", "Бинарный режим"))
FLS_RESSTR(msg_mf_cboutputmode3,   QT_TRANSLATE_NOOP("uresstr", "Символьный режим"))
FLS_RESSTR(msg_mf_sensor_select,   QT_TRANSLATE_NOOP("uresstr", "Выбор датчика"))
FLS_RESSTR(msg_mf_pwd_hide,        QT_TRANSLATE_NOOP("uresstr", "Скрыть"))
FLS_RESSTR(msg_mf_pwd_check,       QT_TRANSLATE_NOOP("uresstr", "Проверить"))
FLS_RESSTR(msg_mf_new_addr_write,  QT_TRANSLATE_NOOP("uresstr", "Записать"))
FLS_RESSTR(msg_mf_pull_on_off,     QT_TRANSLATE_NOOP("uresstr", "Подтяжка вкл/выкл"))
FLS_RESSTR(msg_mfsc_sens_no_connect, QT_TRANSLATE_NOOP("uresstr", "Нет связи с датчиком."))
FLS_RESSTR(msg_mfsc_pwd_ok,        QT_TRANSLATE_NOOP("uresstr", "Пароль верный!"))
FLS_RESSTR(msg_mfsc_pwd_err,       QT_TRANSLATE_NOOP("uresstr", "Пароль неверный!"))
FLS_RESSTR(msg_mfsc_sensaddr_equal, QT_TRANSLATE_NOOP("uresstr", "Текущий адрес совпадает с новым!"))
FLS_RESSTR(msg_mfsc_sens_newaddr_ok, QT_TRANSLATE_NOOP("uresstr", "Адрес датчика изменен!"))
FLS_RESSTR(msg_mfsc_sens_curaddr,  QT_TRANSLATE_NOOP("uresstr", "Текущий адрес: "))
FLS_RESSTR(msg_mfsc_current_addr,  QT_TRANSLATE_NOOP("uresstr", "Текущий адрес: "))
FLS_RESSTR(msg_mfsc_savesett_ok,   QT_TRANSLATE_NOOP("uresstr", "Параметры сохранены"))
// The sensor's settings could not be read after they changed behind the General page:
// its fields are not the sensor's, and nothing is written from them.
FLS_RESSTR(msg_mfsc_settings_unread, QT_TRANSLATE_NOOP("uresstr", "Настройки датчика не прочитаны"))
FLS_RESSTR(msg_mfsc_savesett_noch, QT_TRANSLATE_NOOP("uresstr", "Параметры не изменились"))
FLS_RESSTR(msg_mfsc_savesett_err,  QT_TRANSLATE_NOOP("uresstr", "Ошибка сохранения параметров"))
FLS_RESSTR(msg_mfsc_bldr_mode,     QT_TRANSLATE_NOOP("uresstr", "Режим загрузчика"))
FLS_RESSTR(msg_mfsc_bldr_mode_text, QT_TRANSLATE_NOOP("uresstr", "Выбранный датчик находится в режиме загрузчика. Необходимо обновление встроенного ПО датчика."))

// Device search
FLS_RESSTR(msg_devsel_search,      QT_TRANSLATE_NOOP("uresstr", "Поиск"))
FLS_RESSTR(msg_devsel_abort,       QT_TRANSLATE_NOOP("uresstr", "Прервать"))
FLS_RESSTR(msg_devsel_wrong_range, QT_TRANSLATE_NOOP("uresstr", "Указан неверный диапазон адресов"))
FLS_RESSTR(msg_devsel_searching,   QT_TRANSLATE_NOOP("uresstr", "Поиск датчиков..."))
FLS_RESSTR(msg_devsel_port_fail,   QT_TRANSLATE_NOOP("uresstr", "Ошибка открытия порта, возможно порт занят"))
FLS_RESSTR(msg_devsel_not_found,   QT_TRANSLATE_NOOP("uresstr", "Датчики не найдены"))
FLS_RESSTR(msg_devsel_search_abort, QT_TRANSLATE_NOOP("uresstr", "Поиск датчиков: прервано"))
FLS_RESSTR(msg_devsel_search_finish, QT_TRANSLATE_NOOP("uresstr", "Поиск датчиков завершен"))
FLS_RESSTR(msg_devsel_broadcast,   QT_TRANSLATE_NOOP("uresstr", "Широковещательный"))
FLS_RESSTR(msg_devsel_range,       QT_TRANSLATE_NOOP("uresstr", "По диапазону адресов"))
// Why a port did not open, and what fixes it (%1 the port; %2 the group, the program or the PID)
FLS_RESSTR(msg_port_no_access,     QT_TRANSLATE_NOOP("uresstr", "Нет доступа к порту %1: добавьте пользователя в группу %2 (sudo usermod -aG %2 $USER) и войдите заново"))
FLS_RESSTR(msg_port_busy,          QT_TRANSLATE_NOOP("uresstr", "Порт занят: %1"))
FLS_RESSTR(msg_port_busy_pid,      QT_TRANSLATE_NOOP("uresstr", "Порт занят: %1 (PID %2)"))
FLS_RESSTR(msg_port_busy_by,       QT_TRANSLATE_NOOP("uresstr", "Порт занят: %1 (программа %2, PID %3)"))
FLS_RESSTR(msg_port_not_found,     QT_TRANSLATE_NOOP("uresstr", "Порт не найден: %1"))
// A device whose group gives no access, or one the user joined in a later session
// (%1 the port, %2 the group, %3 its mode "0600", %4 the command that turns on the udev rule)
FLS_RESSTR(msg_port_no_access_udev, QT_TRANSLATE_NOOP("uresstr", "Нет доступа к порту %1: группа %2 (права %3) доступа к нему не даёт, вступать в неё бесполезно. Доступ к USB-адаптерам даёт правило udev из пакета: %4"))
FLS_RESSTR(msg_port_no_access_relogin, QT_TRANSLATE_NOOP("uresstr", "Нет доступа к порту %1: вы уже в группе %2, но этот сеанс начат раньше. Войдите в систему заново"))
// The services that take USB adapters (%1 the port, %2 the program; %1 of the ModemManager fix: the command)
FLS_RESSTR(msg_port_busy_likely,   QT_TRANSLATE_NOOP("uresstr", "Порт занят: %1, вероятно программой %2"))
FLS_RESSTR(msg_port_gone_brltty,   QT_TRANSLATE_NOOP("uresstr", "Порт не найден: %1. Порт USB-адаптера, который пропадает через несколько секунд после подключения, обычно забирает brltty"))
FLS_RESSTR(msg_port_brltty_what,   QT_TRANSLATE_NOOP("uresstr", "brltty — драйвер брайлевских дисплеев, он забирает себе некоторые USB-адаптеры"))
FLS_RESSTR(msg_port_fix_brltty,    QT_TRANSLATE_NOOP("uresstr", "Если брайлевского дисплея нет: sudo systemctl mask brltty.service brltty-udev.service (или sudo apt remove brltty), затем переподключите адаптер"))
FLS_RESSTR(msg_port_fix_mm,        QT_TRANSLATE_NOOP("uresstr", "ModemManager открывает новые порты, проверяя, не модем ли это. Чтобы он не трогал адаптер (ENV{ID_MM_DEVICE_IGNORE}=\"1\"), включите правило udev из пакета: %1"))
// Told once over the window when the user is not in the group of the serial devices (%1 the group)
FLS_RESSTR(msg_serial_group_title, QT_TRANSLATE_NOOP("uresstr", "Доступ к COM-портам"))
FLS_RESSTR(msg_serial_group_text,  QT_TRANSLATE_NOOP("uresstr", "COM-порты этого компьютера принадлежат группе %1, а вы в неё не входите: программа не сможет открыть порт. Добавьте себя в группу командой\n\nsudo usermod -aG %1 $USER\n\nи войдите в систему заново."))
// ...the user is in the group since a later session (%1 the group)
FLS_RESSTR(msg_serial_relogin_text, QT_TRANSLATE_NOOP("uresstr", "Вы уже в группе %1, которой принадлежат COM-порты, но этот сеанс начат раньше: программа не сможет открыть порт, пока вы не войдёте в систему заново."))
// ...the group gives no access (%1 the port, %2 the group, %3 its mode, %4 the command)
FLS_RESSTR(msg_serial_udev_text,   QT_TRANSLATE_NOOP("uresstr", "Порт %1 принадлежит группе %2 с правами %3: вступление в группу доступа к нему не даст. Правило udev из пакета даёт доступ к USB-адаптерам тому, кто работает за этим компьютером, и не пускает к ним ModemManager. Включите его командой\n\n%4"))
// Form.ini cannot be written at start (%1 its path, %2 the system's reason)
FLS_RESSTR(msg_settings_unwritable, QT_TRANSLATE_NOOP("uresstr", "Настройки окна не сохранятся: нельзя записать %1 (%2)"))
// The port failed while the search ran (%1 the port)
FLS_RESSTR(msg_devsel_port_lost,   QT_TRANSLATE_NOOP("uresstr", "Связь с портом %1 потеряна во время поиска"))
// The sensor clicked in the results did not answer (%1 address, %2 port, %3 speed)
FLS_RESSTR(msg_devsel_no_answer,   QT_TRANSLATE_NOOP("uresstr", "Датчик %1 не отвечает на порту %2 (%3 бод)"))
// The port list: what a by-id name points to, the adapter's serial number
FLS_RESSTR(msg_devsel_port_link,   QT_TRANSLATE_NOOP("uresstr", "ссылка на %1"))
FLS_RESSTR(msg_devsel_port_serial, QT_TRANSLATE_NOOP("uresstr", "серийный номер %1"))

// About box
FLS_RESSTR(msg_appver,             QT_TRANSLATE_NOOP("uresstr", "Версия "))

// The texts of the later pages, one file per page group.
#include "uresstr_journal.h"
#include "uresstr_service.h"
#include "uresstr_firmware.h"
#include "uresstr_logging.h"
#include "uresstr_tarir_file.h"
#include "uresstr_profile.h"
#include "uresstr_network.h"
#include "uresstr_tank_session.h"
