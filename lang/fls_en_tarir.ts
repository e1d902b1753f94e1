<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
<context>
    <name>TarirPage</name>
    <message>
        <source>Тарировочная таблица</source>
        <translation>Tank table</translation>
    </message>
    <message>
        <source>Вставить строку</source>
        <translation>Insert row</translation>
    </message>
    <message>
        <source>Удалить строку</source>
        <translation>Delete row</translation>
    </message>
    <message>
        <source>Таблица на экране</source>
        <translation>Table on screen</translation>
    </message>
    <message>
        <source>Шаг тарировки, л</source>
        <translation>Volume step, l</translation>
    </message>
    <message>
        <source>Таблица в датчике</source>
        <translation>Table in sensor</translation>
    </message>
    <message>
        <source>Использовать тарировочную таблицу для расчета уровня топлива</source>
        <translation>Use the tank table to compute the fuel level</translation>
    </message>
    <message>
        <source>Датчик не сообщает этот признак: флажок показывает значение, последним записанное в датчик</source>
        <translation>The sensor does not report this setting: the box shows the value last written to the sensor</translation>
    </message>
    <message>
        <source>График таблицы</source>
        <translation>Table curve</translation>
    </message>
    <message>
        <source>Уровень</source>
        <translation>Level</translation>
    </message>
    <message>
        <source>ОК</source>
        <translation>OK</translation>
    </message>
</context>
</TS>
