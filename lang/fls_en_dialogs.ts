<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
<context>
    <name>BorderlessDialog</name>
    <message>
        <location filename="../src/ui/dialogs/borderless_dialog.cpp" line="46"/>
        <location filename="../src/ui/dialogs/borderless_dialog.cpp" line="114"/>
        <source>Закрыть окно</source>
        <translation>Close window</translation>
    </message>
</context>
<context>
    <name>TFCalibFreqChange</name>
    <message>
        <location filename="../src/ui/dialogs/UCalibFreqChange.cpp" line="92"/>
        <source>Ручная калибровка</source>
        <translation>Manual calibration</translation>
    </message>
    <message>
        <location filename="../src/ui/dialogs/UCalibFreqChange.cpp" line="93"/>
        <source>Закрыть окно</source>
        <translation>Close window</translation>
    </message>
</context>
<context>
    <name>TFDevSel</name>
    <message>
        <location filename="../src/ui/dialogs/UDevSel.cpp" line="229"/>
        <source>Поиск и выбор датчика</source>
        <translation>Sensor search and selection</translation>
    </message>
    <message>
        <location filename="../src/ui/dialogs/UDevSel.cpp" line="230"/>
        <source>Настройка COM-порта</source>
        <translation>COM port settings</translation>
    </message>
    <message>
        <location filename="../src/ui/dialogs/UDevSel.cpp" line="231"/>
        <source>Обновить список портов</source>
        <translation>Refresh the port list</translation>
    </message>
    <message>
        <location filename="../src/ui/dialogs/UDevSel.cpp" line="232"/>
        <source>Режим поиска:</source>
        <translation>Search mode:</translation>
    </message>
    <message>
        <location filename="../src/ui/dialogs/UDevSel.cpp" line="235"/>
        <source>Обнаруженные датчики</source>
        <translation>Sensors found</translation>
    </message>
</context>
<context>
    <name>TFFWUpd</name>
    <message>
        <location filename="../src/ui/dialogs/UFwUpd.cpp" line="106"/>
        <source>Закрыть окно</source>
        <translation>Close window</translation>
    </message>
    <message>
        <location filename="../src/ui/dialogs/UFwUpd.cpp" line="107"/>
        <source>Укажите файл прошивки:</source>
        <translation>Choose the firmware file:</translation>
    </message>
</context>
<context>
    <name>TFLogs</name>
    <message>
        <location filename="../src/ui/dialogs/ULogs.cpp" line="97"/>
        <source>Список компортов</source>
        <translation>COM port list</translation>
    </message>
    <message>
        <location filename="../src/ui/dialogs/ULogs.cpp" line="98"/>
        <source>Тест связи</source>
        <translation>Link test</translation>
    </message>
    <message>
        <location filename="../src/ui/dialogs/ULogs.cpp" line="99"/>
        <source>Очистить логи</source>
        <translation>Clear logs</translation>
    </message>
    <message>
        <location filename="../src/ui/dialogs/ULogs.cpp" line="100"/>
        <source>Поиск устройств</source>
        <translation>Device search</translation>
    </message>
    <message>
        <location filename="../src/ui/dialogs/ULogs.cpp" line="102"/>
        <source>Послать буфер</source>
        <translation>Send buffer</translation>
    </message>
    <message>
        <location filename="../src/ui/dialogs/ULogs.cpp" line="143"/>
        <source>Доступные порты: </source>
        <translation>Available ports: </translation>
    </message>
</context>
<context>
    <name>TFMasterPwd</name>
    <message>
        <location filename="../src/ui/dialogs/UMasterPwd.cpp" line="41"/>
        <location filename="../src/ui/dialogs/UMasterPwd.cpp" line="80"/>
        <source>Мастер-пароль</source>
        <translation>Master password</translation>
    </message>
    <message>
        <location filename="../src/ui/dialogs/UMasterPwd.cpp" line="75"/>
        <source>Сброс пароля</source>
        <translation>Password reset</translation>
    </message>
    <message>
        <location filename="../src/ui/dialogs/UMasterPwd.cpp" line="76"/>
        <source>Закрыть окно</source>
        <translation>Close window</translation>
    </message>
    <message>
        <location filename="../src/ui/dialogs/UMasterPwd.cpp" line="77"/>
        <source>Мастер-пароль используется для</source>
        <translation>The master password restores</translation>
    </message>
    <message>
        <location filename="../src/ui/dialogs/UMasterPwd.cpp" line="78"/>
        <source>восстановления доступа к датчику</source>
        <translation>access to the sensor</translation>
    </message>
    <message>
        <location filename="../src/ui/dialogs/UMasterPwd.cpp" line="79"/>
        <source>в случае утери пароля пользователя.</source>
        <translation>if the user password is lost.</translation>
    </message>
