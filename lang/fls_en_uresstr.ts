<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
<context>
    <name>uresstr</name>
    <message>
        <source>Окно закроется, когда закончится: %1</source>
        <translation>The window closes when this ends: %1</translation>
    </message>
    <message>
        <source>неполная: записей %1 из %2 (будет заменена)</source>
        <translation>incomplete: %1 of %2 records (to be replaced)</translation>
    </message>
    <message>
        <source>отличаются строки %1</source>
        <translation>rows %1 differ</translation>
    </message>
    <message>
        <source>отличаются строк: %1, первые: %2</source>
        <translation>%1 rows differ, the first: %2</translation>
    </message>
    <message>
        <source>датчик № %1, ПО %2, сохранен %3</source>
        <translation>sensor no. %1, firmware %2, saved %3</translation>
    </message>
    <message>
        <source>Внимание: ПО датчика (%1) отличается от ПО, с которого сохранен профиль (%2)</source>
        <translation>Note: the sensor&apos;s firmware (%1) is not the one the profile was saved from (%2)</translation>
    </message>
    <message>
        <source>задано дважды</source>
        <translation>given twice</translation>
    </message>
    <message>
        <source>это не обычный файл</source>
        <translation>not a regular file</translation>
    </message>
    <message>
        <source>не откалиброван</source>
        <translation>not calibrated</translation>
    </message>
    <message>
        <source>Частоты калибровки не сохранены: частота полного бака (%1 Гц) не ниже частоты пустого (%2 Гц)</source>
        <translation>Calibration frequencies not saved: the full-tank frequency (%1 Hz) is not below the empty tank&apos;s (%2 Hz)</translation>
    </message>
    <message>
        <source>Обновление ПО</source>
        <translation>Firmware update</translation>
    </message>
    <message>
        <source>Файлы прошивок|*.bin</source>
        <translation>Firmware files|*.bin</translation>
    </message>
    <message>
        <source>Обновить</source>
        <translation>Update</translation>
    </message>
    <message>
        <source>Ошибка открытия файла</source>
        <translation>Could not open the file</translation>
    </message>
    <message>
        <source>Файл прошивки поврежден</source>
        <translation>The firmware file is corrupt</translation>
    </message>
    <message>
        <source>Загружен файл v. </source>
        <translation>Loaded firmware v. </translation>
    </message>
    <message>
        <source>Ошибка. Не удалось получить ответ загрузчика</source>
        <translation>Error: no response from the bootloader</translation>
    </message>
    <message>
        <source>Обновление ПО: блок </source>
        <translation>Firmware update: block </translation>
    </message>
    <message>
        <source>Ошибка отправки блока </source>
        <translation>Could not send block </translation>
    </message>
    <message>
        <source>Обновление успешно завершено!</source>
        <translation>Update complete</translation>
    </message>
    <message>
        <source>Обновление ПО датчика завершено успешно!</source>
        <translation>Sensor firmware updated successfully</translation>
    </message>
    <message>
        <source>Загрузчик не подтвердил завершение обновления</source>
        <translation>The bootloader did not confirm the end of the update</translation>
    </message>
    <message>
        <source>Изменение адреса датчика, новый адрес: </source>
        <translation>Sensor address changed, new address: </translation>
    </message>
    <message>
        <source>Изменение пароля пользователя</source>
        <translation>User password changed</translation>
    </message>
    <message>
        <source>Сброс пароля пользователя мастер-паролем</source>
        <translation>User password reset with the master password</translation>
    </message>
    <message>
        <source>Сброс калибровки по полному/пустому баку</source>
        <translation>Full/empty-tank calibration reset</translation>
    </message>
    <message>
        <source>Калибровка по пустому баку</source>
        <translation>Empty-tank calibration</translation>
    </message>
    <message>
        <source>Калибровка по полному баку</source>
        <translation>Full-tank calibration</translation>
    </message>
    <message>
        <source>Изменение настроек датчика: </source>
        <translation>Sensor settings changed: </translation>
    </message>
    <message>
        <source>Удаление тарировочной таблицы</source>
        <translation>Tank table deleted</translation>
    </message>
    <message>
        <source>Загрузка новой тарировочной таблицы</source>
        <translation>New tank table loaded</translation>
    </message>
    <message>
        <source>Калибровка дополнительного датчика</source>
        <translation>Additional sensor calibration</translation>
    </message>
    <message>
        <source>Сброс калибровки доп. датчика</source>
        <translation>Additional sensor calibration reset</translation>
    </message>
    <message>
        <source>Подтяжка частотного выхода: </source>
        <translation>Frequency output pull-up: </translation>
    </message>
    <message>
        <source>Настройки аналогового выхода: </source>
        <translation>Analog output settings: </translation>
    </message>
    <message>
        <source>Использовать тарировочную таблицу: </source>
        <translation>Use tank table: </translation>
    </message>
    <message>
        <source>Ручная калибровка </source>
        <translation>Manual calibration </translation>
    </message>
    <message>
        <source>Сброс настроек до заводских значений </source>
        <translation>Settings reset to factory defaults </translation>
    </message>
    <message>
        <source>Действие не определено </source>
        <translation>Unknown action </translation>
    </message>
    <message>
        <source>вкл</source>
        <translation>on</translation>
    </message>
    <message>
        <source>выкл</source>
        <translation>off</translation>
    </message>
    <message>
        <source> по пустому баку, </source>
        <translation> for the empty tank, </translation>
    </message>
    <message>
        <source> по полному баку, </source>
        <translation> for the full tank, </translation>
    </message>
    <message>
        <source>Ошибочная запись</source>
        <translation>Invalid record</translation>
    </message>
    <message>
        <source>Загрузить журнал</source>
        <translation>Read change log</translation>
    </message>
    <message>
        <source>          Журнал изменения настроек датчика: </source>
        <translation>          Sensor settings change log: </translation>
    </message>
    <message>
        <source>    Общее время работы датчика: </source>
        <translation>    Total sensor operating time: </translation>
    </message>
    <message>
        <source>    Количество включений датчика: </source>
        <translation>    Sensor power-ups: </translation>
    </message>
    <message>
        <source>    Количество изменений настроек датчика: </source>
        <translation>    Sensor settings changes: </translation>
    </message>
    <message>
        <source>  №      Дата изменения      ID ПК        Описание изменения </source>
        <translation>  No.    Date of change      PC ID        Description of change </translation>
    </message>
    <message>
        <source> дн. </source>
        <translation> d </translation>
    </message>
    <message>
        <source> ч.</source>
        <translation> h</translation>
    </message>
    <message>
        <source>Загрузка журнала...</source>
        <translation>Reading the change log...</translation>
    </message>
    <message>
        <source>Загрузка журнала</source>
        <translation>Reading the change log</translation>
    </message>
    <message>
        <source>Журнал пуст</source>
        <translation>The change log is empty</translation>
    </message>
    <message>
        <source>Загрузка журнала завершена</source>
        <translation>Finished reading the change log</translation>
    </message>
    <message>
        <source>Ошибка работы с файлом</source>
        <translation>File error</translation>
    </message>
    <message>
        <source>Журнал сохранен</source>
        <translation>Change log saved</translation>
    </message>
    <message>
        <source>Ошибка доступа к файлу</source>
        <translation>Cannot access the file</translation>
    </message>
    <message>
        <source>Изменить пароль</source>
        <translation>Change password</translation>
    </message>
    <message>
        <source>Сброс пароля</source>
        <translation>Reset password</translation>
    </message>
    <message>
        <source>Сброс настроек</source>
        <translation>Reset settings</translation>
    </message>
    <message>
        <source>Перезагрузка</source>
        <translation>Restart</translation>
    </message>
    <message>
        <source>Настройки датчика будут сброшены до заводского состояния. Продолжить?</source>
        <translation>The sensor&apos;s settings will be reset to factory defaults. Continue?</translation>
    </message>
    <message>
        <source>Сброс настроек - ОК!</source>
        <translation>Settings reset to factory defaults</translation>
    </message>
    <message>
        <source>Ошибка сброса настроек!</source>
        <translation>Could not reset the settings</translation>
    </message>
    <message>
        <source>Отсутствует подключение к датчику</source>
        <translation>No connection to the sensor</translation>
    </message>
    <message>
        <source>Команда на перезагрузку отправлена</source>
        <translation>Restart command sent</translation>
    </message>
    <message>
        <source>Ошибка параметра (параметров)</source>
        <translation>One or more values are invalid</translation>
    </message>
    <message>
        <source>Скрыть символы</source>
        <translation>Hide characters</translation>
    </message>
    <message>
        <source>Отмена</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Изменить</source>
        <translation>Change</translation>
    </message>
    <message>
        <source>Текущий пароль неверный</source>
        <translation>The current password is wrong</translation>
    </message>
    <message>
        <source>Пароли не совпадают</source>
        <translation>The passwords do not match</translation>
    </message>
    <message>
        <source>Пароль должен состоять из 4-х символов</source>
        <translation>The password must be 4 characters long</translation>
    </message>
    <message>
        <source>Сбросить</source>
        <translation>Reset</translation>
    </message>
    <message>
        <source>Пароль содержит ошибочные символы</source>
        <translation>The password contains invalid characters</translation>
    </message>
    <message>
        <source>Пароль пользователя сброшен</source>
        <translation>User password reset</translation>
    </message>
    <message>
        <source>Объём, л</source>
        <translation>Volume, l</translation>
    </message>
    <message>
        <source>Знач. ДУТ</source>
        <translation>Sensor value</translation>
    </message>
    <message>
        <source>Уровень (N)</source>
        <translation>Level (N)</translation>
    </message>
    <message>
        <source>Частота (F)</source>
        <translation>Freq. (F)</translation>
    </message>
    <message>
        <source>Добавить строку</source>
        <translation>Add row</translation>
    </message>
    <message>
        <source>Прочитать таблицу</source>
        <translation>Read table</translation>
    </message>
    <message>
        <source>Записать таблицу</source>
        <translation>Write table</translation>
    </message>
    <message>
        <source>Импорт из файла</source>
        <translation>Import from file</translation>
    </message>
    <message>
        <source>Экспорт в файл</source>
        <translation>Export to file</translation>
    </message>
    <message>
        <source>Очистить (ДУТ)</source>
        <translation>Clear (sensor)</translation>
    </message>
    <message>
        <source>Очистить (Конф.)</source>
        <translation>Clear (table)</translation>
    </message>
    <message>
        <source>Распечатать</source>
        <translation>Print</translation>
    </message>
    <message>
        <source>В таблице недостаточно записей!</source>
        <translation>Not enough rows in the table</translation>
    </message>
    <message>
        <source>Экспорт таблицы в файл Excel - OK!</source>
        <translation>Tank table exported</translation>
    </message>
    <message>
        <source>Импорт таблицы - ОК!</source>
        <translation>Tank table imported</translation>
    </message>
    <message>
        <source>Экспорт тарировочной таблицы в файл Excel</source>
        <translation>Export the tank table</translation>
    </message>
    <message>
        <source>Файлы  Excel (*.xls);;Книга Excel 2007 (*.xlsx);;Текст CSV (*.csv)</source>
        <translation>Excel files (*.xls);;Excel 2007 workbook (*.xlsx);;CSV text (*.csv)</translation>
    </message>
    <message>
        <source>Импорт тарировочной таблицы</source>
        <translation>Import the tank table</translation>
    </message>
    <message>
        <source>Файлы Excel (*.xls *.xlsx);;Текст CSV (*.csv);;Все файлы (*)</source>
        <translation>Excel files (*.xls *.xlsx);;CSV text (*.csv);;All files (*)</translation>
    </message>
    <message>
        <source>Не удалось открыть файл %1: %2</source>
        <translation>Could not open file %1: %2</translation>
    </message>
    <message>
        <source>Файл %1 пуст</source>
        <translation>File %1 is empty</translation>
    </message>
    <message>
        <source>Файл %1 слишком велик для тарировочной таблицы</source>
        <translation>File %1 is too large for a tank table</translation>
    </message>
    <message>
        <source>Файл %1 повреждён: книга Excel не читается</source>
        <translation>File %1 is damaged: the Excel workbook cannot be read</translation>
    </message>
    <message>
        <source>Файл %1 защищён паролем</source>
        <translation>File %1 is password-protected</translation>
    </message>
    <message>
        <source>Файл %1 не является книгой Excel (.xls, .xlsx) или таблицей CSV</source>
        <translation>File %1 is not an Excel workbook (.xls, .xlsx) or a CSV table</translation>
    </message>
    <message>
        <source>В книге %1 нет ни одного листа</source>
        <translation>The workbook %1 has no sheets</translation>
    </message>
    <message>
        <source>Файл %1: %2</source>
        <translation>File %1: %2</translation>
    </message>
    <message>
        <source>Файл %1, ячейка %2: %3</source>
        <translation>File %1, cell %2: %3</translation>
    </message>
    <message>
        <source>Файл %1: в таблице больше %2 строк</source>
        <translation>File %1: the table has more than %2 rows</translation>
    </message>
    <message>
        <source>В файле %1 нет ни одной строки таблицы</source>
        <translation>File %1 contains no table rows</translation>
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
        <source>Не удалось сохранить файл %1: %2</source>
        <translation>Could not save file %1: %2</translation>
    </message>
    <message>
        <source>Предварительный просмотр</source>
        <translation>Print preview</translation>
    </message>
    <message>
        <source>Сохранить в PDF</source>
        <translation>Save as PDF</translation>
    </message>
    <message>
        <source>Документ PDF (*.pdf)</source>
        <translation>PDF document (*.pdf)</translation>
    </message>
    <message>
        <source>Отчёт сохранён в %1</source>
        <translation>Report saved to %1</translation>
    </message>
    <message>
        <source>Ошибка в полученных данных</source>
        <translation>Invalid data received</translation>
    </message>
    <message>
        <source>Запись не подтверждена: ответ датчика потерян</source>
        <translation>Write not confirmed: the sensor&apos;s answer was lost</translation>
    </message>
    <message>
        <source>Запись не подтверждена: датчик не принял значение</source>
        <translation>Write not confirmed: the sensor did not take the value</translation>
    </message>
    <message>
        <source>Порт потерян</source>
        <translation>The port was lost</translation>
    </message>
    <message>
        <source>Коллизия на линии: запрос искажен</source>
        <translation>Collision on the line: the request was garbled</translation>
    </message>
    <message>
        <source> (повторов: %1)</source>
        <translation> (retries: %1)</translation>
    </message>
    <message>
        <source>Датчик не ответил</source>
        <translation>The sensor did not respond</translation>
    </message>
    <message>
        <source>Неверный пароль для изменения настроек</source>
        <translation>Wrong settings password</translation>
    </message>
    <message>
        <source>Уровень (N) : </source>
        <translation>Level (N): </translation>
    </message>
    <message>
        <source>Частота (F) : </source>
        <translation>Freq. (F): </translation>
    </message>
    <message>
        <source>Температура : </source>
        <translation>Temperature: </translation>
    </message>
    <message>
        <source>°С</source>
        <translation>°C</translation>
    </message>
    <message>
        <source>Неверный номер строки тарировочной таблицы</source>
        <translation>Invalid tank table row number</translation>
    </message>
    <message>
        <source>Неверное количество записей в таблице</source>
        <translation>Wrong number of rows in the table</translation>
    </message>
    <message>
        <source>Новый пароль сохранен!</source>
        <translation>New password saved</translation>
    </message>
    <message>
        <source>Неверный мастер-пароль</source>
        <translation>Wrong master password</translation>
    </message>
    <message>
        <source>Неверные коды для перезагрузки</source>
        <translation>Wrong restart codes</translation>
    </message>
    <message>
        <source>Неожиданный ответ</source>
        <translation>Unexpected response</translation>
    </message>
    <message>
        <source>Датчик отклонил команду</source>
        <translation>The sensor rejected the command</translation>
    </message>
    <message>
        <source>Нет датчика</source>
        <translation>No sensor</translation>
    </message>
    <message>
        <source>ошибка</source>
        <translation>error</translation>
    </message>
    <message>
        <source>   Перед началом эксплуатации нового датчика необходимо произвести его калибровку в двух крайних точках, соответствующих  пустому и полному топливному баку</source>
        <translation>   Before a new sensor is put into service, it must be calibrated at the two end points corresponding to an empty and a full fuel tank</translation>
    </message>
    <message>
        <source>Калиброван</source>
        <translation>Calibrated</translation>
    </message>
    <message>
        <source>Не калиброван</source>
        <translation>Not calibrated</translation>
    </message>
    <message>
        <source>нет данных</source>
        <translation>no data</translation>
    </message>
    <message>
        <source>Калибровка датчика</source>
        <translation>Sensor calibration</translation>
    </message>
    <message>
        <source>Произвести перекалибровку по пустому баку?</source>
        <translation>Recalibrate for an empty tank?</translation>
    </message>
    <message>
        <source>Произвести перекалибровку по полному баку?</source>
        <translation>Recalibrate for a full tank?</translation>
    </message>
    <message>
        <source>Произвести перекалибровку датчика вручную?</source>
        <translation>Recalibrate the sensor manually?</translation>
    </message>
    <message>
        <source>Калибровка</source>
        <translation>Calibration</translation>
    </message>
    <message>
        <source>Отменить</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Калибровка по пустому баку - ОК!</source>
        <translation>Empty-tank calibration done</translation>
    </message>
    <message>
        <source>Калибровка по полному баку - ОК!</source>
        <translation>Full-tank calibration done</translation>
    </message>
    <message>
        <source>Сброс калибровки</source>
        <translation>Reset calibration</translation>
    </message>
    <message>
        <source>Калибровать</source>
        <translation>Calibrate</translation>
    </message>
    <message>
        <source>Сбросить калибровку датчика по пустому/полному баку?</source>
        <translation>Reset both calibration points (empty and full tank)?</translation>
    </message>
    <message>
        <source>Сброс калибровки датчика - ОК!</source>
        <translation>Sensor calibration reset</translation>
    </message>
    <message>
        <source>Ошибка калибровки. Нестабильный уровень в баке.</source>
        <translation>Calibration error: the level in the tank is unstable.</translation>
    </message>
    <message>
        <source>Ошибка калибровки. &quot;Обратная&quot; калибровка.</source>
        <translation>Calibration error: the full and empty points are reversed.</translation>
    </message>
    <message>
        <source>Разность уровней пустого и полного бака слишком мала.</source>
        <translation>The difference between the empty and full tank levels is too small.</translation>
    </message>
    <message>
        <source>Ошибка калибровки. Неизвестная ошибка.</source>
        <translation>Calibration error: unknown error.</translation>
    </message>
    <message>
        <source>Ручная калибровка по полному баку</source>
        <translation>Manual full-tank calibration</translation>
    </message>
    <message>
        <source>Ручная калибровка по пустому баку</source>
        <translation>Manual empty-tank calibration</translation>
    </message>
    <message>
        <source>Введите новое значение частоты калибровки по полному баку и нажмите &quot;Записать&quot;</source>
        <translation>Enter the new full-tank calibration frequency and press &quot;Write&quot;</translation>
    </message>
    <message>
        <source>Введите новое значение частоты калибровки по пустому баку и нажмите &quot;Записать</source>
        <translation>Enter the new empty-tank calibration frequency and press &quot;Write&quot;</translation>
    </message>
    <message>
        <source>Уровень стабилен: </source>
        <translation>Level stable: </translation>
    </message>
    <message>
        <source>Уровень не стабилен: </source>
        <translation>Level unstable: </translation>
    </message>
    <message>
        <source>Строка не добавлена: нет текущих показаний датчика</source>
        <translation>No row added: there is no current reading from the sensor</translation>
    </message>
    <message>
        <source>Строка не добавлена: датчик не откалиброван по пустому и полному баку</source>
        <translation>No row added: the sensor is not calibrated for an empty and a full tank</translation>
    </message>
    <message>
        <source>Строка не добавлена: уровень вне диапазона калибровки (N = %1)</source>
        <translation>No row added: the level is outside the calibrated range (N = %1)</translation>
    </message>
    <message>
        <source>датчик сообщает, что частота еще меняется</source>
        <translation>the sensor reports that its frequency is still changing</translation>
    </message>
    <message>
        <source>Ошибка ручной калибровки!</source>
        <translation>Manual calibration failed</translation>
    </message>
    <message>
        <source>Достигнуто максимальное кол-во записей!</source>
        <translation>The table has the maximum number of rows</translation>
    </message>
    <message>
        <source>Ошибочное значение</source>
        <translation>Invalid value</translation>
    </message>
    <message>
        <source>Строка добавлена</source>
        <translation>Row added</translation>
    </message>
    <message>
        <source>Удалить строку?</source>
        <translation>Delete row?</translation>
    </message>
    <message>
        <source>Удалить строку </source>
        <translation>Delete row </translation>
    </message>
    <message>
        <source>Удалить</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>Очистка таблицы</source>
        <translation>Clear table</translation>
    </message>
    <message>
        <source>Содержимое таблицы на экране будет очищено. Продолжить?</source>
        <translation>The table on the screen will be cleared. Continue?</translation>
    </message>
    <message>
        <source>Тарировочная таблица в датчике будет очищена. Продолжить?</source>
        <translation>The tank table in the sensor will be cleared. Continue?</translation>
    </message>
    <message>
        <source>Очистить</source>
        <translation>Clear</translation>
    </message>
    <message>
        <source>Очистка таблицы в датчике - OK!</source>
        <translation>Tank table in the sensor cleared</translation>
    </message>
    <message>
        <source>Тарировочная таблица</source>
        <translation>Tank table</translation>
    </message>
    <message>
        <source>Тарировочная таблица в датчик не загружена.</source>
        <translation>The sensor holds no tank table.</translation>
    </message>
    <message>
        <source>Загрузка тарировочной таблицы...</source>
        <translation>Reading the tank table...</translation>
    </message>
    <message>
        <source>Загрузка тарировочной таблицы - OK!</source>
        <translation>Tank table read from the sensor</translation>
    </message>
    <message>
        <source>В таблице датчика нет ни одной заполненной строки (по счетчику строк: %1)</source>
        <translation>The sensor&apos;s table has no filled rows (its row count says %1)</translation>
    </message>
    <message>
        <source>Таблица датчика прочитана не целиком: заполненных строк %1, по счетчику строк %2</source>
        <translation>The sensor&apos;s table was not read in full: %1 filled rows, its row count says %2</translation>
    </message>
    <message>
        <source>Тарировочная таблица содержит ошибки</source>
        <translation>The tank table contains errors</translation>
    </message>
    <message>
        <source>Запись тарировочной таблицы...</source>
        <translation>Writing the tank table...</translation>
    </message>
    <message>
        <source>Запись тарировочной таблицы - OK!</source>
        <translation>Tank table written to the sensor</translation>
    </message>
    <message>
        <source>Строка %1, столбец %2: %3</source>
        <translation>Line %1, column %2: %3</translation>
    </message>
    <message>
        <source>Строка %1: %2</source>
        <translation>Line %1: %2</translation>
    </message>
    <message>
        <source>пустое значение</source>
        <translation>empty value</translation>
    </message>
    <message>
        <source>не целое неотрицательное число</source>
        <translation>not a non-negative integer</translation>
    </message>
    <message>
        <source>значение больше 65535</source>
        <translation>value greater than 65535</translation>
    </message>
    <message>
        <source>объем должен быть меньше 60000</source>
        <translation>the volume must be below 60000</translation>
    </message>
    <message>
        <source>объем должен возрастать</source>
        <translation>the volume must increase</translation>
    </message>
    <message>
        <source>значение ДУТ должно возрастать</source>
        <translation>the sensor value must increase</translation>
    </message>
    <message>
        <source>нужны два значения: объем и значение ДУТ</source>
        <translation>two values needed: volume and sensor value</translation>
    </message>
    <message>
        <source>текст не в кодировке UTF-8</source>
        <translation>the text is not UTF-8</translation>
    </message>
    <message>
        <source>В файле нет ни одной строки таблицы</source>
        <translation>The file contains no table rows</translation>
    </message>
    <message>
        <source>Файл слишком велик для тарировочной таблицы</source>
        <translation>The file is too large for a tank table</translation>
    </message>
    <message>
        <source>%1, ПК %2, вид %3, данные %4</source>
        <translation>%1, PC %2, type %3, data %4</translation>
    </message>
    <message>
        <source>Информация и основные настройки датчика</source>
        <translation>Sensor information and main settings</translation>
    </message>
    <message>
        <source>Калибровка датчика по полному/пустому баку</source>
        <translation>Sensor calibration: full and empty tank</translation>
    </message>
    <message>
        <source>Тарирование</source>
        <translation>Tank table</translation>
    </message>
    <message>
        <source>Журнал изменений параметров датчика</source>
        <translation>Sensor settings change log</translation>
    </message>
    <message>
        <source>Служебные функции</source>
        <translation>Service functions</translation>
    </message>
    <message>
        <source>Общие</source>
        <translation>General</translation>
    </message>
    <message>
        <source>Журнал</source>
        <translation>Change log</translation>
    </message>
    <message>
        <source>Сервис</source>
        <translation>Service</translation>
    </message>
    <message>
        <source>Датчик находится в режиме загрузчика</source>
        <translation>The sensor is in bootloader mode</translation>
    </message>
    <message>
        <source>Ошибка порта</source>
        <translation>Port error</translation>
    </message>
    <message>
        <source>Настройки датчика не прочитаны</source>
        <translation>The sensor&apos;s settings were not read</translation>
    </message>
    <message>
        <source>Датчик не отвечает после обновления ПО. Выполните поиск датчика</source>
        <translation>The sensor does not respond after the firmware update. Search for the sensor again</translation>
    </message>
    <message>
        <source>Порт снова доступен, опрос датчика продолжен</source>
        <translation>Port available again, sensor polling resumed</translation>
    </message>
    <message>
        <source>Датчик не подключен</source>
        <translation>Sensor not connected</translation>
    </message>
    <message>
        <source> Гц</source>
        <translation> Hz</translation>
    </message>
    <message>
        <source>Не выдавать данные</source>
        <translation>No data output</translation>
    </message>
    <message>
        <source>Бинарный режим</source>
        <translation>Binary mode</translation>
    </message>
    <message>
        <source>Символьный режим</source>
        <translation>Character mode</translation>
    </message>
    <message>
        <source>Выбор датчика</source>
        <translation>Select sensor</translation>
    </message>
    <message>
        <source>Скрыть</source>
        <translation>Hide</translation>
    </message>
    <message>
        <source>Проверить</source>
        <translation>Check</translation>
    </message>
    <message>
        <source>Записать</source>
        <translation>Write</translation>
    </message>
    <message>
        <source>Подтяжка вкл/выкл</source>
        <translation>Pull-up on/off</translation>
    </message>
    <message>
        <source>Нет связи с датчиком.</source>
        <translation>No connection to the sensor.</translation>
    </message>
    <message>
        <source>Пароль верный!</source>
        <translation>Password accepted</translation>
    </message>
    <message>
        <source>Пароль неверный!</source>
        <translation>Wrong password</translation>
    </message>
    <message>
        <source>Текущий адрес совпадает с новым!</source>
        <translation>The new address is the same as the current one</translation>
    </message>
    <message>
        <source>Адрес датчика изменен!</source>
        <translation>Sensor address changed</translation>
    </message>
    <message>
        <source>Текущий адрес: </source>
        <translation>Current address: </translation>
    </message>
    <message>
        <source>Параметры сохранены</source>
        <translation>Settings saved</translation>
    </message>
    <message>
        <source>Параметры не изменились</source>
        <translation>No settings changed</translation>
    </message>
    <message>
        <source>Ошибка сохранения параметров</source>
        <translation>Could not save the settings</translation>
    </message>
    <message>
        <source>Режим загрузчика</source>
        <translation>Bootloader mode</translation>
    </message>
    <message>
        <source>Выбранный датчик находится в режиме загрузчика. Необходимо обновление встроенного ПО датчика.</source>
        <translation>The selected sensor is in bootloader mode. Its firmware must be updated.</translation>
    </message>
    <message>
        <source>Поиск</source>
        <translation>Search</translation>
    </message>
    <message>
        <source>Прервать</source>
        <translation>Abort</translation>
    </message>
    <message>
        <source>Указан неверный диапазон адресов</source>
        <translation>Invalid address range</translation>
    </message>
    <message>
        <source>Поиск датчиков...</source>
        <translation>Searching for sensors...</translation>
    </message>
    <message>
        <source>Ошибка открытия порта, возможно порт занят</source>
        <translation>Could not open the port; it may be in use</translation>
    </message>
    <message>
        <source>Датчики не найдены</source>
        <translation>No sensors found</translation>
    </message>
    <message>
        <source>Поиск датчиков: прервано</source>
        <translation>Sensor search aborted</translation>
    </message>
    <message>
        <source>Поиск датчиков завершен</source>
        <translation>Sensor search finished</translation>
    </message>
    <message>
        <source>Широковещательный</source>
        <translation>Broadcast</translation>
    </message>
    <message>
        <source>По диапазону адресов</source>
        <translation>By address range</translation>
    </message>
    <message>
        <source>Нет доступа к порту %1: добавьте пользователя в группу %2 (sudo usermod -aG %2 $USER) и войдите заново</source>
        <translation>No access to port %1: add the user to the group %2 (sudo usermod -aG %2 $USER) and log in again</translation>
    </message>
    <message>
        <source>Порт занят: %1</source>
        <translation>Port in use: %1</translation>
    </message>
    <message>
        <source>Порт занят: %1 (PID %2)</source>
        <translation>Port in use: %1 (PID %2)</translation>
    </message>
    <message>
        <source>Порт занят: %1 (программа %2, PID %3)</source>
        <translation>Port in use: %1 (program %2, PID %3)</translation>
    </message>
    <message>
        <source>Порт не найден: %1</source>
        <translation>Port not found: %1</translation>
    </message>
    <message>
        <source>Связь с портом %1 потеряна во время поиска</source>
        <translation>Port %1 was lost during the search</translation>
    </message>
    <message>
        <source>Датчик %1 не отвечает на порту %2 (%3 бод)</source>
        <translation>Sensor %1 does not respond on port %2 (%3 baud)</translation>
    </message>
    <message>
        <source>ссылка на %1</source>
        <translation>link to %1</translation>
    </message>
    <message>
        <source>серийный номер %1</source>
        <translation>serial number %1</translation>
    </message>
    <message>
        <source>Версия </source>
        <translation>Version </translation>
    </message>
    <message>
        <source>пауза: %1</source>
        <translation>paused: %1</translation>
    </message>
    <message>
        <source>продолжение</source>
        <translation>resumed</translation>
    </message>
    <message>
        <source>Лог данных не записывается (%1): строки теряются, пока запись не удастся снова</source>
        <translation>The data log is not being written (%1): lines are lost until a write succeeds again</translation>
    </message>
    <message>
        <source>не записано строк: %1 с %2 (%3)</source>
        <translation>lines not written: %1 since %2 (%3)</translation>
    </message>
    <message>
        <source>Лог данных снова записывается, потеряно строк: %1</source>
        <translation>The data log is written again, lines lost: %1</translation>
    </message>
    <message>
        <source>Загрузка тарировочной таблицы</source>
        <translation>Reading the tank table</translation>
    </message>
    <message>
        <source>Запись тарировочной таблицы</source>
        <translation>Writing the tank table</translation>
    </message>
    <message>
        <source>Поиск датчиков</source>
        <translation>Sensor search</translation>
    </message>
    <message>
        <source>Обмен с датчиком</source>
        <translation>Communication with the sensor</translation>
    </message>
    <message>
        <source>Загрузка прервана: прочитано записей %1 из %2</source>
        <translation>Reading stopped: %1 of %2 records read</translation>
    </message>
    <message>
        <source>Журнал загружен не полностью. Сохранить то, что прочитано?</source>
        <translation>The change log was not read in full. Save the records read?</translation>
    </message>
    <message>
        <source>Сохранить</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>Калибровка</source>
        <comment>confirm button</comment>
        <translation>Calibrate</translation>
    </message>
    <message>
        <source>Не удалось прочитать файл профиля: %1</source>
        <translation>Cannot read the profile file: %1</translation>
    </message>
    <message>
        <source>Файл профиля слишком большой</source>
        <translation>The profile file is too large</translation>
    </message>
    <message>
        <source>Файл профиля поврежден: ошибка JSON в позиции %1</source>
        <translation>The profile file is damaged: JSON error at position %1</translation>
    </message>
    <message>
        <source>Это не профиль датчика (поле format должно быть &quot;fls-profile&quot;)</source>
        <translation>This is not a sensor profile (the field format must be &quot;fls-profile&quot;)</translation>
    </message>
    <message>
        <source>Профиль версии %1 сделан более новой программой; эта программа читает версию %2 (поле version)</source>
        <translation>The profile of version %1 was made by a newer program; this program reads version %2 (field version)</translation>
    </message>
    <message>
        <source>Профиль отклонен: поле %1: %2</source>
        <translation>Profile refused: field %1: %2</translation>
    </message>
    <message>
        <source>отсутствует</source>
        <translation>missing</translation>
    </message>
    <message>
        <source>неизвестное поле</source>
        <translation>unknown field</translation>
    </message>
    <message>
        <source>нужно целое число</source>
        <translation>a whole number is needed</translation>
    </message>
    <message>
        <source>нужно true или false</source>
        <translation>true or false is needed</translation>
    </message>
    <message>
        <source>нужна строка</source>
        <translation>a string is needed</translation>
    </message>
    <message>
        <source>нужен объект</source>
        <translation>an object is needed</translation>
    </message>
    <message>
        <source>нужен список</source>
        <translation>a list is needed</translation>
    </message>
    <message>
        <source>значение вне диапазона %1..%2</source>
        <translation>value outside %1..%2</translation>
    </message>
    <message>
        <source>нужна одна из скоростей 9600, 19200, 38400, 57600, 115200</source>
        <translation>one of the speeds 9600, 19200, 38400, 57600, 115200 is needed</translation>
    </message>
    <message>
        <source>нужно 4500 &lt;= vdd &lt;= 5500, vmin &lt; vmax &lt; vdd, vmax - vmin &gt;= 1000</source>
        <translation>4500 &lt;= vdd &lt;= 5500, vmin &lt; vmax &lt; vdd, vmax - vmin &gt;= 1000 is needed</translation>
    </message>
    <message>
        <source>нужны дата и время ISO 8601</source>
        <translation>an ISO 8601 date and time is needed</translation>
    </message>
    <message>
        <source>Профиль отклонен: поле table: %1</source>
        <translation>Profile refused: field table: %1</translation>
    </message>
    <message>
        <source>Профиль не прочитан: %1: %2</source>
        <translation>Profile not read: %1: %2</translation>
    </message>
    <message>
        <source>Профиль не применен, ничего не записано: %1</source>
        <translation>Profile not applied, nothing written: %1</translation>
    </message>
    <message>
        <source>Режим выдачи</source>
        <translation>Output mode at power-up</translation>
    </message>
    <message>
        <source>Интервал выдачи</source>
        <translation>Output interval</translation>
    </message>
    <message>
        <source>Время фильтрации, с</source>
        <translation>Filtering time, s</translation>
    </message>
    <message>
        <source>Максимум частотного выхода, Гц</source>
        <translation>Frequency output maximum, Hz</translation>
    </message>
    <message>
        <source>Подтяжка частотного выхода</source>
        <translation>Frequency output pull-up</translation>
    </message>
    <message>
        <source>Дельта усреднения</source>
        <translation>Averaging delta</translation>
    </message>
    <message>
        <source>Аналоговый выход (Vdd, VMax, VMin), мВ</source>
        <translation>Analog output (Vdd, VMax, VMin), mV</translation>
    </message>
    <message>
        <source>Пересчет по тарировочной таблице</source>
        <translation>Level through the tank table</translation>
    </message>
    <message>
        <source>Частоты калибровки (пустой, полный), Гц</source>
        <translation>Calibration frequencies (empty, full), Hz</translation>
    </message>
    <message>
        <source>Скорость порта</source>
        <translation>Port speed</translation>
    </message>
    <message>
        <source>серийный номер</source>
        <translation>serial number</translation>
    </message>
    <message>
        <source>версия ПО</source>
        <translation>firmware version</translation>
    </message>
    <message>
        <source>настройки</source>
        <translation>settings</translation>
    </message>
    <message>
        <source>подтяжка частотного выхода</source>
        <translation>frequency output pull-up</translation>
    </message>
    <message>
        <source>дельта усреднения</source>
        <translation>averaging delta</translation>
    </message>
    <message>
        <source>тарировочная таблица</source>
        <translation>tank table</translation>
    </message>
    <message>
        <source>частоты калибровки</source>
        <translation>calibration frequencies</translation>
    </message>
    <message>
        <source>неизвестно</source>
        <translation>unknown</translation>
    </message>
    <message>
        <source>нет таблицы</source>
        <translation>no table</translation>
    </message>
    <message>
        <source>строк: %1 (%2..%3 л, %4..%5)</source>
        <translation>%1 rows (%2..%3 l, %4..%5)</translation>
    </message>
    <message>
        <source>без изменений</source>
        <translation>unchanged</translation>
    </message>
    <message>
        <source>записано, прочитано обратно - совпадает</source>
        <translation>written, read back equal</translation>
    </message>
    <message>
        <source>прочитано обратно - не совпадает</source>
        <translation>read back different</translation>
    </message>
    <message>
        <source>не записано</source>
        <translation>not written</translation>
    </message>
    <message>
        <source>не записывалось после ошибки</source>
        <translation>not attempted after a failure</translation>
    </message>
    <message>
        <source>записано; датчик не сообщает это значение</source>
        <translation>written; the sensor cannot report it</translation>
    </message>
    <message>
        <source>записано, но не прочитано обратно</source>
        <translation>written, but not read back</translation>
    </message>
    <message>
        <source>Профиль применен: датчик прочитан обратно и совпадает с профилем</source>
        <translation>Profile applied: the sensor read back equals the profile</translation>
    </message>
    <message>
        <source>нужно full_freq &lt; empty_freq: частота полного бака ниже частоты пустого</source>
        <translation>full_freq &lt; empty_freq is needed: the full tank&apos;s frequency is below the empty tank&apos;s</translation>
    </message>
    <message>
        <source>Профиль применен: прочитанное обратно совпадает с профилем; записано без проверки (датчик не сообщает): %1</source>
        <translation>Profile applied: what was read back equals the profile; written without a check (the sensor does not report it): %1</translation>
    </message>
    <message>
        <source>Профиль применен не полностью: %1</source>
        <translation>Profile applied in part: %1</translation>
    </message>
    <message>
        <source>датчик после записи не совпадает с профилем</source>
        <translation>the sensor does not equal the profile after the writes</translation>
    </message>
    <message>
        <source>%1: не записано: %2</source>
        <translation>%1: not written: %2</translation>
    </message>
    <message>
        <source>чтение обратно не удалось: %1</source>
        <translation>the read back failed: %1</translation>
    </message>
    <message>
        <source>Датчик совпадает с профилем</source>
        <translation>The sensor equals the profile</translation>
    </message>
    <message>
        <source>Сохранить профиль</source>
        <translation>Save profile</translation>
    </message>
    <message>
        <source>Применить профиль</source>
        <translation>Apply profile</translation>
    </message>
    <message>
        <source>Профиль датчика сохранен: %1</source>
        <translation>Sensor profile saved: %1</translation>
    </message>
    <message>
        <source>Не удалось записать файл профиля %1: %2</source>
        <translation>Cannot write the profile file %1: %2</translation>
    </message>
    <message>
        <source>Чтение профиля датчика</source>
        <translation>Reading the sensor&apos;s profile</translation>
    </message>
    <message>
        <source>Применение профиля</source>
        <translation>Applying a profile</translation>
    </message>
    <message>
        <source>Доступ к COM-портам</source>
        <translation>Access to serial ports</translation>
    </message>
    <message>
        <source>COM-порты этого компьютера принадлежат группе %1, а вы в неё не входите: программа не сможет открыть порт. Добавьте себя в группу командой

