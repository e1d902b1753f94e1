<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
<context>
    <name>TableExport</name>
    <message>
        <source>Строка %1: в таблице нет пары значений</source>
        <translation>Row %1: no pair of values in the table</translation>
    </message>
    <message>
        <source>В таблице меньше двух строк</source>
        <translation>The table has fewer than two rows</translation>
    </message>
    <message>
        <source>Разделитель столбцов совпадает с десятичным знаком</source>
        <translation>The column separator is the same as the decimal mark</translation>
    </message>
</context>
<context>
    <name>TableTools</name>
    <message>
        <source>В таблице нет строк</source>
        <translation>The table has no rows</translation>
    </message>
    <message>
        <source>Слишком много строк: %1, не больше %2</source>
        <translation>Too many rows: %1, at most %2</translation>
    </message>
    <message>
        <source>Число строк должно быть от 2 до %1</source>
        <translation>The row count must be 2 to %1</translation>
    </message>
    <message>
        <source>Таблица A: %1</source>
        <translation>Table A: %1</translation>
    </message>
    <message>
        <source>Таблица B: %1</source>
        <translation>Table B: %1</translation>
    </message>
    <message>
        <source>Таблицы не перекрываются по объему: A %1..%2 л, B %3..%4 л</source>
        <translation>The tables do not overlap in volume: A %1..%2 l, B %3..%4 l</translation>
    </message>
    <message>
        <source>Таблица %1 начинается с меньшего объема, но не с меньшего значения ДУТ, чем таблица %2</source>
        <translation>Table %1 starts at a smaller volume but not at a smaller sensor value than table %2</translation>
    </message>
    <message>
        <source>Таблица %1 заканчивается большим объемом, но не большим значением ДУТ, чем таблица %2</source>
        <translation>Table %1 ends at a larger volume but not at a larger sensor value than table %2</translation>
    </message>
    <message>
        <source>Окно сглаживания должно быть от 1 до %1 строк</source>
        <translation>The smoothing window must be 1 to %1 rows</translation>
    </message>
    <message>
        <source>Наибольшая ошибка %1 л с %2 строками больше допуска %3 л</source>
        <translation>The largest error %1 l with %2 rows exceeds the tolerance %3 l</translation>
    </message>
