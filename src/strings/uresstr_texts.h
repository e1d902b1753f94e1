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
