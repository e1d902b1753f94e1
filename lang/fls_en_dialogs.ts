<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
<context>
    <name>BorderlessDialog</name>
    <message>
        <source>Закрыть окно</source>
        <translation>Close window</translation>
    </message>
</context>
<context>
    <name>LiveChart</name>
    <message>
        <source>1 мин</source>
        <translation>1 min</translation>
    </message>
    <message>
        <source>5 мин</source>
        <translation>5 min</translation>
    </message>
    <message>
        <source>15 мин</source>
        <translation>15 min</translation>
    </message>
    <message>
        <source>1 ч</source>
        <translation>1 h</translation>
    </message>
    <message>
        <source>6 ч</source>
        <translation>6 h</translation>
    </message>
    <message>
        <source>24 ч</source>
        <translation>24 h</translation>
    </message>
    <message>
        <source>Окно графика: сколько последних минут или часов показано</source>
        <translation>Chart window: how many recent minutes or hours are shown</translation>
    </message>
    <message>
        <source>Пауза</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>Сбросить масштаб</source>
        <translation>Reset zoom</translation>
    </message>
    <message>
        <source>Сохранить PNG</source>
        <translation>Save PNG</translation>
    </message>
    <message>
        <source>Сохранить CSV</source>
        <translation>Save CSV</translation>
    </message>
    <message>
        <source>Уровень N</source>
        <translation>Level N</translation>
    </message>
    <message>
        <source>Частота F</source>
        <translation>Frequency F</translation>
    </message>
    <message>
        <source>Температура</source>
        <translation>Temperature</translation>
    </message>
    <message>
        <source>Литры</source>
        <translation>Liters</translation>
    </message>
    <message>
        <source>Колесо мыши: масштаб; протянуть: выбрать отрезок времени; двойной щелчок: сбросить</source>
        <translation>Mouse wheel: zoom; drag: pick a time span; double click: reset</translation>
    </message>
    <message>
        <source>датчик %1</source>
        <translation>sensor %1</translation>
    </message>
    <message>
        <source>%1: нет данных</source>
        <translation>%1: no data</translation>
    </message>
    <message>
        <source>N %1</source>
        <translation>N %1</translation>
    </message>
    <message>
        <source>F %1 Гц</source>
        <translation>F %1 Hz</translation>
    </message>
    <message>
        <source>%1 °C</source>
        <translation>%1 °C</translation>
    </message>
    <message>
        <source>%1 л</source>
        <translation>%1 l</translation>
    </message>
    <message>
        <source>N</source>
        <translation>N</translation>
    </message>
    <message>
        <source>F, Гц</source>
        <translation>F, Hz</translation>
    </message>
    <message>
        <source>°C</source>
        <translation>°C</translation>
    </message>
    <message>
        <source>л</source>
        <translation>l</translation>
    </message>
    <message>
        <source>нет данных</source>
        <translation>no data</translation>
    </message>
    <message>
        <source>Отметьте величины, которые показать</source>
        <translation>Tick the values to show</translation>
    </message>
    <message>
        <source>изображение не получилось</source>
        <translation>the image could not be made</translation>
    </message>
    <message>
        <source>Сохранить график</source>
        <translation>Save chart</translation>
    </message>
    <message>
        <source>Сохранить данные графика</source>
        <translation>Save chart data</translation>
    </message>
    <message>
        <source>Изображения PNG (*.png)</source>
        <translation>PNG images (*.png)</translation>
    </message>
    <message>
        <source>Файлы CSV (*.csv)</source>
        <translation>CSV files (*.csv)</translation>
    </message>
    <message>
        <source>Сохранено: %1</source>
        <translation>Saved: %1</translation>
    </message>
    <message>
        <source>Не удалось сохранить %1: %2</source>
        <translation>Could not save %1: %2</translation>
    </message>
</context>
<context>
    <name>LoggingPage</name>
    <message>
        <source>Логирование</source>
        <translation>Logging</translation>
    </message>
    <message>
        <source>Логирование тарировки двух ДУТ в файл</source>
        <translation>Logging two sensors to a file</translation>
    </message>
    <message>
        <source>ДУТ-%1     (19200, addr=%2)</source>
        <translation>Sensor %1     (19200, addr=%2)</translation>
    </message>
    <message>
        <source>Уровень (N) :</source>
        <translation>Level (N):</translation>
    </message>
    <message>
        <source>Частота (F) :</source>
        <translation>Freq. (F):</translation>
    </message>
    <message>
        <source>Температура : ----</source>
        <translation>Temperature: ----</translation>
    </message>
    <message>
        <source>Ошибка записи в файл лога</source>
        <translation>Could not write to the log file</translation>
    </message>
    <message>
        <source>ДУТ-%1 (%2)</source>
        <translation>Sensor %1 (%2)</translation>
    </message>
