// The journal report: which ring slots a load reads, every change type's line, the
// erroneous record, the work-time line with the locale's decimal separator, the
// header and the CR LF export, with the line that ends a load stopped early.
#include "journal_report.h"

#include <QtTest>

namespace {

// A record of 7 March 2024 14:05:09 by PC 1A2B3C4D with the given type and P0..P4.
QByteArray recordBytes(quint8 type, const QByteArray &params)
{
    // Year offset from 2000, month, day, hour, minute, second, then four PC bytes: 0x18 is 24,
    // giving 2024, and 0x0E is 14 hours.
    QByteArray b = QByteArray::fromHex("1803070E05091A2B3C4D");
    b += char(type);
    // Short parameters are filled with zeros and long ones cut, so the record always has 10 + 1 +
    // 5 = 16 bytes.
    b += params.leftJustified(5, '\0', true);
    return b;
}

// The decoder gets a bare pointer without a length, so bytes must hold a whole 16-byte record.
JournalRecord decode(const QByteArray &bytes) { return DecodeJournalRecord(reinterpret_cast<const quint8 *>(bytes.constData())); }

// Packs the low 40 bits of v, lowest byte first, as the type 13 parameters need; higher bits are
// dropped. For example, 100000 (0x0186A0) becomes A0 86 01 00 00.
QByteArray le40(quint64 v)
{
    QByteArray b;
    for (int i = 0; i < 5; ++i) b += char((v >> (8 * i)) & 0xFF);
    return b;
}

// Matches record number 3 with the stamp and PC fixed in recordBytes(); change these together.
const QString kHead = QStringLiteral(" 3    07.03.2024 14:05:09  1A2B3C4D  ");

}  // namespace

// Each test feeds hand-built records, counters or plans to the Journal functions and compares
// whole results. QtTest runs a _data function first and then its test once per row, so the values
// streamed into a row must keep the order and types of the columns.
class TestJournalReport : public QObject {
    Q_OBJECT
private slots:
    // Change k sits in slot (k - 1) mod 256: the load reads the oldest kept change
    // first and the newest last.
    void plan_data()
    {
        QTest::addColumn<int>("changes");
        QTest::addColumn<int>("first");
        QTest::addColumn<QList<int>>("indices");  // the ring slots read, in order
        // Lists n slots from first, wrapping after 255: ring(44, 256) gives 44..255 (212 slots),
        // then 0..43 (44 slots).
        const auto ring = [](int first, int n) {
            QList<int> l;
            for (int i = 0; i < n; ++i) l << (first + i) % 256;
            return l;
        };
        QTest::newRow("empty") << 0 << 0 << QList<int>{};
        QTest::newRow("3: slots 0..2") << 3 << 0 << QList<int>{0, 1, 2};
        QTest::newRow("255: not wrapped yet") << 255 << 0 << ring(0, 255);
        QTest::newRow("256: full, slots 0..255") << 256 << 0 << ring(0, 256);
        QTest::newRow("257: change 1 overwritten, 2 is oldest") << 257 << 1 << ring(1, 256);
        // With 300 changes the oldest one kept is 300 - 256 + 1 = 45, which sits in slot 44.
        QTest::newRow("300: 44..255, then 0..43") << 300 << 44 << ring(44, 256);
        QTest::newRow("511: from 255, then 0..254") << 511 << 255 << ring(255, 256);
        // The largest count a quint16 holds. The oldest change kept is 65280, in slot 65279 mod
        // 256 = 255.
        QTest::newRow("65535: from 255") << 65535 << 255 << ring(255, 256);
    }
    void plan()
    {
        QFETCH(int, changes);
        QFETCH(int, first);
        QFETCH(QList<int>, indices);
        const Journal::ReadPlan p = Journal::PlanFor(quint16(changes));
        QCOMPARE(p.First, first);
        QList<int> got;
        // Walking all p.Count positions checks the number of reads as well as their order, since a
        // wrong count changes the list's length.
        for (int i = 0; i < p.Count; ++i) got << Journal::IndexOf(p, i);
        QCOMPARE(got, indices);
    }

