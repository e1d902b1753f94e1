// The lines of the data log and of "TernLOG.txt", and the appender that writes them:
// exact line formats under a fixed locale, and that a log file is only ever appended to,
// a line at a time: on a full disk (a file size limit) a line is there whole or not at all.
#include "file_size_limit.h"
#include "log_lines.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace LogLines;

using OptRaw = std::optional<qint32>;
using OptLive = std::optional<LiveValues>;
using OptReading = std::optional<SensorReading>;
Q_DECLARE_METATYPE(OptReading)
Q_DECLARE_METATYPE(OptRaw)
Q_DECLARE_METATYPE(OptLive)

namespace {

const QLocale ru(QLocale::Russian, QLocale::Russia);
const QDateTime at(QDate(2024, 3, 5), QTime(9, 7, 3));

QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

}  // namespace

class TestLogLines : public QObject {
    Q_OBJECT

private slots:
    void dateAndTime()
    {
        QCOMPARE(DateText(at, ru), QStringLiteral("05.03.2024"));
        // The long time format's zone name is left out.
        QCOMPARE(TimeText(at, ru), QStringLiteral("09:07:03"));
        QCOMPARE(TimeText(at, QLocale(QLocale::English, QLocale::UnitedStates)), QStringLiteral("9:07:03 AM"));
    }

    // A read that failed when the page was opened is "-", not 0.
    void ternHeader()
    {
        QCOMPARE(TernHeaderLine(at, {1234, 88128, 95000}, {4294967295u, 0, 16777215}, ru),
                 QStringLiteral("========== LOG START at05.03.2024 09:07:03 dut1.sn=1234 dut1.full.freq=88128 "
                                "dut1.empty.freq=95000 dut2.sn=4294967295 dut2.full.freq=0 dut2.empty.freq=16777215 "
                                "=========="));
        QCOMPARE(TernHeaderLine(at, {0, {}, {}}, {}, ru),
                 QStringLiteral("========== LOG START at05.03.2024 09:07:03 dut1.sn=0 dut1.full.freq=- "
                                "dut1.empty.freq=- dut2.sn=- dut2.full.freq=- dut2.empty.freq=- =========="));
    }

    void ternData_data()
    {
        QTest::addColumn<OptReading>("dut1");
        QTest::addColumn<OptReading>("dut2");
        QTest::addColumn<QString>("line");
        QTest::newRow("both answering") << OptReading(SensorReading{2063, 1007, 25, 91564, true})
                                        << OptReading(SensorReading{4095, 2000, -40, 88128, false})
                                        << "05.03.2024;09:07:03;2063;1007;25;91564;1;4095;2000;-40;88128;0";
        // Zeros that were measured stay zeros.
        QTest::newRow("zeros read") << OptReading(SensorReading{30, 15, -128, 95000, false})
                                    << OptReading(SensorReading{})
                                    << "05.03.2024;09:07:03;30;15;-128;95000;0;0;0;0;0;0";
        // A sensor without a reading keeps its five fields, each "-".
        QTest::newRow("second silent") << OptReading(SensorReading{30, 15, -128, 95000, false}) << OptReading()
                                       << "05.03.2024;09:07:03;30;15;-128;95000;0;-;-;-;-;-";
        QTest::newRow("first silent") << OptReading() << OptReading(SensorReading{4095, 2000, -40, 88128, true})
                                      << "05.03.2024;09:07:03;-;-;-;-;-;4095;2000;-40;88128;1";
    }
    void ternData()
    {
        QFETCH(OptReading, dut1);
        QFETCH(OptReading, dut2);
        QFETCH(QString, line);
        QCOMPARE(TernDataLine(at, dut1, dut2, ru), line);
    }

    void dataLog_data()
    {
        QTest::addColumn<OptRaw>("raw");
        QTest::addColumn<OptLive>("live");
        QTest::addColumn<QString>("line");
        QTest::newRow("all read") << OptRaw(91564) << OptLive(LiveValues{2063, 1007})
                                  << "05.03.2024;09:07:03;91564;2063;1007";
        QTest::newRow("live data failed") << OptRaw(0) << OptLive()
                                          << "05.03.2024;09:07:03;0;999999;999999";
        QTest::newRow("unplugged") << OptRaw() << OptLive()
                                   << "05.03.2024;09:07:03;999999;999999;999999";
    }
    void dataLog()
    {
        QFETCH(OptRaw, raw);
        QFETCH(OptLive, live);
        QFETCH(QString, line);
        QCOMPARE(DataLogLine(at, raw, live, ru), line);
    }

