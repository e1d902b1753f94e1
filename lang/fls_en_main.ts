<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
<context>
    <name>AppSettings</name>
    <message>
        <location filename="../src/core/fls_settings.cpp" line="47"/>
        <source>ООО «Палмир Системс»</source>
        <translation>Palmir Systems LLC</translation>
    </message>
    <message>
        <location filename="../src/core/fls_settings.cpp" line="48"/>
        <source>г. Энск, ул. Приборная, д. 1</source>
        <translation>1 Pribornaya St., Ensk</translation>
    </message>
    <message>
        <location filename="../src/ui/app_settings.cpp" line="60"/>
        <source>Конфигуратор ДУТ Palmir</source>
        <translation>Palmir FLS configurator</translation>
    </message>
</context>
<context>
    <name>TCalibrationPage</name>
    <message>
        <location filename="../src/ui/main/pages/calibration_page.cpp" line="188"/>
        <source>Калибровка датчика</source>
        <translation>Sensor calibration</translation>
    </message>
    <message>
        <location filename="../src/ui/main/pages/calibration_page.cpp" line="190"/>
        <source>Калибровка по полному баку</source>
        <translation>Calibration on a full tank</translation>
    </message>
    <message>
        <location filename="../src/ui/main/pages/calibration_page.cpp" line="191"/>
        <source>Калибровка по пустому баку</source>
        <translation>Calibration on an empty tank</translation>
    </message>
    <message>
        <location filename="../src/ui/main/pages/calibration_page.cpp" line="193"/>
        <source>Нажмите, чтобы вручную изменить частоту калибровки</source>
        <translation>Click to change the calibration frequency by hand</translation>
    </message>
    <message>
        <location filename="../src/ui/main/pages/calibration_page.cpp" line="232"/>
        <source>Уровень нестабилен</source>
        <translation>Level unstable</translation>
    </message>
    <message>
        <location filename="../src/ui/main/pages/calibration_page.cpp" line="330"/>
        <source>Ручная калибровка - ОК!</source>
        <translation>Manual calibration - OK!</translation>
    </message>
</context>
<context>
    <name>TFAbout</name>
    <message>
        <location filename="../src/ui/dialogs/UAbout.cpp" line="99"/>
        <source>О программе</source>
        <translation>About</translation>
    </message>
    <message>
        <location filename="../src/ui/dialogs/UAbout.cpp" line="100"/>
        <source>Закрыть окно</source>
        <translation>Close the window</translation>
    </message>
    <message>
        <location filename="../src/ui/dialogs/UAbout.cpp" line="101"/>
        <location filename="../src/ui/dialogs/UAbout.cpp" line="102"/>
        <source>Перейти на сайт компании</source>
        <translation>Go to the company&apos;s web site</translation>
    </message>
</context>
<context>
    <name>TFMain</name>
    <message>
        <location filename="../src/ui/main/UMain.cpp" line="130"/>
        <source>ДАТЧИК  УРОВНЯ  ТОПЛИВА  PALMIR</source>
        <translation>FUEL  LEVEL  SENSOR  PALMIR</translation>
    </message>
    <message>
        <location filename="../src/ui/main/UMain.cpp" line="131"/>
        <source>Переключить язык интерфейса</source>
        <translation>Switch the interface language</translation>
    </message>
    <message>
        <location filename="../src/ui/main/UMain.cpp" line="132"/>
        <source>О программе</source>
        <translation>About</translation>
    </message>
    <message>
        <location filename="../src/ui/main/UMain.cpp" line="133"/>
        <source>Свернуть</source>
        <translation>Minimise</translation>
    </message>
    <message>
        <location filename="../src/ui/main/UMain.cpp" line="134"/>
        <source>Закрыть программу</source>
        <translation>Close the program</translation>
    </message>
    <message>
        <location filename="../src/ui/main/UMain.cpp" line="135"/>
        <source>Перейти на сайт компании</source>
        <translation>Go to the company&apos;s web site</translation>
    </message>
    <message>
        <location filename="../src/ui/main/UMain.cpp" line="136"/>
        <source>Логи</source>
        <translation>Logs</translation>
    </message>
    <message>
        <location filename="../src/ui/main/UMain.cpp" line="137"/>
        <source>Статус сообщения</source>
        <translation>Message status</translation>
    </message>
    <message>
        <location filename="../src/ui/main/UMain.cpp" line="138"/>
        <source>Статус подключения к дисплею</source>
        <translation>Connection status</translation>
    </message>
