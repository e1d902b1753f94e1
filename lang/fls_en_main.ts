<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
<context>
    <name>AppSettings</name>
    <message>
        <source>ООО «Палмир Системс»</source>
        <translation>Palmir Systems LLC</translation>
    </message>
    <message>
        <source>г. Энск, ул. Приборная, д. 1</source>
        <translation>1 Pribornaya St., Ensk</translation>
    </message>
    <message>
        <source>Конфигуратор ДУТ Palmir</source>
        <translation>Palmir sensor configurator</translation>
    </message>
</context>
<context>
    <name>CalibrationPage</name>
    <message>
        <source>Калибровка датчика</source>
        <translation>Sensor calibration</translation>
    </message>
    <message>
        <source>Калибровка по полному баку</source>
        <translation>Full-tank calibration</translation>
    </message>
    <message>
        <source>Калибровка по пустому баку</source>
        <translation>Empty-tank calibration</translation>
    </message>
    <message>
        <source>Нажмите, чтобы вручную изменить частоту калибровки</source>
        <translation>Click to set the calibration frequency manually</translation>
    </message>
    <message>
        <source>Уровень нестабилен</source>
        <translation type="vanished">Level unstable</translation>
    </message>
    <message>
        <source>Ручная калибровка - ОК!</source>
        <translation>Manual calibration done</translation>
    </message>
</context>
<context>
    <name>GeneralPage</name>
    <message>
        <source>Данные</source>
        <translation>Data</translation>
    </message>
    <message>
        <source>Защита настроек</source>
        <translation>Settings protection</translation>
    </message>
    <message>
        <source>Введите пароль </source>
        <translation>Enter password </translation>
    </message>
    <message>
        <source>Адрес датчика</source>
        <translation>Sensor address</translation>
    </message>
    <message>
        <source>Новый адрес:</source>
        <translation>New address:</translation>
    </message>
    <message>
        <source>Параметры</source>
        <translation>Parameters</translation>
    </message>
    <message>
        <source>Скорость порта</source>
        <translation>Baud rate</translation>
    </message>
    <message>
        <source>Режим по умолчанию</source>
        <translation>Output mode at power-up</translation>
    </message>
    <message>
        <source>Интервал выдачи</source>
        <translation>Output interval</translation>
    </message>
    <message>
        <source>Фильтрация, сек.</source>
        <translation>Filtering, s</translation>
    </message>
    <message>
        <source>Частотный выход</source>
        <translation>Frequency output</translation>
    </message>
    <message>
        <source>30 Гц -</source>
        <translation>30 Hz -</translation>
    </message>
    <message>
        <source>Гц</source>
        <translation>Hz</translation>
    </message>
    <message>
        <source>Уровень</source>
        <translation>Level</translation>
    </message>
    <message>
        <source>Температура :</source>
        <translation>Temperature:</translation>
    </message>
    <message>
        <source>Текущий адрес:</source>
        <translation>Current address:</translation>
    </message>
    <message>
        <source>График</source>
        <translation>Chart</translation>
    </message>
    <message>
        <source>адрес %1</source>
        <translation>address %1</translation>
    </message>
    <message>
        <source>Обслуживание: история недоступна</source>
        <translation>Service: history unavailable</translation>
    </message>
    <message>
        <source>Последнее обслуживание: %1 — %2</source>
        <translation>Last service: %1 — %2</translation>
    </message>
    <message>
        <source>Обслуживание: записей нет</source>
        <translation>Service: no records</translation>
    </message>
</context>
<context>
    <name>HistoryPage</name>
    <message>
        <source>да</source>
        <translation>yes</translation>
    </message>
    <message>
        <source>нет</source>
        <translation>no</translation>
    </message>
    <message>
        <source>таблица, строк: %1</source>
        <translation>table, rows: %1</translation>
    </message>
    <message>
        <source>История</source>
        <translation>History</translation>
    </message>
    <message>
        <source>История обслуживания датчиков</source>
        <translation>Sensor service history</translation>
    </message>
    <message>
        <source>Серийный номер</source>
        <translation>Serial number</translation>
    </message>
    <message>
        <source>Автомобиль</source>
        <translation>Vehicle</translation>
    </message>
    <message>
        <source>с даты</source>
        <translation>since</translation>
    </message>
    <message>
        <source>Найти</source>
        <translation>Find</translation>
    </message>
    <message>
        <source>Датчик на линии</source>
        <translation>Sensor on the line</translation>
    </message>
    <message>
        <source>Экспорт CSV</source>
        <translation>Export CSV</translation>
    </message>
    <message>
        <source>Сертификат</source>
        <translation>Certificate</translation>
    </message>
    <message>
        <source>Событие</source>
        <translation>Event</translation>
    </message>
    <message>
        <source>Таблица</source>
        <translation>Table</translation>
    </message>
    <message>
        <source>Время</source>
        <translation>Time</translation>
    </message>
    <message>
        <source>Вид</source>
        <translation>Kind</translation>
    </message>
    <message>
        <source>Установщик</source>
        <translation>Installer</translation>
    </message>
    <message>
        <source>Литры</source>
        <translation>Litres</translation>
    </message>
    <message>
        <source>Значение</source>
        <translation>Value</translation>
    </message>
    <message>
        <source>Нет такого серийного номера: %1</source>
        <translation>No such serial number: %1</translation>
    </message>
    <message>
        <source>Серийный номер датчика ещё не прочитан</source>
        <translation>The sensor&apos;s serial number is not read yet</translation>
    </message>
    <message>
        <source>История не прочитана</source>
        <translation>The history was not read</translation>
    </message>
    <message>
        <source>История не прочитана: %1</source>
        <translation>The history was not read: %1</translation>
    </message>
    <message>
        <source>Событий не найдено</source>
        <translation>No events found</translation>
    </message>
    <message>
        <source>Показаны последние %1 событий</source>
        <translation>Showing the last %1 events</translation>
    </message>
    <message>
        <source>Событий: %1</source>
        <translation>Events: %1</translation>
    </message>
    <message>
        <source>Выберите событие в списке.</source>
        <translation>Choose an event in the list.</translation>
    </message>
    <message>
        <source>не известен</source>
        <translation>unknown</translation>
    </message>
    <message>
        <source>Прошивка</source>
        <translation>Firmware</translation>
    </message>
    <message>
        <source>Адрес</source>
        <translation>Address</translation>
    </message>
    <message>
        <source>Скорость</source>
        <translation>Speed</translation>
    </message>
    <message>
        <source>Бак</source>
        <translation>Tank</translation>
    </message>
    <message>
        <source>Компьютер</source>
        <translation>Computer</translation>
    </message>
    <message>
        <source>Исправляет событие</source>
        <translation>Corrects event</translation>
    </message>
    <message>
        <source>Код события</source>
        <translation>Event ID</translation>
    </message>
    <message>
        <source>Подробности:</source>
        <translation>Details:</translation>
    </message>
    <message>
        <source>Контрольная сумма:
%1</source>
        <translation>Checksum:
%1</translation>
    </message>
    <message>
        <source>Контрольная сумма:
%1 — записана,
%2 — у строк</source>
        <translation>Checksum:
%1 — recorded,
%2 — of the rows</translation>
    </message>
    <message>
        <source>Файла сеанса больше нет: %1</source>
        <translation>The session file is gone: %1</translation>
    </message>
    <message>
        <source>Файл сеанса не прочитан: %1</source>
        <translation>The session file was not read: %1</translation>
    </message>
    <message>
        <source>Нет событий для экспорта</source>
        <translation>No events to export</translation>
    </message>
    <message>
        <source>Сохранить историю</source>
        <translation>Save history</translation>
    </message>
    <message>
        <source>Файлы CSV (*.csv)</source>
        <translation>CSV files (*.csv)</translation>
    </message>
    <message>
        <source>История не сохранена: %1</source>
        <translation>The history was not saved: %1</translation>
    </message>
    <message>
        <source>История сохранена: %1</source>
        <translation>History saved: %1</translation>
    </message>
    <message>
        <source>Синхронизировать</source>
        <translation>Synchronise</translation>
    </message>
    <message>
        <source>Отправить события этого компьютера на сервер истории и получить события коллег</source>
        <translation>Send this computer&apos;s events to the history server and fetch the colleagues&apos; events</translation>
    </message>
    <message>
        <source>Сервер истории не задан: [Records] Server в fls.ini или FLS_RECORDS</source>
        <translation>No history server given: [Records] Server in fls.ini or FLS_RECORDS</translation>
    </message>
    <message>
        <source>Синхронизация истории...</source>
        <translation>Synchronising the history...</translation>
    </message>
    <message>
        <source>История не синхронизирована: %1</source>
        <translation>History not synchronised: %1</translation>
    </message>
    <message>
        <source>История синхронизирована: отправлено %1, получено %2</source>
        <translation>History synchronised: %1 sent, %2 received</translation>
    </message>
    <message>
        <source> (схема истории создана на сервере)</source>
        <translation> (the history schema was created on the server)</translation>
    </message>
