// The tarir table's logic shared by the Tarir page and fls-cli: the live level from
// the raw frequency, the stability ring, the checks before a write, the rule that
// turns blocks read back into rows, and the CSV form of a table.
#include "tarir_table.h"

#include <QtTest>

using namespace Tarir;

// QTest keeps each data column in a QVariant, so TableRows needs a metatype before addColumn and
// QFETCH can carry it in check_data and check. The macro has to stand at global scope, outside any
// namespace.
Q_DECLARE_METATYPE(Tarir::TableRows)

namespace {

// Builds a grid from pairs of UTF-8 literals, volume first and value second. Cells stay text, so a
// case can hold input that is no number at all, such as "" or "30.5".
TableRows rows(std::initializer_list<std::pair<const char *, const char *>> cells)
{
    TableRows r;
    for (const auto &c : cells) r.push_back({QString::fromUtf8(c.first), QString::fromUtf8(c.second)});
    return r;
}

} // namespace

// Each slot ending in _data fills the table for the slot of the same name, which then runs once
// per row. The class has no fields, so no test depends on what another left behind.
class TestTarirTable : public QObject {
    Q_OBJECT
private slots:
    // Between the points N = 30 + 4065 * (empty/raw - 1) / (empty/full - 1), cut to an integer.
    // For "inside" that is 0.1111 / 0.25 = 0.4444, so N = 30 + 1806 = 1836. F then maps 1806 of
    // 4065 onto fmax - 30 = 970, giving 431 + 30 = 461.
    void liveLevel_data()
    {
        QTest::addColumn<quint32>("raw");
        QTest::addColumn<int>("state");
        QTest::addColumn<quint32>("empty");
        QTest::addColumn<quint32>("full");
        QTest::addColumn<int>("fmax");
        QTest::addColumn<int>("n");
        QTest::addColumn<int>("f");
        // The worked example: halfway in frequency is not halfway in level.
        QTest::newRow("inside") << 90000u << 3 << 100000u << 80000u << 1000 << 1836 << 461;
        // Only state 3 yields a computed level. States 1 and 2 give the fixed N of 2048, although
        // both points are filled in and would allow a calculation.
        QTest::newRow("not calibrated") << 90000u << 1 << 100000u << 80000u << 1000 << 2048 << 1000;
        QTest::newRow("only full point") << 90000u << 2 << 100000u << 80000u << 1000 << 2048 << 1000;
        // The empty end: 1 % above the empty point is out of range, just below it clamps.
        QTest::newRow("at empty") << 100000u << 3 << 100000u << 80000u << 1000 << 30 << 30;
        QTest::newRow("empty + 1% - 1") << 100999u << 3 << 100000u << 80000u << 1000 << 30 << 30;
        QTest::newRow("empty + 1%") << 101000u << 3 << 100000u << 80000u << 1000 << 20 << 20;
        // The full end: 2 % below the full point is out of range, just above it clamps.
        QTest::newRow("at full") << 80000u << 3 << 100000u << 80000u << 1000 << 4095 << 1000;
        QTest::newRow("full - 2% + 1") << 78401u << 3 << 100000u << 80000u << 1000 << 4095 << 1000;
        // fmax is 2000 in these three rows to show that the out-of-range F codes move with it: N
        // 5000 goes with fmax + 50, N 6000 with fmax + 100. The second code starts strictly below
        // half the full point, so 40000 still gives 5000 and 39999 gives 6000.
        QTest::newRow("full - 2%") << 78400u << 3 << 100000u << 80000u << 2000 << 5000 << 2050;
        QTest::newRow("below half full") << 39999u << 3 << 100000u << 80000u << 2000 << 6000 << 2100;
        QTest::newRow("half full") << 40000u << 3 << 100000u << 80000u << 2000 << 5000 << 2050;
        // F: 2217 * 100 * 970 / 4065 = 52902.58 -> 52903 -> 529.03 -> 529, + 30.
        QTest::newRow("F rounding") << 88000u << 3 << 100000u << 80000u << 1000 << 2247 << 559;
        // 3933 * 100 * 970 / 4065 -> 93850 -> 938.5 goes to the even 938, not 939.
        QTest::newRow("F tie to even") << 80519u << 3 << 100000u << 80000u << 1000 << 3963 << 968;
        // Points that do not fall cannot give a level.
        QTest::newRow("inverted points") << 90000u << 3 << 80000u << 100000u << 1000 << 2048 << 1000;
        QTest::newRow("equal points") << 90000u << 3 << 90000u << 90000u << 1000 << 2048 << 1000;
    }
    void liveLevel()
    {
        QFETCH(quint32, raw);
        QFETCH(int, state);
        QFETCH(quint32, empty);
        QFETCH(quint32, full);
        QFETCH(int, fmax);
        QFETCH(int, n);
        QFETCH(int, f);
        const LevelCodes l = LiveLevel(raw, quint8(state), empty, full, quint16(fmax));
        QCOMPARE(int(l.N), n);
        QCOMPARE(int(l.F), f);
    }

