// Texts of the command-line tool that the sensor object does not already provide.
// Translatable in the context "cli", like the named texts of uresstr.
#pragma once
#include "calibration_texts.h"
#include "uresstr.h"

#include <QCoreApplication>
#include <QString>

// Makes a function, not a constant, of each text: the translation is looked up at every call, so a
// translator installed after start-up still takes effect. QT_TRANSLATE_NOOP leaves the literal as
// it is and marks it for lupdate, which could not find it behind the macro's parameter. The "cli"
// in the marker and the one in translate() must stay the same, or the lookup misses and the
// Russian source text is returned. Functions are inline because several source files may include
// this header. Placeholders such as %1 are filled by the caller, so a translation has to keep
// their numbers.
#define FLS_CLI_TEXT(name, text) \
    inline QString name() { return QCoreApplication::translate("cli", text); }

// Failures
FLS_CLI_TEXT(cli_worker_failed,    QT_TRANSLATE_NOOP("cli", "Процесс для порта завершился аварийно"))
FLS_CLI_TEXT(cli_worker_unstarted, QT_TRANSLATE_NOOP("cli", "Процесс для порта не запустился"))
FLS_CLI_TEXT(cli_no_valid_answer,  QT_TRANSLATE_NOOP("cli", "Нет правильного ответа от датчика"))
FLS_CLI_TEXT(cli_settings_unread,  QT_TRANSLATE_NOOP("cli", "Не удалось прочитать настройки датчика"))
FLS_CLI_TEXT(cli_port_missing,     QT_TRANSLATE_NOOP("cli", "Порт не найден"))
FLS_CLI_TEXT(cli_port_not_serial,  QT_TRANSLATE_NOOP("cli", "Это не последовательный порт"))
FLS_CLI_TEXT(cli_pwd_digits,       QT_TRANSLATE_NOOP("cli", "Пароль содержит ошибочные символы"))
FLS_CLI_TEXT(cli_pwd_mismatch,     QT_TRANSLATE_NOOP("cli", "Пароли не совпадают"))
FLS_CLI_TEXT(cli_pwd_missing,      QT_TRANSLATE_NOOP("cli", "Пароль не задан: укажите его в переменной окружения %1 или запустите программу в терминале"))
FLS_CLI_TEXT(cli_dac_rules,        QT_TRANSLATE_NOOP("cli", "Ошибка параметра (параметров): нужно 4500 <= VDD <= 5500, VMIN < VMAX < VDD, VMAX - VMIN >= 1000 (мВ)"))
FLS_CLI_TEXT(cli_delta_range,      QT_TRANSLATE_NOOP("cli", "Дельта вне диапазона [100 .. 10 000]"))
FLS_CLI_TEXT(cli_default_err,      QT_TRANSLATE_NOOP("cli", "Ошибка сброса настроек!"))
FLS_CLI_TEXT(cli_delta_err,        QT_TRANSLATE_NOOP("cli", "Ошибка записи дельты"))
FLS_CLI_TEXT(cli_file_unread,      QT_TRANSLATE_NOOP("cli", "Не удалось прочитать файл"))
FLS_CLI_TEXT(cli_file_unwritten,   QT_TRANSLATE_NOOP("cli", "Не удалось записать файл"))
FLS_CLI_TEXT(cli_file_not_regular, QT_TRANSLATE_NOOP("cli", "Это не обычный файл"))
// The system's reasons for the common errno values (others come in English)
FLS_CLI_TEXT(cli_errno_enoent,     QT_TRANSLATE_NOOP("cli", "Нет такого файла или каталога"))
FLS_CLI_TEXT(cli_errno_eacces,     QT_TRANSLATE_NOOP("cli", "Отказано в доступе"))
FLS_CLI_TEXT(cli_errno_eisdir,     QT_TRANSLATE_NOOP("cli", "Это каталог"))
FLS_CLI_TEXT(cli_errno_enospc,     QT_TRANSLATE_NOOP("cli", "Нет места на устройстве"))
// The table's checksum, as the tank certificate prints it
FLS_CLI_TEXT(cli_tarir_checksum,   QT_TRANSLATE_NOOP("cli", "Контрольная сумма таблицы (CRC-32): %1"))
// Faults of the command line
FLS_CLI_TEXT(cli_not_number,       QT_TRANSLATE_NOOP("cli", "%1: '%2' - не число"))
FLS_CLI_TEXT(cli_out_of_range,     QT_TRANSLATE_NOOP("cli", "%1: %2 вне диапазона %3..%4"))
FLS_CLI_TEXT(cli_bad_speed,        QT_TRANSLATE_NOOP("cli", "Скорость '%1' не из списка: 9600, 19200, 38400, 57600, 115200"))
FLS_CLI_TEXT(cli_on_off,           QT_TRANSLATE_NOOP("cli", "%1: нужно on или off, дано '%2'"))
FLS_CLI_TEXT(cli_arg_count,        QT_TRANSLATE_NOOP("cli", "%1: нужно аргументов: %2, дано: %3"))
FLS_CLI_TEXT(cli_needs_value,      QT_TRANSLATE_NOOP("cli", "%1: нужно значение"))
FLS_CLI_TEXT(cli_no_command,       QT_TRANSLATE_NOOP("cli", "Команда не указана"))
FLS_CLI_TEXT(cli_unknown_command,  QT_TRANSLATE_NOOP("cli", "Неизвестная команда '%1'"))
FLS_CLI_TEXT(cli_unknown_option,   QT_TRANSLATE_NOOP("cli", "Неизвестный параметр '%1'"))
FLS_CLI_TEXT(cli_port_required,    QT_TRANSLATE_NOOP("cli", "Нужен порт: --port PATH"))
FLS_CLI_TEXT(cli_out_needs_file,   QT_TRANSLATE_NOOP("cli", "%1: после --out нужно имя файла"))
FLS_CLI_TEXT(cli_unexpected_arg,   QT_TRANSLATE_NOOP("cli", "%1: лишний аргумент '%2'"))
FLS_CLI_TEXT(cli_search_args,      QT_TRANSLATE_NOOP("cli", "search: без аргументов или --range FIRST LAST"))
FLS_CLI_TEXT(cli_expected_one_of,  QT_TRANSLATE_NOOP("cli", "%1: нужно %2, дано '%3'"))
FLS_CLI_TEXT(cli_port_twice,       QT_TRANSLATE_NOOP("cli", "Порт %1 указан дважды"))
FLS_CLI_TEXT(cli_ports_watch,      QT_TRANSLATE_NOOP("cli", "%1 --watch не выполняется на нескольких портах: запустите fls-cli для каждого порта отдельно"))
FLS_CLI_TEXT(cli_ports_one_file,   QT_TRANSLATE_NOOP("cli", "%1 на нескольких портах записал бы один файл с каждого порта: укажите в имени {serial} или {port}, например profile-{serial}.json"))
FLS_CLI_TEXT(cli_ports_out,        QT_TRANSLATE_NOOP("cli", "%1 --out на нескольких портах записал бы один файл с каждого порта: укажите один --port"))
FLS_CLI_TEXT(cli_address_needed,   QT_TRANSLATE_NOOP("cli", "%1 изменяет датчик: укажите его адрес, --address 0..254 (адрес 255 приняли бы все датчики на линии); адреса датчиков показывает fls-cli search"))

