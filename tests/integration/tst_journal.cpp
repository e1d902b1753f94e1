// The journal load against the simulator: through the core routine on the real serial
// layer (which slots go on the wire and in what order once the ring has wrapped, the
// erroneous record, a record without an answer) and through fls-cli journal (the
// report with the system's decimal separator, --json and --out).
#include "sim_fixture.h"

#include "journal_report.h"
#include "uresstr.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QProcess>
#include <QTest>

#include <csignal>

namespace {

// The ring has wrapped: change k sits in slot k - 1 mod 256, so slots 44..255 hold
// changes 45..256 and slots 0..43 changes 257..300; the oldest kept is slot 44.
constexpr int kChanges = 300;
constexpr int kOldest = kChanges % 256;
constexpr int kErrSlot = 50;  // read as record number 7
constexpr int kBadTimeSlot = 60;  // number 17: dated 31.13.2255 25:61:99

// Slot i: 7 March 2024 14:05:09, a type 1 record with new address i, made by the
// "PC" whose identifier is the change's number; slot kErrSlot is marked erroneous,
// slot kBadTimeSlot has date and time bytes that make no real moment.
QByteArray slotBytes(int i)
{
    if (i == kErrSlot) return QByteArray(16, '\xFF');
    const int change = i < kOldest ? i + 1 + 256 : i + 1;
    QByteArray b = QByteArray::fromHex(i == kBadTimeSlot ? "FF0D1F193D63" : "1803070E0509");
    for (int shift = 24; shift >= 0; shift -= 8) b += char((change >> shift) & 0xFF);
    b += char(1);
    b += char(i);
    b += QByteArray(4, '\0');
    return b;
}

QJsonObject wrappedSensor()
{
    QJsonArray records;
    for (int i = 0; i < Journal::kRingSize; ++i) records.append(QString::fromLatin1(slotBytes(i).toHex()));
    QJsonObject sensor = simSensor(1, 19200);
    sensor.insert(QStringLiteral("journal"),
                  QJsonObject{{QStringLiteral("records"), records},
                              {QStringLiteral("change_count"), kChanges},
                              {QStringLiteral("power_on_count"), 17},
                              {QStringLiteral("work_time"), 245},
                              {QStringLiteral("work_time_runs"), false},
                              {QStringLiteral("next_slot"), kOldest}});
    return sensor;
}

// The slot each journal-record request asked for, in order.
QList<int> recordRequests(const SimProcess &sim)
{
    QList<int> out;
    for (const QByteArray &r : sim.requests())
        if (quint8(r.at(2)) == 0x9A) out << quint8(r.at(3));
    return out;
}

QList<int> wrappedOrder()
{
    QList<int> l;
    for (int i = 0; i < Journal::kRingSize; ++i) l << (kOldest + i) % Journal::kRingSize;
    return l;
}

}  // namespace

