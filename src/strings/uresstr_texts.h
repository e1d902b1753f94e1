// The named texts: FLS_RESSTR(name, source text). No include guard: this file is
// expanded twice, once for the declarations and once for the definitions.
// QT_TRANSLATE_NOOP marks each text for lupdate.

// Sensor operations
FLS_RESSTR(msg_dutcmd_data_err,    QT_TRANSLATE_NOOP("uresstr", "Ошибка в полученных данных"))
FLS_RESSTR(msg_dutcmd_not_ack,     QT_TRANSLATE_NOOP("uresstr", "Датчик не ответил"))
FLS_RESSTR(msg_dutcmd_pwd_err,     QT_TRANSLATE_NOOP("uresstr", "Неверный пароль для изменения настроек"))
FLS_RESSTR(msg_dutcmd_leveln,      QT_TRANSLATE_NOOP("uresstr", "Уровень (N) : "))
FLS_RESSTR(msg_dutcmd_freqf,       QT_TRANSLATE_NOOP("uresstr", "Частота (F) : "))
FLS_RESSTR(msg_dutcmd_tempr,       QT_TRANSLATE_NOOP("uresstr", "Температура : "))
FLS_RESSTR(msg_dutcmd_wrong_line,  QT_TRANSLATE_NOOP("uresstr", "Неверный номер строки тарировочной таблицы"))
FLS_RESSTR(msg_dutcmd_tbl_fail,    QT_TRANSLATE_NOOP("uresstr", "Неверное количество записей в таблице"))
FLS_RESSTR(msg_dutcmd_pwd_4,       QT_TRANSLATE_NOOP("uresstr", "Пароль должен состоять из 4-х символов"))
FLS_RESSTR(msg_dutcmd_pwd_save,    QT_TRANSLATE_NOOP("uresstr", "Новый пароль сохранен!"))
FLS_RESSTR(msg_dutcmd_master_err,  QT_TRANSLATE_NOOP("uresstr", "Неверный мастер-пароль"))
FLS_RESSTR(msg_dutcmd_rstcode_err, QT_TRANSLATE_NOOP("uresstr", "Неверные коды для перезагрузки"))
FLS_RESSTR(msg_dutcmd_answ_err,    QT_TRANSLATE_NOOP("uresstr", "Неожиданный ответ"))

// Calibration refusals: the reasons of the sensor's calibration error code
FLS_RESSTR(msg_calib_err_unstable, QT_TRANSLATE_NOOP("uresstr", "Ошибка калибровки. Нестабильный уровень в баке."))
FLS_RESSTR(msg_calib_err_invert,   QT_TRANSLATE_NOOP("uresstr", "Ошибка калибровки. \"Обратная\" калибровка."))
FLS_RESSTR(msg_calib_err_small,    QT_TRANSLATE_NOOP("uresstr", "Разность уровней пустого и полного бака слишком мала."))
FLS_RESSTR(msg_calib_err_unknown,  QT_TRANSLATE_NOOP("uresstr", "Ошибка калибровки. Неизвестная ошибка."))
FLS_RESSTR(msg_calib_manual_err,   QT_TRANSLATE_NOOP("uresstr", "Ошибка ручной калибровки!"))

// Journal records
FLS_RESSTR(msg_journal_rec_empty,  QT_TRANSLATE_NOOP("uresstr", "пусто"))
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
// The port failed while the search ran (%1 the port)
FLS_RESSTR(msg_devsel_port_lost,   QT_TRANSLATE_NOOP("uresstr", "Связь с портом %1 потеряна во время поиска"))
// The sensor clicked in the results did not answer (%1 address, %2 port, %3 speed)
FLS_RESSTR(msg_devsel_no_answer,   QT_TRANSLATE_NOOP("uresstr", "Датчик %1 не отвечает на порту %2 (%3 бод)"))
// The port list: what a by-id name points to, the adapter's serial number
FLS_RESSTR(msg_devsel_port_link,   QT_TRANSLATE_NOOP("uresstr", "ссылка на %1"))
FLS_RESSTR(msg_devsel_port_serial, QT_TRANSLATE_NOOP("uresstr", "серийный номер %1"))

// About box
FLS_RESSTR(msg_appver,             QT_TRANSLATE_NOOP("uresstr", "Версия "))