// Successes
FLS_CLI_TEXT(cli_speed_ok,         QT_TRANSLATE_NOOP("cli", "Скорость порта изменена"))
FLS_CLI_TEXT(cli_calibempty_ok,    QT_TRANSLATE_NOOP("cli", "Калибровка по пустому баку - ОК!"))
FLS_CLI_TEXT(cli_calibfull_ok,     QT_TRANSLATE_NOOP("cli", "Калибровка по полному баку - ОК!"))
FLS_CLI_TEXT(cli_calibrst_ok,      QT_TRANSLATE_NOOP("cli", "Сброс калибровки датчика - ОК!"))
FLS_CLI_TEXT(cli_calibfreq_ok,     QT_TRANSLATE_NOOP("cli", "Частота калибровки записана"))
FLS_CLI_TEXT(cli_tarir_cleared,    QT_TRANSLATE_NOOP("cli", "Тарировочная таблица в датчике очищена"))
FLS_CLI_TEXT(cli_master_ok,        QT_TRANSLATE_NOOP("cli", "Пароль пользователя сброшен"))
FLS_CLI_TEXT(cli_reboot_ok,        QT_TRANSLATE_NOOP("cli", "Команда на перезагрузку отправлена"))
FLS_CLI_TEXT(cli_default_ok,       QT_TRANSLATE_NOOP("cli", "Сброс настроек - ОК!"))
FLS_CLI_TEXT(cli_serial_ok,        QT_TRANSLATE_NOOP("cli", "Новый серийник сохранен!"))
FLS_CLI_TEXT(cli_delta_ok,         QT_TRANSLATE_NOOP("cli", "Новая дельта записана"))

// Prompts
FLS_CLI_TEXT(cli_prompt_pwd,       QT_TRANSLATE_NOOP("cli", "Пароль для изменения настроек: "))
FLS_CLI_TEXT(cli_prompt_new,       QT_TRANSLATE_NOOP("cli", "Новый пароль: "))
FLS_CLI_TEXT(cli_prompt_confirm,   QT_TRANSLATE_NOOP("cli", "Подтверждение: "))
FLS_CLI_TEXT(cli_prompt_master,    QT_TRANSLATE_NOOP("cli", "Мастер-пароль: "))