</context>
<context>
    <name>TFMyMsgDlg</name>
    <message>
        <location filename="../src/ui/dialogs/UMyMsgDlg.cpp" line="67"/>
        <location filename="../src/ui/dialogs/UMyMsgDlg.cpp" line="90"/>
        <source>Закрыть окно</source>
        <translation>Close window</translation>
    </message>
    <message>
        <location filename="../src/ui/dialogs/UMyMsgDlg.cpp" line="79"/>
        <source>Не инициализировано</source>
        <translation>Not initialised</translation>
    </message>
    <message>
        <location filename="../src/ui/dialogs/UMyMsgDlg.cpp" line="80"/>
        <source>Текст сообщения не задан</source>
        <translation>No message text set</translation>
    </message>
    <message>
        <location filename="../src/ui/dialogs/UMyMsgDlg.cpp" line="82"/>
        <source>Отмена</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>TFPwdChange</name>
    <message>
        <location filename="../src/ui/dialogs/UPwdChange.cpp" line="98"/>
        <location filename="../src/ui/dialogs/UPwdChange.cpp" line="139"/>
        <source>Текущий пароль</source>
        <translation>Current password</translation>
    </message>
    <message>
        <location filename="../src/ui/dialogs/UPwdChange.cpp" line="100"/>
        <location filename="../src/ui/dialogs/UPwdChange.cpp" line="140"/>
        <source>Новый пароль</source>
        <translation>New password</translation>
    </message>
    <message>
        <location filename="../src/ui/dialogs/UPwdChange.cpp" line="102"/>
        <location filename="../src/ui/dialogs/UPwdChange.cpp" line="141"/>
        <source>Подтверждение</source>
        <translation>Confirmation</translation>
    </message>
    <message>
        <location filename="../src/ui/dialogs/UPwdChange.cpp" line="137"/>
        <source>Изменение пароля</source>
        <translation>Password change</translation>
    </message>
    <message>
        <location filename="../src/ui/dialogs/UPwdChange.cpp" line="138"/>
        <source>Закрыть окно</source>
        <translation>Close window</translation>
    </message>
</context>
<context>
    <name>TLoggingPage</name>
    <message>
        <location filename="../src/ui/main/pages/logging_page.cpp" line="73"/>
        <source>Логирование</source>
        <translation>Logging</translation>
    </message>
    <message>
        <location filename="../src/ui/main/pages/logging_page.cpp" line="74"/>
        <source>Логирование тарировки двух ДУТ в файл</source>
        <translation>Logging the taring of two FLS to a file</translation>
    </message>
    <message>
        <location filename="../src/ui/main/pages/logging_page.cpp" line="81"/>
        <source>ДУТ-%1     (19200, addr=%2)</source>
        <translation>FLS-%1     (19200, addr=%2)</translation>
    </message>
    <message>
        <location filename="../src/ui/main/pages/logging_page.cpp" line="176"/>
        <source>Уровень (N) :</source>
        <translation>Level (N) :</translation>
    </message>
    <message>
        <location filename="../src/ui/main/pages/logging_page.cpp" line="177"/>
        <source>Частота (F) :</source>
        <translation>Frequency (F) :</translation>
    </message>
    <message>
        <location filename="../src/ui/main/pages/logging_page.cpp" line="178"/>
        <source>Температура : ----</source>
        <translation>Temperature : ----</translation>
    </message>
    <message>
        <location filename="../src/ui/main/pages/logging_page.cpp" line="223"/>
        <location filename="../src/ui/main/pages/logging_page.cpp" line="241"/>
        <source>Ошибка записи в файл лога</source>
        <translation>Error writing the log file</translation>
    </message>
