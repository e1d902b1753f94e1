// Sensor profiles through fls-cli against the simulator: one sensor's setup saved and
// cloned onto another (read back equal, the journal stamped for each change),
// profile-diff sending no write, a write failing part-way, a refused file.
#include "sim_fixture.h"

#include "sensor_profile.h"
#include "uresstr.h"

#include <QJsonDocument>
#include <QTemporaryDir>
#include <QProcess>
#include <QTest>

namespace {

const QString kPwd = QStringLiteral("FLS_PASSWORD=1234");

// Sensor A (address 1, 38400) holds the setup to clone; sensor B (address 2, 19200)
// has the simulator's defaults and no table.
QJsonObject twoSensors()
{
    QJsonObject a = simSensor(1, 38400);
    a.insert("output_mode", 1);
    a.insert("output_interval", 5);
    a.insert("filter_seconds", 12);
    a.insert("freq_out_max", 1500);
    a.insert("freq_pull_up", true);
    a.insert("avg_delta", 2000);
    a.insert("tarir", QJsonObject{{"lines", QJsonArray{QJsonArray{0, 30}, QJsonArray{50, 400}, QJsonArray{100, 900}}}});
    QJsonObject b = simSensor(2, 19200);
    b.insert("tarir", QJsonObject{{"lines", QJsonArray{QJsonArray{0, 100}, QJsonArray{10, 200}}}});
    return simBus({a, b});
}

QJsonObject lastJson(const QString &out)
{
    const QStringList lines = out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    return lines.isEmpty() ? QJsonObject() : QJsonDocument::fromJson(lines.last().toUtf8()).object();
}

// Saves sensor A's profile, with its speed, an analog output and the use-table switch.
QString saveA(SimProcess &sim, const QTemporaryDir &dir)
{
    const QString file = dir.filePath("a.json");
    const CliRun r = runCli({"--port", sim.port(), "--baud", "38400", "--address", "1", "profile-save", file,
                             "--with-speed", "--dac", "5200", "4300", "700", "--use-table", "on"});
    return r.exitCode == 0 ? file : QString();
}

QStringList outcomes(const QJsonObject &o)
{
    QStringList list;
    for (const QJsonValue &f : o["fields"].toArray())
        list << f["field"].toString() + '=' + f["outcome"].toString();
    return list;
}

}  // namespace

class TestProfile : public QObject {
    Q_OBJECT

private slots:
    void cloneOntoAnotherSensor()
    {
        SimProcess sim(twoSensors());
        QVERIFY2(sim.start(), qPrintable(sim.error()));
        QTemporaryDir dir;
        const QString file = saveA(sim, dir);
        QVERIFY(!file.isEmpty());

        const CliRun r = runCli({"--port", sim.port(), "--address", "2", "--json", "profile-apply", file}, {kPwd});
        QVERIFY2(r.exitCode == 0, qPrintable(r.err + r.out));
        const QJsonObject o = lastJson(r.out);
        QCOMPARE(o["ok"].toBool(), true);
        QCOMPARE(outcomes(o), (QStringList{"output_mode=verified", "output_interval=verified", "filter_seconds=verified",
                                           "freq_out_max=verified", "freq_pull_up=verified", "avg_delta=verified",
                                           "dac=written_unverifiable", "table=verified", "use_table=written_unverifiable",
                                           "speed=verified"}));

        // The analog output and the use-table switch cannot be read back: the success
        // line names them as written without a check, not as read back equal.
        const CliRun again = runCli({"--port", sim.port(), "--baud", "38400", "--address", "2", "profile-apply", file},
                                    {kPwd, "LC_ALL=C"});
        QVERIFY2(again.exitCode == 0, qPrintable(again.err + again.out));
        QCOMPARE(again.out.trimmed().split(QLatin1Char('\n')).last(),
                 QStringLiteral("Profile applied: what was read back equals the profile; written without a check (the "
                                "sensor does not report it): Analog output (Vdd, VMax, VMin), mV; Level through the tank table"));

        const QJsonObject dump = sim.stop();
        const QJsonObject a = dumpedSensor(dump, 0), b = dumpedSensor(dump, 1);
        for (const char *key : {"output_mode", "output_interval", "filter_seconds", "freq_out_max", "freq_pull_up",
                                "avg_delta", "speed"})
            QVERIFY2(b[key] == a[key], key);
        QCOMPARE(b["dac"].toObject(), (QJsonObject{{"vdd", 5200}, {"vmax", 4300}, {"vmin", 700}}));
        QCOMPARE(b["use_tarir_table"].toBool(), true);
        QCOMPARE(b["tarir"].toObject()["count"].toInt(), 3);
        QCOMPARE(b["tarir"].toObject()["lines"].toArray(), a["tarir"].toObject()["lines"].toArray());

        // A stamp for each change and none for what was equal; the parameters records
        // carry the settings after the change, the last one at the new speed.
        QList<int> kinds;
        for (const QByteArray &rec : journalRecords(b)) kinds << quint8(rec.at(10));
        // (the second apply: the analog output and the switch again, nothing else)
        QCOMPARE(kinds, (QList<int>{7, 7, 7, 12, 13, 9, 14, 7, 13, 14}));
        const QList<QByteArray> recs = journalRecords(b);
        QCOMPARE(recs[2].mid(11, 5), QByteArray::fromHex("21050C05DC"));
        QCOMPARE(recs[7].mid(11, 5), QByteArray::fromHex("41050C05DC"));
        // Saving wrote nothing to A.
        QVERIFY(journalRecords(a).isEmpty());
    }

