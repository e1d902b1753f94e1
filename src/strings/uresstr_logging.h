// Named texts: Technological page, the data log and the two-sensor log. Expanded inside uresstr_texts.h;
// no include guard.

// Technological page: the data-log file could not be opened
FLS_RESSTR(msg_mfsc_logfile_err,   QT_TRANSLATE_NOOP("uresstr", "Ошибка доступа к файлу"))
// The data log's notes on a gap: seconds left out, and why ("пауза: Загрузка журнала");
// the first line written again after them.
FLS_RESSTR(msg_datalog_paused,     QT_TRANSLATE_NOOP("uresstr", "пауза: %1"))
FLS_RESSTR(msg_datalog_resumed,    QT_TRANSLATE_NOOP("uresstr", "продолжение"))
// The data log's file refuses lines (a full disk): said once on the status line, with
// the system's reason; lines are not kept meanwhile. When a line goes in again, the
// log notes the lines lost and since when (a date and time), with the reason, and the
// status line says it writes again.
FLS_RESSTR(msg_datalog_not_written, QT_TRANSLATE_NOOP("uresstr", "Лог данных не записывается (%1): строки теряются, пока запись не удастся снова"))
FLS_RESSTR(msg_datalog_lost,       QT_TRANSLATE_NOOP("uresstr", "не записано строк: %1 с %2 (%3)"))
FLS_RESSTR(msg_datalog_written_again, QT_TRANSLATE_NOOP("uresstr", "Лог данных снова записывается, потеряно строк: %1"))
// What keeps the data log off the line (the journal load and the firmware update
// have names of their own already)
FLS_RESSTR(msg_op_tarir_read,      QT_TRANSLATE_NOOP("uresstr", "Загрузка тарировочной таблицы"))
FLS_RESSTR(msg_op_tarir_write,     QT_TRANSLATE_NOOP("uresstr", "Запись тарировочной таблицы"))
FLS_RESSTR(msg_op_search,          QT_TRANSLATE_NOOP("uresstr", "Поиск датчиков"))
FLS_RESSTR(msg_op_exchange,        QT_TRANSLATE_NOOP("uresstr", "Обмен с датчиком"))
