// Named texts: Technological page, the data log and the two-sensor log. Expanded inside uresstr_texts.h;
// no include guard.

// Technological page: the data-log file could not be opened
FLS_RESSTR(msg_mfsc_logfile_err,   QT_TRANSLATE_NOOP("uresstr", "Ошибка доступа к файлу"))