// Labels of the readings
FLS_CLI_TEXT(cli_on,               QT_TRANSLATE_NOOP("cli", "вкл"))
FLS_CLI_TEXT(cli_off,              QT_TRANSLATE_NOOP("cli", "выкл"))
FLS_CLI_TEXT(cli_yes,              QT_TRANSLATE_NOOP("cli", "да"))
FLS_CLI_TEXT(cli_no,               QT_TRANSLATE_NOOP("cli", "нет"))
FLS_CLI_TEXT(cli_lb_outmode,       QT_TRANSLATE_NOOP("cli", "Режим по умолчанию: "))
FLS_CLI_TEXT(cli_lb_interval,      QT_TRANSLATE_NOOP("cli", "Интервал выдачи: "))
FLS_CLI_TEXT(cli_lb_filter,        QT_TRANSLATE_NOOP("cli", "Фильтрация, сек.: "))
FLS_CLI_TEXT(cli_lb_freqmax,       QT_TRANSLATE_NOOP("cli", "Частотный выход: 30 Гц - "))
FLS_CLI_TEXT(cli_lb_bootmode,      QT_TRANSLATE_NOOP("cli", "Режим загрузчика: "))
FLS_CLI_TEXT(cli_lb_rawfreq,       QT_TRANSLATE_NOOP("cli", "Частота: "))
FLS_CLI_TEXT(cli_lb_stable,        QT_TRANSLATE_NOOP("cli", "Стабильна: "))
FLS_CLI_TEXT(cli_lb_serial,        QT_TRANSLATE_NOOP("cli", "S/n: "))
FLS_CLI_TEXT(cli_lb_fw,            QT_TRANSLATE_NOOP("cli", "Fw: "))
FLS_CLI_TEXT(cli_lb_pullup,        QT_TRANSLATE_NOOP("cli", "Подтяжка частотного выхода: "))
FLS_CLI_TEXT(cli_lb_calib_empty,   QT_TRANSLATE_NOOP("cli", "Пустой бак: "))
FLS_CLI_TEXT(cli_lb_calib_full,    QT_TRANSLATE_NOOP("cli", "Полный бак: "))
FLS_CLI_TEXT(cli_calibrated,       QT_TRANSLATE_NOOP("cli", "Калиброван"))
FLS_CLI_TEXT(cli_notcalibrated,    QT_TRANSLATE_NOOP("cli", "Не калиброван"))
FLS_CLI_TEXT(cli_lb_tarir_count,   QT_TRANSLATE_NOOP("cli", "Строк в тарировочной таблице: "))
FLS_CLI_TEXT(cli_lb_calib_error,   QT_TRANSLATE_NOOP("cli", "Код ошибки калибровки: "))
FLS_CLI_TEXT(cli_lb_tarir_line,    QT_TRANSLATE_NOOP("cli", "Строка %1: %2 л, значение %3"))
FLS_CLI_TEXT(cli_lb_poweron,       QT_TRANSLATE_NOOP("cli", "Включений: "))
FLS_CLI_TEXT(cli_lb_changes,       QT_TRANSLATE_NOOP("cli", "Изменений настроек: "))
FLS_CLI_TEXT(cli_lb_worktime,      QT_TRANSLATE_NOOP("cli", "Наработка, ч: "))
FLS_CLI_TEXT(cli_lb_record,        QT_TRANSLATE_NOOP("cli", "Запись %1: "))
FLS_CLI_TEXT(cli_lb_delta,         QT_TRANSLATE_NOOP("cli", "Текущая дельта: "))
FLS_CLI_TEXT(cli_search_step,      QT_TRANSLATE_NOOP("cli", "Поиск датчиков: %1 бод, адрес %2 (%3/%4)"))
FLS_CLI_TEXT(cli_tarir_block,      QT_TRANSLATE_NOOP("cli", "блок %1/%2"))

#undef FLS_CLI_TEXT

// The same words on the page and in the tool.
inline QString cli_refused() { return msg_dutcmd_refused(); }

// The reason of a calibration result code as the sensor reports it.
inline QString cli_calib_error_text(quint8 code)
{
    // Splits the codes in two: zero is answered with a word from this header, and the other values
    // go to the shared calibration texts. Both branches return a finished, translated string, so a
    // caller can append it to a label without looking at the code itself. Code 0 gives "нет" in
    // the source language, while code 3 gives whatever CalibErrorText(3) returns.
    switch (code) {
    // Zero stands for no error and does not reach CalibErrorText. The word is that of cli_no(),
    // which is also the plain "no" of the readings, so a new wording or translation there changes
    // this text too.
    case 0: return cli_no();
    // Takes the remaining values of the byte, 1 to 255, and passes the code on unchanged. Being
    // the default branch, it also guarantees that the function returns a string for any input, so
    // a code added to the sensor later needs no new case here, only a text in CalibErrorText.
    default: return CalibErrorText(code);
    }
}
