// Sensor profiles as files: what a load refuses (naming the field) and that a saved
// profile loads back as it was; what a diff lists.
#include "sensor_profile.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

#include <functional>

using namespace Profile;

namespace {

SensorProfile fullProfile()
{
    SensorProfile p;
    p.SerialNumber = 210004217;
    p.Firmware = QStringLiteral("1.4.27");
    p.Saved = QDateTime(QDate(2026, 12, 16), QTime(7, 30, 14), Qt::OffsetFromUTC, 3 * 3600);
    p.OutMode = 2;
    p.OutInterval = 9;
    p.FilterSec = 12;
    p.FreqOutMax = 1200;
    p.PullUp = true;
    p.AvgDelta = 2500;
    p.Dac = DacParams{5200, 4300, 700};
    p.UseTable = false;
    p.Table = {{0, 30}, {50, 400}, {100, 900}};
    p.Baud = 38400;
    p.Calib = CalibFreqs{95000, 88128};
    return p;
}

using Edit = std::function<void(QJsonObject &)>;

// Sets root[a][b] (b empty: root[a]).
Edit set(const QString &a, const QString &b, const QJsonValue &v)
{
    return [=](QJsonObject &root) {
        if (b.isEmpty()) {
            root[a] = v;
            return;
        }
        QJsonObject o = root[a].toObject();
        o[b] = v;
        root[a] = o;
    };
}

void compareProfiles(const SensorProfile &a, const SensorProfile &b)
{
    QCOMPARE(a.SerialNumber, b.SerialNumber);
    QCOMPARE(a.Firmware, b.Firmware);
    QCOMPARE(a.Saved, b.Saved);
    QCOMPARE(a.Saved.offsetFromUtc(), b.Saved.offsetFromUtc());
    QCOMPARE(a.OutMode, b.OutMode);
    QCOMPARE(a.OutInterval, b.OutInterval);
    QCOMPARE(a.FilterSec, b.FilterSec);
    QCOMPARE(a.FreqOutMax, b.FreqOutMax);
    QCOMPARE(a.PullUp, b.PullUp);
    QCOMPARE(a.AvgDelta, b.AvgDelta);
    QCOMPARE(a.Dac.has_value(), b.Dac.has_value());
    if (a.Dac) QVERIFY(*a.Dac == *b.Dac);
    QCOMPARE(a.UseTable, b.UseTable);
    QVERIFY(a.Table == b.Table);
    QCOMPARE(a.Baud, b.Baud);
    QCOMPARE(a.Calib.has_value(), b.Calib.has_value());
    if (a.Calib) QVERIFY(*a.Calib == *b.Calib);
}

}  // namespace

Q_DECLARE_METATYPE(Edit)

class TestSensorProfile : public QObject {
    Q_OBJECT

private slots:
    // Every refusal names the field, in the message too; nothing of the file is taken.
    // The calibration's state: a version 1 file's points count as calibrated; a point
    // that is not calibrated may hold any frequency (a reset leaves them), and compares
    // by its state alone.
    void calibrationState()
    {
        QJsonObject root = QJsonDocument::fromJson(ToJson(fullProfile())).object();
        QJsonObject set = root["settings"].toObject();
        root["version"] = 1;
        set["calibration"] = QJsonObject{{"empty_freq", 95000}, {"full_freq", 88128}};
        root["settings"] = set;
        LoadedFile l = FromJson(QJsonDocument(root).toJson());
        QVERIFY2(l.ok(), qPrintable(l.Error));
        QVERIFY(l.Profile.Calib->EmptySet && l.Profile.Calib->FullSet);

        root["version"] = 2;
        set["calibration"] = QJsonObject{{"empty_freq", 0}, {"full_freq", 0}, {"empty_calibrated", false},
                                         {"full_calibrated", false}};
        root["settings"] = set;
        l = FromJson(QJsonDocument(root).toJson());
        QVERIFY2(l.ok(), qPrintable(l.Error));
        QVERIFY(!l.Profile.Calib->EmptySet && !l.Profile.Calib->FullSet);

        // A sensor whose calibration was reset, holding the profile's frequencies still.
        SensorProfile sensor = fullProfile(), profile = fullProfile();
        sensor.Calib = CalibFreqs{95000, 88128, false, false};
        auto calibDiffers = [&] {
            for (const FieldDiff &d : Diff(profile, sensor))
                if (d.Field == ProfileField::Calib) return true;
            return false;
        };
        QVERIFY(calibDiffers());
        // Two uncalibrated pairs with other leftovers are the same calibration.
        profile.Calib = CalibFreqs{0, 0, false, false};
        QVERIFY(!calibDiffers());
    }

