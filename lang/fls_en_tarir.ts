<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
<context>
    <name>TTarirPage</name>
    <message>
        <location filename="../src/ui/main/pages/tarir_page.cpp" line="64"/>
        <source>Тарировочная таблица</source>
        <translation>Volume table</translation>
    </message>
    <message>
        <location filename="../src/ui/main/pages/tarir_page.cpp" line="66"/>
        <source>Вставить строку</source>
        <translation>Insert row</translation>
    </message>
    <message>
        <location filename="../src/ui/main/pages/tarir_page.cpp" line="67"/>
        <source>Удалить строку</source>
        <translation>Delete row</translation>
    </message>
    <message>
        <location filename="../src/ui/main/pages/tarir_page.cpp" line="71"/>
        <source>Таблица на экране</source>
        <translation>Table on the screen</translation>
    </message>
    <message>
        <location filename="../src/ui/main/pages/tarir_page.cpp" line="75"/>
        <source>Шаг тарировки, л</source>
        <translation>Taring step, l</translation>
    </message>
    <message>
        <location filename="../src/ui/main/pages/tarir_page.cpp" line="78"/>
        <source>Таблица в датчике</source>
        <translation>Table in the sensor</translation>
    </message>
    <message>
        <location filename="../src/ui/main/pages/tarir_page.cpp" line="82"/>
        <source>Использовать тарировочную таблицу для расчета уровня топлива</source>
        <translation>Use the volume table to compute the fuel level</translation>
    </message>
    <message>
        <location filename="../src/ui/main/pages/tarir_page.cpp" line="84"/>
        <source>Датчик не сообщает этот признак: флажок показывает значение, последним записанное в датчик</source>
        <translation>The sensor does not report this flag: the box shows the value last written to the sensor</translation>
    </message>
    <message>
        <location filename="../src/ui/main/pages/tarir_page.cpp" line="85"/>
        <source>График таблицы</source>
        <translation>Table curve</translation>
    </message>
    <message>
        <location filename="../src/ui/main/pages/tarir_page.cpp" line="86"/>
        <source>Уровень</source>
        <translation>Level</translation>
    </message>
    <message>
        <location filename="../src/ui/main/pages/tarir_page.cpp" line="454"/>
        <source>ОК</source>
        <translation>OK</translation>
    </message>
</context>
</TS>
