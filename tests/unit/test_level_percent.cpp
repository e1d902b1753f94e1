// The level percentage shown by the bar and the percent labels.
#include "level_percent.h"

#include <QtTest>

class TestLevelPercent : public QObject {
    Q_OBJECT
private slots:
    void table_data()
    {
        QTest::addColumn<int>("n");
        QTest::addColumn<int>("percent");
        // Ends of the range and the clamping on both sides.
        QTest::newRow("zero") << 0 << 0;
        QTest::newRow("below empty") << 29 << 0;
        QTest::newRow("empty") << 30 << 0;
        QTest::newRow("full") << 4095 << 100;
        QTest::newRow("one below full") << 4094 << 100;  // 99.975
        QTest::newRow("above full") << 4096 << 100;
        QTest::newRow("max code") << 65535 << 100;
        // Rounding to the nearest integer, not truncation.
        QTest::newRow("0.49") << 50 << 0;
        QTest::newRow("0.52") << 51 << 1;
        QTest::newRow("0.98") << 70 << 1;
        QTest::newRow("middle") << 2063 << 50;  // 50.01
        QTest::newRow("49.77") << 2053 << 50;
        QTest::newRow("49.50 minus") << 2042 << 49;  // 49.496
        QTest::newRow("49.52") << 2043 << 50;
        QTest::newRow("98.99") << 4054 << 99;
    }
    void table()
    {
        QFETCH(int, n);
        QFETCH(int, percent);
        QCOMPARE(int(LevelPercent(quint16(n))), percent);
    }

    // Every code maps into 0..100 and the percentage never falls as the level rises.
    void monotoneAndBounded()
    {
        int prev = 0;
        for (int n = 0; n <= 65535; ++n) {
            const int p = LevelPercent(quint16(n));
            QVERIFY2(p >= prev && p <= 100, qPrintable(QString::number(n)));
            prev = p;
        }
    }
};

QTEST_APPLESS_MAIN(TestLevelPercent)
#include "test_level_percent.moc"
