// Named texts: Journal page, its text export and fls-cli journal. Expanded inside uresstr_texts.h;
// no include guard.

// Change types of the journal's records; the parameter text follows directly.
FLS_RESSTR(msg_mfsc_log_type1,     QT_TRANSLATE_NOOP("uresstr", "Изменение адреса датчика, новый адрес: "))
FLS_RESSTR(msg_mfsc_log_type2,     QT_TRANSLATE_NOOP("uresstr", "Изменение пароля пользователя"))
FLS_RESSTR(msg_mfsc_log_type3,     QT_TRANSLATE_NOOP("uresstr", "Сброс пароля пользователя мастер-паролем"))
FLS_RESSTR(msg_mfsc_log_type4,     QT_TRANSLATE_NOOP("uresstr", "Сброс калибровки по полному/пустому баку"))
FLS_RESSTR(msg_mfsc_log_type5,     QT_TRANSLATE_NOOP("uresstr", "Калибровка по пустому баку"))
FLS_RESSTR(msg_mfsc_log_type6,     QT_TRANSLATE_NOOP("uresstr", "Калибровка по полному баку"))
FLS_RESSTR(msg_mfsc_log_type7,     QT_TRANSLATE_NOOP("uresstr", "Изменение настроек датчика: "))
FLS_RESSTR(msg_mfsc_log_type8,     QT_TRANSLATE_NOOP("uresstr", "Удаление тарировочной таблицы"))
FLS_RESSTR(msg_mfsc_log_type9,     QT_TRANSLATE_NOOP("uresstr", "Загрузка новой тарировочной таблицы"))
FLS_RESSTR(msg_mfsc_log_type10,    QT_TRANSLATE_NOOP("uresstr", "Калибровка дополнительного датчика"))
FLS_RESSTR(msg_mfsc_log_type11,    QT_TRANSLATE_NOOP("uresstr", "Сброс калибровки доп. датчика"))
FLS_RESSTR(msg_mfsc_log_type12,    QT_TRANSLATE_NOOP("uresstr", "Подтяжка частотного выхода: "))
FLS_RESSTR(msg_mfsc_log_type13,    QT_TRANSLATE_NOOP("uresstr", "Настройки аналогового выхода: "))
FLS_RESSTR(msg_mfsc_log_type14,    QT_TRANSLATE_NOOP("uresstr", "Использовать тарировочную таблицу: "))
FLS_RESSTR(msg_mfsc_log_type15,    QT_TRANSLATE_NOOP("uresstr", "Ручная калибровка "))
FLS_RESSTR(msg_mfsc_log_type16,    QT_TRANSLATE_NOOP("uresstr", "Сброс настроек до заводских значений "))
FLS_RESSTR(msg_mfsc_log_type17,    QT_TRANSLATE_NOOP("uresstr", "Действие не определено "))
FLS_RESSTR(msg_mfsc_log_acton,     QT_TRANSLATE_NOOP("uresstr", "вкл"))
FLS_RESSTR(msg_mfsc_log_actoff,    QT_TRANSLATE_NOOP("uresstr", "выкл"))
FLS_RESSTR(msg_calib_mnl_empty,    QT_TRANSLATE_NOOP("uresstr", " по пустому баку, "))
FLS_RESSTR(msg_calib_mnl_full,     QT_TRANSLATE_NOOP("uresstr", " по полному баку, "))
FLS_RESSTR(msg_mfsc_log_err_rec,   QT_TRANSLATE_NOOP("uresstr", "Ошибочная запись"))

// The report's header.
FLS_RESSTR(msg_log_load,           QT_TRANSLATE_NOOP("uresstr", "Загрузить журнал"))
FLS_RESSTR(msg_log_export,         QT_TRANSLATE_NOOP("uresstr", "Экспорт в файл"))
FLS_RESSTR(msg_log_line1,          QT_TRANSLATE_NOOP("uresstr", "          Журнал изменения настроек датчика: "))
FLS_RESSTR(msg_log_line2,          QT_TRANSLATE_NOOP("uresstr", "    Общее время работы датчика: "))
FLS_RESSTR(msg_log_line3,          QT_TRANSLATE_NOOP("uresstr", "    Количество включений датчика: "))
FLS_RESSTR(msg_log_line4,          QT_TRANSLATE_NOOP("uresstr", "    Количество изменений настроек датчика: "))
FLS_RESSTR(msg_log_line5,          QT_TRANSLATE_NOOP("uresstr", "  №      Дата изменения      ID ПК        Описание изменения "))
FLS_RESSTR(msg_mfsc_log_days,      QT_TRANSLATE_NOOP("uresstr", " дн. "))
FLS_RESSTR(msg_mfsc_log_hours,     QT_TRANSLATE_NOOP("uresstr", " ч."))

// Loading and saving.
FLS_RESSTR(msg_mfsc_getting_log,   QT_TRANSLATE_NOOP("uresstr", "Загрузка журнала..."))
FLS_RESSTR(msg_mfsc_reading_log,   QT_TRANSLATE_NOOP("uresstr", "Загрузка журнала"))
FLS_RESSTR(msg_mfsc_log_empty,     QT_TRANSLATE_NOOP("uresstr", "Журнал пуст"))
FLS_RESSTR(msg_mfsc_log_rdfin,     QT_TRANSLATE_NOOP("uresstr", "Загрузка журнала завершена"))
// After the records of a load that stopped early: records read, records planned.
FLS_RESSTR(msg_mfsc_log_stopped,   QT_TRANSLATE_NOOP("uresstr", "Загрузка прервана: прочитано записей %1 из %2"))
// The question before a journal whose load stopped early is saved.
FLS_RESSTR(msg_mfsc_log_save_partial, QT_TRANSLATE_NOOP("uresstr", "Журнал загружен не полностью. Сохранить то, что прочитано?"))
FLS_RESSTR(msg_mfsc_log_save_cancel,  QT_TRANSLATE_NOOP("uresstr", "Отмена"))
FLS_RESSTR(msg_mfsc_log_save_confirm, QT_TRANSLATE_NOOP("uresstr", "Сохранить"))
FLS_RESSTR(msg_mfsc_log_save_err,  QT_TRANSLATE_NOOP("uresstr", "Ошибка работы с файлом"))
FLS_RESSTR(msg_mfsc_log_save_ok,   QT_TRANSLATE_NOOP("uresstr", "Журнал сохранен"))