    void line_data()
    {
        QTest::addColumn<QByteArray>("record");
        QTest::addColumn<QString>("text");  // after the number, date, time and PC
        // The trailing space belongs to the expected text, as it does in the rows for types 15
        // (other point) and 16.
        const QString t17 = QStringLiteral("Действие не определено ");
        struct Case {
            const char *name;
            quint8 type;
            QByteArray params;
            QString text;
        };
        // Type 7 splits its first byte: 0x21 gives 2 (high four bits), 0 (bits 2..3) and 1 (bits
        // 0..1); its last two bytes are high byte first, 07 D0 = 2000. Type 15 has its frequency
        // low byte first: A0 86 01 00 = 100000. Type 13 packs three 13-bit numbers, 39 bits in
        // all, so the top bit of the 40 doesn't show in the "all bits" row. Parameters containing
        // a zero byte need fromHex() or le40(), because a QByteArray made from a plain literal
        // ends at the first zero.
        const Case cases[] = {
            {"1 new address 5", 1, "\x05", QStringLiteral("Изменение адреса датчика, новый адрес: 5")},
            {"1 new address 254", 1, "\xFE", QStringLiteral("Изменение адреса датчика, новый адрес: 254")},
            {"2", 2, "\x01\x02", QStringLiteral("Изменение пароля пользователя")},
            {"3", 3, {}, QStringLiteral("Сброс пароля пользователя мастер-паролем")},
            {"4", 4, {}, QStringLiteral("Сброс калибровки по полному/пустому баку")},
            {"5", 5, {}, QStringLiteral("Калибровка по пустому баку")},
            {"6", 6, {}, QStringLiteral("Калибровка по полному баку")},
            {"7 worked case", 7, QByteArray::fromHex("21020507D0"), QStringLiteral("Изменение настроек датчика: 2,0,1,2,5,2000")},
            // Speed code 12, bits 2..3 = 3, symbol mode, the largest values.
            {"7 every field", 7, QByteArray::fromHex("CEFFFEFFFF"), QStringLiteral("Изменение настроек датчика: 12,3,2,255,254,65535")},
            {"8", 8, {}, QStringLiteral("Удаление тарировочной таблицы")},
            {"9", 9, "\x09", QStringLiteral("Загрузка новой тарировочной таблицы")},
            {"10", 10, {}, QStringLiteral("Калибровка дополнительного датчика")},
            {"11", 11, {}, QStringLiteral("Сброс калибровки доп. датчика")},
            {"12 on", 12, "\x01", QStringLiteral("Подтяжка частотного выхода: вкл")},
            {"12 on (any non-zero)", 12, "\x80", QStringLiteral("Подтяжка частотного выхода: вкл")},
            {"12 off", 12, {}, QStringLiteral("Подтяжка частотного выхода: выкл")},
            {"13 worked case", 13, le40((quint64(5000) << 26) + (quint64(300) << 13) + 4700),
             QStringLiteral("Настройки аналогового выхода: 5000, 300, 4700")},
            {"13 all bits", 13, le40(0xFFFFFFFFFFull), QStringLiteral("Настройки аналогового выхода: 8191, 8191, 8191")},
            {"14 on", 14, "\x02", QStringLiteral("Использовать тарировочную таблицу: вкл")},
            {"14 off", 14, {}, QStringLiteral("Использовать тарировочную таблицу: выкл")},
            {"15 empty point", 15, QByteArray::fromHex("01A0860100"), QStringLiteral("Ручная калибровка  по пустому баку, 100000 Гц")},
            {"15 full point, 32 bits", 15, QByteArray::fromHex("02FFFFFFFF"), QStringLiteral("Ручная калибровка  по полному баку, 4294967295 Гц")},
            {"15 other point", 15, QByteArray::fromHex("03A0860100"), QStringLiteral("Ручная калибровка ")},
            {"16", 16, {}, QStringLiteral("Сброс настроек до заводских значений ")},
            {"0", 0, "\x05", t17},
            {"17", 17, {}, t17},
            {"200", 200, {}, t17},
            {"255", 255, {}, t17},
        };
        // Only type and parameters vary between rows, so the text column can leave out the common
        // start of the line.
        for (const Case &c : cases) QTest::newRow(c.name) << recordBytes(c.type, c.params) << c.text;
    }
    void line()
    {
        QFETCH(QByteArray, record);
        QFETCH(QString, text);
        QCOMPARE(Journal::RecordLine(3, decode(record)), kHead + text);
    }

    // The numbers pad to five characters; an erroneous record shows only its number
    // and the mark, whatever its other bytes; small date fields get a leading zero.
    void line_layout_data()
    {
        QTest::addColumn<int>("number");
        QTest::addColumn<QByteArray>("record");
        QTest::addColumn<QString>("line");
        // The hex gives 15 bytes and the added zero the sixteenth. Day 0xFF alone makes the record
        // erroneous; the valid type 1 and address 5 must not appear.
        QTest::newRow("erroneous") << 12 << QByteArray::fromHex("1803FF0E05091A2B3C4D0105000000") + QByteArray(1, 0)
                                   << QStringLiteral(" 12   Ошибочная запись");
        QTest::newRow("all 0xFF slot") << 256 << QByteArray(16, '\xFF') << QStringLiteral(" 256  Ошибочная запись");
        // Year byte 0 is 2000, and the PC number is padded to eight hex digits.
        QTest::newRow("small fields") << 1 << QByteArray::fromHex("0001010000000000000A080000000000")
                                      << QStringLiteral(" 1    01.01.2000 00:00:00  0000000A  Удаление тарировочной таблицы");
        // Padding sets a minimum width and adds no separator, so a five-digit number runs straight
        // into the date.
        QTest::newRow("five digits fill the field") << 12345 << recordBytes(2, {})
                                                    << QStringLiteral(" 1234507.03.2024 14:05:09  1A2B3C4D  Изменение пароля пользователя");
    }
    void line_layout()
    {
        QFETCH(int, number);
        QFETCH(QByteArray, record);
        QFETCH(QString, line);
        // Checked before decoding, because a short row would make the decoder read past the end of
        // the array.
        QCOMPARE(record.size(), kJournalRecordSize);
        QCOMPARE(Journal::RecordLine(number, decode(record)), line);
    }