</context>
<context>
    <name>TFCalibFreqChange</name>
    <message>
        <source>Ручная калибровка</source>
        <translation>Manual calibration</translation>
    </message>
</context>
<context>
    <name>TFDevSel</name>
    <message>
        <source>Поиск и выбор датчика</source>
        <translation>Find and select a sensor</translation>
    </message>
    <message>
        <source>Настройка COM-порта</source>
        <translation>Serial port settings</translation>
    </message>
    <message>
        <source>Обновить список портов</source>
        <translation>Refresh the port list</translation>
    </message>
    <message>
        <source>Эхо адаптера:</source>
        <translation>Adapter echo:</translation>
    </message>
    <message>
        <source>распознать</source>
        <translation>detect</translation>
    </message>
    <message>
        <source>есть</source>
        <translation>on</translation>
    </message>
    <message>
        <source>нет</source>
        <translation>off</translation>
    </message>
    <message>
        <source>Режим поиска:</source>
        <translation>Search mode:</translation>
    </message>
    <message>
        <source>Обнаруженные датчики</source>
        <translation>Sensors found</translation>
    </message>
    <message>
        <source>RS-485: направление переключает драйвер</source>
        <translation>RS-485: the driver switches direction</translation>
    </message>
    <message>
        <source>Добавить сетевой порт…</source>
        <translation>Add network port…</translation>
    </message>
    <message>
        <source>Сервер последовательного порта: tcp://УЗЕЛ:ПОРТ (TCP как есть) или rfc2217://УЗЕЛ:ПОРТ (RFC 2217). Соединение не шифруется.</source>
        <translation>Serial server: tcp://HOST:PORT (raw TCP) or rfc2217://HOST:PORT (RFC 2217). The connection is not encrypted.</translation>
    </message>
    <message>
        <source>Сетевой порт</source>
        <translation>Network port</translation>
    </message>
    <message>
        <source>Адрес сервера порта (tcp://УЗЕЛ:ПОРТ или rfc2217://УЗЕЛ:ПОРТ):</source>
        <translation>Serial server address (tcp://HOST:PORT or rfc2217://HOST:PORT):</translation>
    </message>
</context>
<context>
    <name>TFFWUpd</name>
    <message>
        <source>Укажите файл прошивки:</source>
        <translation>Choose the firmware file:</translation>
    </message>
    <message>
        <source>Остановить</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>Остановить обновление после текущего блока: датчик останется в режиме загрузчика</source>
        <translation>Stop the update after the block under way: the sensor stays in bootloader mode</translation>
    </message>
</context>
<context>
    <name>TFLogs</name>
    <message>
        <source>Список компортов</source>
        <translation>Serial port list</translation>
    </message>
    <message>
        <source>Тест связи</source>
        <translation>Connection test</translation>
    </message>
    <message>
        <source>Очистить логи</source>
        <translation>Clear logs</translation>
    </message>
    <message>
        <source>Поиск устройств</source>
        <translation>Device search</translation>
    </message>
    <message>
        <source>Послать буфер</source>
        <translation>Send buffer</translation>
    </message>
    <message>
        <source>Доступные порты: </source>
        <translation>Available ports: </translation>
    </message>
</context>
<context>
    <name>TFMasterPwd</name>
    <message>
        <source>Мастер-пароль</source>
        <translation>Master password</translation>
    </message>
    <message>
        <source>Сброс пароля</source>
        <translation>Password reset</translation>
    </message>
    <message>
        <source>Мастер-пароль используется для</source>
        <translation>The master password restores</translation>
    </message>
    <message>
        <source>восстановления доступа к датчику</source>
        <translation>access to the sensor</translation>
    </message>
    <message>
        <source>в случае утери пароля пользователя.</source>
        <translation>if the user password is lost.</translation>
    </message>
</context>
<context>
    <name>TFMyMsgDlg</name>
    <message>
        <source>Закрыть окно</source>
        <translation>Close window</translation>
    </message>
    <message>
        <source>Не инициализировано</source>
        <translation>Not initialized</translation>
    </message>
    <message>
        <source>Текст сообщения не задан</source>
        <translation>No message text set</translation>
    </message>
    <message>
        <source>Отмена</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>TFProfileDiff</name>
    <message>
        <source>Результат применения профиля</source>
        <translation>Profile applied: the result</translation>
    </message>
    <message>
        <source>Применить профиль</source>
        <translation>Apply profile</translation>
    </message>
    <message>
        <source>Профиль: %1</source>
        <translation>Profile: %1</translation>
    </message>
    <message>
        <source>Таблицы</source>
        <translation>Tables</translation>
    </message>
    <message>
        <source>Таблицы: в датчике и в профиле</source>
        <translation>Tables: in the sensor and in the profile</translation>
    </message>
    <message>
        <source>№</source>
        <translation>No.</translation>
    </message>
    <message>
        <source>Датчик, л</source>
        <translation>Sensor, l</translation>
    </message>
    <message>
        <source>Датчик, знач.</source>
        <translation>Sensor, value</translation>
    </message>
    <message>
        <source>Профиль, л</source>
        <translation>Profile, l</translation>
    </message>
    <message>
        <source>Профиль, знач.</source>
        <translation>Profile, value</translation>
    </message>
    <message>
        <source>Закрыть</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Отменить</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Применить</source>
        <translation>Apply</translation>
    </message>
    <message>
        <source>Параметр</source>
        <translation>Setting</translation>
    </message>
    <message>
        <source>В датчике</source>
        <translation>In the sensor</translation>
    </message>
    <message>
        <source>В профиле</source>
        <translation>In the profile</translation>
    </message>
    <message>
        <source>Результат</source>
        <translation>Result</translation>
    </message>
</context>
<context>
    <name>TFPwdChange</name>
    <message>
        <source>Текущий пароль</source>
        <translation>Current password</translation>
    </message>
    <message>
        <source>Новый пароль</source>
        <translation>New password</translation>
    </message>
    <message>
        <source>Подтверждение</source>
        <translation>Confirm password</translation>
    </message>
    <message>
        <source>Изменение пароля</source>
        <translation>Change password</translation>
    </message>
</context>
<context>
    <name>TechnologicalPage</name>
    <message>
        <source>Служебно</source>
        <translation>Production</translation>
    </message>
    <message>
        <source>Технологические операции</source>
        <translation>Production-line operations</translation>
    </message>
    <message>
        <source>Серийник датчика</source>
        <translation>Sensor serial number</translation>
    </message>
    <message>
        <source>Новый S/N:</source>
        <translation>New S/N:</translation>
    </message>
    <message>
        <source>Дельта усреднения</source>
        <translation>Averaging delta</translation>
    </message>
    <message>
        <source>Новая дельта (100-10000):</source>
        <translation>New delta (100-10000):</translation>
    </message>
    <message>
        <source>Сначала выберите файл лога</source>
        <translation>Choose the log file first</translation>
    </message>
    <message>
        <source>Линия</source>
        <translation>Line</translation>
    </message>
    <message>
        <source>Повторов чтения при потере ответа:</source>
        <translation>Reads sent again after a lost answer:</translation>
    </message>
    <message>
        <source>Частоты калибровки</source>
        <translation>Calibration frequencies</translation>
    </message>
    <message>
        <source>Логировать данные</source>
        <translation>Data log</translation>
    </message>
    <message>
        <source>Выбрать файл лога</source>
        <translation>Choose the log file</translation>
    </message>
    <message>
        <source>Включить логирование</source>
        <translation>Enable logging</translation>
    </message>
    <message>
        <source>имя файла</source>
        <translation>file name</translation>
    </message>
    <message>
        <source>Файл лога</source>
        <translation>Log file</translation>
    </message>
    <message>
        <source>Текстовые файлы (*.txt)</source>
        <translation>Text files (*.txt)</translation>
    </message>
    <message>
        <source>Текущий S/N: </source>
        <translation>Current S/N: </translation>
    </message>
    <message>
        <source>Полный бак: %1 Гц</source>
        <translation>Full tank: %1 Hz</translation>
    </message>
    <message>
        <source>Пустой бак: %1 Гц</source>
        <translation>Empty tank: %1 Hz</translation>
    </message>
    <message>
        <source>Полный бак: ---</source>
        <translation>Full tank: ---</translation>
    </message>
    <message>
        <source>Пустой бак: ---</source>
        <translation>Empty tank: ---</translation>
    </message>
    <message>
        <source>Текущая дельта: </source>
        <translation>Current delta: </translation>
    </message>
    <message>
        <source>Некорректный серийник</source>
        <translation>Invalid serial number</translation>
    </message>
    <message>
        <source>Новый серийник сохранен!</source>
        <translation>New serial number saved</translation>
    </message>
    <message>
        <source>Ошибка преобразования дельты стабильности</source>
        <translation>The averaging delta is not a number</translation>
    </message>
    <message>
        <source>Дельта вне диапазона [100 .. 10 000]</source>
        <translation>The delta must be between 100 and 10,000</translation>
    </message>
    <message>
        <source>Новая дельта записана</source>
        <translation>New delta written</translation>
    </message>
    <message>
        <source>Ошибка записи дельты</source>
        <translation>Could not write the delta</translation>
    </message>
</context>
</TS>