sudo usermod -aG %1 $USER

и войдите в систему заново.</source>
        <translation>The serial ports of this computer belong to the group %1, and you are not a member of it: the program cannot open a port. Add yourself to the group with

sudo usermod -aG %1 $USER

then log out and log in again.</translation>
    </message>
    <message>
        <source>Загрузка тарировочной таблицы прервана: прочитано блоков %1 из %2</source>
        <translation>Tank table reading stopped: %1 of %2 blocks read</translation>
    </message>
    <message>
        <source>Запись тарировочной таблицы прервана до первого блока: в датчике осталась прежняя таблица</source>
        <translation>Tank table write stopped before the first block: the sensor keeps its old table</translation>
    </message>
    <message>
        <source>Запись тарировочной таблицы прервана после блока %1 из %2: число строк не записано, в датчике осталось прежнее число строк, но строки 1-%3 в нём уже новые. Таблица в датчике не прежняя и не новая: запишите таблицу снова</source>
        <translation>Tank table write stopped after block %1 of %2: the row count was not written; the sensor keeps its old row count, but its rows 1-%3 are already the new ones. The sensor&apos;s table is neither the old one nor the new one: write the table again</translation>
    </message>
    <message>
        <source>Обновление ПО прервано после блока %1 из %2: датчик остаётся в режиме загрузчика, пока обновление не будет завершено. Чтобы завершить его, запустите обновление снова с тем же файлом</source>
        <translation>Firmware update stopped after block %1 of %2: the sensor stays in bootloader mode until the update is finished. To finish it, run the update again with the same file</translation>
    </message>
    <message>
        <source>книга, собранная во временной папке %1, не читается обратно как эта таблица</source>
        <translation>the workbook put together in the temporary folder %1 does not read back as this table</translation>
    </message>
    <message>
        <source>Таблица на экране получена от датчика, подключенного ранее</source>
        <translation>The table on the screen came from the sensor connected before</translation>
    </message>
    <message>
        <source>неверный сетевой адрес %1: нужен tcp://УЗЕЛ:ПОРТ или rfc2217://УЗЕЛ:ПОРТ</source>
        <translation>invalid network address %1: tcp://HOST:PORT or rfc2217://HOST:PORT expected</translation>
    </message>
    <message>
        <source>сервер %1, порт %2: соединение отклонено</source>
        <translation>server %1, port %2: connection refused</translation>
    </message>
    <message>
        <source>сервер %1, порт %2: узел недоступен (%3)</source>
        <translation>server %1, port %2: host unreachable (%3)</translation>
    </message>
    <message>
        <source>сервер %1, порт %2: нет ответа за %3 с</source>
        <translation>server %1, port %2: no answer within %3 s</translation>
    </message>
    <message>
        <source>сервер %1, порт %2: имя узла не найдено</source>
        <translation>server %1, port %2: host name not found</translation>
    </message>
    <message>
        <source>сервер %1, порт %2: сервер закрыл соединение</source>
        <translation>server %1, port %2: the server closed the connection</translation>
    </message>
    <message>
        <source>сервер %1, порт %2: %3</source>
        <translation>server %1, port %2: %3</translation>
    </message>
    <message>
        <source>сервер %1, порт %2: отказ в согласовании COM-PORT-OPTION (RFC 2217)</source>
        <translation>server %1, port %2: COM-PORT-OPTION negotiation refused (RFC 2217)</translation>
    </message>
    <message>
        <source>сервер %1, порт %2: настройка не подтверждена: %3</source>
        <translation>server %1, port %2: setting not acknowledged: %3</translation>
    </message>
    <message>
        <source>сервер %1, порт %2: настройка отклонена: %3 %4 вместо %5</source>
        <translation>server %1, port %2: setting refused: %3 %4 instead of %5</translation>
    </message>
    <message>
        <source>скорость</source>
        <translation>speed</translation>
    </message>
    <message>
        <source>биты данных</source>
        <translation>data bits</translation>
    </message>
    <message>
        <source>четность</source>
        <translation>parity</translation>
    </message>
    <message>
        <source>стоповые биты</source>
        <translation>stop bits</translation>
    </message>
    <message>
        <source>Скорость порта %1 задается на сервере и отсюда не меняется: поиск только на %2 бит/с</source>
        <translation>The speed of port %1 is set on the server and cannot be changed from here: searching at %2 bit/s only</translation>
    </message>
    <message>
        <source>Установите скорость %1 бит/с на сервере порта %2 вручную: отсюда она не меняется</source>
        <translation>Set the speed %1 bit/s on the server of port %2 by hand: it cannot be changed from here</translation>
    </message>
    <message>
        <source>Нет связи с сервером порта %1 (%2)</source>
        <translation>No connection to the serial server %1 (%2)</translation>
    </message>
    <message>
        <source>Применение профиля остановлено: остальные поля не записаны</source>
        <translation>Profile apply stopped: the remaining fields were not written</translation>
    </message>
    <message>
        <source>Нет доступа к порту %1: группа %2 (права %3) доступа к нему не даёт, вступать в неё бесполезно. Доступ к USB-адаптерам даёт правило udev из пакета: %4</source>
        <translation>No access to port %1: the group %2 (mode %3) gives no access to it, joining it would not help. The package&apos;s udev rule gives access to USB adapters: %4</translation>
    </message>
    <message>
        <source>Нет доступа к порту %1: вы уже в группе %2, но этот сеанс начат раньше. Войдите в систему заново</source>
        <translation>No access to port %1: you are in the group %2 already, but this session began before. Log out and log in again</translation>
    </message>
    <message>
        <source>Порт занят: %1, вероятно программой %2</source>
        <translation>Port in use: %1, most likely by %2</translation>
    </message>
    <message>
        <source>Порт не найден: %1. Порт USB-адаптера, который пропадает через несколько секунд после подключения, обычно забирает brltty</source>
        <translation>Port not found: %1. A USB adapter&apos;s port that vanishes seconds after it is plugged in is usually taken by brltty</translation>
    </message>
    <message>
        <source>brltty — драйвер брайлевских дисплеев, он забирает себе некоторые USB-адаптеры</source>
        <translation>brltty, the driver of braille displays, takes some USB adapters for itself</translation>
    </message>
    <message>
        <source>Если брайлевского дисплея нет: sudo systemctl mask brltty.service brltty-udev.service (или sudo apt remove brltty), затем переподключите адаптер</source>
        <translation>Without a braille display: sudo systemctl mask brltty.service brltty-udev.service (or sudo apt remove brltty), then plug the adapter in again</translation>
    </message>
    <message>
        <source>ModemManager открывает новые порты, проверяя, не модем ли это. Чтобы он не трогал адаптер (ENV{ID_MM_DEVICE_IGNORE}=&quot;1&quot;), включите правило udev из пакета: %1</source>
        <translation>ModemManager opens new ports to see whether they are modems. To keep it off the adapter (ENV{ID_MM_DEVICE_IGNORE}=&quot;1&quot;), turn on the package&apos;s udev rule: %1</translation>
    </message>
    <message>
        <source>Вы уже в группе %1, которой принадлежат COM-порты, но этот сеанс начат раньше: программа не сможет открыть порт, пока вы не войдёте в систему заново.</source>
        <translation>You are in the group %1 that owns the serial ports already, but this session began before: the program cannot open a port until you log out and log in again.</translation>
    </message>
    <message>
        <source>Порт %1 принадлежит группе %2 с правами %3: вступление в группу доступа к нему не даст. Правило udev из пакета даёт доступ к USB-адаптерам тому, кто работает за этим компьютером, и не пускает к ним ModemManager. Включите его командой