    // An existing file is continued, never truncated; each line is on disk once written,
    // before the file is closed; another file closes the first.
    void appenderAppends()
    {
        QTemporaryDir dir;
        const QString a = dir.filePath("a.txt");
        const QString b = dir.filePath("b.txt");
        {
            QFile f(a);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("old\r\n");
        }
        LogAppender log;
        QVERIFY(log.Open(a));
        QVERIFY(log.WriteLine("one"));
        QCOMPARE(readAll(a), QByteArray("old\r\none\r\n"));
        QVERIFY(log.Open(b));
        QVERIFY(log.WriteLine("two"));
        QCOMPARE(readAll(a), QByteArray("old\r\none\r\n"));
        QCOMPARE(readAll(b), QByteArray("two\r\n"));

        QVERIFY(LogAppender::AppendLine(b, "three"));
        QCOMPARE(readAll(b), QByteArray("two\r\nthree\r\n"));
    }

    void appenderRefuses()
    {
        QTemporaryDir dir;
        LogAppender log;
        QVERIFY(log.Open(dir.filePath("ok.txt")));
        // A folder, and a file in a folder that does not exist: nothing stays open.
        QVERIFY(!log.Open(dir.path()));
        QVERIFY(!log.IsOpen());
        QVERIFY(!log.WriteLine("lost"));
        QString why;
        QVERIFY(!LogAppender::AppendLine(dir.filePath("missing/x.txt"), "x", &why));
        QVERIFY2(!why.isEmpty(), "no reason given");
        // A FIFO picked as the log is refused at once (opened for writing it would block
        // the program until something read it), with and without a reader.
        const QByteArray fifo = QFile::encodeName(dir.filePath("fifo"));
        QCOMPARE(::mkfifo(fifo.constData(), 0600), 0);
        QVERIFY(!log.Open(dir.filePath("fifo")));
        const int reader = ::open(fifo.constData(), O_RDONLY | O_NONBLOCK);
        QVERIFY(reader >= 0);
        QVERIFY(!log.Open(dir.filePath("fifo")));
        QVERIFY(!log.IsOpen());
        ::close(reader);
    }

    // The disk fills up: a line that does not go in whole is taken back (the file keeps
    // its length from before it), the reason is given, and once there is room again
    // the next line starts on a line of its own. Through the kept-open appender (the
    // data log) and the one-line append ("TernLOG.txt"); `room` is what is left free.
    void fullDisk_data()
    {
        QTest::addColumn<bool>("keptOpen");
        QTest::addColumn<int>("room");
        QTest::newRow("kept open, part of the line fits") << true << 4;
        QTest::newRow("kept open, only the line end does not fit") << true << 8;
        QTest::newRow("kept open, nothing fits") << true << 0;
        QTest::newRow("one-line append, part of the line fits") << false << 4;
        QTest::newRow("one-line append, nothing fits") << false << 0;
    }
    void fullDisk()
    {
        QFETCH(bool, keptOpen);
        QFETCH(int, room);
        QTemporaryDir dir;
        const QString path = dir.filePath("log.txt");
        const QByteArray before("old\r\n");
        {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(before);
        }
        LogAppender log;
        QVERIFY(log.Open(path));
        const auto write = [&](const QString &line, QString *why) {
            if (keptOpen) {
                const bool ok = log.WriteLine(line);
                *why = log.ErrorString();
                return ok;
            }
            return LogAppender::AppendLine(path, line, why);
        };
        QString why;
        {
            const SizeLimit full(rlim_t(before.size() + room));
            QVERIFY(!write(QStringLiteral("lost-one"), &why));  // 10 bytes with its end
            QVERIFY2(!why.isEmpty(), "no reason given");
            QCOMPARE(readAll(path), before);
            QVERIFY(!write(QStringLiteral("lost-two"), &why));
            QCOMPARE(readAll(path), before);
        }
        QVERIFY(write(QStringLiteral("next"), &why));
        QVERIFY(why.isEmpty());
        QCOMPARE(readAll(path), before + "next\r\n");
    }
};

QTEST_APPLESS_MAIN(TestLogLines)
#include "test_log_lines.moc"
