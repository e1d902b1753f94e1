// Texts of the tarir table's files: export to a workbook or CSV, import from one,
// and the printed report. Expanded by uresstr.h/.cpp like uresstr_texts.h.

// Export, import and print buttons of the Tarir page and their dialogs
FLS_RESSTR(msg_tar_value,          QT_TRANSLATE_NOOP("uresstr", "Объём, л"))
FLS_RESSTR(msg_tar_sensor,         QT_TRANSLATE_NOOP("uresstr", "Знач. ДУТ"))
FLS_RESSTR(msg_tar_level,          QT_TRANSLATE_NOOP("uresstr", "Уровень (N)"))
FLS_RESSTR(msg_tar_freq,           QT_TRANSLATE_NOOP("uresstr", "Частота (F)"))
FLS_RESSTR(msg_tar_add_line,       QT_TRANSLATE_NOOP("uresstr", "Добавить строку"))
// Why "Добавить строку" records nothing
FLS_RESSTR(msg_tar_add_no_reading, QT_TRANSLATE_NOOP("uresstr", "Строка не добавлена: нет текущих показаний датчика"))
FLS_RESSTR(msg_tar_add_not_calibrated, QT_TRANSLATE_NOOP("uresstr", "Строка не добавлена: датчик не откалиброван по пустому и полному баку"))
FLS_RESSTR(msg_tar_add_out_of_range, QT_TRANSLATE_NOOP("uresstr", "Строка не добавлена: уровень вне диапазона калибровки (N = %1)"))
FLS_RESSTR(msg_tar_add_unstable_why, QT_TRANSLATE_NOOP("uresstr", "датчик сообщает, что частота еще меняется"))
// Above the grid while it holds the table of the sensor connected before
FLS_RESSTR(msg_tar_earlier_sensor, QT_TRANSLATE_NOOP("uresstr", "Таблица на экране получена от датчика, подключенного ранее"))
FLS_RESSTR(msg_tar_read_table,     QT_TRANSLATE_NOOP("uresstr", "Прочитать таблицу"))
FLS_RESSTR(msg_tar_write_table,    QT_TRANSLATE_NOOP("uresstr", "Записать таблицу"))
FLS_RESSTR(msg_tar_import,         QT_TRANSLATE_NOOP("uresstr", "Импорт из файла"))
FLS_RESSTR(msg_tar_export,         QT_TRANSLATE_NOOP("uresstr", "Экспорт в файл"))
FLS_RESSTR(msg_tar_clear_dut,      QT_TRANSLATE_NOOP("uresstr", "Очистить (ДУТ)"))
FLS_RESSTR(msg_tar_clear_pc,       QT_TRANSLATE_NOOP("uresstr", "Очистить (Конф.)"))
FLS_RESSTR(msg_tar_print,          QT_TRANSLATE_NOOP("uresstr", "Распечатать"))
FLS_RESSTR(msg_mfsc_tartbl_linecntlow, QT_TRANSLATE_NOOP("uresstr", "В таблице недостаточно записей!"))
FLS_RESSTR(msg_mfsc_tartbl_exportok, QT_TRANSLATE_NOOP("uresstr", "Экспорт таблицы в файл Excel - OK!"))
FLS_RESSTR(msg_mfsc_tartbl_importok, QT_TRANSLATE_NOOP("uresstr", "Импорт таблицы - ОК!"))
FLS_RESSTR(msg_tarfile_export_title, QT_TRANSLATE_NOOP("uresstr", "Экспорт тарировочной таблицы в файл Excel"))
FLS_RESSTR(msg_tarfile_export_filter, QT_TRANSLATE_NOOP("uresstr", "Файлы  Excel (*.xls);;Книга Excel 2007 (*.xlsx);;Текст CSV (*.csv)"))
FLS_RESSTR(msg_tarfile_import_title, QT_TRANSLATE_NOOP("uresstr", "Импорт тарировочной таблицы"))
FLS_RESSTR(msg_tarfile_import_filter, QT_TRANSLATE_NOOP("uresstr", "Файлы Excel (*.xls *.xlsx);;Текст CSV (*.csv);;Все файлы (*)"))

// Why a table file could not be read or written; %1 is the file's name
FLS_RESSTR(msg_tarfile_open_err,   QT_TRANSLATE_NOOP("uresstr", "Не удалось открыть файл %1: %2"))
FLS_RESSTR(msg_tarfile_empty,      QT_TRANSLATE_NOOP("uresstr", "Файл %1 пуст"))
FLS_RESSTR(msg_tarfile_too_large,  QT_TRANSLATE_NOOP("uresstr", "Файл %1 слишком велик для тарировочной таблицы"))
FLS_RESSTR(msg_tarfile_damaged,    QT_TRANSLATE_NOOP("uresstr", "Файл %1 повреждён: книга Excel не читается"))
FLS_RESSTR(msg_tarfile_encrypted,  QT_TRANSLATE_NOOP("uresstr", "Файл %1 защищён паролем"))
FLS_RESSTR(msg_tarfile_foreign,    QT_TRANSLATE_NOOP("uresstr", "Файл %1 не является книгой Excel (.xls, .xlsx) или таблицей CSV"))
FLS_RESSTR(msg_tarfile_no_sheet,   QT_TRANSLATE_NOOP("uresstr", "В книге %1 нет ни одного листа"))
FLS_RESSTR(msg_tarfile_csv_err,    QT_TRANSLATE_NOOP("uresstr", "Файл %1: %2"))
// %2 is the cell ("C3"), %3 why it is no value
FLS_RESSTR(msg_tarfile_bad_cell,   QT_TRANSLATE_NOOP("uresstr", "Файл %1, ячейка %2: %3"))
FLS_RESSTR(msg_tarfile_too_many_rows, QT_TRANSLATE_NOOP("uresstr", "Файл %1: в таблице больше %2 строк"))
FLS_RESSTR(msg_tarfile_no_rows,    QT_TRANSLATE_NOOP("uresstr", "В файле %1 нет ни одной строки таблицы"))
FLS_RESSTR(msg_tarfile_cell_bool,  QT_TRANSLATE_NOOP("uresstr", "логическое значение вместо числа"))
FLS_RESSTR(msg_tarfile_cell_error, QT_TRANSLATE_NOOP("uresstr", "ошибка вместо числа"))
FLS_RESSTR(msg_tarfile_cell_formula, QT_TRANSLATE_NOOP("uresstr", "формула без сохраненного результата"))
FLS_RESSTR(msg_tarfile_write_err,  QT_TRANSLATE_NOOP("uresstr", "Не удалось сохранить файл %1: %2"))
// The reason of msg_tarfile_write_err for an .xlsx workbook that did not come whole;
// %1 is the temporary folder it was put together in
FLS_RESSTR(msg_tarfile_xlsx_unread, QT_TRANSLATE_NOOP("uresstr", "книга, собранная во временной папке %1, не читается обратно как эта таблица"))

// The printed report
FLS_RESSTR(msg_tarprint_preview,   QT_TRANSLATE_NOOP("uresstr", "Предварительный просмотр"))
FLS_RESSTR(msg_tarprint_save_pdf,  QT_TRANSLATE_NOOP("uresstr", "Сохранить в PDF"))
FLS_RESSTR(msg_tarprint_pdf_filter, QT_TRANSLATE_NOOP("uresstr", "Документ PDF (*.pdf)"))
FLS_RESSTR(msg_tarprint_pdf_saved, QT_TRANSLATE_NOOP("uresstr", "Отчёт сохранён в %1"))
