<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
<context>
    <name>uresstr</name>
    <message>
        <location filename="../src/strings/uresstr_firmware.h" line="3"/>
        <location filename="../src/strings/uresstr_service.h" line="5"/>
        <source>Обновление ПО</source>
        <translation>Firmware update</translation>
    </message>
    <message>
        <location filename="../src/strings/uresstr_firmware.h" line="4"/>
        <source>Файлы прошивок|*.bin</source>
        <translation>Firmware files|*.bin</translation>
    </message>
    <message>
        <location filename="../src/strings/uresstr_firmware.h" line="5"/>
        <source>Обновить</source>
        <translation>Update</translation>
    </message>
    <message>
        <location filename="../src/strings/uresstr_firmware.h" line="6"/>
        <source>Ошибка открытия файла</source>
        <translation>Error opening the file</translation>
    </message>
    <message>
        <location filename="../src/strings/uresstr_firmware.h" line="7"/>
        <source>Файл прошивки поврежден</source>
        <translation>The firmware file is corrupt</translation>
    </message>
    <message>
        <location filename="../src/strings/uresstr_firmware.h" line="8"/>
        <source>Загружен файл v. </source>
        <translation>Loaded file v. </translation>
    </message>
    <message>
        <location filename="../src/strings/uresstr_firmware.h" line="9"/>
        <source>Ошибка. Не удалось получить ответ загрузчика</source>
        <translation>Error. No answer from the bootloader</translation>
    </message>
    <message>
        <location filename="../src/strings/uresstr_firmware.h" line="10"/>
        <source>Обновление ПО: блок </source>
        <translation>Firmware update: block </translation>
    </message>
    <message>
        <location filename="../src/strings/uresstr_firmware.h" line="11"/>
        <source>Ошибка отправки блока </source>
        <translation>Error sending block </translation>
    </message>
    <message>
        <location filename="../src/strings/uresstr_firmware.h" line="12"/>
        <source>Обновление успешно завершено!</source>
        <translation>Update completed successfully!</translation>
    </message>
    <message>
        <location filename="../src/strings/uresstr_firmware.h" line="13"/>
        <source>Обновление ПО датчика завершено успешно!</source>
        <translation>Sensor firmware update completed successfully!</translation>
    </message>
    <message>
        <location filename="../src/strings/uresstr_firmware.h" line="16"/>
        <source>Загрузчик не подтвердил завершение обновления</source>
        <translation>The bootloader did not confirm the end of the update</translation>
    </message>
    <message>
        <location filename="../src/strings/uresstr_journal.h" line="5"/>
        <source>Изменение адреса датчика, новый адрес: </source>
        <translation>Sensor address changed, new address: </translation>
    </message>
    <message>
        <location filename="../src/strings/uresstr_journal.h" line="6"/>
        <source>Изменение пароля пользователя</source>
        <translation>User password changed</translation>
    </message>
    <message>
        <location filename="../src/strings/uresstr_journal.h" line="7"/>
        <source>Сброс пароля пользователя мастер-паролем</source>
        <translation>User password reset with the master password</translation>
    </message>
    <message>
        <location filename="../src/strings/uresstr_journal.h" line="8"/>
        <source>Сброс калибровки по полному/пустому баку</source>
        <translation>Full/empty tank calibration reset</translation>
    </message>
    <message>
        <location filename="../src/strings/uresstr_journal.h" line="9"/>
        <source>Калибровка по пустому баку</source>
        <translation>Empty tank calibration</translation>
    </message>
    <message>
        <location filename="../src/strings/uresstr_journal.h" line="10"/>
        <source>Калибровка по полному баку</source>
        <translation>Full tank calibration</translation>
    </message>
    <message>
        <location filename="../src/strings/uresstr_journal.h" line="11"/>
        <source>Изменение настроек датчика: </source>
        <translation>Sensor settings changed: </translation>
    </message>
    <message>
        <location filename="../src/strings/uresstr_journal.h" line="12"/>
        <source>Удаление тарировочной таблицы</source>
        <translation>Volume table deleted</translation>
    </message>
    <message>
        <location filename="../src/strings/uresstr_journal.h" line="13"/>
        <source>Загрузка новой тарировочной таблицы</source>
        <translation>New volume table loaded</translation>
    </message>
    <message>
        <location filename="../src/strings/uresstr_journal.h" line="14"/>
        <source>Калибровка дополнительного датчика</source>
        <translation>Additional sensor calibration</translation>
    </message>
    <message>
        <location filename="../src/strings/uresstr_journal.h" line="15"/>
        <source>Сброс калибровки доп. датчика</source>
        <translation>Additional sensor calibration reset</translation>
    </message>
    <message>
        <location filename="../src/strings/uresstr_journal.h" line="16"/>
        <source>Подтяжка частотного выхода: </source>
        <translation>Frequency output pull-up: </translation>
    </message>
    <message>
        <location filename="../src/strings/uresstr_journal.h" line="17"/>
        <source>Настройки аналогового выхода: </source>
        <translation>Analog output settings: </translation>
    </message>
    <message>
        <location filename="../src/strings/uresstr_journal.h" line="18"/>
        <source>Использовать тарировочную таблицу: </source>
        <translation>Use volume table: </translation>
    </message>
    <message>
        <location filename="../src/strings/uresstr_journal.h" line="19"/>
        <source>Ручная калибровка </source>
        <translation>Manual calibration </translation>
    </message>
    <message>
        <location filename="../src/strings/uresstr_journal.h" line="20"/>
        <source>Сброс настроек до заводских значений </source>
        <translation>Settings reset to factory defaults </translation>
    </message>
    <message>
        <location filename="../src/strings/uresstr_journal.h" line="21"/>
        <source>Действие не определено </source>
        <translation>Undefined action </translation>
    </message>
    <message>
        <location filename="../src/strings/uresstr_journal.h" line="22"/>
        <source>вкл</source>
        <translation>on</translation>
    </message>
    <message>
        <location filename="../src/strings/uresstr_journal.h" line="23"/>
        <source>выкл</source>
        <translation>off</translation>
    </message>
    <message>
        <location filename="../src/strings/uresstr_journal.h" line="24"/>
        <source> по пустому баку, </source>
        <translation> for empty tank, </translation>
    </message>
    <message>
        <location filename="../src/strings/uresstr_journal.h" line="25"/>
        <source> по полному баку, </source>
        <translation> for full tank, </translation>
    </message>
    <message>
        <location filename="../src/strings/uresstr_journal.h" line="26"/>
        <source>Ошибочная запись</source>
        <translation>Invalid record</translation>
    </message>
    <message>
        <location filename="../src/strings/uresstr_journal.h" line="29"/>
        <source>Загрузить журнал</source>
        <translation>Load journal</translation>
    </message>
    <message>
        <location filename="../src/strings/uresstr_journal.h" line="31"/>
        <source>          Журнал изменения настроек датчика: </source>
        <translation>          Journal of sensor settings changes: </translation>
    </message>
    <message>
        <location filename="../src/strings/uresstr_journal.h" line="32"/>
        <source>    Общее время работы датчика: </source>
        <translation>    Total sensor operating time: </translation>
    </message>
    <message>
        <location filename="../src/strings/uresstr_journal.h" line="33"/>
        <source>    Количество включений датчика: </source>
        <translation>    Number of sensor power-ups: </translation>
    </message>
    <message>
        <location filename="../src/strings/uresstr_journal.h" line="34"/>
        <source>    Количество изменений настроек датчика: </source>
        <translation>    Number of sensor settings changes: </translation>
    </message>
    <message>
        <location filename="../src/strings/uresstr_journal.h" line="35"/>
        <source>  №      Дата изменения      ID ПК        Описание изменения </source>
        <translation>  No.    Date of change      PC ID        Description of change </translation>
    </message>
    <message>
        <location filename="../src/strings/uresstr_journal.h" line="36"/>
        <source> дн. </source>
        <translation> d. </translation>
    </message>
    <message>
        <location filename="../src/strings/uresstr_journal.h" line="37"/>
        <source> ч.</source>
        <translation> h.</translation>
    </message>
    <message>
        <location filename="../src/strings/uresstr_journal.h" line="40"/>
        <source>Загрузка журнала...</source>
        <translation>Reading the journal...</translation>
    </message>
    <message>
        <location filename="../src/strings/uresstr_journal.h" line="41"/>
        <source>Загрузка журнала</source>
        <translation>Reading the journal</translation>
    </message>
    <message>
        <location filename="../src/strings/uresstr_journal.h" line="42"/>
        <source>Журнал пуст</source>
        <translation>The journal is empty</translation>
    </message>
    <message>
        <location filename="../src/strings/uresstr_journal.h" line="43"/>
        <source>Загрузка журнала завершена</source>
        <translation>Journal reading finished</translation>
    </message>
    <message>
        <location filename="../src/strings/uresstr_journal.h" line="44"/>
        <source>Ошибка работы с файлом</source>
        <translation>File operation error</translation>
    </message>
    <message>
        <location filename="../src/strings/uresstr_journal.h" line="45"/>
        <source>Журнал сохранен</source>
        <translation>Journal saved</translation>
    </message>
    <message>
        <location filename="../src/strings/uresstr_logging.h" line="5"/>
        <source>Ошибка доступа к файлу</source>
        <translation>File access error</translation>
    </message>
    <message>
        <location filename="../src/strings/uresstr_service.h" line="3"/>
        <source>Изменить пароль</source>
        <translation>Change password</translation>
    </message>
    <message>
        <location filename="../src/strings/uresstr_service.h" line="4"/>
        <source>Сброс пароля</source>
        <translation>Reset password</translation>
    </message>
    <message>
        <location filename="../src/strings/uresstr_service.h" line="6"/>
        <source>Сброс настроек</source>
        <translation>Reset settings</translation>
    </message>
    <message>
        <location filename="../src/strings/uresstr_service.h" line="7"/>
        <source>Перезагрузка</source>
        <translation>Reboot</translation>
    </message>
    <message>
        <location filename="../src/strings/uresstr_service.h" line="8"/>
        <source>Настройки датчика будут сброшены до заводского состояния. Продолжить?</source>
        <translation>The sensor settings will be reset to factory defaults. Continue?</translation>
    </message>
    <message>
        <location filename="../src/strings/uresstr_service.h" line="9"/>
        <source>Сброс настроек - ОК!</source>
        <translation>Settings reset - OK!</translation>
    </message>
    <message>
        <location filename="../src/strings/uresstr_service.h" line="10"/>
        <source>Ошибка сброса настроек!</source>
        <translation>Error resetting the settings!</translation>
    </message>
    <message>
        <location filename="../src/strings/uresstr_service.h" line="11"/>
        <source>Отсутствует подключение к датчику</source>
        <translation>No connection to the sensor</translation>
    </message>
    <message>
        <location filename="../src/strings/uresstr_service.h" line="12"/>
        <source>Команда на перезагрузку отправлена</source>
        <translation>Reboot command sent</translation>
    </message>
    <message>
        <location filename="../src/strings/uresstr_service.h" line="13"/>
        <source>Ошибка параметра (параметров)</source>
        <translation>Error in parameter (parameters)</translation>
    </message>
    <message>
        <location filename="../src/strings/uresstr_service.h" line="14"/>
        <location filename="../src/strings/uresstr_service.h" line="20"/>
        <source>Скрыть символы</source>
        <translation>Hide characters</translation>
    </message>
    <message>
        <location filename="../src/strings/uresstr_service.h" line="15"/>
        <location filename="../src/strings/uresstr_service.h" line="21"/>
        <location filename="../src/strings/uresstr_texts.h" line="53"/>
        <source>Отмена</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <location filename="../src/strings/uresstr_service.h" line="16"/>
        <source>Изменить</source>
        <translation>Change</translation>
    </message>
    <message>
        <location filename="../src/strings/uresstr_service.h" line="17"/>
        <source>Текущий пароль неверный</source>
        <translation>The current password is wrong</translation>
    </message>
    <message>
        <location filename="../src/strings/uresstr_service.h" line="18"/>
        <source>Пароли не совпадают</source>
        <translation>The passwords do not match</translation>
    </message>
    <message>
        <location filename="../src/strings/uresstr_service.h" line="19"/>
        <location filename="../src/strings/uresstr_service.h" line="23"/>
        <location filename="../src/strings/uresstr_texts.h" line="16"/>
        <source>Пароль должен состоять из 4-х символов</source>
        <translation>The password must be 4 characters long</translation>
    </message>
    <message>
        <location filename="../src/strings/uresstr_service.h" line="22"/>
        <location filename="../src/strings/uresstr_texts.h" line="41"/>
        <source>Сбросить</source>
        <translation>Reset</translation>
    </message>
    <message>
        <location filename="../src/strings/uresstr_service.h" line="24"/>
        <source>Пароль содержит ошибочные символы</source>
        <translation>The password contains invalid characters</translation>
    </message>
    <message>
        <location filename="../src/strings/uresstr_service.h" line="25"/>
        <source>Пароль пользователя сброшен</source>
        <translation>The user password has been reset</translation>
    </message>
    <message>
        <location filename="../src/strings/uresstr_tarir_file.h" line="5"/>
        <source>Объём, л</source>
        <translation>Volume, l</translation>
    </message>
    <message>
        <location filename="../src/strings/uresstr_tarir_file.h" line="6"/>
        <source>Знач. ДУТ</source>
        <translation>FLS value</translation>
    </message>
    <message>
        <location filename="../src/strings/uresstr_tarir_file.h" line="7"/>
        <source>Уровень (N)</source>
        <translation>Level (N)</translation>
    </message>
    <message>
        <location filename="../src/strings/uresstr_tarir_file.h" line="8"/>
        <source>Частота (F)</source>
        <translation>Frequency (F)</translation>
    </message>
    <message>
        <location filename="../src/strings/uresstr_tarir_file.h" line="9"/>
        <source>Добавить строку</source>
        <translation>Add line</translation>
    </message>
    <message>
        <location filename="../src/strings/uresstr_tarir_file.h" line="10"/>
        <source>Прочитать таблицу</source>
        <translation>Read table</translation>
    </message>
    <message>
        <location filename="../src/strings/uresstr_tarir_file.h" line="11"/>
        <source>Записать таблицу</source>
        <translation>Write table</translation>
    </message>
    <message>
        <location filename="../src/strings/uresstr_tarir_file.h" line="12"/>
        <source>Импорт из файла</source>
        <translation>Import from file</translation>
    </message>
    <message>
        <location filename="../src/strings/uresstr_journal.h" line="30"/>
        <location filename="../src/strings/uresstr_tarir_file.h" line="13"/>
        <source>Экспорт в файл</source>
        <translation>Export to file</translation>
    </message>
    <message>
        <location filename="../src/strings/uresstr_tarir_file.h" line="14"/>
        <source>Очистить (ДУТ)</source>
        <translation>Clear (FLS)</translation>
    </message>
    <message>
        <location filename="../src/strings/uresstr_tarir_file.h" line="15"/>
        <source>Очистить (Конф.)</source>
        <translation>Clear (Conf.)</translation>
    </message>
    <message>
        <location filename="../src/strings/uresstr_tarir_file.h" line="16"/>
        <source>Распечатать</source>
        <translation>Print</translation>
    </message>
    <message>
        <location filename="../src/strings/uresstr_tarir_file.h" line="17"/>
        <source>В таблице недостаточно записей!</source>
        <translation>Not enough entries in the table!</translation>
    </message>
    <message>
        <location filename="../src/strings/uresstr_tarir_file.h" line="18"/>
        <source>Экспорт таблицы в файл Excel - OK!</source>
        <translation>Table export to Excel file - OK!</translation>
    </message>
    <message>
        <location filename="../src/strings/uresstr_tarir_file.h" line="19"/>
        <source>Импорт таблицы - ОК!</source>
        <translation>Table import - OK!</translation>
    </message>
    <message>
        <location filename="../src/strings/uresstr_tarir_file.h" line="20"/>
        <source>Экспорт тарировочной таблицы в файл Excel</source>
        <translation>Export the volume table to an Excel file</translation>
    </message>
    <message>
        <location filename="../src/strings/uresstr_tarir_file.h" line="21"/>
        <source>Файлы  Excel (*.xls);;Книга Excel 2007 (*.xlsx);;Текст CSV (*.csv)</source>
        <translation>Excel files (*.xls);;Excel 2007 workbook (*.xlsx);;CSV text (*.csv)</translation>
    </message>
    <message>
        <location filename="../src/strings/uresstr_tarir_file.h" line="22"/>
        <source>Импорт тарировочной таблицы</source>
        <translation>Import the volume table</translation>
    </message>
    <message>
        <location filename="../src/strings/uresstr_tarir_file.h" line="23"/>
        <source>Файлы Excel (*.xls *.xlsx);;Текст CSV (*.csv);;Все файлы (*)</source>
        <translation>Excel files (*.xls *.xlsx);;CSV text (*.csv);;All files (*)</translation>
    </message>
    <message>
        <location filename="../src/strings/uresstr_tarir_file.h" line="26"/>
        <source>Не удалось открыть файл %1: %2</source>
        <translation>Could not open the file %1: %2</translation>
    </message>
    <message>
        <location filename="../src/strings/uresstr_tarir_file.h" line="27"/>
        <source>Файл %1 пуст</source>
        <translation>The file %1 is empty</translation>
    </message>
    <message>
        <location filename="../src/strings/uresstr_tarir_file.h" line="28"/>
        <source>Файл %1 слишком велик для тарировочной таблицы</source>
        <translation>The file %1 is too large for a volume table</translation>
    </message>
    <message>
        <location filename="../src/strings/uresstr_tarir_file.h" line="29"/>
        <source>Файл %1 повреждён: книга Excel не читается</source>
        <translation>The file %1 is damaged: the Excel workbook cannot be read</translation>
    </message>
    <message>
        <location filename="../src/strings/uresstr_tarir_file.h" line="30"/>
        <source>Файл %1 защищён паролем</source>
        <translation>The file %1 is password-protected</translation>
    </message>
    <message>
        <location filename="../src/strings/uresstr_tarir_file.h" line="31"/>
        <source>Файл %1 не является книгой Excel (.xls, .xlsx) или таблицей CSV</source>
        <translation>The file %1 is not an Excel workbook (.xls, .xlsx) or a CSV table</translation>
    </message>
    <message>
        <location filename="../src/strings/uresstr_tarir_file.h" line="32"/>
        <source>В книге %1 нет ни одного листа</source>
        <translation>The workbook %1 has no sheets</translation>
    </message>
    <message>
        <location filename="../src/strings/uresstr_tarir_file.h" line="33"/>
        <source>Файл %1: %2</source>
        <translation>File %1: %2</translation>
    </message>
    <message>
        <source>Файл %1, ячейка %2: %3</source>
        <translation>The file %1, cell %2: %3</translation>
    </message>
    <message>
        <source>Файл %1: в таблице больше %2 строк</source>
        <translation>The file %1: the table has more than %2 rows</translation>
    </message>
    <message>
        <source>В файле %1 нет ни одной строки таблицы</source>
        <translation>The file %1 holds no table row</translation>
    </message>
    <message>
        <source>логическое значение вместо числа</source>
        <translation>a true/false value instead of a number</translation>
    </message>
    <message>
        <source>ошибка вместо числа</source>
        <translation>an error instead of a number</translation>
    </message>
    <message>
        <source>формула без сохраненного результата</source>
        <translation>a formula without a stored result</translation>
    </message>
    <message>
        <location filename="../src/strings/uresstr_tarir_file.h" line="34"/>
        <source>Не удалось сохранить файл %1: %2</source>
        <translation>Could not save the file %1: %2</translation>
    </message>
    <message>
        <location filename="../src/strings/uresstr_tarir_file.h" line="37"/>
        <source>Предварительный просмотр</source>
        <translation>Print preview</translation>
    </message>
    <message>
        <location filename="../src/strings/uresstr_tarir_file.h" line="38"/>
        <source>Сохранить в PDF</source>
        <translation>Save as PDF</translation>
    </message>
    <message>
        <location filename="../src/strings/uresstr_tarir_file.h" line="39"/>
        <source>Документ PDF (*.pdf)</source>
        <translation>PDF document (*.pdf)</translation>
    </message>
    <message>
        <location filename="../src/strings/uresstr_tarir_file.h" line="40"/>
        <source>Отчёт сохранён в %1</source>
        <translation>Report saved to %1</translation>
    </message>
    <message>
        <location filename="../src/strings/uresstr_texts.h" line="6"/>
        <source>Ошибка в полученных данных</source>
        <translation>Error in the received data</translation>
    </message>
    <message>
        <location filename="../src/strings/uresstr_texts.h" line="7"/>
        <source>Датчик не ответил</source>
        <translation>The sensor did not answer</translation>
    </message>
    <message>
        <location filename="../src/strings/uresstr_texts.h" line="8"/>
        <source>Неверный пароль для изменения настроек</source>
        <translation>Wrong password for changing the settings</translation>
    </message>
    <message>
        <location filename="../src/strings/uresstr_texts.h" line="9"/>
        <source>Уровень (N) : </source>
        <translation>Level (N) : </translation>
    </message>
    <message>
        <location filename="../src/strings/uresstr_texts.h" line="10"/>
        <source>Частота (F) : </source>
        <translation>Freq. (F) : </translation>
    </message>
    <message>
        <location filename="../src/strings/uresstr_texts.h" line="11"/>
        <source>Температура : </source>
        <translation>Temperature : </translation>
    </message>
    <message>
        <location filename="../src/strings/uresstr_texts.h" line="13"/>
        <source>°С</source>
        <translation>°C</translation>
    </message>
    <message>
        <location filename="../src/strings/uresstr_texts.h" line="14"/>
        <source>Неверный номер строки тарировочной таблицы</source>
        <translation>Wrong line number in the volume table</translation>
    </message>
    <message>
        <location filename="../src/strings/uresstr_texts.h" line="15"/>
        <source>Неверное количество записей в таблице</source>
        <translation>Wrong number of entries in the table</translation>
    </message>
    <message>
        <location filename="../src/strings/uresstr_texts.h" line="17"/>
        <source>Новый пароль сохранен!</source>
        <translation>New password saved!</translation>
    </message>
    <message>
        <location filename="../src/strings/uresstr_texts.h" line="18"/>
        <source>Неверный мастер-пароль</source>
        <translation>Wrong master password</translation>
    </message>
    <message>
        <location filename="../src/strings/uresstr_texts.h" line="19"/>
        <source>Неверные коды для перезагрузки</source>
        <translation>Wrong reboot codes</translation>
    </message>
    <message>
        <location filename="../src/strings/uresstr_texts.h" line="20"/>
        <source>Неожиданный ответ</source>
        <translation>Unexpected answer</translation>
    </message>
    <message>
        <location filename="../src/strings/uresstr_texts.h" line="22"/>
        <source>Датчик отклонил команду</source>
        <translation>The sensor refused the command</translation>
    </message>
    <message>
        <source>ошибка</source>
        <translation>error</translation>
    </message>
    <message>
        <location filename="../src/strings/uresstr_texts.h" line="27"/>
        <source>   Перед началом эксплуатации нового датчика необходимо произвести его калибровку в двух крайних точках, соответствующих  пустому и полному топливному баку</source>
        <translation>   Before a new sensor is put into service, it must be calibrated at the two end points corresponding to an empty and a full fuel tank</translation>
    </message>
    <message>
        <location filename="../src/strings/uresstr_texts.h" line="28"/>
        <source>Калиброван</source>
        <translation>Calibrated</translation>
    </message>
    <message>
        <location filename="../src/strings/uresstr_texts.h" line="29"/>
        <source>Не калиброван</source>
        <translation>Not calibrated</translation>
    </message>
    <message>
        <location filename="../src/strings/uresstr_texts.h" line="30"/>
        <source>нет данных</source>
        <translation>no data</translation>
    </message>
    <message>
        <location filename="../src/strings/uresstr_texts.h" line="31"/>
        <location filename="../src/strings/uresstr_texts.h" line="43"/>
        <source>Калибровка датчика</source>
        <translation>Sensor calibration</translation>
    </message>
    <message>
        <location filename="../src/strings/uresstr_texts.h" line="32"/>
        <source>Произвести перекалибровку по пустому баку?</source>
        <translation>Recalibrate for the empty tank?</translation>
    </message>
    <message>
        <location filename="../src/strings/uresstr_texts.h" line="33"/>
        <source>Произвести перекалибровку по полному баку?</source>
        <translation>Recalibrate for the full tank?</translation>
    </message>
    <message>
        <location filename="../src/strings/uresstr_texts.h" line="34"/>
        <source>Произвести перекалибровку датчика вручную?</source>
        <translation>Recalibrate the sensor manually?</translation>
    </message>
    <message>
        <location filename="../src/strings/uresstr_texts.h" line="35"/>
        <location filename="../src/strings/uresstr_texts.h" line="102"/>
        <source>Калибровка</source>
        <translation>Calibration</translation>
    </message>
    <message>
        <location filename="../src/strings/uresstr_texts.h" line="36"/>
        <source>Отменить</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <location filename="../src/strings/uresstr_texts.h" line="37"/>
        <source>Калибровка по пустому баку - ОК!</source>
        <translation>Empty tank calibration - OK!</translation>
    </message>
    <message>
        <location filename="../src/strings/uresstr_texts.h" line="38"/>
        <source>Калибровка по полному баку - ОК!</source>
        <translation>Full tank calibration - OK!</translation>
    </message>
    <message>
        <location filename="../src/strings/uresstr_texts.h" line="26"/>
        <location filename="../src/strings/uresstr_texts.h" line="39"/>
        <source>Сброс калибровки</source>
        <translation>Reset calibration</translation>
    </message>
    <message>
        <location filename="../src/strings/uresstr_texts.h" line="25"/>
        <source>Калибровать</source>
        <translation>Calibrate</translation>
    </message>
    <message>
        <location filename="../src/strings/uresstr_texts.h" line="40"/>
        <source>Сбросить калибровку датчика по пустому/полному баку?</source>
        <translation>Reset the sensor&apos;s empty/full tank calibration?</translation>
    </message>
    <message>
        <location filename="../src/strings/uresstr_texts.h" line="42"/>
        <source>Сброс калибровки датчика - ОК!</source>
        <translation>Sensor calibration reset - OK!</translation>
    </message>
    <message>
        <location filename="../src/strings/uresstr_texts.h" line="45"/>
        <source>Ошибка калибровки. Нестабильный уровень в баке.</source>
        <translation>Calibration error. The level in the tank is unstable.</translation>
    </message>
    <message>
        <location filename="../src/strings/uresstr_texts.h" line="46"/>
        <source>Ошибка калибровки. &quot;Обратная&quot; калибровка.</source>
        <translation>Calibration error. &quot;Reversed&quot; calibration.</translation>
    </message>
    <message>
        <location filename="../src/strings/uresstr_texts.h" line="47"/>
        <source>Разность уровней пустого и полного бака слишком мала.</source>
        <translation>The difference between the empty and full tank levels is too small.</translation>
    </message>
    <message>
        <location filename="../src/strings/uresstr_texts.h" line="48"/>
        <source>Ошибка калибровки. Неизвестная ошибка.</source>
        <translation>Calibration error. Unknown error.</translation>
    </message>
    <message>
        <location filename="../src/strings/uresstr_texts.h" line="49"/>
        <source>Ручная калибровка по полному баку</source>
        <translation>Manual full tank calibration</translation>
    </message>
    <message>
        <location filename="../src/strings/uresstr_texts.h" line="50"/>
        <source>Ручная калибровка по пустому баку</source>
        <translation>Manual empty tank calibration</translation>
    </message>
    <message>
        <location filename="../src/strings/uresstr_texts.h" line="51"/>
        <source>Введите новое значение частоты калибровки по полному баку и нажмите &quot;Записать&quot;</source>
        <translation>Enter the new full tank calibration frequency and press &quot;Write&quot;</translation>
    </message>
    <message>
        <location filename="../src/strings/uresstr_texts.h" line="52"/>
        <source>Введите новое значение частоты калибровки по пустому баку и нажмите &quot;Записать</source>
        <translation>Enter the new empty tank calibration frequency and press &quot;Write&quot;</translation>
    </message>
    <message>
        <location filename="../src/strings/uresstr_texts.h" line="54"/>
        <source>Уровень стабилен: </source>
        <translation>Level stable: </translation>
    </message>
    <message>
        <location filename="../src/strings/uresstr_texts.h" line="55"/>
        <source>Уровень не стабилен: </source>
        <translation>Level unstable: </translation>
    </message>
    <message>
        <location filename="../src/strings/uresstr_texts.h" line="57"/>
        <source>Ошибка ручной калибровки!</source>
        <translation>Manual calibration error!</translation>
    </message>
    <message>
        <location filename="../src/strings/uresstr_texts.h" line="60"/>
        <source>Достигнуто максимальное кол-во записей!</source>
        <translation>The maximum number of entries has been reached!</translation>
    </message>
    <message>
        <location filename="../src/strings/uresstr_texts.h" line="61"/>
        <source>Ошибочное значение</source>
        <translation>Invalid value</translation>
    </message>
    <message>
        <location filename="../src/strings/uresstr_texts.h" line="62"/>
        <source>Строка добавлена</source>
        <translation>Line added</translation>
    </message>
    <message>
        <location filename="../src/strings/uresstr_texts.h" line="63"/>
        <source>Удалить строку?</source>
        <translation>Delete line?</translation>
    </message>
    <message>
        <location filename="../src/strings/uresstr_texts.h" line="64"/>
        <source>Удалить строку </source>
        <translation>Delete line </translation>
    </message>
    <message>
        <location filename="../src/strings/uresstr_texts.h" line="65"/>
        <source>Удалить</source>
        <translation>Delete</translation>
    </message>
    <message>
        <location filename="../src/strings/uresstr_texts.h" line="66"/>
        <source>Очистка таблицы</source>
        <translation>Clear table</translation>
    </message>
    <message>
        <location filename="../src/strings/uresstr_texts.h" line="67"/>
        <source>Содержимое таблицы на экране будет очищено. Продолжить?</source>
        <translation>The table on the screen will be cleared. Continue?</translation>
    </message>
    <message>
        <location filename="../src/strings/uresstr_texts.h" line="68"/>
        <source>Тарировочная таблица в датчике будет очищена. Продолжить?</source>
        <translation>The volume table in the sensor will be cleared. Continue?</translation>
    </message>
    <message>
        <location filename="../src/strings/uresstr_texts.h" line="69"/>
        <source>Очистить</source>
        <translation>Clear</translation>
    </message>
    <message>
        <location filename="../src/strings/uresstr_texts.h" line="70"/>
        <source>Очистка таблицы в датчике - OK!</source>
        <translation>Clearing the table in the sensor - OK!</translation>
    </message>
    <message>
        <location filename="../src/strings/uresstr_texts.h" line="71"/>
        <source>Тарировочная таблица</source>
        <translation>Volume table</translation>
    </message>
    <message>
        <location filename="../src/strings/uresstr_texts.h" line="72"/>
        <source>Тарировочная таблица в датчик не загружена.</source>
        <translation>No volume table is loaded in the sensor.</translation>
    </message>
    <message>
        <location filename="../src/strings/uresstr_texts.h" line="73"/>
        <source>Загрузка тарировочной таблицы...</source>
        <translation>Reading the volume table...</translation>
    </message>
    <message>
        <location filename="../src/strings/uresstr_texts.h" line="74"/>
        <source>Загрузка тарировочной таблицы - OK!</source>
        <translation>Reading the volume table - OK!</translation>
    </message>
    <message>
        <source>В таблице датчика нет ни одной заполненной строки (по счетчику строк: %1)</source>
        <translation>The sensor&apos;s table has no used line (its line count says %1)</translation>
    </message>
    <message>
        <source>Таблица датчика прочитана не целиком: заполненных строк %1, по счетчику строк %2</source>
        <translation>The sensor&apos;s table did not come whole: %1 used lines, its line count says %2</translation>
    </message>
    <message>
        <location filename="../src/strings/uresstr_texts.h" line="75"/>
        <source>Тарировочная таблица содержит ошибки</source>
        <translation>The volume table contains errors</translation>
    </message>
    <message>
        <location filename="../src/strings/uresstr_texts.h" line="76"/>
        <source>Запись тарировочной таблицы...</source>
        <translation>Writing the volume table...</translation>
    </message>
    <message>
        <location filename="../src/strings/uresstr_texts.h" line="77"/>
        <source>Запись тарировочной таблицы - OK!</source>
        <translation>Writing the volume table - OK!</translation>
    </message>
    <message>
        <location filename="../src/strings/uresstr_texts.h" line="79"/>
        <source>Строка %1, столбец %2: %3</source>
        <translation>Line %1, column %2: %3</translation>
    </message>
    <message>
        <location filename="../src/strings/uresstr_texts.h" line="80"/>
        <source>Строка %1: %2</source>
        <translation>Line %1: %2</translation>
    </message>
    <message>
        <location filename="../src/strings/uresstr_texts.h" line="81"/>
        <source>пустое значение</source>
        <translation>empty value</translation>
    </message>
    <message>
        <location filename="../src/strings/uresstr_texts.h" line="82"/>
        <source>не целое неотрицательное число</source>
        <translation>not a non-negative integer</translation>
    </message>
    <message>
        <location filename="../src/strings/uresstr_texts.h" line="83"/>
        <source>значение больше 65535</source>
        <translation>value greater than 65535</translation>
    </message>
    <message>
        <source>объем должен быть меньше 60000</source>
        <translation>the volume must be below 60000</translation>
    </message>
    <message>
        <location filename="../src/strings/uresstr_texts.h" line="84"/>
        <source>объем должен возрастать</source>
        <translation>volume must increase</translation>
    </message>
    <message>
        <location filename="../src/strings/uresstr_texts.h" line="85"/>
        <source>значение ДУТ должно возрастать</source>
        <translation>FLS value must increase</translation>
    </message>
    <message>
        <location filename="../src/strings/uresstr_texts.h" line="86"/>
        <source>нужны два значения: объем и значение ДУТ</source>
        <translation>two values needed: volume and FLS value</translation>
    </message>
    <message>
        <location filename="../src/strings/uresstr_texts.h" line="87"/>
        <source>текст не в кодировке UTF-8</source>
        <translation>text is not in UTF-8 encoding</translation>
    </message>
    <message>
        <location filename="../src/strings/uresstr_texts.h" line="88"/>
        <source>В файле нет ни одной строки таблицы</source>
        <translation>The file contains no table lines</translation>
    </message>
    <message>
        <location filename="../src/strings/uresstr_texts.h" line="89"/>
        <source>Файл слишком велик для тарировочной таблицы</source>
        <translation>The file is too large for a volume table</translation>
    </message>
    <message>
        <location filename="../src/strings/uresstr_texts.h" line="92"/>
        <source>пусто</source>
        <translation>empty</translation>
    </message>
    <message>
        <location filename="../src/strings/uresstr_texts.h" line="93"/>
        <source>%1, ПК %2, вид %3, данные %4</source>
        <translation>%1, PC %2, type %3, data %4</translation>
    </message>
    <message>
        <location filename="../src/strings/uresstr_texts.h" line="96"/>
        <source>Информация и основные настройки датчика</source>
        <translation>Sensor information and main settings</translation>
    </message>
    <message>
        <location filename="../src/strings/uresstr_texts.h" line="97"/>
        <source>Калибровка датчика по полному/пустому баку</source>
        <translation>Sensor calibration for full/empty tank</translation>
    </message>
    <message>
        <location filename="../src/strings/uresstr_texts.h" line="98"/>
        <location filename="../src/strings/uresstr_texts.h" line="103"/>
        <source>Тарирование</source>
        <translation>Taring</translation>
    </message>
    <message>
        <location filename="../src/strings/uresstr_texts.h" line="99"/>
        <source>Журнал изменений параметров датчика</source>
        <translation>Journal of sensor parameter changes</translation>
    </message>
    <message>
        <location filename="../src/strings/uresstr_texts.h" line="100"/>
        <source>Служебные функции</source>
        <translation>Service functions</translation>
    </message>
    <message>
        <location filename="../src/strings/uresstr_texts.h" line="101"/>
        <source>Общие</source>
        <translation>General</translation>
    </message>
    <message>
        <location filename="../src/strings/uresstr_texts.h" line="104"/>
        <source>Журнал</source>
        <translation>Journal</translation>
    </message>
    <message>
        <location filename="../src/strings/uresstr_texts.h" line="105"/>
        <source>Сервис</source>
        <translation>Service</translation>
    </message>
    <message>
        <location filename="../src/strings/uresstr_texts.h" line="108"/>
        <source>Датчик находится в режиме загрузчика</source>
        <translation>The sensor is in bootloader mode</translation>
    </message>
    <message>
        <location filename="../src/strings/uresstr_texts.h" line="109"/>
        <source>Ошибка порта</source>
        <translation>Port error</translation>
    </message>
    <message>
        <location filename="../src/strings/uresstr_texts.h" line="111"/>
        <source>Порт снова доступен, опрос датчика продолжен</source>
        <translation>The port is available again, sensor polling resumed</translation>
    </message>
    <message>
        <location filename="../src/strings/uresstr_texts.h" line="112"/>
        <source>Датчик не подключен</source>
        <translation>Sensor not connected</translation>
    </message>
    <message>
        <location filename="../src/strings/uresstr_texts.h" line="113"/>
        <source> Гц</source>
        <translation> Hz</translation>
    </message>
    <message>
        <location filename="../src/strings/uresstr_texts.h" line="116"/>
        <source>Не выдавать данные</source>
        <translation>No data output</translation>
    </message>
    <message>
        <location filename="../src/strings/uresstr_texts.h" line="117"/>
        <source>Бинарный режим</source>
        <translation>Binary mode</translation>
    </message>
    <message>
        <location filename="../src/strings/uresstr_texts.h" line="118"/>
        <source>Символьный режим</source>
        <translation>Character mode</translation>
    </message>
    <message>
        <location filename="../src/strings/uresstr_texts.h" line="119"/>
        <source>Выбор датчика</source>
        <translation>Select sensor</translation>
    </message>
    <message>
        <location filename="../src/strings/uresstr_texts.h" line="120"/>
        <source>Скрыть</source>
        <translation>Hide</translation>
    </message>
    <message>
        <location filename="../src/strings/uresstr_texts.h" line="121"/>
        <source>Проверить</source>
        <translation>Check</translation>
    </message>
    <message>
        <location filename="../src/strings/uresstr_texts.h" line="122"/>
        <source>Записать</source>
        <translation>Write</translation>
    </message>
    <message>
        <location filename="../src/strings/uresstr_texts.h" line="123"/>
        <source>Подтяжка вкл/выкл</source>
        <translation>Pull-up on/off</translation>
    </message>
    <message>
        <location filename="../src/strings/uresstr_texts.h" line="124"/>
        <source>Нет связи с датчиком.</source>
        <translation>No connection to the sensor.</translation>
    </message>
    <message>
        <location filename="../src/strings/uresstr_texts.h" line="125"/>
        <source>Пароль верный!</source>
        <translation>Password correct!</translation>
    </message>
    <message>
        <location filename="../src/strings/uresstr_texts.h" line="126"/>
        <source>Пароль неверный!</source>
        <translation>Wrong password!</translation>
    </message>
    <message>
        <location filename="../src/strings/uresstr_texts.h" line="127"/>
        <source>Текущий адрес совпадает с новым!</source>
        <translation>The current address is the same as the new one!</translation>
    </message>
    <message>
        <location filename="../src/strings/uresstr_texts.h" line="128"/>
        <source>Адрес датчика изменен!</source>
        <translation>Sensor address changed!</translation>
    </message>
    <message>
        <location filename="../src/strings/uresstr_texts.h" line="129"/>
        <location filename="../src/strings/uresstr_texts.h" line="130"/>
        <source>Текущий адрес: </source>
        <translation>Current address: </translation>
    </message>
    <message>
        <location filename="../src/strings/uresstr_texts.h" line="131"/>
        <source>Параметры сохранены</source>
        <translation>Settings saved</translation>
    </message>
    <message>
        <location filename="../src/strings/uresstr_texts.h" line="132"/>
        <source>Параметры не изменились</source>
        <translation>Settings unchanged</translation>
    </message>
    <message>
        <location filename="../src/strings/uresstr_texts.h" line="133"/>
        <source>Ошибка сохранения параметров</source>
        <translation>Error saving the settings</translation>
    </message>
    <message>
        <location filename="../src/strings/uresstr_texts.h" line="134"/>
        <source>Режим загрузчика</source>
        <translation>Bootloader mode</translation>
    </message>
    <message>
        <location filename="../src/strings/uresstr_texts.h" line="135"/>
        <source>Выбранный датчик находится в режиме загрузчика. Необходимо обновление встроенного ПО датчика.</source>
        <translation>The selected sensor is in bootloader mode. The sensor&apos;s firmware must be updated.</translation>
    </message>
    <message>
        <location filename="../src/strings/uresstr_texts.h" line="138"/>
        <source>Поиск</source>
        <translation>Search</translation>
    </message>
    <message>
        <location filename="../src/strings/uresstr_texts.h" line="139"/>
        <source>Прервать</source>
        <translation>Abort</translation>
    </message>
    <message>
        <location filename="../src/strings/uresstr_texts.h" line="140"/>
        <source>Указан неверный диапазон адресов</source>
        <translation>Invalid address range</translation>
    </message>
    <message>
        <location filename="../src/strings/uresstr_texts.h" line="141"/>
        <source>Поиск датчиков...</source>
        <translation>Searching for sensors...</translation>
    </message>
    <message>
        <location filename="../src/strings/uresstr_texts.h" line="142"/>
        <source>Ошибка открытия порта, возможно порт занят</source>
        <translation>Error opening the port, the port may be busy</translation>
    </message>
    <message>
        <location filename="../src/strings/uresstr_texts.h" line="143"/>
        <source>Датчики не найдены</source>
        <translation>No sensors found</translation>
    </message>
    <message>
        <location filename="../src/strings/uresstr_texts.h" line="144"/>
        <source>Поиск датчиков: прервано</source>
        <translation>Sensor search: aborted</translation>
    </message>
    <message>
        <location filename="../src/strings/uresstr_texts.h" line="145"/>
        <source>Поиск датчиков завершен</source>
        <translation>Sensor search finished</translation>
    </message>
    <message>
        <location filename="../src/strings/uresstr_texts.h" line="146"/>
        <source>Широковещательный</source>
        <translation>Broadcast</translation>
    </message>
    <message>
        <location filename="../src/strings/uresstr_texts.h" line="147"/>
        <source>По диапазону адресов</source>
        <translation>By address range</translation>
    </message>
    <message>
        <location filename="../src/strings/uresstr_texts.h" line="149"/>
        <source>Нет доступа к порту %1: добавьте пользователя в группу %2 (sudo usermod -aG %2 $USER) и войдите заново</source>
        <translation>No access to port %1: add the user to the group %2 (sudo usermod -aG %2 $USER) and log in again</translation>
    </message>
    <message>
        <location filename="../src/strings/uresstr_texts.h" line="150"/>
        <source>Порт занят: %1</source>
        <translation>Port busy: %1</translation>
    </message>
    <message>
        <location filename="../src/strings/uresstr_texts.h" line="151"/>
        <source>Порт занят: %1 (PID %2)</source>
        <translation>Port busy: %1 (PID %2)</translation>
    </message>
    <message>
        <location filename="../src/strings/uresstr_texts.h" line="152"/>
        <source>Порт занят: %1 (программа %2, PID %3)</source>
        <translation>Port busy: %1 (program %2, PID %3)</translation>
    </message>
    <message>
        <location filename="../src/strings/uresstr_texts.h" line="153"/>
        <source>Порт не найден: %1</source>
        <translation>Port not found: %1</translation>
    </message>
    <message>
        <location filename="../src/strings/uresstr_texts.h" line="155"/>
        <source>Связь с портом %1 потеряна во время поиска</source>
        <translation>Connection to port %1 was lost during the search</translation>
    </message>
    <message>
        <location filename="../src/strings/uresstr_texts.h" line="157"/>
        <source>Датчик %1 не отвечает на порту %2 (%3 бод)</source>
        <translation>Sensor %1 does not answer on port %2 (%3 baud)</translation>
    </message>
    <message>
        <location filename="../src/strings/uresstr_texts.h" line="159"/>
        <source>ссылка на %1</source>
        <translation>link to %1</translation>
    </message>
    <message>
        <location filename="../src/strings/uresstr_texts.h" line="160"/>
        <source>серийный номер %1</source>
        <translation>serial number %1</translation>
    </message>
    <message>
        <location filename="../src/strings/uresstr_texts.h" line="163"/>
        <source>Версия </source>
        <translation>Version </translation>
    </message>
</context>
</TS>