    void work_time_data()
    {
        QTest::addColumn<int>("tenths");
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QString>("tail");  // after the caption
        const QLocale ru(QLocale::Russian, QLocale::Russia), c = QLocale::c();
        // A day is 240 tenths of an hour: 245 leaves 5 tenths, shown as 0,5. One tenth less than a
        // day, 239, is still 0 days and 23,9 hours.
        QTest::newRow("245, Russian") << 245 << ru << QStringLiteral("1 дн. 0,5 ч.");
        QTest::newRow("245, C") << 245 << c << QStringLiteral("1 дн. 0.5 ч.");
        // Whole hours are shown without a decimal part, so 230 tenths gives "23" and not "23,0".
        QTest::newRow("whole hours") << 230 << ru << QStringLiteral("0 дн. 23 ч.");
        QTest::newRow("239") << 239 << ru << QStringLiteral("0 дн. 23,9 ч.");
        QTest::newRow("zero") << 0 << ru << QStringLiteral("0 дн. 0 ч.");
        // 24 bits of tenths: no grouping of the days.
        QTest::newRow("largest") << 0xFFFFFF << ru << QStringLiteral("69905 дн. 1,5 ч.");
    }
    void work_time()
    {
        QFETCH(int, tenths);
        QFETCH(QLocale, locale);
        QFETCH(QString, tail);
        QCOMPARE(Journal::WorkTimeLine(tenths, locale), QStringLiteral("    Общее время работы датчика: ") + tail);
    }

    // The header and the export of a small report, byte for byte.
    void exported()
    {
        Journal::LoadedJournal j;
        // In this order: power-ons, setting changes, work time in tenths of an hour, as the
        // expected lines below show.
        j.Counters = {7, 2, 245};
        j.Lines << Journal::RecordLine(1, decode(recordBytes(5, {}))) << Journal::RecordLine(2, decode(QByteArray(16, '\xFF')));
        // Plan is still at its default here, and the report must then end with the last record,
        // without a line about an interrupted load.
        const QStringList report = j.Report(QLocale(QLocale::Russian, QLocale::Russia));
        // Every line ends in CR LF, the last one included, so the interrupted report below can be
        // checked by appending one more line.
        const QByteArray expected = QByteArray("\r\n")
            + "          Журнал изменения настроек датчика: \r\n"
            + "\r\n"
            + "    Общее время работы датчика: 1 дн. 0,5 ч.\r\n"
            + "    Количество включений датчика: 7\r\n"
            + "    Количество изменений настроек датчика: 2\r\n"
            + "\r\n"
            + "  №      Дата изменения      ID ПК        Описание изменения \r\n"
            + QByteArray(85, '-') + "\r\n"
            + " 1    07.03.2024 14:05:09  1A2B3C4D  Калибровка по пустому баку\r\n"
            + " 2    Ошибочная запись\r\n";
        QCOMPARE(Journal::ExportText(report), expected);
        // A load that stopped after two of its three records says so after them.
        j.Plan = {0, 3};
        // The plan asks for three records from slot 0 and Lines holds two, which is where "2 из 3"
        // comes from. The rest of the report must stay the same.
        QCOMPARE(Journal::ExportText(j.Report(QLocale(QLocale::Russian, QLocale::Russia))),
                 expected + "Загрузка прервана: прочитано записей 2 из 3\r\n");
        // Before any load the counter lines hold their captions only.
        const QStringList bare = Journal::HeaderLines();
        // The captions keep their trailing space, since the values go directly after them. The
        // constants must point at these three lines for the counters to land in the right place.
        QCOMPARE(bare.mid(Journal::kCounterLine, Journal::kCounterLines),
                 (QStringList{QStringLiteral("    Общее время работы датчика: "), QStringLiteral("    Количество включений датчика: "),
                              QStringLiteral("    Количество изменений настроек датчика: ")}));
        // Blank, title, blank, three counters, blank, column heads and the dashes make nine, so
        // records start at index 9.
        QCOMPARE(bare.size(), 9);
    }
};

// Runs the tests under a QCoreApplication, without a GUI. The .moc include after it is needed
// because the Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(TestJournalReport)
#include "test_journal_report.moc"