    // N never falls as the tank fills (the frequency falls) inside the calibrated range.
    void liveLevelMonotone()
    {
        int prev = 0;
        // The step of 7 ends at 80001, and the unsigned counter stays far above zero, so the loop
        // cannot wrap.
        for (quint32 raw = 100000; raw >= 80000; raw -= 7) {
            const int n = LiveLevel(raw, 3, 100000, 80000, 1000).N;
            QVERIFY2(n >= prev && n <= 4095, qPrintable(QString::number(raw)));
            prev = n;
        }
    }

    void stabilityRing()
    {
        // The ring holds the last five readings. With four of 90000 and one starting zero the mean
        // is 72000 and the tolerance 14, so every slot is far outside it.
        FreqRing ring;
        for (int i = 0; i < 4; ++i) {
            ring.Push(90000);
            QVERIFY2(!ring.Stable(), "zeros of the start count until five readings came in");
        }
        ring.Push(90000);
        QVERIFY(ring.Stable());
        // Tolerance: mean div 5000. 90000 x4 and 90022: mean 90004, tolerance 18, 90022 off by 18.
        ring.Push(90022);
        QVERIFY(ring.Stable());
        ring.Push(90023);  // 90000 x3, 90022, 90023: mean 90009, 90023 off by 14, 90000 off by 9; tolerance 18
        QVERIFY(ring.Stable());
        // The ring is now 90000 x2, 90022, 90023 and 90200: mean 90049, tolerance 18, and the
        // newest reading is off by 151.
        ring.Push(90200);
        QVERIFY(!ring.Stable());
        // Five pushes replace every slot, so no older reading can still affect the result.
        for (int i = 0; i < 5; ++i) ring.Push(90200);
        QVERIFY(ring.Stable());
    }

    void blockCount()
    {
        // A block carries four records and a partly filled one counts as whole, so the count is
        // rows / 4 rounded up: 5 rows need 2 blocks, and 127 need the same 32 as 128.
        const QList<QPair<int, int>> cases{{0, 0}, {1, 1}, {4, 1}, {5, 2}, {8, 2}, {9, 3}, {127, 32}, {128, 32}};
        for (const auto &c : cases) QCOMPARE(BlockCount(c.first), c.second);
    }

