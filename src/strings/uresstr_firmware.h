// Named texts: Firmware update dialog and fls-cli firmware commands. Expanded inside uresstr_texts.h;
// no include guard.
FLS_RESSTR(msg_ffwupd_fwupdate,      QT_TRANSLATE_NOOP("uresstr", "Обновление ПО"))
FLS_RESSTR(msg_ffwupd_open_file,     QT_TRANSLATE_NOOP("uresstr", "Файлы прошивок|*.bin"))
FLS_RESSTR(msg_ffwupd_update,        QT_TRANSLATE_NOOP("uresstr", "Обновить"))
FLS_RESSTR(msg_ffwupd_file_err,      QT_TRANSLATE_NOOP("uresstr", "Ошибка открытия файла"))
FLS_RESSTR(msg_ffwupd_file_corrupt,  QT_TRANSLATE_NOOP("uresstr", "Файл прошивки поврежден"))
FLS_RESSTR(msg_ffwupd_file_ver,      QT_TRANSLATE_NOOP("uresstr", "Загружен файл v. "))
FLS_RESSTR(msg_ffwupd_bldr_fail,     QT_TRANSLATE_NOOP("uresstr", "Ошибка. Не удалось получить ответ загрузчика"))
FLS_RESSTR(msg_ffwupd_block_num,     QT_TRANSLATE_NOOP("uresstr", "Обновление ПО: блок "))
FLS_RESSTR(msg_ffwupd_block_err,     QT_TRANSLATE_NOOP("uresstr", "Ошибка отправки блока "))
FLS_RESSTR(msg_ffwupd_fw_ok,         QT_TRANSLATE_NOOP("uresstr", "Обновление успешно завершено!"))
FLS_RESSTR(msg_ffwupd_fw_ok1,        QT_TRANSLATE_NOOP("uresstr", "Обновление ПО датчика завершено успешно!"))
// A finish the bootloader did not accept: the dialog and fls-cli say so, so that a
// failed update never ends without a word.
// An update stopped between two blocks (fls-cli: Ctrl+C): the bootloader keeps waiting.
FLS_RESSTR(msg_ffwupd_stopped,       QT_TRANSLATE_NOOP("uresstr", "Обновление ПО прервано после блока %1 из %2: датчик остаётся в режиме загрузчика, пока обновление не будет завершено. Чтобы завершить его, запустите обновление снова с тем же файлом"))
FLS_RESSTR(msg_ffwupd_finish_err,    QT_TRANSLATE_NOOP("uresstr", "Загрузчик не подтвердил завершение обновления"))
// After an update the sensor is looked for again at its address and speed; silent,
// nothing is shown as connected.
FLS_RESSTR(msg_ffwupd_no_sensor,     QT_TRANSLATE_NOOP("uresstr", "Датчик не отвечает после обновления ПО. Выполните поиск датчика"))
