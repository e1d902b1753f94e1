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
</TS>