</context>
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
    <name>TankGeometry</name>
    <message>
        <source>Наибольшая выходная частота должна быть больше 30</source>
        <translation>The frequency output maximum must be above 30</translation>
    </message>
    <message>
        <source>Не задан диаметр бака</source>
        <translation>The tank diameter is not given</translation>
    </message>
    <message>
        <source>Диаметр бака должен быть больше нуля</source>
        <translation>The tank diameter must be above zero</translation>
    </message>
    <message>
        <source>Не задана длина бака</source>
        <translation>The tank length is not given</translation>
    </message>
    <message>
        <source>Длина бака должна быть больше нуля</source>
        <translation>The tank length must be above zero</translation>
    </message>
    <message>
        <source>Не задана ширина бака</source>
        <translation>The tank width is not given</translation>
    </message>
    <message>
        <source>Ширина бака должна быть больше нуля</source>
        <translation>The tank width must be above zero</translation>
    </message>
    <message>
        <source>Не задана высота бака</source>
        <translation>The tank height is not given</translation>
    </message>
    <message>
        <source>Высота бака должна быть больше нуля</source>
        <translation>The tank height must be above zero</translation>
    </message>
    <message>
        <source>Толщина стенки не может быть отрицательной</source>
        <translation>The wall thickness cannot be negative</translation>
    </message>
    <message>
        <source>Не задана глубина днища</source>
        <translation>The end depth is not given</translation>
    </message>
    <message>
        <source>Глубина днища должна быть больше нуля</source>
        <translation>The end depth must be above zero</translation>
    </message>
    <message>
        <source>Стенка толще половины размера бака</source>
        <translation>The wall is thicker than half the tank&apos;s size</translation>
    </message>
    <message>
        <source>Днище не глубже толщины стенки</source>
        <translation>The end is no deeper than the wall thickness</translation>
    </message>
    <message>
        <source>Наклон не меньше диаметра бака</source>
        <translation>The tilt is not smaller than the tank diameter</translation>
    </message>
    <message>
        <source>Наклон не меньше длины бака</source>
        <translation>The tilt is not smaller than the tank length</translation>
    </message>
    <message>
        <source>Объём бака 60000 л и больше: датчик хранит объёмы до 59999 л</source>
        <translation>The tank volume is 60000 l or more: the sensor stores volumes up to 59999 l</translation>
    </message>
    <message>
        <source>Измерительная длина датчика не может быть отрицательной</source>
        <translation>The sensor&apos;s measuring length cannot be negative</translation>
    </message>
    <message>
        <source>Смещение датчика не может быть отрицательным</source>
        <translation>The sensor&apos;s offset cannot be negative</translation>
    </message>
    <message>
        <source>Датчик стоит вне бака</source>
        <translation>The sensor stands outside the tank</translation>
    </message>
    <message>
        <source>Датчик стоит в днище: его место в цилиндрической части бака</source>
        <translation>The sensor stands in a dished end: its place is in the cylindrical part of the tank</translation>
    </message>
    <message>
        <source>Число строк от 2 до 128</source>
        <translation>The row count is 2 to 128</translation>
    </message>
    <message>
        <source>Множитель объёма должен быть больше нуля</source>
        <translation>The volume factor must be above zero</translation>
    </message>
    <message>
        <source>После округления осталось меньше двух строк</source>
        <translation>Fewer than two rows are left after rounding</translation>
    </message>
    <message>
        <source>Объём в таблице доходит до 60000 л: датчик хранит объёмы до 59999 л</source>
        <translation>The table&apos;s volume reaches 60000 l: the sensor stores volumes up to 59999 l</translation>
    </message>
    <message>
        <source>Нет ни одной точки: нужны объём и значение датчика</source>
        <translation>No points at all: a volume and a sensor value are needed</translation>
    </message>
    <message>
        <source>Все точки приходятся на пустой бак: множитель подобрать не по чему</source>
        <translation>All points fall on the empty tank: there is nothing to fit the factor to</translation>
    </message>
    <message>
        <source>Во всех замерах объём 0 л: множитель подобрать не по чему</source>
        <translation>Every poured point holds 0 l: there is nothing to fit a factor to</translation>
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
    <message>
        <source>Таблица по форме бака...</source>
        <translation>Table from the tank shape...</translation>
    </message>
    <message>
        <source>Инструменты таблицы...</source>
        <translation>Table tools...</translation>
    </message>
    <message>
        <source>Объединить с таблицей из файла...</source>
        <translation>Merge with a table from a file...</translation>
    </message>
    <message>
        <source>Сгладить...</source>
        <translation>Smooth...</translation>
    </message>
    <message>
        <source>Проредить...</source>
        <translation>Resample...</translation>
    </message>
    <message>
        <source>Экспорт для систем мониторинга...</source>
        <translation>Export for tracking platforms...</translation>
    </message>
    <message>
        <source>Вторая таблица для объединения</source>
        <translation>Second table to merge</translation>
    </message>
    <message>
        <source>%1: таблица на экране заменена</source>
        <translation>%1: the table on screen is replaced</translation>
    </message>
    <message>
        <source>%1: таблица на экране заменена. %2</source>
        <translation>%1: the table on screen is replaced. %2</translation>
    </message>
    <message>
        <source>Отменить</source>
        <translation>Undo</translation>
    </message>
    <message>
        <source>Отменить: %1</source>
        <translation>Undo: %1</translation>
    </message>
    <message>
        <source>Отменено: %1</source>
        <translation>Undone: %1</translation>
    </message>
    <message>
        <source>Для таблицы по частоте (F) нужна наибольшая частота выхода датчика: подключите датчик</source>
        <translation>A table by frequency (F) needs the sensor&apos;s frequency output maximum: connect the sensor</translation>
    </message>
    <message>
        <source>Таблица по форме бака</source>
        <translation>Table from the tank shape</translation>
    </message>
    <message>
        <source>Строк: %1, контрольная сумма %2</source>
        <translation>Rows: %1, checksum %2</translation>
    </message>
    <message>
        <source>Таблица для системы мониторинга сохранена: %1</source>
        <translation>Table for the tracking platform saved: %1</translation>
    </message>
</context>
</TS>
