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
    <name>TableExportDialog</name>
    <message>
        <source>Экспорт для систем мониторинга</source>
        <translation>Export for tracking platforms</translation>
    </message>
    <message>
        <source>Формат</source>
        <translation>Format</translation>
    </message>
    <message>
        <source>Разделитель</source>
        <translation>Separator</translation>
    </message>
    <message>
        <source>Десятичный знак</source>
        <translation>Decimal mark</translation>
    </message>
    <message>
        <source>Датчик №</source>
        <translation>Sensor No.</translation>
    </message>
    <message>
        <source>Дата</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>Закрыть</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Сохранить...</source>
        <translation>Save...</translation>
    </message>
    <message>
        <source>X/Y CSV (столбцы X и Y)</source>
        <translation>X/Y CSV (columns X and Y)</translation>
    </message>
    <message>
        <source>Текст «X Y»</source>
        <translation>Text &quot;X Y&quot;</translation>
    </message>
    <message>
        <source>JSON, пары [X, Y]</source>
        <translation>JSON, [X, Y] pairs</translation>
    </message>
    <message>
        <source>Отрезки «X a b»: литры = a·X + b от X</source>
        <translation>Segments &quot;X a b&quot;: litres = a·X + b from X</translation>
    </message>
    <message>
        <source>точка с запятой «;»</source>
        <translation>semicolon &quot;;&quot;</translation>
    </message>
    <message>
        <source>запятая «,»</source>
        <translation>comma &quot;,&quot;</translation>
    </message>
    <message>
        <source>табуляция</source>
        <translation>tab</translation>
    </message>
    <message>
        <source>пробел</source>
        <translation>space</translation>
    </message>
    <message>
        <source>точка «.»</source>
        <translation>point &quot;.&quot;</translation>
    </message>
    <message>
        <source>X - значение датчика, Y - литры; система мониторинга проводит прямые между строками.</source>
        <translation>X is the sensor value, Y the litres; the tracking platform draws straight lines between the rows.</translation>
    </message>
    <message>
        <source>Пары [X, Y]: значение датчика и литры.</source>
        <translation>Pairs [X, Y]: the sensor value and the litres.</translation>
    </message>
    <message>
        <source>Каждая строка действует от своего X до X следующей: литры = a·X + b. Вводится в таблицу расчёта датчика системы мониторинга как есть.</source>
        <translation>Each row holds from its X to the next row&apos;s X: litres = a·X + b. Enter it as it is into the sensor calculation table of the tracking platform.</translation>
    </message>
    <message>
        <source>Не удалось сохранить файл %1: %2</source>
        <translation>Could not save file %1: %2</translation>
    </message>
    <message>
        <source>Файлы *.%1</source>
        <translation>*.%1 files</translation>
    </message>
    <message>
        <source>Все файлы (*)</source>
        <translation>All files (*)</translation>
    </message>
