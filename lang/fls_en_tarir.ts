<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
<context>
    <name>TankCertificate</name>
    <message>
        <source>ru_RU</source>
        <comment>locale of the numbers</comment>
        <translation>en_US</translation>
    </message>
    <message>
        <source>dd.MM.yyyy</source>
        <comment>date format</comment>
        <translation>yyyy-MM-dd</translation>
    </message>
    <message>
        <source>dd.MM.yyyy HH:mm</source>
        <comment>date and time format</comment>
        <translation>yyyy-MM-dd HH:mm</translation>
    </message>
    <message>
        <source>Сертификат тарировки топливного бака</source>
        <translation>Fuel tank calibration certificate</translation>
    </message>
    <message>
        <source>№ %1 от %2</source>
        <translation>No. %1 dated %2</translation>
    </message>
    <message>
        <source>Сертификат тарировки № %1 от %2</source>
        <translation>Calibration certificate No. %1 dated %2</translation>
    </message>
    <message>
        <source>Страница %1 из %2</source>
        <translation>Page %1 of %2</translation>
    </message>
    <message>
        <source>Общие сведения</source>
        <translation>General information</translation>
    </message>
    <message>
        <source>Организация, выполнившая тарировку</source>
        <translation>Calibrating company</translation>
    </message>
    <message>
        <source>Заказчик</source>
        <translation>Customer</translation>
    </message>
    <message>
        <source>Транспортное средство</source>
        <translation>Vehicle</translation>
    </message>
    <message>
        <source>VIN</source>
        <translation>VIN</translation>
    </message>
    <message>
        <source>Бак</source>
        <translation>Tank</translation>
    </message>
    <message>
        <source>Номинальный объём бака, л</source>
        <translation>Nominal tank volume, l</translation>
    </message>
    <message>
        <source>Дата тарировки</source>
        <translation>Calibration date</translation>
    </message>
    <message>
        <source>Датчики уровня топлива</source>
        <translation>Fuel level sensors</translation>
    </message>
    <message>
        <source>Параметр</source>
        <translation>Parameter</translation>
    </message>
    <message>
        <source>Датчик %1</source>
        <translation>Sensor %1</translation>
    </message>
    <message>
        <source>Сетевой адрес</source>
        <translation>Network address</translation>
    </message>
    <message>
        <source>Серийный номер</source>
        <translation>Serial number</translation>
    </message>
    <message>
        <source>Версия ПО</source>
        <translation>Firmware version</translation>
    </message>
    <message>
        <source>Скорость обмена, бит/с</source>
        <translation>Baud rate, bit/s</translation>
    </message>
    <message>
        <source>Частота пустого бака</source>
        <translation>Empty tank frequency</translation>
    </message>
    <message>
        <source>Частота полного бака</source>
        <translation>Full tank frequency</translation>
    </message>
    <message>
        <source>Верхний предел F (FreqOutMax)</source>
        <translation>Upper limit of F (FreqOutMax)</translation>
    </message>
    <message>
        <source>Методика тарировки</source>
        <translation>Calibration method</translation>
    </message>
    <message>
        <source>Заправка</source>
        <translation>Filling</translation>
    </message>
    <message>
        <source>порциями по %1 л</source>
        <translation>in portions of %1 l</translation>
    </message>
    <message>
        <source>нарастающим итогом (объём с начала тарировки)</source>
        <translation>cumulative litres (the volume since the start)</translation>
    </message>
    <message>
        <source>Начальный объём, л</source>
        <translation>Start volume, l</translation>
    </message>
    <message>
        <source>Условие успокоения уровня</source>
        <translation>Settle rule</translation>
    </message>
    <message>
        <source>± %1 ед. в течение %2 с</source>
        <translation>± %1 counts for %2 s</translation>
    </message>
    <message>
        <source>%1, с флагом стабильности датчика</source>
        <translation>%1, with the sensor&apos;s stability flag</translation>
    </message>
    <message>
        <source>%1, без флага стабильности датчика</source>
        <translation>%1, without the sensor&apos;s stability flag</translation>
    </message>
    <message>
        <source>Значение датчика в таблице</source>
        <translation>Sensor value in the table</translation>
    </message>
    <message>
        <source>N (уровень)</source>
        <translation>N (level)</translation>
    </message>
    <message>
        <source>F (частота)</source>
        <translation>F (frequency)</translation>
    </message>
    <message>
        <source>Средство измерения объёма</source>
        <translation>Volume measuring equipment</translation>
    </message>
    <message>
        <source>Дата поверки средства измерения</source>
        <translation>Equipment verification date</translation>
    </message>
    <message>
        <source>Температура по датчику %1, °C</source>
        <translation>Temperature by sensor %1, °C</translation>
    </message>
    <message>
        <source>от %1 до %2</source>
        <translation>from %1 to %2</translation>
    </message>
    <message>
        <source>Начало тарировки</source>
        <translation>Calibration started</translation>
    </message>
    <message>
        <source>Последняя строка</source>
        <translation>Last row taken</translation>
    </message>
    <message>
        <source>Строк измерено</source>
        <translation>Rows measured</translation>
    </message>
    <message>
        <source>Состояние</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>завершена установщиком</source>
        <translation>finished by the installer</translation>
    </message>
    <message>
        <source>не завершена</source>
        <translation>not finished</translation>
    </message>
    <message>
        <source>Результаты измерений</source>
        <translation>Measurements</translation>
    </message>
    <message>
        <source>№</source>
        <translation>No.</translation>
    </message>
    <message>
        <source>Время</source>
        <translation>Time</translation>
    </message>
    <message>
        <source>Объём, л</source>
        <translation>Volume, l</translation>
    </message>
    <message>
        <source>Датчик %1 (адрес %2)</source>
        <translation>Sensor %1 (address %2)</translation>
    </message>
    <message>
        <source>* строка взята вручную</source>
        <translation>* row taken by hand</translation>
    </message>
    <message>
        <source>Измерений нет</source>
        <translation>No measurements</translation>
    </message>
    <message>
        <source>Таблица датчика %1 (адрес %2)</source>
        <translation>Table of sensor %1 (address %2)</translation>
    </message>
    <message>
        <source>Таблица приведена к %1 строкам из %2 измеренных; наибольшее отклонение %3 л</source>
        <translation>The table is resampled to %1 rows of the %2 measured; the largest deviation is %3 l</translation>
    </message>
    <message>
        <source>Контрольная сумма таблицы (CRC-32): %1</source>
        <translation>Table checksum (CRC-32): %1</translation>
    </message>
    <message>
        <source>Таблица записана в датчик и прочитана обратно</source>
        <translation>The table was written to the sensor and read back</translation>
    </message>
    <message>
        <source>Запись таблицы в датчик не подтверждена чтением</source>
        <translation>The table&apos;s write to the sensor was not confirmed by a read back</translation>
    </message>
    <message>
        <source>Таблица не пройдёт проверку перед записью: %1</source>
        <translation>The table would not pass the check before a write: %1</translation>
    </message>
    <message>
        <source>Таблица пуста</source>
        <translation>The table is empty</translation>
    </message>
    <message>
        <source>Тарировочная кривая</source>
        <translation>Calibration curve</translation>
    </message>
    <message>
        <source>Значение %1</source>
        <translation>Value %1</translation>
    </message>
    <message>
        <source>измерения</source>
        <translation>measurements</translation>
    </message>
    <message>
        <source>таблица датчика</source>
        <translation>sensor&apos;s table</translation>
    </message>
    <message>
        <source>Отклонения и замечания</source>
        <translation>Deviations and remarks</translation>
    </message>
    <message>
        <source>Строка %1: значение не возрастает</source>
        <translation>Row %1: the value does not rise</translation>
    </message>
    <message>
        <source>Строка %1, датчик %2: значение не возрастает</source>
        <translation>Row %1, sensor %2: the value does not rise</translation>
    </message>
    <message>
        <source>Строка %1: объём не возрастает</source>
        <translation>Row %1: the volume does not rise</translation>
    </message>
    <message>
        <source>Строка %1: нет значения</source>
        <translation>Row %1: no value</translation>
    </message>
    <message>
        <source>Строка %1, датчик %2: нет значения</source>
        <translation>Row %1, sensor %2: no value</translation>
    </message>
    <message>
        <source>Отклонений не обнаружено</source>
        <translation>No deviations found</translation>
    </message>
    <message>
        <source>Замечания:</source>
        <translation>Remarks:</translation>
    </message>
    <message>
        <source>Подписи</source>
        <translation>Signatures</translation>
    </message>
    <message>
        <source>Тарировку выполнил</source>
        <translation>Calibrated by</translation>
    </message>
    <message>
        <source>Представитель заказчика</source>
        <translation>Customer&apos;s representative</translation>
    </message>
    <message>
        <source>подпись</source>
        <translation>signature</translation>
    </message>
    <message>
        <source>фамилия, инициалы</source>
        <translation>name</translation>
    </message>
    <message>
        <source>М. П.</source>
        <translation>Stamp</translation>
    </message>
    <message>
        <source>документ не удалось построить</source>
        <translation>the document could not be made</translation>
    </message>
</context>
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
    <message>
        <source>Тарировка бака...</source>
        <translation>Tank calibration...</translation>
    </message>
</context>
</TS>