</context>
<context>
    <name>JournalPage</name>
    <message>
        <source>Сохранить журнал</source>
        <translation>Save change log</translation>
    </message>
    <message>
        <source>Текстовые файлы (*.txt)</source>
        <translation>Text files (*.txt)</translation>
    </message>
    <message>
        <source>ОК</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>Records</name>
    <message>
        <source>История: %1</source>
        <translation>History: %1</translation>
    </message>
    <message>
        <source>Адрес сервера журнала не понят: нужен postgresql://ПОЛЬЗОВАТЕЛЬ@СЕРВЕР:ПОРТ/БАЗА</source>
        <translation>The history server address is not understood: postgresql://USER@HOST:PORT/DATABASE is needed</translation>
    </message>
    <message>
        <source>Пароль сервера не указывают в адресе: его берут из ~/.pgpass</source>
        <translation>The server password does not go in the address: it is taken from ~/.pgpass</translation>
    </message>
    <message>
        <source>В адресе сервера журнала нет базы данных: postgresql://ПОЛЬЗОВАТЕЛЬ@СЕРВЕР:ПОРТ/БАЗА</source>
        <translation>The history server address has no database: postgresql://USER@HOST:PORT/DATABASE</translation>
    </message>
    <message>
        <source>В адресе сервера журнала понятен только параметр sslmode (%1), дан &apos;%2&apos;</source>
        <translation>Only the sslmode parameter (%1) is understood in the history server address, given &apos;%2&apos;</translation>
    </message>
    <message>
        <source>Подключение</source>
        <translation>Connection</translation>
    </message>
    <message>
        <source>Запись настроек</source>
        <translation>Settings written</translation>
    </message>
    <message>
        <source>Калибровка</source>
        <translation>Calibration</translation>
    </message>
    <message>
        <source>Запись таблицы</source>
        <translation>Table written</translation>
    </message>
    <message>
        <source>Чтение таблицы</source>
        <translation>Table read</translation>
    </message>
    <message>
        <source>Применение профиля</source>
        <translation>Profile applied</translation>
    </message>
    <message>
        <source>Обновление прошивки</source>
        <translation>Firmware updated</translation>
    </message>
    <message>
        <source>Смена пароля</source>
        <translation>Password changed</translation>
    </message>
    <message>
        <source>Сброс к заводским настройкам</source>
        <translation>Factory reset</translation>
    </message>
    <message>
        <source>Тарировка бака</source>
        <translation>Tank calibration</translation>
    </message>
    <message>
        <source>Выдача сертификата</source>
        <translation>Certificate issued</translation>
    </message>
    <message>
        <source>Исправление</source>
        <translation>Correction</translation>
    </message>
    <message>
        <source>Время (UTC)</source>
        <translation>Time (UTC)</translation>
    </message>
    <message>
        <source>Событие</source>
        <translation>Event</translation>
    </message>
    <message>
        <source>Серийный номер</source>
        <translation>Serial number</translation>
    </message>
    <message>
        <source>Прошивка</source>
        <translation>Firmware</translation>
    </message>
    <message>
        <source>Адрес</source>
        <translation>Address</translation>
    </message>
    <message>
        <source>Скорость</source>
        <translation>Speed</translation>
    </message>
    <message>
        <source>Транспорт</source>
        <translation>Vehicle</translation>
    </message>
    <message>
        <source>Бак</source>
        <translation>Tank</translation>
    </message>
    <message>
        <source>Установщик</source>
        <translation>Installer</translation>
    </message>
    <message>
        <source>Компьютер</source>
        <translation>Computer</translation>
    </message>
    <message>
        <source>Идентификатор</source>
        <translation>ID</translation>
    </message>
    <message>
        <source>Подробности</source>
        <translation>Details</translation>
    </message>
    <message>
        <source>Событие содержит пароль: не записано</source>
        <translation>The event contains a password: not recorded</translation>
    </message>
    <message>
        <source>Сервер журнала не ответил на запрос: %1</source>
        <translation>The history server did not answer the query: %1</translation>
    </message>
    <message>
        <source>Сервер журнала не начал транзакцию: %1</source>
        <translation>The history server did not start a transaction: %1</translation>
    </message>
    <message>
        <source>На сервере журнала ещё нет таблицы событий, а этой роли нельзя её создать: попросите администратора сервера применить docs/records-schema.sql (%1)</source>
        <translation>The history server has no event table yet, and this role may not create it: ask the server&apos;s administrator to apply docs/records-schema.sql (%1)</translation>
    </message>
    <message>
        <source>Схема журнала на сервере не создана: %1</source>
        <translation>The history schema was not created on the server: %1</translation>
    </message>
    <message>
        <source>Папка журнала %1 не создана: %2</source>
        <translation>The history folder %1 was not created: %2</translation>
    </message>
    <message>
        <source>серийный номер датчика не прочитан, событие не записано</source>
        <translation>the sensor&apos;s serial number was not read, the event is not recorded</translation>
    </message>
</context>
<context>
    <name>Records::Store</name>
    <message>
        <source>Папка журнала %1 не создана: %2</source>
        <translation>The history folder %1 was not created: %2</translation>
    </message>
    <message>
        <source>Нет драйвера SQLite для Qt (пакет libqt6sql6-sqlite)</source>
        <translation>No SQLite driver for Qt (package libqt6sql6-sqlite)</translation>
    </message>
    <message>
        <source>Журнал %1 не открыт: %2</source>
        <translation>The history file %1 was not opened: %2</translation>
    </message>
    <message>
        <source>Журнал %1 сделан более новой версией программы (схема %2, эта знает до %3)</source>
        <translation>The history file %1 was made by a newer version of the program (schema %2, this one knows up to %3)</translation>
    </message>
    <message>
        <source>Журнал %1 не обновлён: %2</source>
        <translation>The history file %1 was not upgraded: %2</translation>
    </message>
    <message>
        <source>Журнал %1 не обновлён до схемы %2: %3</source>
        <translation>The history file %1 was not upgraded to schema %2: %3</translation>
    </message>
    <message>
        <source>Журнал %1: идентификатор компьютера не записан: %2</source>
        <translation>History file %1: the computer ID was not written: %2</translation>
    </message>
    <message>
        <source>Исправление не называет исправляемое событие: не записано</source>
        <translation>The correction does not name the event it corrects: not recorded</translation>
    </message>
    <message>
        <source>Другое событие называет только исправление: не записано</source>
        <translation>Only a correction names an event it corrects: not recorded</translation>
    </message>
    <message>
        <source>Исправляемого события %1 нет в журнале: не записано</source>
        <translation>The corrected event %1 is not in the history: not recorded</translation>
    </message>
    <message>
        <source>Событие не записано в журнал: %1</source>
        <translation>The event was not recorded in the history: %1</translation>
    </message>
    <message>
        <source>Нет драйвера PostgreSQL для Qt (пакет libqt6sql6-psql)</source>
        <translation>No PostgreSQL driver for Qt (package libqt6sql6-psql)</translation>
    </message>
    <message>
        <source>Сервер журнала не открыт: %1</source>
        <translation>No connection to the history server: %1</translation>
    </message>
    <message>
        <source>Журнал не прочитан: %1</source>
        <translation>The history was not read: %1</translation>
    </message>
    <message>
        <source>События не выгружены на сервер (остались в очереди): %1</source>
        <translation>The events were not uploaded to the server (they stay queued): %1</translation>
    </message>
    <message>
        <source>События команды не загружены с сервера: %1</source>
        <translation>The team&apos;s events were not downloaded from the server: %1</translation>
    </message>