%4</source>
        <translation>The port %1 belongs to the group %2 with mode %3: joining the group would give no access to it. The package&apos;s udev rule gives the user at this computer access to USB adapters and keeps ModemManager off them. Turn it on with

%4</translation>
    </message>
    <message>
        <source>Настройки окна не сохранятся: нельзя записать %1 (%2)</source>
        <translation>The window&apos;s settings will not be kept: cannot write %1 (%2)</translation>
    </message>
    <message>
        <source>Не удалось прочитать файл сеанса тарировки: %1</source>
        <translation>Could not read the tank calibration session file: %1</translation>
    </message>
    <message>
        <source>Файл сеанса тарировки слишком большой (больше %1 МБ)</source>
        <translation>The tank calibration session file is too large (over %1 MB)</translation>
    </message>
    <message>
        <source>Файл сеанса тарировки поврежден: ошибка JSON в строке %1 (позиция %2)</source>
        <translation>The tank calibration session file is damaged: JSON error on line %1 (position %2)</translation>
    </message>
    <message>
        <source>Это не файл сеанса тарировки (поле format должно быть &quot;fls-tank-session&quot;)</source>
        <translation>This is not a tank calibration session file (the field format must be &quot;fls-tank-session&quot;)</translation>
    </message>
    <message>
        <source>Сеанс тарировки версии %1 записан более новой программой; эта программа читает версию %2 (поле version)</source>
        <translation>The tank calibration session of version %1 was written by a newer program; this program reads version %2 (the field version)</translation>
    </message>
    <message>
        <source>Сеанс тарировки отклонен: поле %1: %2</source>
        <translation>Tank calibration session refused: field %1: %2</translation>
    </message>
    <message>
        <source>нужно число</source>
        <translation>a number is needed</translation>
    </message>
    <message>
        <source>нужно число больше 0</source>
        <translation>a number above 0 is needed</translation>
    </message>
    <message>
        <source>нужно &quot;portions&quot; или &quot;cumulative&quot;</source>
        <translation>&quot;portions&quot; or &quot;cumulative&quot; is needed</translation>
    </message>
    <message>
        <source>нужно &quot;N&quot; или &quot;F&quot;</source>
        <translation>&quot;N&quot; or &quot;F&quot; is needed</translation>
    </message>
    <message>
        <source>нужен один или два датчика</source>
        <translation>one or two sensors are needed</translation>
    </message>
    <message>
        <source>тот же адрес, что у датчика %1</source>
        <translation>the same address as sensor %1</translation>
    </message>
    <message>
        <source>нужно по одному значению на датчик (датчиков: %1)</source>
        <translation>one value per sensor is needed (sensors: %1)</translation>
    </message>
    <message>
        <source>нужны дата и время ISO 8601 со смещением от UTC</source>
        <translation>an ISO 8601 date and time with its offset from UTC is needed</translation>
    </message>
    <message>
        <source>Сеанс тарировки не сохранен: поле %1: %2</source>
        <translation>Tank calibration session not saved: field %1: %2</translation>
    </message>
    <message>
        <source>Строка не записана: нет измерения датчика за последнюю секунду</source>
        <translation>No row taken: no reading of a sensor in the last second</translation>
    </message>
    <message>
        <source>Строка не записана: уровень не выше, чем в прошлой строке</source>
        <translation>No row taken: the level is not above the last row&apos;s</translation>
    </message>
    <message>
        <source>Строка не записана: литров не больше, чем в прошлой строке</source>
        <translation>No row taken: the litres are not more than the last row&apos;s</translation>
    </message>
</context>
</TS>
