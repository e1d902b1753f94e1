// Named texts: Technological page, the data log and the two-sensor log. Expanded inside uresstr_texts.h;
// no include guard.

// Technological page: the data-log file could not be opened
FLS_RESSTR(msg_mfsc_logfile_err,   QT_TRANSLATE_NOOP("uresstr", "Ошибка доступа к файлу"))
// The data log's notes on a gap: seconds left out, and why ("пауза: Загрузка журнала");
// the first line written again after them.
FLS_RESSTR(msg_datalog_paused,     QT_TRANSLATE_NOOP("uresstr", "пауза: %1"))
FLS_RESSTR(msg_datalog_resumed,    QT_TRANSLATE_NOOP("uresstr", "продолжение"))
// What keeps the data log off the line (the journal load and the firmware update
// have names of their own already)
FLS_RESSTR(msg_op_tarir_read,      QT_TRANSLATE_NOOP("uresstr", "Загрузка тарировочной таблицы"))
FLS_RESSTR(msg_op_tarir_write,     QT_TRANSLATE_NOOP("uresstr", "Запись тарировочной таблицы"))
FLS_RESSTR(msg_op_search,          QT_TRANSLATE_NOOP("uresstr", "Поиск датчиков"))
FLS_RESSTR(msg_op_exchange,        QT_TRANSLATE_NOOP("uresstr", "Обмен с датчиком"))