    // A key twice (Qt would keep the later one) is refused, named, wherever it stands;
    // a FIFO or a directory is refused without blocking.
    void duplicateKeysAndOddFiles()
    {
        const QByteArray good = ToJson(fullProfile());
        QVERIFY(FromJson(good).ok());
        struct Case {
            const char *from, *to, *field;
        };
        const Case cases[] = {
            {"\"output_mode\": 2,", "\"output_mode\": 1, \"output_mode\": 2,", "settings.output_mode"},
            {"\"table\": [", "\"table\": [], \"table\": [", "table"},
            {"{\"volume\": 50,", "{\"volume\": 50, \"vol\\u0075me\": 50,", "table[1].volume"},
        };
        for (const Case &c : cases) {
            QByteArray bad = good;
            QVERIFY2(bad.contains(c.from), c.from);
            bad.replace(c.from, c.to);
            const LoadedFile l = FromJson(bad);
            QVERIFY2(!l.ok(), c.field);
            QCOMPARE(l.Field, QString::fromLatin1(c.field));
            QVERIFY(l.Error.contains(QStringLiteral("задано дважды")));
        }
        QTemporaryDir dir;
        const QString fifo = dir.filePath(QStringLiteral("p.json"));
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        for (const QString &path : {fifo, dir.path()}) {
            const LoadedFile l = LoadFile(path);  // returns at once: nothing writes to the FIFO
            QVERIFY(!l.ok());
            QVERIFY(l.Unreadable);
        }
        QVERIFY(LoadFile(fifo).Error.contains(QStringLiteral("не обычный файл")));
    }

    void loadRefuses_data()
    {
        QTest::addColumn<Edit>("edit");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("says");  // a part of the message besides the field

        QTest::newRow("foreign format") << set("format", {}, "something-else") << "format" << "fls-profile";
        QTest::newRow("newer version") << set("version", {}, 3) << "version" << "3";
        QTest::newRow("version as text") << set("version", {}, "1") << "version" << "нужно целое число";
        QTest::newRow("output mode as text") << set("settings", "output_mode", "1") << "settings.output_mode" << "нужно целое число";
        QTest::newRow("interval above 60") << set("settings", "output_interval", 61) << "settings.output_interval" << "0..60";
        QTest::newRow("filter time of a fraction") << set("settings", "filter_seconds", 1.5) << "settings.filter_seconds" << "нужно целое число";
        QTest::newRow("frequency maximum below 500") << set("settings", "freq_out_max", 499) << "settings.freq_out_max" << "500..2047";
        QTest::newRow("pull-up as a number") << set("settings", "freq_pull_up", 1) << "settings.freq_pull_up" << "true";
        QTest::newRow("averaging delta missing") << Edit([](QJsonObject &r) {
            QJsonObject s = r["settings"].toObject();
            s.remove("avg_delta");
            r["settings"] = s;
        }) << "settings.avg_delta" << "отсутствует";
        QTest::newRow("unknown setting") << set("settings", "sped", 9600) << "settings.sped" << "неизвестное поле";
        QTest::newRow("speed not one of five") << set("settings", "speed", 14400) << "settings.speed" << "115200";
        QTest::newRow("analog output rules") << set("settings", "dac", QJsonObject{{"vdd", 5000}, {"vmax", 4500}, {"vmin", 3600}})
                                             << "settings.dac" << "vmax - vmin";
        QTest::newRow("calibration beyond 24 bits")
            << set("settings", "calibration", QJsonObject{{"empty_freq", 16777216}, {"full_freq", 1000},
                                                          {"empty_calibrated", true}, {"full_calibrated", true}})
            << "settings.calibration.empty_freq" << "16777215";
        // The sensor takes a full-tank frequency below the empty tank's only.
        QTest::newRow("calibration full not below empty")
            << set("settings", "calibration", QJsonObject{{"empty_freq", 90000}, {"full_freq", 95000},
                                                          {"empty_calibrated", true}, {"full_calibrated", true}})
            << "settings.calibration" << "full_freq < empty_freq";
        QTest::newRow("calibration without its state")
            << set("settings", "calibration", QJsonObject{{"empty_freq", 95000}, {"full_freq", 88128}})
            << "settings.calibration.empty_calibrated" << "отсутствует";
        QTest::newRow("saved not a date") << set("source", "saved", "yesterday") << "source.saved" << "ISO 8601";
        QTest::newRow("table row as a pair") << set("table", {}, QJsonArray{QJsonArray{0, 30}}) << "table[0]" << "нужен объект";
        QTest::newRow("table value as text")
            << set("table", {}, QJsonArray{QJsonObject{{"volume", 0}, {"value", "30"}}}) << "table[0].value"
            << "нужно целое число";
        // The checks of a table written from a file, with their own words.
        QTest::newRow("table volumes that do not rise")
            << set("table", {}, QJsonArray{QJsonObject{{"volume", 0}, {"value", 30}}, QJsonObject{{"volume", 50}, {"value", 400}},
                                           QJsonObject{{"volume", 50}, {"value", 900}}})
            << "table" << "Строка 3, столбец 1";
        QTest::newRow("table volume the sensor reads as unused")
            << set("table", {}, QJsonArray{QJsonObject{{"volume", 60000}, {"value", 30}}}) << "table" << "Строка 1, столбец 1";
        QJsonArray tooMany;
        for (int i = 0; i < 129; ++i) tooMany.append(QJsonObject{{"volume", i}, {"value", i + 30}});
        QTest::newRow("table of 129 rows") << set("table", {}, tooMany) << "table" << "";
    }