</context>
<context>
    <name>ServicePage</name>
    <message>
        <source>Изменить пароль для защиты настроек датчика</source>
        <translation>Change the password that protects the sensor&apos;s settings</translation>
    </message>
    <message>
        <source>Сброс пароля пользователя с помощью мастер-пароля</source>
        <translation>Reset the user password with the master password</translation>
    </message>
    <message>
        <source>Обновление программного обеспечения датчика</source>
        <translation>Update the sensor&apos;s firmware</translation>
    </message>
    <message>
        <source>Сброс настроек датчика к заводским установкам</source>
        <translation>Reset the sensor to factory settings</translation>
    </message>
    <message>
        <source>Отправить в датчик команду на перезагрузку</source>
        <translation>Restart the sensor</translation>
    </message>
    <message>
        <source>Параметры аналогового выхода</source>
        <translation>Analog output parameters</translation>
    </message>
    <message>
        <source>Напряжение питания АЦП (Vdd), мв</source>
        <translation>ADC supply voltage (Vdd), mV</translation>
    </message>
    <message>
        <source>Минимальное напряжение (VMin, пустой бак), мв</source>
        <translation>Minimum voltage (VMin, empty tank), mV</translation>
    </message>
    <message>
        <source>Максимальное напряжение (VMax, полный бак), мв</source>
        <translation>Maximum voltage (VMax, full tank), mV</translation>
    </message>
    <message>
        <source>с частотами калибровки и скоростью порта</source>
        <translation>with the calibration frequencies and the port speed</translation>
    </message>
    <message>
        <source>Сохранить настройки и тарировочную таблицу датчика в файл</source>
        <translation>Save the sensor&apos;s settings and tank table to a file</translation>
    </message>
    <message>
        <source>Записать в датчик настройки и тарировочную таблицу из файла профиля</source>
        <translation>Write the settings and tank table of a profile file to the sensor</translation>
    </message>
    <message>
        <source>Профили датчика (*.json)</source>
        <translation>Sensor profiles (*.json)</translation>
    </message>
    <message>
        <source>с калибровкой и скоростью</source>
        <translation>with calibration and speed</translation>
    </message>
    <message>
        <source>Значения записаны в датчик</source>
        <translation>The values were written to the sensor</translation>
    </message>
    <message>
        <source>Датчик не сообщает эти значения: они не прочитаны из датчика</source>
        <translation>The sensor does not report these values: they were not read from it</translation>
    </message>
</context>
<context>
    <name>TFAbout</name>
    <message>
        <source>О программе</source>
        <translation>About</translation>
    </message>
    <message>
        <source>Перейти на сайт компании</source>
        <translation>Visit the company website</translation>
    </message>
</context>
<context>
    <name>TFMain</name>
    <message>
        <source>ДАТЧИК  УРОВНЯ  ТОПЛИВА  PALMIR</source>
        <translation>FUEL  LEVEL  SENSOR  PALMIR</translation>
    </message>
    <message>
        <source>Переключить язык интерфейса</source>
        <translation>Switch the interface language</translation>
    </message>
    <message>
        <source>О программе</source>
        <translation>About</translation>
    </message>
    <message>
        <source>Свернуть</source>
        <translation>Minimize</translation>
    </message>
    <message>
        <source>Закрыть программу</source>
        <translation>Close the program</translation>
    </message>
    <message>
        <source>Перейти на сайт компании</source>
        <translation>Visit the company website</translation>
    </message>
    <message>
        <source>Логи</source>
        <translation>Logs</translation>
    </message>
    <message>
        <source>Статус сообщения</source>
        <translation>Message type</translation>
    </message>
    <message>
        <source>Статус подключения к дисплею</source>
        <translation>Serial traffic (TX/RX)</translation>
    </message>
    <message>
        <source>Отмена</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Остановить операцию после текущего блока</source>
        <translation>Stop the operation after the block under way</translation>
    </message>
</context>
<context>
    <name>TankSessionPage</name>
    <message>
        <source>Тарировка бака</source>
        <translation>Tank calibration</translation>
    </message>
    <message>
        <source>Тарировка бака проливом</source>
        <translation>Tank calibration by pouring</translation>
    </message>
    <message>
        <source>Госномер</source>
        <translation>Registration No.</translation>
    </message>
    <message>
        <source>VIN или модель</source>
        <translation>VIN or model</translation>
    </message>
    <message>
        <source>Заказчик</source>
        <translation>Customer</translation>
    </message>
    <message>
        <source>Бак</source>
        <translation>Tank</translation>
    </message>
    <message>
        <source>Объём бака, л</source>
        <translation>Tank volume, l</translation>
    </message>
    <message>
        <source>Установщик</source>
        <translation>Installer</translation>
    </message>
    <message>
        <source>Средство измерения</source>
        <translation>Measuring equipment</translation>
    </message>
    <message>
        <source>Поверено до</source>
        <translation>Verified until</translation>
    </message>
    <message>
        <source>Метод</source>
        <translation>Method</translation>
    </message>
    <message>
        <source>Порция, л</source>
        <translation>Portion, l</translation>
    </message>
    <message>
        <source>Начальный объём, л</source>
        <translation>Start volume, l</translation>
    </message>
    <message>
        <source>Значение таблицы</source>
        <translation>Table value</translation>
    </message>
    <message>
        <source>Успокоение: ± отсчётов</source>
        <translation>Settle: ± counts</translation>
    </message>
    <message>
        <source>Успокоение: секунд</source>
        <translation>Settle: seconds</translation>
    </message>
    <message>
        <source>Литров в баке: по счётчику, для строки вручную</source>
        <translation>Litres in the tank: by the meter, for a row by hand</translation>
    </message>
    <message>
        <source>Сеанс</source>
        <translation>Session</translation>
    </message>
    <message>
        <source>Порциями</source>
        <translation>In portions</translation>
    </message>
    <message>
        <source>Литры по счётчику</source>
        <translation>Litres by the meter</translation>
    </message>
    <message>
        <source>Второй датчик, адрес</source>
        <translation>Second sensor, address</translation>
    </message>
    <message>
        <source>Продолжить</source>
        <translation>Resume</translation>
    </message>
    <message>
        <source>Пауза</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>Отменить последнюю строку</source>
        <translation>Undo the last row</translation>
    </message>
    <message>
        <source>Строка вручную</source>
        <translation>Row by hand</translation>
    </message>
    <message>
        <source>Завершить</source>
        <translation>Finish</translation>
    </message>
    <message>
        <source>Записать в датчик</source>
        <translation>Write to the sensor</translation>
    </message>
    <message>
        <source>Сертификат</source>
        <translation>Certificate</translation>
    </message>
    <message>
        <source>Открыть сеанс...</source>
        <translation>Open a session...</translation>
    </message>
    <message>
        <source>Автомобиль</source>
        <translation>Vehicle</translation>
    </message>
    <message>
        <source>Строки</source>
        <translation>Rows</translation>
    </message>
    <message>
        <source>Кривая</source>
        <translation>Curve</translation>
    </message>
    <message>
        <source>График</source>
        <translation>Chart</translation>
    </message>
    <message>
        <source>%1 (адрес %2)</source>
        <translation>%1 (address %2)</translation>
    </message>
    <message>
        <source>Продолжить сеанс</source>
        <translation>Resume the session</translation>
    </message>
    <message>
        <source>Начать сеанс</source>
        <translation>Start the session</translation>
    </message>
    <message>
        <source>№</source>
        <translation>No.</translation>
    </message>
    <message>
        <source>Литры</source>
        <translation>Litres</translation>
    </message>
    <message>
        <source>°C</source>
        <translation>°C</translation>
    </message>
    <message>
        <source>Время</source>
        <translation>Time</translation>
    </message>
    <message>
        <source> (вручную)</source>
        <translation> (by hand)</translation>
    </message>
    <message>
        <source>Файл сеанса: %1</source>
        <translation>Session file: %1</translation>
    </message>
    <message>
        <source>Заполните данные бака и нажмите «Начать сеанс».</source>
        <translation>Fill in the tank&apos;s details and press &quot;Start the session&quot;.</translation>
    </message>
    <message>
        <source>Сеанс завершён: строк %1.</source>
        <translation>Session finished: %1 rows.</translation>
    </message>
    <message>
        <source>Сеанс не идёт: строк %1. «Продолжить сеанс» продолжает его.</source>
        <translation>Session not running: %1 rows. &quot;Resume the session&quot; goes on with it.</translation>
    </message>
    <message>
        <source>Пауза: строки не записываются.</source>
        <translation>Paused: no rows are taken.</translation>
    </message>
    <message>
        <source>Уровень успокоился: введите литры по счётчику больше %1 л.</source>
        <translation>The level has settled: type the meter&apos;s litres, more than %1 l.</translation>
    </message>
    <message>
        <source>Уровень успокаивается: осталось %1 с, разброс %2</source>
        <translation>The level is settling: %1 s left, spread %2</translation>
    </message>
    <message>
        <source>Ожидание: начальный уровень бака станет строкой %1 л.</source>
        <translation>Waiting: the tank&apos;s level at the start becomes the row at %1 l.</translation>
    </message>
    <message>
        <source>Залейте порцию: следующая строка %1 л.</source>
        <translation>Pour a portion: the next row is %1 l.</translation>
    </message>
    <message>
        <source>Залейте порцию и введите литры по счётчику.</source>
        <translation>Pour a portion and type the meter&apos;s litres.</translation>
    </message>
    <message>
        <source>Файл сеанса не записан: %1</source>
        <translation>The session file was not written: %1</translation>
    </message>
    <message>
        <source>Адрес %1: N %2, F %3, %4 °C%5</source>
        <translation>Address %1: N %2, F %3, %4 °C%5</translation>
    </message>
    <message>
        <source>, нестабилен</source>
        <translation>, unstable</translation>
    </message>
    <message>
        <source>Адрес %1: нет ответа (%2)</source>
        <translation>Address %1: no answer (%2)</translation>
    </message>
    <message>
        <source>строка %1: %2 л</source>
        <translation>row %1: %2 l</translation>
    </message>
    <message>
        <source>Строка %1 записана: %2 л</source>
        <translation>Row %1 taken: %2 l</translation>
    </message>
    <message>
        <source>Журнал измерений не пишется: %1</source>
        <translation>The readings log is not written: %1</translation>
    </message>
    <message>
        <source>Нет измерений: %1</source>
        <translation>No readings: %1</translation>
    </message>
    <message>
        <source>Есть незавершённый сеанс тарировки (%1, строк: %2). Продолжить его?</source>
        <translation>There is an unfinished tank calibration session (%1, rows: %2). Resume it?</translation>
    </message>
    <message>
        <source>Нет</source>
        <translation>No</translation>
    </message>
    <message>
        <source>строка</source>
        <translation>row</translation>
    </message>
    <message>
        <source>Датчик с адресом %1 не тот, что в сеансе (серийный номер %2, в сеансе %3)</source>
        <translation>The sensor at address %1 is not the session&apos;s (serial number %2, the session&apos;s %3)</translation>
    </message>
    <message>
        <source>Сеанс продолжен: строк %1</source>
        <translation>Session resumed: %1 rows</translation>
    </message>
    <message>
        <source>Укажите размер порции в литрах</source>
        <translation>Give the portion size in litres</translation>
    </message>
    <message>
        <source>Адрес второго датчика совпадает с адресом подключённого</source>
        <translation>The second sensor&apos;s address is the connected sensor&apos;s</translation>
    </message>
    <message>
        <source>адрес %1</source>
        <translation>address %1</translation>
    </message>
    <message>
        <source>Сеанс тарировки начат</source>
        <translation>Tank calibration session started</translation>
    </message>
    <message>
        <source>Строка %1 (%2 л) отменена</source>
        <translation>Row %1 (%2 l) undone</translation>
    </message>
    <message>
        <source>строка %1 вручную</source>
        <translation>row %1 by hand</translation>
    </message>
    <message>
        <source>Адрес %1: строк в таблице %2</source>
        <translation>Address %1: %2 rows in the table</translation>
    </message>
    <message>
        <source> (из %1, наибольшее отклонение %2 л)</source>
        <translation> (of %1, largest deviation %2 l)</translation>
    </message>
    <message>
        <source>: мало строк для таблицы</source>
        <translation>: too few rows for a table</translation>
    </message>
    <message>
        <source>, проверка пройдена</source>
        <translation>, check passed</translation>
    </message>
    <message>
        <source>Сеанс завершён: %1</source>
        <translation>Session finished: %1</translation>
    </message>
    <message>
        <source>запись таблицы сеанса</source>
        <translation>writing the session&apos;s table</translation>
    </message>
    <message>
        <source>Адрес %1: таблица не прошла проверку: %2</source>
        <translation>Address %1: the table did not pass the check: %2</translation>
    </message>
    <message>
        <source>Адрес %1: %2</source>
        <translation>Address %1: %2</translation>
    </message>
    <message>
        <source>Адрес %1: таблица записана, но прочитанная обратно не совпадает</source>
        <translation>Address %1: the table was written, but what was read back differs</translation>
    </message>
    <message>
        <source>таблица записана (адрес %1)</source>
        <translation>table written (address %1)</translation>
    </message>
    <message>
        <source>Таблица записана и прочитана обратно без расхождений: адрес %1</source>
        <translation>Table written and read back, no difference: address %1</translation>
    </message>
    <message>
        <source>Открыть сеанс тарировки</source>
        <translation>Open a tank calibration session</translation>
    </message>
    <message>
        <source>Сеанс тарировки (*.json)</source>
        <translation>Tank calibration session (*.json)</translation>
    </message>
    <message>
        <source>Замечания</source>
        <translation>Remarks</translation>
    </message>
    <message>
        <source>Подключён датчик заново: сеанс остановлен.</source>
        <translation>A sensor was connected anew: the session stopped.</translation>
    </message>