</context>
<context>
    <name>TTechnologicalPage</name>
    <message>
        <location filename="../src/ui/main/pages/technological_page.cpp" line="70"/>
        <source>Служебно</source>
        <translation>Technological</translation>
    </message>
    <message>
        <location filename="../src/ui/main/pages/technological_page.cpp" line="71"/>
        <source>Технологические операции</source>
        <translation>Technological operations</translation>
    </message>
    <message>
        <location filename="../src/ui/main/pages/technological_page.cpp" line="75"/>
        <source>Серийник датчика</source>
        <translation>Sensor serial number</translation>
    </message>
    <message>
        <location filename="../src/ui/main/pages/technological_page.cpp" line="76"/>
        <source>Новый S/N:</source>
        <translation>New S/N:</translation>
    </message>
    <message>
        <location filename="../src/ui/main/pages/technological_page.cpp" line="78"/>
        <location filename="../src/ui/main/pages/technological_page.cpp" line="263"/>
        <source>Дельта усреднения</source>
        <translation>Averaging delta</translation>
    </message>
    <message>
        <location filename="../src/ui/main/pages/technological_page.cpp" line="79"/>
        <source>Новая дельта (100-10000):</source>
        <translation>New delta (100-10000):</translation>
    </message>
    <message>
        <location filename="../src/ui/main/pages/technological_page.cpp" line="81"/>
        <source>Частоты калибровки</source>
        <translation>Calibration frequencies</translation>
    </message>
    <message>
        <location filename="../src/ui/main/pages/technological_page.cpp" line="82"/>
        <location filename="../src/ui/main/pages/technological_page.cpp" line="317"/>
        <source>Логировать данные</source>
        <translation>Log data</translation>
    </message>
    <message>
        <location filename="../src/ui/main/pages/technological_page.cpp" line="83"/>
        <source>Выбрать файл лога</source>
        <translation>Choose the log file</translation>
    </message>
    <message>
        <location filename="../src/ui/main/pages/technological_page.cpp" line="84"/>
        <source>Включить логирование</source>
        <translation>Enable logging</translation>
    </message>
    <message>
        <location filename="../src/ui/main/pages/technological_page.cpp" line="85"/>
        <location filename="../src/ui/main/pages/technological_page.cpp" line="315"/>
        <source>имя файла</source>
        <translation>file name</translation>
    </message>
    <message>
        <location filename="../src/ui/main/pages/technological_page.cpp" line="87"/>
        <location filename="../src/ui/main/pages/technological_page.cpp" line="292"/>
        <source>Файл лога</source>
        <translation>Log file</translation>
    </message>
    <message>
        <location filename="../src/ui/main/pages/technological_page.cpp" line="88"/>
        <location filename="../src/ui/main/pages/technological_page.cpp" line="295"/>
        <source>Текстовые файлы (*.txt)</source>
        <translation>Text files (*.txt)</translation>
    </message>
    <message>
        <location filename="../src/ui/main/pages/technological_page.cpp" line="95"/>
        <source>Текущий S/N: </source>
        <translation>Current S/N: </translation>
    </message>
    <message>
        <location filename="../src/ui/main/pages/technological_page.cpp" line="97"/>
        <source>Полный бак: %1 Гц</source>
        <translation>Full tank: %1 Hz</translation>
    </message>
    <message>
        <location filename="../src/ui/main/pages/technological_page.cpp" line="98"/>
        <source>Пустой бак: %1 Гц</source>
        <translation>Empty tank: %1 Hz</translation>
    </message>
    <message>
        <location filename="../src/ui/main/pages/technological_page.cpp" line="100"/>
        <source>Полный бак: ---</source>
        <translation>Full tank: ---</translation>
    </message>
    <message>
        <location filename="../src/ui/main/pages/technological_page.cpp" line="101"/>
        <source>Пустой бак: ---</source>
        <translation>Empty tank: ---</translation>
    </message>
    <message>
        <location filename="../src/ui/main/pages/technological_page.cpp" line="103"/>
        <source>Текущая дельта: </source>
        <translation>Current delta: </translation>
    </message>
    <message>
        <location filename="../src/ui/main/pages/technological_page.cpp" line="221"/>
        <source>Некорректный серийник</source>
        <translation>Invalid serial number</translation>
    </message>
    <message>
        <location filename="../src/ui/main/pages/technological_page.cpp" line="234"/>
        <source>Новый серийник сохранен!</source>
        <translation>New serial number saved!</translation>
    </message>
    <message>
        <location filename="../src/ui/main/pages/technological_page.cpp" line="267"/>
        <source>Ошибка преобразования дельты стабильности</source>
        <translation>The stability delta is not a number</translation>
    </message>
    <message>
        <location filename="../src/ui/main/pages/technological_page.cpp" line="272"/>
        <source>Дельта вне диапазона [100 .. 10 000]</source>
        <translation>Delta out of range [100 .. 10 000]</translation>
    </message>
    <message>
        <location filename="../src/ui/main/pages/technological_page.cpp" line="281"/>
        <source>Новая дельта записана</source>
        <translation>New delta written</translation>
    </message>
    <message>
        <location filename="../src/ui/main/pages/technological_page.cpp" line="283"/>
        <source>Ошибка записи дельты</source>
        <translation>Error writing the delta</translation>
    </message>
</context>
</TS>