    // Row and column count from 1, column 1 being the volume and 2 the value; both are 0 when the
    // table passes or the fault is its row count.
    void check_data()
    {
        QTest::addColumn<TableRows>("grid");
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("col");
        QTest::newRow("good") << rows({{"0", "30"}, {"10", "40"}, {"20", "4095"}}) << int(TableCheck::Ok) << 0 << 0;
        QTest::newRow("one row") << rows({{"0", "30"}}) << int(TableCheck::Ok) << 0 << 0;
        QTest::newRow("no rows") << TableRows() << int(TableCheck::BadCount) << 0 << 0;
        QTest::newRow("empty value row 3") << rows({{"0", "30"}, {"10", "40"}, {"20", ""}}) << int(TableCheck::Syntax) << 3 << 2;
        QTest::newRow("volume before value") << rows({{"0", "30"}, {"", "x"}}) << int(TableCheck::Syntax) << 2 << 1;
        // Row 2 already breaks the order, yet row 3 is reported: the syntax of the whole grid is
        // checked before any rows are compared.
        QTest::newRow("syntax before order") << rows({{"10", "30"}, {"0", "40"}, {"-1", "50"}}) << int(TableCheck::Syntax) << 3 << 1;
        QTest::newRow("sign") << rows({{"+5", "30"}}) << int(TableCheck::Syntax) << 1 << 1;
        QTest::newRow("fraction") << rows({{"5", "30.5"}}) << int(TableCheck::Syntax) << 1 << 2;
        QTest::newRow("value 65535 fits") << rows({{"0", "30"}, {"59999", "65535"}}) << int(TableCheck::Ok) << 0 << 0;
        // The sensor reads a volume of 60000 or more back as an unused line.
        QTest::newRow("volume 60000") << rows({{"0", "30"}, {"60000", "40"}}) << int(TableCheck::Syntax) << 2 << 1;
        QTest::newRow("65536") << rows({{"0", "30"}, {"10", "65536"}}) << int(TableCheck::Syntax) << 2 << 2;
        // Twenty digits overflow even 64 bits, so the number must be refused and not wrapped into
        // a valid one.
        QTest::newRow("huge") << rows({{"99999999999999999999", "30"}}) << int(TableCheck::Syntax) << 1 << 1;
        // Both columns must rise strictly, so an equal neighbour is an order error just like a
        // smaller one, and the later row is the one named.
        QTest::newRow("volume repeats") << rows({{"0", "30"}, {"10", "40"}, {"10", "50"}}) << int(TableCheck::Order) << 3 << 1;
        QTest::newRow("value repeats") << rows({{"0", "30"}, {"10", "30"}, {"20", "40"}}) << int(TableCheck::Order) << 2 << 2;
        QTest::newRow("both fall: volume first") << rows({{"10", "40"}, {"5", "30"}}) << int(TableCheck::Order) << 2 << 1;
    }
    void check()
    {
        QFETCH(TableRows, grid);
        QFETCH(int, kind);
        QFETCH(int, row);
        QFETCH(int, col);
        TableRecords t;
        const TableCheck c = CheckRows(grid, &t);
        QCOMPARE(int(c.Kind), kind);
        QCOMPARE(c.Row, row);
        QCOMPARE(c.Col, col);
        if (c.ok()) {
            for (int i = 0; i < grid.size(); ++i) {
                QCOMPARE(t[size_t(i)].Volume, quint16(grid[i].Volume.toUInt()));
                QCOMPARE(t[size_t(i)].Value, quint16(grid[i].Value.toUInt()));
            }
            // The first record past the rows and the last of the 128 must hold the 0xFFFF filler.
            // Passing cases need fewer than 128 rows, or this index would run past the end.
            QCOMPARE(t[size_t(grid.size())].Volume, quint16(0xFFFF));
            QCOMPARE(t[127].Value, quint16(0xFFFF));
        }
    }

    void checkCount()
    {
        TableRows grid;
        // Volumes and values both rise strictly here, so the row count is the only possible fault.
        // The null output pointer shows that a grid can be checked without producing records.
        for (int i = 0; i < 129; ++i) grid.push_back({QString::number(i), QString::number(30 + i)});
        QCOMPARE(int(CheckRows(grid, nullptr).Kind), int(TableCheck::BadCount));
        grid.removeLast();
        QVERIFY(CheckRows(grid, nullptr).ok());
    }

    // Five records, fillers after them: the row count follows the last used record.
    void readBlocks()
    {
        TableRecords t;
        t.fill(TTarirLine{});
        for (int i = 0; i < 5; ++i) t[size_t(i)] = {quint16(10 * i), quint16(100 + i)};
        // Seven stale rows against five used records: the grid has to shrink as well as take new
        // text. The last argument of ApplyReadBlock is the index of the block's first record, so 0
        // and 4 cover records 0 to 7.
        TableRows grid = rows({{"1", "2"}, {"3", "4"}, {"5", "6"}, {"7", "8"}, {"9", "10"}, {"11", "12"}, {"13", "14"}});
        ApplyReadBlock(grid, t, 0);
        ApplyReadBlock(grid, t, 4);
        QCOMPARE(grid.size(), 5);
        QCOMPARE(grid[4], (TableRow{QStringLiteral("40"), QStringLiteral("104")}));
        // A gap (volume 60000 or more) is left empty (the rows beyond each used record
        // were dropped); a record after the gap still counts.
        t[1].Volume = 60000;
        t[6] = {70, 107};
        // This grid starts shorter than the result and has old text in row 1, where the gap lies,
        // so it must grow to seven rows and lose "c" and "d".
        grid = rows({{"a", "b"}, {"c", "d"}});
        ApplyReadBlock(grid, t, 0);
        ApplyReadBlock(grid, t, 4);
        QCOMPARE(grid.size(), 7);
        QCOMPARE(grid[1], TableRow{});
        QCOMPARE(grid[5], TableRow{});
        QCOMPARE(grid[6], (TableRow{QStringLiteral("70"), QStringLiteral("107")}));
    }