</context>
<context>
    <name>cli</name>
    <message>
        <source>Профиль: %1</source>
        <translation>Profile: %1</translation>
    </message>
    <message>
        <source>%1 на нескольких портах записал бы один файл с каждого порта: укажите в имени {serial} или {port}, например profile-{serial}.json</source>
        <translation>%1 on several ports would write one file from every port: put {serial} or {port} in the name, for example profile-{serial}.json</translation>
    </message>
    <message>
        <source>повторов чтения после потерянного или искаженного ответа (по умолчанию 2, 0 - без повторов)</source>
        <translation>reads sent again after a lost or spoiled answer (default 2, 0: none)</translation>
    </message>
    <message>
        <source>эхо адаптера RS-485: auto (распознать), on, off (по умолчанию auto)</source>
        <translation>the RS-485 adapter&apos;s echo: auto (detect), on, off (default auto)</translation>
    </message>
    <message>
        <source>Нет правильного ответа от датчика</source>
        <translation>No valid answer from the sensor</translation>
    </message>
    <message>
        <source>Не удалось прочитать настройки датчика</source>
        <translation>Could not read the sensor settings</translation>
    </message>
    <message>
        <source>Порт не найден</source>
        <translation>Port not found</translation>
    </message>
    <message>
        <source>Это не последовательный порт</source>
        <translation>Not a serial port</translation>
    </message>
    <message>
        <source>Пароль содержит ошибочные символы</source>
        <translation>The password contains invalid characters</translation>
    </message>
    <message>
        <source>Пароли не совпадают</source>
        <translation>The passwords do not match</translation>
    </message>
    <message>
        <source>Пароль не задан: укажите его в переменной окружения %1 или запустите программу в терминале</source>
        <translation>No password given: set it in the environment variable %1 or run the program in a terminal</translation>
    </message>
    <message>
        <source>Ошибка параметра (параметров): нужно 4500 &lt;= VDD &lt;= 5500, VMIN &lt; VMAX &lt; VDD, VMAX - VMIN &gt;= 1000 (мВ)</source>
        <translation>Parameter error: 4500 &lt;= VDD &lt;= 5500, VMIN &lt; VMAX &lt; VDD, VMAX - VMIN &gt;= 1000 (mV) are needed</translation>
    </message>
    <message>
        <source>Дельта вне диапазона [100 .. 10 000]</source>
        <translation>Delta out of range [100 .. 10 000]</translation>
    </message>
    <message>
        <source>Ошибка сброса настроек!</source>
        <translation>Settings reset failed!</translation>
    </message>
    <message>
        <source>Ошибка записи дельты</source>
        <translation>Delta write failed</translation>
    </message>
    <message>
        <source>Не удалось прочитать файл</source>
        <translation>Could not read the file</translation>
    </message>
    <message>
        <source>Не удалось записать файл</source>
        <translation>Could not write the file</translation>
    </message>
    <message>
        <source>Это не обычный файл</source>
        <translation>Not a regular file</translation>
    </message>
    <message>
        <source>Нет такого файла или каталога</source>
        <translation>No such file or directory</translation>
    </message>
    <message>
        <source>Отказано в доступе</source>
        <translation>Permission denied</translation>
    </message>
    <message>
        <source>Это каталог</source>
        <translation>Is a directory</translation>
    </message>
    <message>
        <source>Нет места на устройстве</source>
        <translation>No space left on device</translation>
    </message>
    <message>
        <source>%1: &apos;%2&apos; - не число</source>
        <translation>%1: &apos;%2&apos; is not a number</translation>
    </message>
    <message>
        <source>%1: %2 вне диапазона %3..%4</source>
        <translation>%1: %2 is out of range %3..%4</translation>
    </message>
    <message>
        <source>Скорость &apos;%1&apos; не из списка: 9600, 19200, 38400, 57600, 115200</source>
        <translation>speed &apos;%1&apos; is not one of 9600, 19200, 38400, 57600, 115200</translation>
    </message>
    <message>
        <source>%1: нужно on или off, дано &apos;%2&apos;</source>
        <translation>%1: expected on or off, got &apos;%2&apos;</translation>
    </message>
    <message>
        <source>%1: нужно аргументов: %2, дано: %3</source>
        <translation>%1 takes %2 argument(s), %3 given</translation>
    </message>
    <message>
        <source>%1: нужно значение</source>
        <translation>%1 needs a value</translation>
    </message>
    <message>
        <source>Команда не указана</source>
        <translation>no command given</translation>
    </message>
    <message>
        <source>Неизвестная команда &apos;%1&apos;</source>
        <translation>unknown command &apos;%1&apos;</translation>
    </message>
    <message>
        <source>Неизвестный параметр &apos;%1&apos;</source>
        <translation>unknown option &apos;%1&apos;</translation>
    </message>
    <message>
        <source>Нужен порт: --port PATH</source>
        <translation>--port PATH is required</translation>
    </message>
    <message>
        <source>%1: после --out нужно имя файла</source>
        <translation>%1: --out needs a file name</translation>
    </message>
    <message>
        <source>%1: лишний аргумент &apos;%2&apos;</source>
        <translation>%1: unexpected argument &apos;%2&apos;</translation>
    </message>
    <message>
        <source>search: без аргументов или --range FIRST LAST</source>
        <translation>search takes no arguments or --range FIRST LAST</translation>
    </message>
    <message>
        <source>%1: нужно %2, дано &apos;%3&apos;</source>
        <translation>%1: expected %2, got &apos;%3&apos;</translation>
    </message>
    <message>
        <source>%1 изменяет датчик: укажите его адрес, --address 0..254 (адрес 255 приняли бы все датчики на линии); адреса датчиков показывает fls-cli search</source>
        <translation>%1 changes the sensor: give its address, --address 0..254 (address 255 would reach every sensor on the line); fls-cli search shows the sensors&apos; addresses</translation>
    </message>
    <message>
        <source>Скорость порта изменена</source>
        <translation>Port speed changed</translation>
    </message>
    <message>
        <source>Калибровка по пустому баку - ОК!</source>
        <translation>Empty tank calibration - OK!</translation>
    </message>
    <message>
        <source>Калибровка по полному баку - ОК!</source>
        <translation>Full tank calibration - OK!</translation>
    </message>
    <message>
        <source>Сброс калибровки датчика - ОК!</source>
        <translation>Sensor calibration reset - OK!</translation>
    </message>
    <message>
        <source>Частота калибровки записана</source>
        <translation>Calibration frequency written</translation>
    </message>
    <message>
        <source>Тарировочная таблица в датчике очищена</source>
        <translation>The tank table in the sensor is cleared</translation>
    </message>
    <message>
        <source>Пароль пользователя сброшен</source>
        <translation>User password reset</translation>
    </message>
    <message>
        <source>Команда на перезагрузку отправлена</source>
        <translation>Restart command sent</translation>
    </message>
    <message>
        <source>Сброс настроек - ОК!</source>
        <translation>Settings reset - OK!</translation>
    </message>
    <message>
        <source>Новый серийник сохранен!</source>
        <translation>New serial number saved!</translation>
    </message>
    <message>
        <source>Новая дельта записана</source>
        <translation>New delta written</translation>
    </message>
    <message>
        <source>Пароль для изменения настроек: </source>
        <translation>Settings password: </translation>
    </message>
    <message>
        <source>Новый пароль: </source>
        <translation>New password: </translation>
    </message>
    <message>
        <source>Подтверждение: </source>
        <translation>Confirm: </translation>
    </message>
    <message>
        <source>Мастер-пароль: </source>
        <translation>Master password: </translation>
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
        <source>да</source>
        <translation>yes</translation>
    </message>
    <message>
        <source>нет</source>
        <translation>no</translation>
    </message>
    <message>
        <source>Режим по умолчанию: </source>
        <translation>Default mode: </translation>
    </message>
    <message>
        <source>Интервал выдачи: </source>
        <translation>Output interval: </translation>
    </message>
    <message>
        <source>Фильтрация, сек.: </source>
        <translation>Filtering, s: </translation>
    </message>
    <message>
        <source>Частотный выход: 30 Гц - </source>
        <translation>Frequency output: 30 Hz - </translation>
    </message>
    <message>
        <source>Режим загрузчика: </source>
        <translation>Bootloader mode: </translation>
    </message>
    <message>
        <source>Частота: </source>
        <translation>Frequency: </translation>
    </message>
    <message>
        <source>Стабильна: </source>
        <translation>Stable: </translation>
    </message>
    <message>
        <source>S/n: </source>
        <translation>S/n: </translation>
    </message>
    <message>
        <source>Fw: </source>
        <translation>Fw: </translation>
    </message>
    <message>
        <source>Подтяжка частотного выхода: </source>
        <translation>Frequency output pull-up: </translation>
    </message>
    <message>
        <source>Пустой бак: </source>
        <translation>Empty tank: </translation>
    </message>
    <message>
        <source>Полный бак: </source>
        <translation>Full tank: </translation>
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
        <source>Строк в тарировочной таблице: </source>
        <translation>Tank table lines: </translation>
    </message>
    <message>
        <source>Код ошибки калибровки: </source>
        <translation>Calibration error code: </translation>
    </message>
    <message>
        <source>Строка %1: %2 л, значение %3</source>
        <translation>Line %1: %2 l, value %3</translation>
    </message>
    <message>
        <source>Включений: </source>
        <translation>Power-ons: </translation>
    </message>
    <message>
        <source>Изменений настроек: </source>
        <translation>Settings changes: </translation>
    </message>
    <message>
        <source>Наработка, ч: </source>
        <translation>Operating time, h: </translation>
    </message>
    <message>
        <source>Запись %1: </source>
        <translation>Record %1: </translation>
    </message>
    <message>
        <source>Текущая дельта: </source>
        <translation>Current delta: </translation>
    </message>
    <message>
        <source>блок %1/%2</source>
        <translation>block %1/%2</translation>
    </message>
    <message>
        <source>Файл: </source>
        <translation>File: </translation>
    </message>
    <message>
        <source>Версия: </source>
        <translation>Version: </translation>
    </message>
    <message>
        <source>Дата сборки: </source>
        <translation>Build date: </translation>
    </message>
    <message>
        <source>Блоков: %1, к отправке: %2</source>
        <translation>Blocks: %1, to send: %2</translation>
    </message>
    <message>
        <source>Контрольная сумма: верна (%1)</source>
        <translation>Checksum: correct (%1)</translation>
    </message>
    <message>
        <source>Контрольная сумма: неверна (в файле %1, вычислена %2)</source>
        <translation>Checksum: wrong (%1 in the file, %2 computed)</translation>
    </message>
    <message>
        <source>%1 байт: больше %2 блоков по %3 байта, больше %4 байт</source>
        <translation>%1 bytes: more than %2 blocks of %3 bytes, more than %4 bytes</translation>
    </message>
    <message>
        <source>%1 байт: меньше %2 блоков по %3 байта, меньше %4 байт</source>
        <translation>%1 bytes: fewer than %2 blocks of %3 bytes, fewer than %4 bytes</translation>
    </message>
    <message>
        <source>%1 байт: не целое число блоков по %2 байта</source>
        <translation>%1 bytes: not a whole number of blocks of %2 bytes</translation>
    </message>
    <message>
        <source>версия, дата сборки, блоки и проверка контрольной суммы файла прошивки; код 0 только для файла, который можно отправить</source>
        <translation>version, build date, blocks and checksum verdict of a firmware file; exit 0 only for a file that can be sent</translation>
    </message>
    <message>
        <source>отправить файл прошивки через загрузчик датчика; файл, который нельзя отправить, - код 2, ничего не отправляется; код 0 только после принятого завершения</source>
        <translation>send a firmware file through the sensor&apos;s bootloader; a file that cannot be sent is exit 2 and nothing is sent; exit 0 only after an accepted finish</translation>
    </message>
    <message>
        <source>весь журнал изменений настроек текстовым отчётом; --out: сохранить его (UTF-8, CR LF) вместо вывода</source>
        <translation>the whole journal of settings changes as a text report; --out: save it (UTF-8, CR LF) instead of printing it</translation>
    </message>
    <message>
        <source>уровень N, частота F и температура; --watch: раз в секунду до Ctrl+C, код 1, если не удалось последнее чтение</source>
        <translation>level N, frequency F and temperature; --watch: once a second until Ctrl+C, exit 1 if the last reading failed</translation>
    </message>
    <message>
        <source>режим выдачи, интервал, фильтрация, максимум частоты, режим загрузчика</source>
        <translation>output mode, interval, filtering, frequency maximum, boot mode</translation>
    </message>
    <message>
        <source>частота измерения без обработки и её стабильность</source>
        <translation>raw measuring frequency and its stability</translation>
    </message>
    <message>
        <source>серийный номер</source>
        <translation>serial number</translation>
    </message>
    <message>
        <source>версия и дата прошивки</source>
        <translation>firmware version and date</translation>
    </message>
    <message>
        <source>подтяжка частотного выхода</source>
        <translation>pull-up of the frequency output</translation>
    </message>
    <message>
        <source>состояние калибровки, число строк тарировки, ошибка калибровки</source>
        <translation>calibration state, tank table line count, calibration error</translation>
    </message>
    <message>
        <source>частоты калибровки полного и пустого бака</source>
        <translation>calibration frequencies of the full and the empty tank</translation>
    </message>
    <message>
        <source>четыре строки тарировочной таблицы от START (0..124)</source>
        <translation>four tank table lines from START (0..124)</translation>
    </message>
    <message>
        <source>число включений, число изменений, наработка</source>
        <translation>power-on count, change count, operating time</translation>
    </message>
    <message>
        <source>одна запись журнала (ячейка 0..255)</source>
        <translation>one journal record (slot 0..255)</translation>
    </message>
    <message>
        <source>дельта усреднения</source>
        <translation>averaging delta</translation>
    </message>
    <message>
        <source>найти датчики на пяти скоростях: по одному широковещательному запросу или каждый адрес FIRST..LAST (0..254); не более 8 результатов</source>
        <translation>find sensors at the five speeds: one broadcast probe each, or every address FIRST..LAST (0..254); at most 8 results</translation>
    </message>
    <message>
        <source>тарировочная таблица датчика строками объём;значение или в файл FILE (.csv, .xls или .xlsx по расширению)</source>
        <translation>the sensor&apos;s tank table as volume;value lines, or saved to FILE (.csv, .xls or .xlsx by the extension)</translation>
    </message>
    <message>
        <source>записать таблицу из FILE (.csv: строки объём;значение, .xls или .xlsx: столбцы B и C под строкой заголовка) и её число строк; ошибочный файл - код 2, ничего не отправляется</source>
        <translation>write the table of FILE (.csv: volume;value lines, .xls or .xlsx: columns B and C under a header row) and commit its count; a faulty file is exit 2 and nothing is sent</translation>
    </message>
    <message>
        <source>проверить пароль настроек</source>
        <translation>check the settings password</translation>
    </message>
    <message>
        <source>новый сетевой адрес 0..254</source>
        <translation>new network address 0..254</translation>
    </message>
    <message>
        <source>новая скорость датчика; порт переходит на неё</source>
        <translation>new port speed of the sensor; the port follows</translation>
    </message>
    <message>
        <source>выдача по умолчанию: 0 нет, 1 двоичная, 2 символьная</source>
        <translation>default output: 0 none, 1 binary, 2 character</translation>
    </message>
    <message>
        <source>интервал выдачи %1..%2</source>
        <translation>output interval %1..%2</translation>
    </message>
    <message>
        <source>время фильтрации %1..%2 с и максимум частотного выхода %3..%4 Гц</source>
        <translation>filtering time %1..%2 s and frequency output maximum %3..%4 Hz</translation>
    </message>
    <message>
        <source>калибровка по пустому или полному баку или сброс калибровки</source>
        <translation>calibrate on the empty or the full tank, or reset the calibration</translation>
    </message>
    <message>
        <source>задать частоту калибровки вручную (0..%1 Гц)</source>
        <translation>set a calibration frequency by hand (0..%1 Hz)</translation>
    </message>
    <message>
        <source>очистить тарировочную таблицу в датчике</source>
        <translation>clear the tank table in the sensor</translation>
    </message>
    <message>
        <source>пересчитывает ли датчик уровень по своей тарировочной таблице</source>
        <translation>whether the sensor converts its level through its tank table</translation>
    </message>
    <message>
        <source>новый пароль настроек из FLS_NEW_PASSWORD (или с запросом)</source>
        <translation>new settings password from FLS_NEW_PASSWORD (or a prompt)</translation>
    </message>
    <message>
        <source>сбросить пароль настроек мастер-паролем FLS_MASTER_PASSWORD (или с запросом)</source>
        <translation>reset the settings password with FLS_MASTER_PASSWORD (or a prompt)</translation>
    </message>
    <message>
        <source>перезагрузить датчик</source>
        <translation>restart the sensor</translation>
    </message>
    <message>
        <source>вернуть заводские настройки; порт переходит на 19200</source>
        <translation>restore factory settings; the port follows to 19200</translation>
    </message>
    <message>
        <source>аналоговый выход в мВ: 4500&lt;=VDD&lt;=5500, VMIN&lt;VMAX&lt;VDD, VMAX-VMIN&gt;=1000</source>
        <translation>analog output in mV: 4500&lt;=VDD&lt;=5500, VMIN&lt;VMAX&lt;VDD, VMAX-VMIN&gt;=1000</translation>
    </message>
    <message>
        <source>записать серийный номер</source>
        <translation>write the serial number</translation>
    </message>
    <message>
        <source>записать дельту усреднения 100..10000</source>
        <translation>write the averaging delta 100..10000</translation>
    </message>
    <message>
        <source>[A] команда изменяет датчик, ей нужен --address 0..254: адрес 255 приняли бы