</context>
<context>
    <name>TableToolDialog</name>
    <message>
        <source>Объединение таблиц</source>
        <translation>Merging tables</translation>
    </message>
    <message>
        <source>Сглаживание</source>
        <translation>Smoothing</translation>
    </message>
    <message>
        <source>Прореживание</source>
        <translation>Resampling</translation>
    </message>
    <message>
        <source>Объединить с таблицей из файла</source>
        <translation>Merge with a table from a file</translation>
    </message>
    <message>
        <source>Сгладить таблицу</source>
        <translation>Smooth the table</translation>
    </message>
    <message>
        <source>Проредить таблицу</source>
        <translation>Resample the table</translation>
    </message>
    <message>
        <source>Строк не больше</source>
        <translation>Rows at most</translation>
    </message>
    <message>
        <source>Строк</source>
        <translation>Rows</translation>
    </message>
    <message>
        <source>Строк в окне сглаживания</source>
        <translation>Rows in the smoothing window</translation>
    </message>
    <message>
        <source>Наибольшая ошибка не больше, л</source>
        <translation>Largest error at most, l</translation>
    </message>
    <message>
        <source>Знач. ДУТ</source>
        <translation>Sensor value</translation>
    </message>
    <message>
        <source>Было, л</source>
        <translation>Before, l</translation>
    </message>
    <message>
        <source>Стало, л</source>
        <translation>After, l</translation>
    </message>
    <message>
        <source>Изменение, л</source>
        <translation>Change, l</translation>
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
        <source>Общий диапазон объёмов %1…%2 л; сравнено строк: %3; расхождение наибольшее %4 л, среднее %5 л.</source>
        <translation>Shared volume range %1…%2 l; rows compared: %3; mismatch largest %4 l, mean %5 l.</translation>
    </message>
    <message>
        <source>Из %1 строк оставлено %2, наибольшая ошибка прореживания %3 л.</source>
        <translation>%2 of %1 rows kept, largest resampling error %3 l.</translation>
    </message>
    <message>
        <source>Вторая таблица: %1.</source>
        <translation>Second table: %1.</translation>
    </message>
    <message>
        <source>Наибольшее изменение строки %1 л.</source>
        <translation>Largest change of a row %1 l.</translation>
    </message>
    <message>
        <source>Оставлено строк: %1 из %2; наибольшая ошибка %3 л.</source>
        <translation>Rows kept: %1 of %2; largest error %3 l.</translation>
    </message>