class TestJournal : public QObject {
    Q_OBJECT

private slots:
    void loadWraps()
    {
        SimProcess sim(simBus({wrappedSensor()}));
        QVERIFY2(sim.start(), qPrintable(sim.error()));
        SensorLink link(sim.port(), 19200, 1);
        QVERIFY(link.opened());
        Journal::LoadedJournal j;
        QList<int> steps;
        const Journal::LoadResult r = Journal::Load(link.dut, j, [&](int done, int total) {
            QCOMPARE(total, Journal::kRingSize);
            QCOMPARE(j.Lines.size(), done);
            steps << done;
        });
        QCOMPARE(int(r), int(Journal::LoadResult::Ok));
        QVERIFY(link.errors().isEmpty());
        QCOMPARE(recordRequests(sim), wrappedOrder());
        QCOMPARE(steps.size(), Journal::kRingSize + 1);
        QCOMPARE(j.Counters.ChangeCount, quint16(kChanges));
        QCOMPARE(j.Counters.PowerOnCount, quint16(17));
        QCOMPARE(j.Lines.size(), Journal::kRingSize);
        // Oldest first: change 45 in slot 44, ..., change 300 in slot 43.
        QCOMPARE(j.Lines.first(), QStringLiteral(" 1    07.03.2024 14:05:09  0000002D  Изменение адреса датчика, новый адрес: 44"));
        QCOMPARE(j.Lines.at(6), QStringLiteral(" 7    Ошибочная запись"));
        QCOMPARE(j.Lines.at(7), QStringLiteral(" 8    07.03.2024 14:05:09  00000034  Изменение адреса датчика, новый адрес: 51"));
        QCOMPARE(j.Lines.at(211), QStringLiteral(" 212  07.03.2024 14:05:09  00000100  Изменение адреса датчика, новый адрес: 255"));
        QCOMPARE(j.Lines.at(212), QStringLiteral(" 213  07.03.2024 14:05:09  00000101  Изменение адреса датчика, новый адрес: 0"));
        QCOMPARE(j.Lines.last(), QStringLiteral(" 256  07.03.2024 14:05:09  0000012C  Изменение адреса датчика, новый адрес: 43"));
    }

    // A record without an answer is asked again; one that stays silent through its
    // retries ends the list: what came before it stays, nothing after it is asked for.
    void recordFails()
    {
        SimProcess sim(simBus({wrappedSensor()}));
        QVERIFY2(sim.start(), qPrintable(sim.error()));
        SensorLink link(sim.port(), 19200, 1);
        QVERIFY(link.opened());
        Journal::LoadedJournal j;
        QVERIFY(Journal::Load(link.dut, j, [&](int done, int) {
                    if (done == 2) QCOMPARE(sim.command(QStringLiteral("fault 1 0x9A none 3")).left(2), QStringLiteral("ok"));
                }) == Journal::LoadResult::RecordFailed);
        QCOMPARE(j.Lines.size(), 2);
        const QList<int> order = wrappedOrder();
        QCOMPARE(recordRequests(sim), (QList<int>{order[0], order[1], order[2], order[2], order[2]}));
        QCOMPARE(link.errors(), QStringList{msg_dutcmd_data_err()});
    }