все датчики на линии (их показывает fls-cli search). [P] нужен пароль настроек.</source>
        <translation>[A] the command changes the sensor and needs --address 0..254: address 255 would reach
every sensor on the line (fls-cli search lists them). [P] it needs the settings password.</translation>
    </message>
    <message>
        <source>Пароли никогда не берутся из командной строки: пароль настроек - из FLS_PASSWORD,
новый пароль change-password - из FLS_NEW_PASSWORD, мастер-пароль - из
FLS_MASTER_PASSWORD. Если переменная не задана, а stdin - терминал, пароль
запрашивается без эха.</source>
        <translation>Passwords are never taken from the command line: the settings password comes from
FLS_PASSWORD, the new one of change-password from FLS_NEW_PASSWORD, the master password
from FLS_MASTER_PASSWORD. When one is unset and stdin is a terminal, it is asked for
without echo.</translation>
    </message>
    <message>
        <source>Код выхода: 0 датчик ответил и принял; 1 нет ответа, ошибочный ответ, отказ или
порт не открывается (сообщение в stderr; с --json и объект с &quot;ok&quot;: false в stdout);
2 ошибка командной строки, ничего не отправлено.</source>
        <translation>Exit status: 0 the sensor answered and accepted; 1 no answer, a bad answer, a refusal