    // What an apply would change, with no write sent.
    void diffSendsNoWrite()
    {
        SimProcess sim(twoSensors());
        QVERIFY2(sim.start(), qPrintable(sim.error()));
        QTemporaryDir dir;
        const QString file = saveA(sim, dir);
        QVERIFY(!file.isEmpty());
        const int before = sim.requests().size();

        const CliRun r = runCli({"--port", sim.port(), "--address", "2", "--json", "profile-diff", file});
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        QStringList fields;
        for (const QJsonValue &d : lastJson(r.out)["differences"].toArray()) fields << d["field"].toString();
        QCOMPARE(fields, (QStringList{"output_mode", "output_interval", "filter_seconds", "freq_out_max", "freq_pull_up",
                                      "avg_delta", "dac", "table", "use_table", "speed"}));

        // Reads only: serial number, version, settings, pull-up, delta, table state and lines.
        const QList<quint8> reads{0xB0, 0x94, 0x93, 0xB5, 0xB3, 0x96, 0x91};
        const QList<QByteArray> sent = sim.requests().mid(before);
        QVERIFY(!sent.isEmpty());
        for (const QByteArray &req : sent) QVERIFY2(reads.contains(quint8(req.at(2))), req.toHex(' ').constData());
        QVERIFY(journalRecords(dumpedSensor(sim.stop(), 1)).isEmpty());
    }