    void csv_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("line");
        QTest::addColumn<int>("column");
        QTest::newRow("semicolons") << QByteArray("0;30\n10;40\n20;50\n") << 3 << 0 << 0;
        // The hex escape ends at "v" because that is no hex digit; a header starting with a letter
        // from a to f would be swallowed into it.
        QTest::newRow("commas, CRLF, BOM, header") << QByteArray("\xEF\xBB\xBFvolume,value\r\n0,30\r\n10,40\r\n") << 2 << 0 << 0;
        // A separator inside quotes belongs to the field, and a doubled quote stands for one.
        // Empty fields at the end are dropped, whereas a filled third field is an error, as "three
        // fields" shows.
        QTest::newRow("Cyrillic header, quotes, blank lines, trailing separators")
            << QByteArray("\"Объем; л.\";\"Знач. \"\"ДУТ\"\"\";\n\n\"0\";\"30\";\n 10 ; 40 ;;\n") << 2 << 0 << 0;
        // The semicolon wins as separator, so "10,5" stays one field and fails as a number instead
        // of splitting into 10 and 5.
        QTest::newRow("decimal comma under semicolons") << QByteArray("0;30\n10,5;40\n") << 0 << 2 << 1;
        QTest::newRow("one field") << QByteArray("0;30\n\n10\n") << 0 << 3 << 0;
        QTest::newRow("three fields") << QByteArray("0;30;7\n") << 0 << 1 << 0;
        QTest::newRow("too large") << QByteArray("0;30\n10;70000\n") << 0 << 2 << 2;
        QTest::newRow("order, line counted over blank lines") << QByteArray("h;h\n0;30\n\n5;30\n") << 0 << 4 << 2;
        QTest::newRow("only a header") << QByteArray("volume;value\n") << 0 << 0 << 0;
        // Text in place of numbers passes as a header on the first line only; further down it is a
        // syntax error in column 1.
        QTest::newRow("header only first") << QByteArray("0;30\nvolume;value\n") << 0 << 2 << 1;
        QTest::newRow("not UTF-8") << QByteArray("0;30\n\xC0\xAF;40\n") << 0 << 2 << 0;
    }
    void csv()
    {
        QFETCH(QByteArray, file);
        QFETCH(int, rows);
        QFETCH(int, line);
        QFETCH(int, column);
        const CsvTable r = ReadCsv(file);
        // The expected row count doubles as the expected outcome: zero rows stands for failure,
        // and a failed read must hand back no partial table.
        QCOMPARE(r.ok(), rows > 0);
        QCOMPARE(r.Rows.size(), rows);
        QCOMPARE(r.ErrorLine, line);
        QCOMPARE(r.ErrorColumn, column);
        if (line) QVERIFY2(r.Error.contains(QString::number(line)), qPrintable(r.Error));
    }

    void csvLimitsAndRoundTrip()
    {
        TableRows grid;
        for (int i = 0; i < 128; ++i) grid.push_back({QString::number(i * 5), QString::number(30 + i * 31)});
        const CsvTable back = ReadCsv(WriteCsv(grid));
        QVERIFY2(back.ok(), qPrintable(back.Error));
        QCOMPARE(back.Rows, grid);
        // Lines gives the source line of each row; 128 for the last one shows that WriteCsv puts
        // out one line per row and no header.
        QCOMPARE(back.Lines.last(), 128);

        // The extra row continues both columns upwards (700 after 635, 9000 after 3967), so only
        // the limit of 128 rows can reject it, at the line that exceeds it.
        const CsvTable over = ReadCsv(WriteCsv(grid) + "700;9000\n");
        QCOMPARE(over.ErrorLine, 129);
        QVERIFY(over.Error.contains(QStringLiteral("Неверное количество записей в таблице")));

        QVERIFY(!ReadCsv(QByteArray(kMaxCsvBytes + 1, '\n')).ok());
    }
};

// Runs without an application object, so the code under test must not rely on one or on an event
// loop. The .moc include below is needed because the Q_OBJECT class is defined in a source file.
QTEST_APPLESS_MAIN(TestTarirTable)
#include "test_tarir_table.moc"