or a port that cannot be opened (message on stderr; with --json also an object with
&quot;ok&quot;: false on stdout); 2 usage error, nothing sent.</translation>
    </message>
    <message>
        <source>Язык сообщений и справки - русский, если LC_ALL, LC_MESSAGES или LANG (первая
заданная) начинается с &quot;ru&quot;, иначе английский.</source>
        <translation>Messages and help are Russian when LC_ALL, LC_MESSAGES or LANG (the first one set)
starts with &quot;ru&quot;, English otherwise.</translation>
    </message>
    <message>
        <source>Использование:</source>
        <translation>Usage:</translation>
    </message>
    <message>
        <source>Параметры:</source>
        <translation>Options:</translation>
    </message>
    <message>
        <source>скорость линии: 9600 19200 38400 57600 115200 (по умолчанию 19200)</source>
        <translation>line speed, one of 9600 19200 38400 57600 115200 (default 19200)</translation>
    </message>
    <message>
        <source>сетевой адрес датчика, 0..255 (по умолчанию 255: любой датчик; только чтение)</source>
        <translation>network address of the sensor, 0..255 (default 255: any sensor; reads only)</translation>
    </message>
    <message>
        <source>один компактный объект JSON на результат или ошибку, по одному в строке</source>
        <translation>print one compact JSON object per result or failure, one per line</translation>
    </message>
    <message>
        <source>отладочные строки последовательной линии в stderr</source>
        <translation>print the serial link&apos;s debug lines on stderr</translation>
    </message>
    <message>
        <source>эта справка</source>
        <translation>show this help</translation>
    </message>
    <message>
        <source>версия программы</source>
        <translation>show the program&apos;s version</translation>
    </message>
    <message>
        <source>Команды:</source>
        <translation>Commands:</translation>
    </message>
    <message>
        <source>Поиск датчиков: %1 бод, адрес %2 (%3/%4)</source>
        <translation>Searching for sensors: %1 baud, address %2 (%3/%4)</translation>
    </message>
    <message>
        <source>Процесс для порта завершился аварийно</source>
        <translation>The worker process of the port ended abnormally</translation>
    </message>
    <message>
        <source>Процесс для порта не запустился</source>
        <translation>The worker process of the port did not start</translation>
    </message>
    <message>
        <source>Порт %1 указан дважды</source>
        <translation>port %1 is given twice</translation>
    </message>
    <message>
        <source>%1 --watch не выполняется на нескольких портах: запустите fls-cli для каждого порта отдельно</source>
        <translation>%1 --watch does not run on several ports: start one fls-cli for each port</translation>
    </message>
    <message>
        <source>%1 --out на нескольких портах записал бы один файл с каждого порта: укажите один --port</source>
        <translation>%1 --out on several ports would write one file from every port: give one --port</translation>
    </message>
    <message>
        <source>последовательный порт: путь устройства, например /dev/ttyUSB0, или псевдотерминал; можно повторить (см. ниже)</source>
        <translation>serial port: a device path such as /dev/ttyUSB0, or a pseudo-terminal; may be repeated (see below)</translation>
    </message>
    <message>
        <source>Несколько --port: команда выполняется на всех портах сразу, по процессу на порт.