    // Ctrl+C during fls-cli journal: it stops before the next record, exit 130, and
    // writes no file (a file there before stays as it was).
    void interruptedLoadWritesNothing()
    {
        QJsonObject sensor = wrappedSensor();
        sensor.insert(QStringLiteral("speed"), 9600);
        SimProcess sim(simBus({sensor}));
        QVERIFY2(sim.start(), qPrintable(sim.error()));
        QTemporaryDir dir;
        const QString out = dir.filePath(QStringLiteral("j.txt"));
        {
            QFile f(out);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("old\n");
        }
        QProcess cli;
        cli.setProcessEnvironment(cliEnvironment({QStringLiteral("LC_ALL=ru_RU.UTF-8")}));
        cli.start(cliPath(), {"--port", sim.port(), "--baud", "9600", "--address", "1", "--json", "journal", "--out", out});
        QVERIFY(cli.waitForStarted());
        QVERIFY(sim.waitForAnswers(10, 10000));  // some records in
        ::kill(pid_t(cli.processId()), SIGINT);
        QVERIFY(cli.waitForFinished(15000));
        QCOMPARE(cli.exitCode(), 130);
        const QJsonObject o = QJsonDocument::fromJson(cli.readAllStandardOutput().trimmed()).object();
        QCOMPARE(o["error"].toObject()["code"].toString(), QStringLiteral("interrupted"));
        QFile f(out);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("old\n"));
        QVERIFY(sim.received().size() < 200);  // stopped at the next record, not at the end
    }

    // fls-cli prints the page's report (the system's decimal separator in the time
    // line), gives one object per record with --json, and saves the export with --out.
    void cli()
    {
        SimProcess sim(simBus({wrappedSensor()}));
        QVERIFY2(sim.start(), qPrintable(sim.error()));
        const QStringList ru{QStringLiteral("LC_ALL=ru_RU.UTF-8")};
        const QStringList base{"--port", sim.port(), "--address", "1", "journal"};

        const CliRun text = runCli(base, ru);
        QVERIFY2(text.exitCode == 0, qPrintable(text.err));
        const QStringList lines = text.out.split(QLatin1Char('\n'));
        QCOMPARE(lines.size(), 9 + Journal::kRingSize + 1);  // the last newline ends an empty piece
        QCOMPARE(lines.at(3), QStringLiteral("    Общее время работы датчика: 1 дн. 0,5 ч."));
        QCOMPARE(lines.at(4), QStringLiteral("    Количество включений датчика: 17"));
        QCOMPARE(lines.at(5), QStringLiteral("    Количество изменений настроек датчика: 300"));
        QCOMPARE(lines.at(9), QStringLiteral(" 1    07.03.2024 14:05:09  0000002D  Изменение адреса датчика, новый адрес: 44"));
        QCOMPARE(lines.at(9 + 6), QStringLiteral(" 7    Ошибочная запись"));
        QCOMPARE(lines.at(9 + 255), QStringLiteral(" 256  07.03.2024 14:05:09  0000012C  Изменение адреса датчика, новый адрес: 43"));

        const CliRun json = runCli(QStringList{"--json"} + base, ru);
        QVERIFY2(json.exitCode == 0, qPrintable(json.err));
        const QJsonObject o = QJsonDocument::fromJson(json.out.toUtf8()).object();
        QCOMPARE(o.value(QStringLiteral("change_count")).toInt(), kChanges);
        const QJsonArray records = o.value(QStringLiteral("records")).toArray();
        QCOMPARE(records.size(), Journal::kRingSize);
        const QJsonObject first = records.at(0).toObject();
        QCOMPARE(first.value(QStringLiteral("number")).toInt(), 1);
        QCOMPARE(first.value(QStringLiteral("index")).toInt(), kOldest);
        QCOMPARE(first.value(QStringLiteral("error")), QJsonValue(false));
        QCOMPARE(first.value(QStringLiteral("time")).toString(), QStringLiteral("2024-03-07T14:05:09"));
        QCOMPARE(first.value(QStringLiteral("pc_id")).toString(), QStringLiteral("0000002D"));
        QCOMPARE(first.value(QStringLiteral("type")).toInt(), 1);
        QCOMPARE(first.value(QStringLiteral("params")).toArray(), (QJsonArray{kOldest, 0, 0, 0, 0}));
        QCOMPARE(first.value(QStringLiteral("text")).toString(), QStringLiteral("Изменение адреса датчика, новый адрес: 44"));
        // The records in the report's order, numbered 1..256.
        QList<int> order, numbers, expectedNumbers;
        for (int i = 0; i < records.size(); ++i) {
            order << records.at(i).toObject().value(QStringLiteral("index")).toInt();
            numbers << records.at(i).toObject().value(QStringLiteral("number")).toInt();
            expectedNumbers << i + 1;
        }
        QCOMPARE(order, wrappedOrder());
        QCOMPARE(numbers, expectedNumbers);
        const QJsonObject bad = records.at(6).toObject();
        QCOMPARE(bad.value(QStringLiteral("error")).toBool(), true);
        QCOMPARE(bad.value(QStringLiteral("text")).toString(), QStringLiteral("Ошибочная запись"));
        // The report shows the bytes as they are; JSON gives no time it cannot stand by.
        QCOMPARE(lines.at(9 + 16), QStringLiteral(" 17   31.13.2255 25:61:99  0000003D  Изменение адреса датчика, новый адрес: 60"));
        const QJsonObject badTime = records.at(16).toObject();
        QCOMPARE(badTime.value(QStringLiteral("index")).toInt(), kBadTimeSlot);
        QCOMPARE(badTime.value(QStringLiteral("error")), QJsonValue(true));
        QCOMPARE(badTime.value(QStringLiteral("time")), QJsonValue(QJsonValue::Null));
        QCOMPARE(badTime.value(QStringLiteral("pc_id")).toString(), QStringLiteral("0000003D"));
        QCOMPARE(badTime.value(QStringLiteral("text")).toString(), QStringLiteral("Изменение адреса датчика, новый адрес: 60"));

        // journal-record gives a slot the shape journal gives it (without the number):
        // a record, an erroneous one, one whose bytes make no real moment.
        for (const int n : {1, 7, 17}) {
            QJsonObject whole = records.at(n - 1).toObject();
            whole.remove(QStringLiteral("number"));
            const int slot = whole.value(QStringLiteral("index")).toInt();
            const CliRun one = runCli({"--port", sim.port(), "--address", "1", "--json", "journal-record",
                                       QString::number(slot)}, ru);
            QVERIFY2(one.exitCode == 0, qPrintable(one.err));
            QJsonObject single = QJsonDocument::fromJson(one.out.toUtf8()).object();
            QCOMPARE(single.take(QStringLiteral("command")).toString(), QStringLiteral("journal-record"));
            QCOMPARE(single.take(QStringLiteral("ok")), QJsonValue(true));
            QCOMPARE(single.take(QStringLiteral("retries")), QJsonValue(0));
            QCOMPARE(single, whole);
        }

        // Exactly one turn of the ring: change 1 in slot 0 is still the oldest.
        QCOMPARE(sim.command(QStringLiteral("set 1 journal.change_count 256")).left(2), QStringLiteral("ok"));
        const CliRun full = runCli(QStringList{"--json"} + base, ru);
        QVERIFY2(full.exitCode == 0, qPrintable(full.err));
        const QJsonArray fullRecords = QJsonDocument::fromJson(full.out.toUtf8()).object().value(QStringLiteral("records")).toArray();
        QList<int> fullSlots, allSlots;
        for (int i = 0; i < fullRecords.size(); ++i) fullSlots << fullRecords.at(i).toObject().value(QStringLiteral("index")).toInt();
        for (int i = 0; i < Journal::kRingSize; ++i) allSlots << i;
        QCOMPARE(fullSlots, allSlots);
        QCOMPARE(sim.command(QStringLiteral("set 1 journal.change_count 300")).left(2), QStringLiteral("ok"));

        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("journal"));  // no extension is added
        const CliRun saved = runCli(base + QStringList{"--out", path}, ru);
        QVERIFY2(saved.exitCode == 0, qPrintable(saved.err));
        QCOMPARE(saved.out.trimmed(), msg_mfsc_log_save_ok());
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), text.out.toUtf8().replace("\n", "\r\n"));
    }

    // A journal that was never written: the header alone, exit 0; a silent sensor:
    // exit 1 and no file replaced.
    void cliEmptyAndSilent()
    {
        QJsonObject sensor = simSensor(1, 19200);
        sensor.insert(QStringLiteral("journal"), QJsonObject{{QStringLiteral("change_count"), 0}});
        SimProcess sim(simBus({sensor}));
        QVERIFY2(sim.start(), qPrintable(sim.error()));
        const CliRun empty = runCli({"--port", sim.port(), "--address", "1", "journal"});
        QVERIFY2(empty.exitCode == 0, qPrintable(empty.err));
        QCOMPARE(empty.out.count(QLatin1Char('\n')), 9);
        QCOMPARE(recordRequests(sim), QList<int>{});

        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("old.txt"));
        {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("kept");
        }
        const CliRun silent = runCli({"--port", sim.port(), "--address", "9", "journal", "--out", path});
        QCOMPARE(silent.exitCode, 1);
        QCOMPARE(silent.out, QString());
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("kept"));
    }
};

QTEST_GUILESS_MAIN(TestJournal)
#include "tst_journal.moc"