    void loadRefuses()
    {
        QFETCH(Edit, edit);
        QFETCH(QString, field);
        QFETCH(QString, says);
        QJsonObject root = QJsonDocument::fromJson(ToJson(fullProfile())).object();
        QVERIFY(FromJson(QJsonDocument(root).toJson()).ok());  // the file before the edit is taken
        edit(root);
        const LoadedFile l = FromJson(QJsonDocument(root).toJson());
        QVERIFY(!l.ok());
        QCOMPARE(l.Field, field);
        QVERIFY2(l.Error.contains(field), qPrintable(l.Error));
        QVERIFY2(l.Error.contains(says), qPrintable(l.Error));
    }

    // Damaged JSON is named as such, at its position; JSON that is no object is no
    // profile (it says nothing of a position nobody found).
    void damagedJsonIsRefused_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("says");
        QTest::newRow("cut short") << ToJson(fullProfile()).left(200) << "ошибка JSON в позиции 200";
        QTest::newRow("empty") << QByteArray() << "ошибка JSON";
        QTest::newRow("a list") << QByteArray("[1, 2]") << "Это не профиль датчика";
    }

    void damagedJsonIsRefused()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, says);
        const LoadedFile l = FromJson(bytes);
        QVERIFY(!l.ok());
        QVERIFY2(l.Error.contains(says), qPrintable(l.Error));
    }

    // What is saved loads back as it was, the date with its offset; with and without
    // the fields that are only there when given.
    void saveLoadRoundTrip_data()
    {
        QTest::addColumn<bool>("full");
        QTest::newRow("every field") << true;
        QTest::newRow("read from a sensor: no analog output, switch, speed, calibration; no table") << false;
    }

    void saveLoadRoundTrip()
    {
        QFETCH(bool, full);
        SensorProfile p = fullProfile();
        if (!full) {
            p.Dac.reset();
            p.UseTable.reset();
            p.Baud.reset();
            p.Calib.reset();
            p.Table.clear();
        }
        const QByteArray json = ToJson(p);
        const LoadedFile l = FromJson(json);
        QVERIFY2(l.ok(), qPrintable(l.Error));
        compareProfiles(l.Profile, p);
        QCOMPARE(ToJson(l.Profile), json);  // written again the same, byte for byte
        const QJsonObject root = QJsonDocument::fromJson(json).object();
        QCOMPARE(root["format"].toString(), QStringLiteral("fls-profile"));
        QCOMPARE(root["version"].toInt(), 2);
        QCOMPARE(root["source"].toObject()["saved"].toString(), QStringLiteral("2026-12-16T07:30:14+03:00"));
        // What the sensor cannot report is written as null, never as a made-up value.
        if (!full) {
            QVERIFY(root["settings"].toObject()["dac"].isNull());
            QVERIFY(root["settings"].toObject()["use_table"].isNull());
        }
    }

    // The fields that differ, and the two the sensor cannot report, always.
    void diffLists_data()
    {
        QTest::addColumn<bool>("withUnreadable");
        QTest::addColumn<QStringList>("fields");
        QTest::newRow("settings and table") << false << QStringList{"output_interval", "freq_out_max", "table"};
        QTest::newRow("with analog output and switch")
            << true << QStringList{"output_interval", "freq_out_max", "dac", "table", "use_table"};
    }

    void diffLists()
    {
        QFETCH(bool, withUnreadable);
        QFETCH(QStringList, fields);
        SensorProfile profile = fullProfile();
        profile.Baud.reset();
        profile.Calib.reset();
        if (!withUnreadable) {
            profile.Dac.reset();
            profile.UseTable.reset();
        }
        SensorProfile sensor = fullProfile();
        sensor.Dac.reset();
        sensor.UseTable.reset();
        sensor.OutInterval = 3;
        sensor.FreqOutMax = 2000;
        sensor.Table.removeLast();
        QStringList got;
        for (const FieldDiff &d : Diff(profile, sensor)) got << FieldKey(d.Field);
        QCOMPARE(got, fields);
        for (const FieldDiff &d : Diff(profile, sensor))
            if (d.Field == ProfileField::Dac) QVERIFY(d.Before.isNull());
    }
};

QTEST_GUILESS_MAIN(TestSensorProfile)
#include "test_sensor_profile.moc"