</context>
<context>
    <name>TGeneralPage</name>
    <message>
        <location filename="../src/ui/main/pages/general_page.cpp" line="228"/>
        <source>Данные</source>
        <translation>Data</translation>
    </message>
    <message>
        <location filename="../src/ui/main/pages/general_page.cpp" line="230"/>
        <source>Защита настроек</source>
        <translation>Settings protection</translation>
    </message>
    <message>
        <location filename="../src/ui/main/pages/general_page.cpp" line="231"/>
        <source>Введите пароль </source>
        <translation>Enter password </translation>
    </message>
    <message>
        <location filename="../src/ui/main/pages/general_page.cpp" line="234"/>
        <source>Адрес датчика</source>
        <translation>Sensor address</translation>
    </message>
    <message>
        <location filename="../src/ui/main/pages/general_page.cpp" line="236"/>
        <source>Новый адрес:</source>
        <translation>New address:</translation>
    </message>
    <message>
        <location filename="../src/ui/main/pages/general_page.cpp" line="238"/>
        <source>Параметры</source>
        <translation>Parameters</translation>
    </message>
    <message>
        <location filename="../src/ui/main/pages/general_page.cpp" line="239"/>
        <source>Скорость порта</source>
        <translation>Port baud rate</translation>
    </message>
    <message>
        <location filename="../src/ui/main/pages/general_page.cpp" line="240"/>
        <source>Режим по умолчанию</source>
        <translation>Default mode</translation>
    </message>
    <message>
        <location filename="../src/ui/main/pages/general_page.cpp" line="245"/>
        <source>Интервал выдачи</source>
        <translation>Output interval</translation>
    </message>
    <message>
        <location filename="../src/ui/main/pages/general_page.cpp" line="246"/>
        <source>Фильтрация, сек.</source>
        <translation>Filtering, s</translation>
    </message>
    <message>
        <location filename="../src/ui/main/pages/general_page.cpp" line="247"/>
        <source>Частотный выход</source>
        <translation>Frequency output</translation>
    </message>
    <message>
        <location filename="../src/ui/main/pages/general_page.cpp" line="248"/>
        <source>30 Гц -</source>
        <translation>30 Hz -</translation>
    </message>
    <message>
        <location filename="../src/ui/main/pages/general_page.cpp" line="249"/>
        <source>Гц</source>
        <translation>Hz</translation>
    </message>
    <message>
        <location filename="../src/ui/main/pages/general_page.cpp" line="252"/>
        <source>Уровень</source>
        <translation>Level</translation>
    </message>
    <message>
        <location filename="../src/ui/main/pages/general_page.cpp" line="265"/>
        <source>Температура :</source>
        <translation>Temperature :</translation>
    </message>
    <message>
        <location filename="../src/ui/main/pages/general_page.cpp" line="274"/>
        <source>Текущий адрес:</source>
        <translation>Current address:</translation>
    </message>
</context>
<context>
    <name>TJournalPage</name>
    <message>
        <location filename="../src/ui/main/pages/journal_page.cpp" line="71"/>
        <location filename="../src/ui/main/pages/journal_page.cpp" line="146"/>
        <source>Сохранить журнал</source>
        <translation>Save journal</translation>
    </message>
    <message>
        <location filename="../src/ui/main/pages/journal_page.cpp" line="72"/>
        <location filename="../src/ui/main/pages/journal_page.cpp" line="146"/>
        <source>Текстовые файлы (*.txt)</source>
        <translation>Text files (*.txt)</translation>
    </message>
    <message>
        <location filename="../src/ui/main/pages/journal_page.cpp" line="134"/>
        <source>ОК</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>TServicePage</name>
    <message>
        <location filename="../src/ui/main/pages/service_page.cpp" line="132"/>
        <source>Изменить пароль для защиты настроек датчика</source>
        <translation>Change the password that protects the sensor&apos;s settings</translation>
    </message>
    <message>
        <location filename="../src/ui/main/pages/service_page.cpp" line="132"/>
        <source>Сброс пароля пользователя с помощью мастер-пароля</source>
        <translation>Reset the user password with the master password</translation>
    </message>
    <message>
        <location filename="../src/ui/main/pages/service_page.cpp" line="133"/>
        <source>Обновление программного обеспечения датчика</source>
        <translation>Update the sensor&apos;s firmware</translation>
    </message>
    <message>
        <location filename="../src/ui/main/pages/service_page.cpp" line="133"/>
        <source>Сброс настроек датчика к заводским установкам</source>
        <translation>Reset the sensor&apos;s settings to the factory defaults</translation>
    </message>
    <message>
        <location filename="../src/ui/main/pages/service_page.cpp" line="134"/>
        <source>Отправить в датчик команду на перезагрузку</source>
        <translation>Send the sensor the command to restart</translation>
    </message>
    <message>
        <location filename="../src/ui/main/pages/service_page.cpp" line="136"/>
        <source>Параметры аналогового выхода</source>
        <translation>Analog output parameters</translation>
    </message>
    <message>
        <location filename="../src/ui/main/pages/service_page.cpp" line="138"/>
        <source>Напряжение питания АЦП (Vdd), мв</source>
        <translation>ADC supply voltage (Vdd), mV</translation>
    </message>
    <message>
        <location filename="../src/ui/main/pages/service_page.cpp" line="138"/>
        <source>Минимальное напряжение (VMin, пустой бак), мв</source>
        <translation>Minimum voltage (VMin, empty tank), mV</translation>
    </message>
    <message>
        <location filename="../src/ui/main/pages/service_page.cpp" line="139"/>
        <source>Максимальное напряжение (VMax, полный бак), мв</source>
        <translation>Maximum voltage (VMax, full tank), mV</translation>
    </message>
</context>
</TS>