Результаты - в порядке портов, каждый под строкой &quot;== ПОРТ ==&quot; (с --json в каждом
объекте &quot;port&quot;), сообщения - &quot;fls-cli: ПОРТ: ...&quot;. Код выхода 0, только если
успешно на всех портах. live --watch и --out FILE - только с одним портом.</source>
        <translation>Several --port: the command runs on all the ports at once, one process per port.
Results come in the order of the ports, each under a line &quot;== PORT ==&quot; (with --json,
&quot;port&quot; in every object), messages as &quot;fls-cli: PORT: ...&quot;. Exit status 0 only
when every port succeeded. live --watch and --out FILE take one port only.</translation>
    </message>
    <message>
        <source>Профиль датчика сохранен: %1</source>
        <translation>Sensor profile saved: %1</translation>
    </message>
    <message>
        <source>сохранить настройки и тарировочную таблицу датчика в профиль FILE (JSON); аналоговый выход и пересчет по таблице датчик не сообщает - только если заданы --dac и --use-table; {serial} и {port} в имени - серийный номер датчика и имя порта (на нескольких портах обязательно)</source>
        <translation>save the sensor&apos;s settings and tank table to the profile FILE (JSON); the sensor does not report its analog output nor whether it uses the table - saved only when --dac and --use-table give them; {serial} and {port} in the name stand for the sensor&apos;s serial number and the port&apos;s name (required on several ports)</translation>
    </message>
    <message>
        <source>что изменит применение профиля FILE: поле, сейчас, станет; ничего не записывается</source>
        <translation>what applying the profile FILE would change: field, now, after; nothing is written</translation>
    </message>
    <message>
        <source>записать в датчик то, что отличается от профиля FILE, и прочитать все обратно; код 0 только если датчик совпадает с профилем; ошибочный файл - код 2, ничего не отправляется</source>
        <translation>write to the sensor what differs from the profile FILE and read everything back; exit 0 only when the sensor equals the profile; a faulty file - exit 2, nothing sent</translation>
    </message>
    <message>
        <source>или сервер порта: tcp://УЗЕЛ:ПОРТ (TCP как есть, скорость задается на сервере) или rfc2217://УЗЕЛ:ПОРТ (RFC 2217); без шифрования</source>
        <translation>or a serial server: tcp://HOST:PORT (raw TCP, the speed is set on the server) or rfc2217://HOST:PORT (RFC 2217); not encrypted</translation>
    </message>
    <message>
        <source>RS-485: направление переключает драйвер порта (задержки RTS - fls.ini [Port]); адаптер, который делает это сам, работает как прежде</source>
        <translation>RS-485: the port&apos;s driver switches the direction (RTS delays in fls.ini [Port]); an adapter that does it itself works as before</translation>
    </message>
    <message>
        <source>Контрольная сумма таблицы (CRC-32): %1</source>
        <translation>Table checksum (CRC-32): %1</translation>
    </message>
    <message>
        <source>%1: после %2 нужно значение</source>
        <translation>%1: a value is needed after %2</translation>
    </message>
    <message>
        <source>Строка %1: %2 л, %3</source>
        <translation>Row %1: %2 l, %3</translation>
    </message>
    <message>
        <source>%1: нужен --portion ЛИТРЫ</source>
        <translation>%1: --portion LITRES is needed</translation>
    </message>
    <message>
        <source>%1: нужен --out ФАЙЛ</source>
        <translation>%1: --out FILE is needed</translation>
    </message>
    <message>
        <source>%1: --value: нужно N или F, дано &apos;%2&apos;</source>
        <translation>%1: --value: N or F is needed, given &apos;%2&apos;</translation>
    </message>
    <message>
        <source>tank-session: нужен --address датчика (0..254)</source>
        <translation>tank-session: the sensor&apos;s --address (0..254) is needed</translation>
    </message>
    <message>
        <source>tank-session: --second-address совпадает с --address</source>
        <translation>tank-session: --second-address is the same as --address</translation>
    </message>
    <message>
        <source>Сеанс в файле %1 уже завершён: укажите другой файл</source>
        <translation>The session in the file %1 is already finished: give another file</translation>
    </message>
    <message>
        <source>Сеанс в файле %1 записан для других адресов датчиков</source>
        <translation>The session in the file %1 was recorded for other sensor addresses</translation>
    </message>
    <message>
        <source>Датчик с адресом %1: %2</source>
        <translation>The sensor at address %1: %2</translation>
    </message>
    <message>
        <source>Сеанс продолжен: строк в файле %1</source>
        <translation>Session resumed: %1 rows in the file</translation>
    </message>
    <message>
        <source>Уровень успокаивается: осталось %1 с, разброс %2</source>
        <translation>The level is settling: %1 s left, spread %2</translation>
    </message>
    <message>
        <source>Ожидание налива: N %1</source>
        <translation>Waiting for a pour: N %1</translation>
    </message>
    <message>
        <source>Нет ответа датчика</source>
        <translation>The sensor does not answer</translation>
    </message>
    <message>
        <source>Сеанс остановлен: строк в файле %1</source>
        <translation>Session stopped: %1 rows in the file</translation>
    </message>
    <message>
        <source>%1: нужен --out ФАЙЛ.pdf</source>
        <translation>%1: --out FILE.pdf is needed</translation>
    </message>
    <message>
        <source>%1: --lang: нужно ru или en, дано &apos;%2&apos;</source>
        <translation>%1: --lang: ru or en is needed, given &apos;%2&apos;</translation>
    </message>
    <message>
        <source>Сертификат сохранён: %1 (страниц: %2)</source>
        <translation>Certificate saved: %1 (pages: %2)</translation>
    </message>
    <message>
        <source>тарировка бака проливом: строка по каждому успокоившемуся подъёму уровня, файл сеанса после каждой строки; Ctrl+C - стоп, файл цел, повторный запуск продолжает</source>
        <translation>tank calibration by pouring: a row for each settled rise of the level, the session file after every row; Ctrl+C stops, the file stays whole, a new run goes on</translation>
    </message>
    <message>
        <source>сертификат тарировки (PDF) из файла сеанса; порт не нужен</source>
        <translation>the calibration certificate (PDF) of a session file; no port needed</translation>
    </message>
    <message>
        <source>Датчик с адресом %1 не тот, что в сеансе %2 (серийный номер %3, в сеансе %4)</source>
        <translation>The sensor at address %1 is not the one of the session %2 (serial number %3, the session&apos;s %4)</translation>
    </message>
    <message>
        <source>%1: нужно число больше 0, дано &apos;%2&apos;</source>
        <translation>%1: a number above 0 is needed, given &apos;%2&apos;</translation>
    </message>
    <message>
        <source>%1: нужен %2</source>
        <translation>%1: %2 is needed</translation>
    </message>
    <message>
        <source>%1: таблица записывается в файл .csv, .xls или .xlsx, не в stdout</source>
        <translation>%1: the table goes to a .csv, .xls or .xlsx file, not to stdout</translation>
    </message>
    <message>
        <source>Таблица записана в %1: строк %2</source>
        <translation>Table written to %1: %2 rows</translation>
    </message>
    <message>
        <source>%1: %2 не относится к форме %3</source>
        <translation>%1: %2 does not apply to the shape %3</translation>
    </message>
    <message>
        <source>%1: форме %2 нужен %3 ММ</source>
        <translation>%1: the shape %2 needs %3 MM</translation>
    </message>
    <message>
        <source>%1: --fmax только с --value f</source>
        <translation>%1: --fmax only with --value f</translation>
    </message>
    <message>
        <source>Коэффициент по замерам %1: %2</source>
        <translation>Factor from the measurements %1: %2</translation>
    </message>
    <message>
        <source>  значение %1: налито %2 л, по таблице %3 л, ошибка %4 л (%5 %)</source>
        <translation>  value %1: poured %2 l, by the table %3 l, error %4 l (%5 %)</translation>
    </message>
    <message>
        <source>Наибольшая ошибка по замерам: %1 л</source>
        <translation>Largest error over the measurements: %1 l</translation>
    </message>
    <message>
        <source>Объём на последней строке: %1 л (высота у датчика %2..%3 мм)</source>
        <translation>Volume at the last row: %1 l (height at the sensor %2..%3 mm)</translation>
    </message>
    <message>
        <source>Строк пропущено: %1 (после округления они повторили бы объём или значение соседней строки)</source>
        <translation>Rows left out: %1 (after rounding they would repeat the volume or the value of a neighbouring row)</translation>
    </message>
    <message>
        <source>Перекрытие: %1..%2 л, сравнено строк: %3</source>
        <translation>Overlap: %1..%2 l, rows compared: %3</translation>
    </message>
    <message>
        <source>Расхождение в перекрытии: наибольшее %1 л, среднее %2 л</source>
        <translation>Mismatch in the overlap: largest %1 l, mean %2 l</translation>
    </message>
    <message>
        <source>Объединённая таблица из %1 строк сокращена до %2, наибольшая ошибка %3 л</source>
        <translation>Merged table of %1 rows cut to %2, largest error %3 l</translation>
    </message>
    <message>
        <source>Строк пропущено: %1 (у края перекрытия их уже прошло среднее двух таблиц, или после округления они повторили бы соседнюю)</source>
        <translation>Rows left out: %1 (at the edge of the overlap the mean of the two tables had already passed them, or after rounding they would repeat a neighbouring row)</translation>
    </message>
    <message>
        <source>Строка %1: значение %2, %3 л -&gt; %4 л (%5)</source>
        <translation>Row %1: value %2, %3 l -&gt; %4 l (%5)</translation>
    </message>
    <message>
        <source>Наибольшее изменение: %1 л</source>
        <translation>Largest change: %1 l</translation>
    </message>
    <message>
        <source>Оставлено строк: %1 из %2, наибольшая ошибка %3 л</source>
        <translation>Rows kept: %1 of %2, largest error %3 l</translation>
    </message>
    <message>
        <source>%1: нужен один знак (не буква, не цифра, не знак числа, не кавычка) или tab, semicolon, comma, space; дано &apos;%2&apos;</source>
        <translation>%1: expected one character (not a letter, a digit, a number sign or a quote) or tab, semicolon, comma, space; got &apos;%2&apos;</translation>
    </message>
    <message>
        <source>%1: %2 не относится к формату %3</source>
        <translation>%1: %2 does not apply to the format %3</translation>
    </message>
    <message>
        <source>%1: разделитель совпадает с десятичным знаком &apos;%2&apos;</source>
        <translation>%1: the separator is the same as the decimal mark &apos;%2&apos;</translation>
    </message>
    <message>
        <source>%1: --serial: управляющие знаки не допускаются</source>
        <translation>%1: --serial: control characters are not allowed</translation>
    </message>
    <message>
        <source>%1: --date: нужна дата ГГГГ-ММ-ДД, дано &apos;%2&apos;</source>
        <translation>%1: --date: a date YYYY-MM-DD is needed, given &apos;%2&apos;</translation>
    </message>
    <message>
        <source>%1: в таблице нужно не меньше двух строк</source>
        <translation>%1: the table needs at least two rows</translation>
    </message>
    <message>
        <source>Таблица выгружена в %1 (%2): строк %3</source>
        <translation>Table exported to %1 (%2): %3 rows</translation>
    </message>
    <message>
        <source>таблица объёма по форме бака (без пролива), с --measured - подогнанная к налитым точкам; в FILE (.csv, .xls или .xlsx); порт не нужен; ошибка параметров - код 2, бак, который нельзя рассчитать, - код 1, файл не записывается</source>
        <translation>volume table from the tank&apos;s shape (no pouring), with --measured fitted to poured points; to FILE (.csv, .xls or .xlsx); no port needed; bad parameters exit 2, a tank that cannot be computed exit 1, no file written</translation>
    </message>
    <message>
        <source>объединить две частичные таблицы одного датчика по перекрытию объёмов, показать расхождение в перекрытии; порт не нужен; без перекрытия - код 1, файл не записывается</source>
        <translation>join two partial tables of one sensor by their overlapping volumes, showing the mismatch there; no port needed; no overlap: exit 1, no file written</translation>
    </message>
    <message>
        <source>монотонное сглаживание литров таблицы (окно N строк, по умолчанию 5; значения должны возрастать, литры в книге .xls/.xlsx могут падать), изменение каждой строки; порт не нужен; окно шире таблицы - код 1, файл не записывается</source>
        <translation>monotone smoothing of the table&apos;s litres (window N rows, default 5; values must rise, litres in an .xls/.xlsx workbook may fall), the change of every row; no port needed; a window wider than the table: exit 1, no file written</translation>
    </message>
    <message>
        <source>сократить таблицу до N строк с наименьшей ошибкой (с --max-error - до наименьшего числа строк с ошибкой не больше L литров); порт не нужен; граница не достигнута - код 1, файл не записывается</source>
        <translation>cut the table to N rows with the smallest error (with --max-error: to the fewest rows within L litres); no port needed; bound not reached: exit 1, no file written</translation>
    </message>
    <message>
        <source>таблица для платформ мониторинга: X/Y CSV, текст &quot;X Y&quot;, пары JSON, отрезки X/a/b; в FILE или, без --out и с --out -, в stdout; порт не нужен</source>
        <translation>table for tracking platforms: X/Y CSV, &quot;X Y&quot; text, JSON pairs, X/a/b segments; to FILE or, without --out or with --out -, to stdout; no port needed</translation>
    </message>
    <message>
        <source>История: %1</source>
        <translation>History: %1</translation>
    </message>
    <message>
        <source>--since: нужна дата ГГГГ-ММ-ДД, дано &apos;%1&apos;</source>
        <translation>--since: a date YYYY-MM-DD is needed, given &apos;%1&apos;</translation>
    </message>
    <message>
        <source>датчик %1</source>
        <translation>sensor %1</translation>
    </message>
    <message>
        <source>Событий нет</source>
        <translation>No events</translation>
    </message>
    <message>
        <source>Событий записано в %1: %2</source>
        <translation>Events written to %1: %2</translation>
    </message>
    <message>
        <source>Сервер истории не задан: --records, FLS_RECORDS или [Records] Server в fls.ini</source>
        <translation>No history server set: --records, FLS_RECORDS or [Records] Server in fls.ini</translation>
    </message>
    <message>
        <source>Схема истории создана на сервере</source>
        <translation>History schema created on the server</translation>
    </message>
    <message>
        <source>Отправлено событий: %1, получено: %2</source>
        <translation>Events sent: %1, received: %2</translation>
    </message>
    <message>
        <source>история обслуживания этого компьютера, новые события первыми; порт не нужен</source>
        <translation>this computer&apos;s service history, newest events first; no port needed</translation>
    </message>
    <message>
        <source>отправить события на сервер истории (--records или FLS_RECORDS) и получить события коллег; порт не нужен</source>
        <translation>send events to the history server (--records or FLS_RECORDS) and fetch the colleagues&apos; events; no port needed</translation>
    </message>
    <message>
        <source>события истории в файл CSV; порт не нужен</source>
        <translation>history events to a CSV file; no port needed</translation>
    </message>
    <message>
        <source>серийный номер датчика не прочитан, событие не записано</source>
        <translation>the sensor&apos;s serial number was not read, the event is not recorded</translation>
    </message>
</context>
</TS>