    // A write that fails stops the apply: what went before is read back, the failed
    // one is named with the sensor's status, the rest is not attempted, and nothing is
    // reported applied that was not read back.
    void writeFailingPartWay_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QStringList>("outcomes");
        QTest::newRow("pull-up refused")
            << QStringLiteral("0xB6 refuse")
            << QStringList{"output_mode=verified", "output_interval=verified", "filter_seconds=verified",
                           "freq_out_max=verified", "freq_pull_up=failed", "avg_delta=not_attempted",
                           "dac=not_attempted", "table=not_attempted", "use_table=not_attempted", "speed=not_attempted"};
    }

    void writeFailingPartWay()
    {
        QFETCH(QString, fault);
        QFETCH(QStringList, outcomes);
        SimProcess sim(twoSensors());
        QVERIFY2(sim.start(), qPrintable(sim.error()));
        QTemporaryDir dir;
        const QString file = saveA(sim, dir);
        QVERIFY(!file.isEmpty());
        QCOMPARE(sim.command("fault 2 " + fault), QStringLiteral("ok"));

        const CliRun r = runCli({"--port", sim.port(), "--address", "2", "--json", "profile-apply", file}, {kPwd});
        QCOMPARE(r.exitCode, 1);
        const QJsonObject o = lastJson(r.out);
        QCOMPARE(o["ok"].toBool(), false);
        QCOMPARE(o["error"].toObject()["code"].toString(), QStringLiteral("partial"));
        QCOMPARE(::outcomes(o), outcomes);
        for (const QJsonValue &f : o["fields"].toArray())
            if (f["outcome"] == QStringLiteral("failed")) QVERIFY(!f["error"].toString().isEmpty());
        QVERIFY(r.err.startsWith(QStringLiteral("fls-cli: ")));

        const QJsonObject b = dumpedSensor(sim.stop(), 1);
        // The filter reached the sensor in both cases, whatever the report could claim.
        QCOMPARE(b["filter_seconds"].toInt(), 12);
        QCOMPARE(b["freq_pull_up"].toBool(), false);
        QCOMPARE(b["tarir"].toObject()["count"].toInt(), 2);
        QCOMPARE(b["speed"].toInt(), 19200);
        QCOMPARE(b["use_tarir_table"].toBool(), false);
    }

    // The sensor took the filter, but its answer was lost every time it was sent: the
    // write is unconfirmed, the read back finds the new values, and the apply goes on.
    void lostAnswerIsDecidedByTheReadBack()
    {
        SimProcess sim(twoSensors());
        QVERIFY2(sim.start(), qPrintable(sim.error()));
        QTemporaryDir dir;
        const QString file = saveA(sim, dir);
        QVERIFY(!file.isEmpty());
        QCOMPARE(sim.command("fault 2 0x92 none 3"), QStringLiteral("ok"));
        const int from = int(sim.requests().size());
        const CliRun r = runCli({"--port", sim.port(), "--address", "2", "--json", "profile-apply", file}, {kPwd});
        QVERIFY2(r.exitCode == 0, qPrintable(r.err + r.out));
        const QJsonObject o = lastJson(r.out);
        QVERIFY(::outcomes(o).contains(QStringLiteral("filter_seconds=verified")));
        // Sent three times (each with its password check), never a fourth.
        int filterWrites = 0;
        for (const QByteArray &q : sim.requests().mid(from))
            if (quint8(q.at(2)) == 0x92) ++filterWrites;
        QCOMPARE(filterWrites, 3);
        QCOMPARE(dumpedSensor(sim.stop(), 1)["filter_seconds"].toInt(), 12);
    }

    // Calibration frequencies moved below or above the sensor's: the sensor refuses an
    // empty point not above the full one, so the order of the two writes depends on
    // the move; either way both are written and read back.
    void calibrationMovesEitherWay_data()
    {
        QTest::addColumn<int>("empty");
        QTest::addColumn<int>("full");
        QTest::newRow("below the sensor's (95000, 88128)") << 80000 << 70000;
        QTest::newRow("above the sensor's") << 120000 << 100000;
    }

    void calibrationMovesEitherWay()
    {
        QFETCH(int, empty);
        QFETCH(int, full);
        SimProcess sim(simBus({simSensor(2, 19200)}));
        QVERIFY2(sim.start(), qPrintable(sim.error()));
        QTemporaryDir dir;
        const QString file = dir.filePath("b.json");
        QCOMPARE(runCli({"--port", sim.port(), "profile-save", file, "--with-calibration"}).exitCode, 0);
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QJsonObject root = QJsonDocument::fromJson(f.readAll()).object();
        f.close();
        QJsonObject settings = root["settings"].toObject();
        settings["calibration"] = QJsonObject{{"empty_freq", empty}, {"full_freq", full}, {"empty_calibrated", true},
                                              {"full_calibrated", true}};
        root["settings"] = settings;
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(QJsonDocument(root).toJson());
        f.close();

        const CliRun r = runCli({"--port", sim.port(), "--address", "2", "--json", "profile-apply", file}, {kPwd});
        QVERIFY2(r.exitCode == 0, qPrintable(r.err + r.out));
        QVERIFY(outcomes(lastJson(r.out)).contains("calibration=verified"));
        const QJsonObject calib = dumpedSensor(sim.stop())["calibration"].toObject();
        QCOMPARE(calib["empty_freq"].toInt(), empty);
        QCOMPARE(calib["full_freq"].toInt(), full);
    }

    // The calibration's state is part of the profile, both ways: a sensor whose
    // calibration was reset but which still holds the profile's two frequencies is
    // calibrated by the apply; a profile saved from an uncalibrated sensor (frequencies
    // left over) never makes its target look calibrated.
    void calibrationStateBothWays()
    {
        QJsonObject calibrated = simSensor(1, 19200);
        calibrated.insert("calibration", QJsonObject{{"state", 3}, {"empty_freq", 95000}, {"full_freq", 88128}});
        QJsonObject reset = simSensor(2, 19200);
        reset.insert("calibration", QJsonObject{{"state", 0}, {"empty_freq", 95000}, {"full_freq", 88128}});
        SimProcess sim(simBus({calibrated, reset}));
        QVERIFY2(sim.start(), qPrintable(sim.error()));
        QTemporaryDir dir;
        const QString fromCalibrated = dir.filePath("c.json"), fromReset = dir.filePath("r.json");
        QCOMPARE(runCli({"--port", sim.port(), "--address", "1", "profile-save", fromCalibrated, "--with-calibration"}).exitCode, 0);
        QCOMPARE(runCli({"--port", sim.port(), "--address", "2", "profile-save", fromReset, "--with-calibration"}).exitCode, 0);
        QFile f(fromReset);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QJsonObject saved = QJsonDocument::fromJson(f.readAll()).object()["settings"].toObject()["calibration"].toObject();
        QCOMPARE(saved["empty_calibrated"].toBool(true), false);
        QCOMPARE(saved["full_calibrated"].toBool(true), false);

        // Calibrated profile onto the reset sensor: not "equal", the points are written.
        CliRun r = runCli({"--port", sim.port(), "--address", "2", "--json", "profile-diff", fromCalibrated});
        QVERIFY(r.out.contains(QStringLiteral("\"calibration\"")));
        r = runCli({"--port", sim.port(), "--address", "2", "--json", "profile-apply", fromCalibrated}, {kPwd});
        QVERIFY2(r.exitCode == 0, qPrintable(r.err + r.out));
        QVERIFY(outcomes(lastJson(r.out)).contains("calibration=verified"));
        QCOMPARE(sim.sensorField(2, "calibration").toObject()["state"].toInt(), 3);

        // The uncalibrated profile onto the calibrated sensor: no point written as if
        // calibrated; the calibration is reset, as the profile holds it.
        const int from = int(sim.requests().size());
        r = runCli({"--port", sim.port(), "--address", "1", "--json", "profile-apply", fromReset}, {kPwd});
        QVERIFY2(r.exitCode == 0, qPrintable(r.err + r.out));
        for (const QByteArray &q : sim.requests().mid(from)) QVERIFY(quint8(q.at(2)) != 0xBB);
        QCOMPARE(sim.sensorField(1, "calibration").toObject()["state"].toInt(), 0);
    }

    // The answer to the speed change is lost while the sensor moves to the new speed:
    // the new speed is tried before the sensor is called lost, and followed.
    void lostSpeedAnswerFollowsTheSensor()
    {
        SimProcess sim(twoSensors());
        QVERIFY2(sim.start(), qPrintable(sim.error()));
        QTemporaryDir dir;
        const QString file = saveA(sim, dir);
        QVERIFY(!file.isEmpty());
        QCOMPARE(sim.command("fault 2 0xB1 none 1"), QStringLiteral("ok"));
        const CliRun r = runCli({"--port", sim.port(), "--address", "2", "--json", "profile-apply", file}, {kPwd});
        QVERIFY2(r.exitCode == 0, qPrintable(r.err + r.out));
        QVERIFY(outcomes(lastJson(r.out)).contains(QStringLiteral("speed=verified")));
        QCOMPARE(dumpedSensor(sim.stop(), 1)["speed"].toInt(), 38400);
    }

    // A sensor whose table is inconsistent (its count says 5, 3 rows are filled)
    // takes a profile: the diff says the table is incomplete, the apply replaces it.
    void brokenTableIsReplaced()
    {
        SimProcess sim(twoSensors());
        QVERIFY2(sim.start(), qPrintable(sim.error()));
        QTemporaryDir dir;
        const QString file = saveA(sim, dir);
        QVERIFY(!file.isEmpty());
        QVERIFY(sim.command(R"(set 2 tarir {"count": 5, "lines": [[0,100],[10,200],[20,300]]})").startsWith("ok"));
        CliRun r = runCli({"--port", sim.port(), "--address", "2", "profile-diff", file}, {QStringLiteral("LC_ALL=ru_RU.UTF-8")});
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        QVERIFY2(r.out.contains(QStringLiteral("неполная: записей 3 из 5")), qPrintable(r.out));
        // A save never takes such a table: whole or nothing.
        QCOMPARE(runCli({"--port", sim.port(), "--address", "2", "profile-save", dir.filePath("broken.json")}).exitCode, 1);
        QVERIFY(!QFile::exists(dir.filePath("broken.json")));
        r = runCli({"--port", sim.port(), "--address", "2", "--json", "profile-apply", file}, {kPwd});
        QVERIFY2(r.exitCode == 0, qPrintable(r.err + r.out));
        QVERIFY(outcomes(lastJson(r.out)).contains(QStringLiteral("table=verified")));
        QCOMPARE(dumpedSensor(sim.stop(), 1)["tarir"].toObject()["count"].toInt(), 3);
    }

    // A wrong password writes nothing: wrong_password, not "applied in part".
    void wrongPasswordWritesNothing()
    {
        SimProcess sim(twoSensors());
        QVERIFY2(sim.start(), qPrintable(sim.error()));
        QTemporaryDir dir;
        const QString file = saveA(sim, dir);
        QVERIFY(!file.isEmpty());
        const CliRun r = runCli({"--port", sim.port(), "--address", "2", "--json", "profile-apply", file},
                                {QStringLiteral("FLS_PASSWORD=9999")});
        QCOMPARE(r.exitCode, 1);
        const QJsonObject o = lastJson(r.out);
        QCOMPARE(o["error"].toObject()["code"].toString(), QStringLiteral("wrong_password"));
        QVERIFY(!o["error"].toObject()["message"].toString().contains(QStringLiteral("частично")));
        QVERIFY(journalRecords(dumpedSensor(sim.stop(), 1)).isEmpty());
    }

    // The port lost in the middle of an apply (the simulator ended): port_lost, and no
    // field that was not read back is called unchanged.
    void portLostMidApply()
    {
        SimProcess sim(twoSensors());
        QVERIFY2(sim.start(), qPrintable(sim.error()));
        QTemporaryDir dir;
        const QString file = saveA(sim, dir);
        QVERIFY(!file.isEmpty());
        int answered = 0;
        for (const SimFrame &f : sim.frames()) answered += f.request ? 0 : 1;
        QProcess cli;
        cli.setProcessEnvironment(cliEnvironment({kPwd}));
        cli.start(cliPath(), {"--port", sim.port(), "--address", "2", "--json", "profile-apply", file});
        QVERIFY(cli.waitForStarted());
        QVERIFY(sim.waitForAnswers(answered + 12, 5000));  // into the writes
        sim.stop();
        QVERIFY(cli.waitForFinished(15000));
        QCOMPARE(cli.exitCode(), 1);
        const QJsonObject o = lastJson(QString::fromUtf8(cli.readAllStandardOutput()));
        QCOMPARE(o["error"].toObject()["code"].toString(), QStringLiteral("port_lost"));
        for (const QString &f : outcomes(o)) QVERIFY2(!f.endsWith(QStringLiteral("=unchanged")), qPrintable(f));
    }

    // A stop asked for during an apply ("Отмена" in the window): the writes end where
    // it was asked, the rest is not attempted, what went out is read back, and the
    // sensor keeps the fields after it as they were.
    void cancelStopsBetweenWrites()
    {
        SimProcess sim(twoSensors());
        QVERIFY2(sim.start(), qPrintable(sim.error()));
        QTemporaryDir dir;
        const QString file = saveA(sim, dir);
        QVERIFY(!file.isEmpty());
        const Profile::LoadedFile loaded = Profile::LoadFile(file);
        QVERIFY2(loaded.ok(), qPrintable(loaded.Error));
        Profile::SensorProfile profile = loaded.Profile;
        profile.Baud.reset();  // the link stays at sensor B's speed
        SensorLink link(sim.port(), 19200, 2);
        QVERIFY(link.opened());
        int asked = 0;
        const Profile::ApplyReport a = Profile::Apply(link.dut, profile, {}, [&] { return ++asked > 2; });
        QVERIFY(a.Cancelled);
        QVERIFY(a.Written);
        QVERIFY(!a.equal());
        QCOMPARE(a.Error, msg_prof_apply_stopped());
        QStringList got;
        for (const Profile::FieldReport &f : a.Fields) got << Profile::FieldKey(f.Field) + '=' + Profile::OutcomeKey(f.Outcome);
        QVERIFY2(got.contains("output_mode=verified") && got.contains("output_interval=verified"), qPrintable(got.join(' ')));
        QVERIFY2(got.contains("filter_seconds=not_attempted") && got.contains("table=not_attempted"), qPrintable(got.join(' ')));
        QCOMPARE(sim.sensorField(2, "output_mode").toInt(), 1);
        QVERIFY(sim.sensorField(2, "filter_seconds").toInt() != 12);
    }

    // A refused file is exit 2 with bad_file, before the port is opened.
    void badFileSendsNothing()
    {
        SimProcess sim(twoSensors());
        QVERIFY2(sim.start(), qPrintable(sim.error()));
        QTemporaryDir dir;
        const QString file = saveA(sim, dir);
        QVERIFY(!file.isEmpty());
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadWrite));
        QByteArray text = f.readAll();
        text.replace("\"output_interval\": 5", "\"output_interval\": 99");
        f.resize(0);
        f.write(text);
        f.close();
        const int before = sim.received().size();

        for (const char *cmd : {"profile-apply", "profile-diff"}) {
            const CliRun r = runCli({"--port", sim.port(), "--address", "2", "--json", cmd, file}, {kPwd});
            QCOMPARE(r.exitCode, 2);
            QCOMPARE(lastJson(r.out)["error"].toObject()["code"].toString(), QStringLiteral("bad_file"));
            QVERIFY2(r.err.contains("settings.output_interval"), qPrintable(r.err));
        }
        QCOMPARE(sim.received().size(), before);

        // JSON that is no object is no profile; a file that is not there cannot be
        // read (file_error, the system's reason in the messages' language).
        QFile list(dir.filePath("list.json"));
        QVERIFY(list.open(QIODevice::WriteOnly) && list.write("[1, 2]") == 6);
        list.close();
        struct Case { QString file, code, says; };
        for (const Case &k : {Case{list.fileName(), "bad_file", "This is not a sensor profile"},
                              Case{dir.filePath("none.json"), "file_error", "(No such file or directory)"}}) {
            const CliRun r = runCli({"--port", sim.port(), "--address", "2", "--json", "profile-apply", k.file},
                                    {kPwd, "LC_ALL=C"});
            QCOMPARE(r.exitCode, 2);
            QCOMPARE(lastJson(r.out)["error"].toObject()["code"].toString(), k.code);
            QVERIFY2(r.err.contains(k.says), qPrintable(r.err));
        }
        QCOMPARE(sim.received().size(), before);
    }
};

QTEST_GUILESS_MAIN(TestProfile)
#include "tst_profile.moc"