</context>
<context>
    <name>TankShapeDialog</name>
    <message>
        <source>Таблица по форме бака</source>
        <translation>Table from the tank shape</translation>
    </message>
    <message>
        <source>Горизонтальный цилиндр</source>
        <translation>Horizontal cylinder</translation>
    </message>
    <message>
        <source>Вертикальный цилиндр</source>
        <translation>Vertical cylinder</translation>
    </message>
    <message>
        <source>Прямоугольный</source>
        <translation>Rectangular</translation>
    </message>
    <message>
        <source>Эллиптический</source>
        <translation>Elliptical</translation>
    </message>
    <message>
        <source>Бак</source>
        <translation>Tank</translation>
    </message>
    <message>
        <source>Датчик</source>
        <translation>Sensor</translation>
    </message>
    <message>
        <source>Строки таблицы</source>
        <translation>Table rows</translation>
    </message>
    <message>
        <source>Вид бака</source>
        <translation>Tank view</translation>
    </message>
    <message>
        <source>Замеры</source>
        <translation>Measurements</translation>
    </message>
    <message>
        <source>Таблица</source>
        <translation>Table</translation>
    </message>
    <message>
        <source>Диаметр, мм</source>
        <translation>Diameter, mm</translation>
    </message>
    <message>
        <source>Длина, мм</source>
        <translation>Length, mm</translation>
    </message>
    <message>
        <source>Ширина, мм</source>
        <translation>Width, mm</translation>
    </message>
    <message>
        <source>Высота, мм</source>
        <translation>Height, mm</translation>
    </message>
    <message>
        <source>Толщина стенки, мм</source>
        <translation>Wall thickness, mm</translation>
    </message>
    <message>
        <source>Глубина днища, мм</source>
        <translation>End depth, mm</translation>
    </message>
    <message>
        <source>Скруглённые днища</source>
        <translation>Rounded ends</translation>
    </message>
    <message>
        <source>Длина измерения, мм</source>
        <translation>Measuring length, mm</translation>
    </message>
    <message>
        <source>Отступ от дна, мм</source>
        <translation>Offset from the bottom, mm</translation>
    </message>
    <message>
        <source>Смещение от центра, мм</source>
        <translation>Position from the centre, mm</translation>
    </message>
    <message>
        <source>Строк</source>
        <translation>Rows</translation>
    </message>
    <message>
        <source>0: на всю внутреннюю высоту бака</source>
        <translation>0: the whole inner height of the tank</translation>
    </message>
    <message>
        <source>Вдоль наклона, к поднятому концу; важно только в наклонённом баке</source>
        <translation>Along the tilt, towards the raised end; matters only in a tilted tank</translation>
    </message>
    <message>
        <source>по высоте</source>
        <translation>by height</translation>
    </message>
    <message>
        <source>по объёму</source>
        <translation>by volume</translation>
    </message>
    <message>
        <source>Подогнать к замерам</source>
        <translation>Fit to the measurements</translation>
    </message>
    <message>
        <source>№</source>
        <translation>No.</translation>
    </message>
    <message>
        <source>Объем, л</source>
        <translation>Volume, l</translation>
    </message>
    <message>
        <source>Знач. ДУТ</source>
        <translation>Sensor value</translation>
    </message>
    <message>
        <source>Знач.</source>
        <translation>Value</translation>
    </message>
    <message>
        <source>Замер, л</source>
        <translation>Measured, l</translation>
    </message>
    <message>
        <source>Расчёт, л</source>
        <translation>Computed, l</translation>
    </message>
    <message>
        <source>Ошибка, л</source>
        <translation>Error, l</translation>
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
        <source>Наклон по диаметру, мм</source>
        <translation>Tilt across the diameter, mm</translation>
    </message>
    <message>
        <source>Наклон по длине, мм</source>
        <translation>Tilt along the length, mm</translation>
    </message>
    <message>
        <source>Размеры наружные: стенка вычитается с каждой стороны.</source>
        <translation>Outer dimensions: the wall is taken off each side.</translation>
    </message>
    <message>
        <source>Длина — цилиндрической части, без днищ.</source>
        <translation>Length — of the cylindrical part, without the ends.</translation>
    </message>
    <message>
        <source>Наклон — на сколько один край днища выше другого.</source>
        <translation>Tilt — how much higher one edge of the bottom is than the other.</translation>
    </message>
    <message>
        <source>Наклон — на сколько один конец бака выше другого.</source>
        <translation>Tilt — how much higher one end of the tank is than the other.</translation>
    </message>
    <message>
        <source>Внутри: высота %1 мм, объём %2 л</source>
        <translation>Inside: height %1 mm, volume %2 l</translation>
    </message>
    <message>
        <source>Таблица не построена</source>
        <translation>No table built</translation>
    </message>
    <message>
        <source>Строк: %1, объём %2 л, контрольная сумма %3</source>
        <translation>Rows: %1, volume %2 l, checksum %3</translation>
    </message>
    <message>
        <source>Строк совпало после округления и не вошло: %1</source>
        <translation>Rows left out as equal after rounding: %1</translation>
    </message>
    <message>
        <source>Замеров нет: в таблице страницы нет строк с объёмом и значением.</source>
        <translation>No measurements: the page&apos;s table has no rows with a volume and a value.</translation>
    </message>
    <message>
        <source>Замеров: %1. Сравнить их не с чем, пока не задан бак.</source>
        <translation>Measurements: %1. Nothing to compare them with until the tank is given.</translation>
    </message>
    <message>
        <source>Коэффициент %1, наибольшая ошибка %2 л</source>
        <translation>Factor %1, largest error %2 l</translation>
    </message>
    <message>
        <source>Без подгонки: наибольшая ошибка %1 л (подгонка взяла бы коэффициент %2)</source>
        <translation>Not fitted: largest error %1 l (the fit would take the factor %2)</translation>
    </message>
</context>
<context>
    <name>TankShapeView</name>
    <message>
        <source>Размеры в мм</source>
        <translation>Dimensions in mm</translation>
    </message>
    <message>
        <source>наклон по диаметру %1</source>
        <translation>tilt across the diameter %1</translation>
    </message>
    <message>
        <source>наклон по длине %1</source>
        <translation>tilt along the length %1</translation>
    </message>
    <message>
        <source>Размеры не заданы</source>
        <translation>No dimensions given</translation>
    </message>
    <message>
        <source>Сбоку</source>
        <translation>Side view</translation>
    </message>
    <message>
        <source>Сверху</source>
        <translation>Top view</translation>
    </message>
    <message>
        <source>С торца</source>
        <translation>End view</translation>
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
