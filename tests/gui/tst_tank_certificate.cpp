// The tank calibration certificate: sessions filled in here written as PDF and read
// back with pdftotext and pdfinfo (every field of the set-up, every row, each sensor's
// table and checksum, the deviations, "Страница x из n" on each page), in Russian and
// with the English catalogue installed; a save that cannot be made; the window's
// preview painting the same pages on its printer, offscreen.

#include "language.h"
#include "tank_certificate.h"
#include "tank_certificate_dialog.h"

#include <QPrintPreviewWidget>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace {

QString run(const QString &program, const QStringList &args)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return QString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

int pdfPages(const QString &pdf)
{
    const auto m = QRegularExpression(QStringLiteral("^Pages:\\s+(\\d+)"), QRegularExpression::MultilineOption)
                       .match(run(QStringLiteral("pdfinfo"), {pdf}));
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// The text of each page, as laid out.
QStringList pdfPageTexts(const QString &pdf)
{
    QStringList pages = run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")})
                            .split(QLatin1Char('\f'));
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

// Runs of blanks as one space: a phrase is found whatever the layout put between its
// words.
QString flat(const QString &text)
{
    return QString(text).replace(QRegularExpression(QStringLiteral("[ \\t]+")), QStringLiteral(" "));
}

QDateTime at(int minutes, int seconds = 0)
{
    return QDateTime(QDate(2024, 3, 14), QTime(9, 0)).addSecs(minutes * 60 + seconds);
}

// Two sensors, 140 rows in portions of 2.5 l from 5 l: longer than a sensor's table
// (resampled to 128 rows), over several pages. Row 7 of sensor 2 does not rise; the
// last row was taken by hand; the table was written to the first sensor only.
TankSession::Session twoSensors()
{
    TankSession::Session s;
    s.Number = QStringLiteral("ТК-2024/017");
    s.Company = QStringLiteral("ООО Тест-Сервис");
    s.Customer = QStringLiteral("ИП Петров");
    s.Vehicle = QStringLiteral("А123ВС 77, КамАЗ 65115");
    s.Vin = QStringLiteral("XTC65115091234567");
    s.TankName = QStringLiteral("Левый бак");
    s.NominalVolume = 350;
    s.Installer = QStringLiteral("Сидоров А. В.");
    s.Equipment = QStringLiteral("Мерник М2р-10-01 № 5531");
    s.EquipmentVerified = QStringLiteral("12.01.2024");
    s.Method = TankSession::Session::Mode::Portions;
    s.Portion = 2.5;
    s.StartVolume = 5;
    s.Settle = {5, 30, true};
    s.Sensors = {{1, QStringLiteral("S100234"), QStringLiteral("5.12"), 19200, 33017, 21004, 1023},
                 {2, QStringLiteral("S100235"), QStringLiteral("5.13"), 9600, 33120, 21110, 4095}};
    s.Remarks = QStringLiteral("Бак деформирован у горловины.\nЗаправка прерывалась на 40 минут.");
    s.Started = at(0);
    for (int i = 0; i < 140; ++i) {
        TankSession::Row r;
        r.Volume = 5 + 2.5 * i;
        r.Values = {quint16(30 + 25 * i), quint16(i == 6 ? 40 + 24 * 5 : 40 + 24 * i)};
        r.Temperatures = {18 + i / 50, 17 + i / 70};
        r.Time = at(i, 30);
        r.Manual = i == 139;
        s.Rows.append(r);
    }
    s.Updated = s.Rows.last().Time;
    s.Finished = true;
    s.WrittenTo = {1};
    return s;
}

// One sensor, F in the table, litres typed as a running total; no equipment, no
// remarks, no frequencies read; row 4 falls below row 3.
TankSession::Session oneSensor()
{
    TankSession::Session s;
    s.Number = QStringLiteral("17");
    s.Company = QStringLiteral("ООО Тест-Сервис");
    s.Customer = QStringLiteral("АО Перевозчик");
    s.Vehicle = QStringLiteral("В456ОР 99");
    s.TankName = QStringLiteral("Бак 1");
    s.Installer = QStringLiteral("Иванов И. И.");
    s.Method = TankSession::Session::Mode::Cumulative;
    s.ValueIsF = true;
    s.Settle = {3, 15, false};
    s.Sensors = {{7, QStringLiteral("A-0099"), QStringLiteral("4.01"), 115200, 0, 0, 0}};
    s.Started = at(0);
    const double volumes[] = {0, 12.25, 30, 41.5, 60, 75};
    const int values[] = {31, 120, 260, 250, 470, 590};
    for (int i = 0; i < 6; ++i) {
        TankSession::Row r;
        r.Volume = volumes[i];
        r.Values = {quint16(values[i])};
        r.Temperatures = {-2};
        r.Time = at(3 * i);
        s.Rows.append(r);
    }
    return s;
}

// Each measured row printed on one line: number, time, volume, then value and
// temperature of each sensor.
QMap<int, QStringList> measuredLines(const QStringList &pages, int sensors, QVector<int> *pageOf)
{
    QString pattern = QStringLiteral("^\\s*(\\d+)\\s+(\\d\\d:\\d\\d:\\d\\d\\*?)\\s+(\\S+)");
    for (int i = 0; i < sensors; ++i)
        pattern += QStringLiteral("\\s+(\\S+)\\s+(\\S+)");
    pattern += QStringLiteral("\\s*$");
    const QRegularExpression line(pattern, QRegularExpression::MultilineOption);
    QMap<int, QStringList> out;
    for (int p = 0; p < pages.size(); ++p) {
        for (auto it = line.globalMatch(pages[p]); it.hasNext();) {
            const auto m = it.next();
            out[m.captured(1).toInt()] = m.capturedTexts().mid(2);
            if (pageOf)
                pageOf->append(p);
        }
    }
    return out;
}

// The rows of a sensor's table printed between `from` and `to`: number -> (volume, value).
QMap<int, QPair<QString, QString>> tableCells(const QString &text, const QString &from, const QString &to)
{
    const int start = text.indexOf(from);
    const int end = to.isEmpty() ? -1 : text.indexOf(to, start + 1);
    const QString part = text.mid(start, end < 0 ? -1 : end - start);
    static const QRegularExpression triple(QStringLiteral("(?<!\\S)(\\d+)\\s+(\\d+)\\s+(\\d+)(?!\\S)"));
    QMap<int, QPair<QString, QString>> out;
    for (const QString &l : part.split(QLatin1Char('\n')))
        for (auto it = triple.globalMatch(l); it.hasNext();) {
            const auto m = it.next();
            out[m.captured(1).toInt()] = {m.captured(2), m.captured(3)};
        }
    return out;
}

QString checksumOf(const TankSession::Session &s, int sensor)
{
    return Tarir::ChecksumText(Tarir::TableChecksum(TankSession::TableOf(s, sensor)));
}

} // namespace

class TestTankCertificate : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void twoSensorsOverSeveralPages_data();
    void twoSensorsOverSeveralPages();
    void oneSensorShortRun();
    void englishTexts();
    void failedSaveLeavesNoFile_data();
    void failedSaveLeavesNoFile();
    void previewPaintsTheSamePages();

private:
    // Saves the certificate of `s`; its page texts, checked against the page count.
    QStringList certificate(const TankSession::Session &s, const QString &name);
    QTemporaryDir dir_;
};

void TestTankCertificate::initTestCase()
{
    QVERIFY(dir_.isValid());
    QVERIFY2(!QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty(),
             "pdftotext and pdfinfo (poppler-utils) are needed");
}

void TestTankCertificate::cleanup()
{
    TLanguage::Apply(QStringLiteral("RU"));
}

QStringList TestTankCertificate::certificate(const TankSession::Session &s, const QString &name)
{
    const QString pdf = dir_.filePath(name);
    QString error;
    if (!SaveTankCertificatePdf(pdf, s, &error)) {
        qWarning("not saved: %s", qPrintable(error));
        return {};
    }
    const QStringList pages = pdfPageTexts(pdf);
    if (pdfPages(pdf) != pages.size() || pages.size() != TankCertificatePageCount(s)) {
        qWarning("pages: pdfinfo %d, text %d, TankCertificatePageCount %d", pdfPages(pdf), int(pages.size()),
                 TankCertificatePageCount(s));
        return {};
    }
    return pages;
}

// Russian: the set-up, every row with its values on the pages, the measurement
// header on every page that holds rows, each sensor's table with its checksum, and the
// page numbers; the same in English with the catalogue installed.
void TestTankCertificate::twoSensorsOverSeveralPages_data()
{
    QTest::addColumn<QString>("lang");
    QTest::newRow("ru") << "RU";
    QTest::newRow("en") << "EN";
}

void TestTankCertificate::twoSensorsOverSeveralPages()
{
    QFETCH(QString, lang);
    const bool en = lang == QLatin1String("EN");
    QVERIFY(TLanguage::Apply(lang));
    const TankSession::Session s = twoSensors();
    const QStringList pages = certificate(s, QStringLiteral("two-%1.pdf").arg(lang));
    QVERIFY(pages.size() >= 3);
    const int n = pages.size();
    const QString all = flat(pages.join(QLatin1Char('\n')));

    // Every page: its number of n, and the certificate's number in its header.
    const QString pageText = en ? QStringLiteral("Page %1 of %2") : QStringLiteral("Страница %1 из %2");
    for (int p = 0; p < n; ++p) {
        QCOMPARE(pages[p].count(pageText.arg(p + 1).arg(n)), 1);
        QVERIFY2(pages[p].contains(s.Number), qPrintable(QString::number(p + 1)));
        QVERIFY(pages[p].contains(en ? QStringLiteral("2024-03-14") : QStringLiteral("14.03.2024")));
    }
    QCOMPARE(all.count(QRegularExpression(en ? QStringLiteral("Page \\d+ of") : QStringLiteral("Страница \\d+ из"))), n);

    // The set-up as typed and as read from the sensors.
    const QStringList typed{s.Company, s.Customer, s.Vehicle, s.Vin, s.TankName, s.Installer, s.Equipment,
                            s.EquipmentVerified, QStringLiteral("Бак деформирован у горловины."),
                            QStringLiteral("Заправка прерывалась на 40 минут.")};
    for (const QString &field : typed)
        QVERIFY2(all.contains(field), qPrintable(field));
    for (const auto &info : s.Sensors)
        for (const QString &field : {info.Serial, info.Firmware, QString::number(info.Speed),
                                     QString::number(info.EmptyFreq), QString::number(info.FullFreq),
                                     QString::number(info.FreqOutMax)})
            QVERIFY2(all.contains(field), qPrintable(field));
    const QStringList phrases =
        en ? QStringList{QStringLiteral("Fuel tank calibration certificate"), QStringLiteral("in portions of 2.5 l"),
                         QStringLiteral("± 5 counts for 30 s, with the sensor's stability flag"),
                         QStringLiteral("N (level)"), QStringLiteral("Nominal tank volume, l 350"),
                         QStringLiteral("Start volume, l 5"), QStringLiteral("from 18 to 20"),
                         QStringLiteral("from 17 to 18"), QStringLiteral("2024-03-14 09:00"),
                         QStringLiteral("2024-03-14 11:19"), QStringLiteral("Rows measured 140"),
                         QStringLiteral("Row 7, sensor 2: the value does not rise"),
                         QStringLiteral("The table is resampled to 128 rows of the 140 measured"),
                         QStringLiteral("The table was written to the sensor and read back"),
                         QStringLiteral("The table's write to the sensor was not confirmed by a read back"),
                         QStringLiteral("* row taken by hand")}
           : QStringList{QStringLiteral("Сертификат тарировки топливного бака"), QStringLiteral("порциями по 2,5 л"),
                         QStringLiteral("± 5 ед. в течение 30 с, с флагом стабильности датчика"),
                         QStringLiteral("N (уровень)"), QStringLiteral("Номинальный объём бака, л 350"),
                         QStringLiteral("Начальный объём, л 5"), QStringLiteral("от 18 до 20"),
                         QStringLiteral("от 17 до 18"), QStringLiteral("14.03.2024 09:00"),
                         QStringLiteral("14.03.2024 11:19"), QStringLiteral("Строк измерено 140"),
                         QStringLiteral("Строка 7, датчик 2: значение не возрастает"),
                         QStringLiteral("Таблица приведена к 128 строкам из 140 измеренных"),
                         QStringLiteral("Таблица записана в датчик и прочитана обратно"),
                         QStringLiteral("Запись таблицы в датчик не подтверждена чтением"),
                         QStringLiteral("* строка взята вручную")};
    for (const QString &phrase : phrases)
        QVERIFY2(all.contains(phrase), qPrintable(phrase));
    // Only the row that breaks the order is named among the deviations.
    QCOMPARE(all.count(QRegularExpression(en ? QStringLiteral("Row \\d+(, sensor \\d+)?:")
                                             : QStringLiteral("Строка \\d+(, датчик \\d+)?:"))), 1);

    // Every measured row once, in order, with its time, volume, values and temperatures.
    QVector<int> pageOf;
    const QMap<int, QStringList> rows = measuredLines(pages, 2, &pageOf);
    QCOMPARE(rows.size(), s.Rows.size());
    QVERIFY(std::is_sorted(pageOf.begin(), pageOf.end()));
    QVERIFY2(pageOf.last() > pageOf.first(), "the rows run over more than one page");
    const QLocale locale(en ? QLocale::English : QLocale::Russian);
    for (int i = 0; i < s.Rows.size(); ++i) {
        const TankSession::Row &r = s.Rows[i];
        QStringList expected{r.Time.toString(QStringLiteral("HH:mm:ss")) + (r.Manual ? QStringLiteral("*") : QString()),
                             locale.toString(r.Volume, 'g', 6), QString::number(r.Values[0]),
                             QString::number(r.Temperatures[0]), QString::number(r.Values[1]),
                             QString::number(r.Temperatures[1])};
        QCOMPARE(rows.value(i + 1), expected);
    }
    // The header row on every page that holds rows.
    const QString volumeHead = en ? QStringLiteral("Volume, l") : QStringLiteral("Объём, л");
    for (int p : pageOf)
        QVERIFY2(pages[p].contains(volumeHead), qPrintable(QString::number(p + 1)));

    // Each sensor's table (the resampled 128 rows) and its checksum, as fls-cli prints it.
    const QString tableHead = en ? QStringLiteral("Table of sensor %1 (address %2)") : QStringLiteral("Таблица датчика %1 (адрес %2)");
    const QString checksum = en ? QStringLiteral("Table checksum (CRC-32): %1") : QStringLiteral("Контрольная сумма таблицы (CRC-32): %1");
    const QString joined = pages.join(QLatin1Char('\n'));
    for (int i = 0; i < 2; ++i) {
        const Tarir::TableRows table = TankSession::TableOf(s, i);
        QCOMPARE(table.size(), Tarir::kMaxRows);
        const auto cells = tableCells(joined, tableHead.arg(i + 1).arg(s.Sensors[i].Address),
                                      i == 0 ? tableHead.arg(2).arg(s.Sensors[1].Address) : checksum.arg(checksumOf(s, 1)));
        QCOMPARE(cells.size(), table.size());
        for (int k = 0; k < table.size(); ++k)
            QCOMPARE(cells.value(k + 1), qMakePair(table[k].Volume, table[k].Value));
        QCOMPARE(all.count(checksum.arg(checksumOf(s, i))), 1);
    }
    QVERIFY(checksumOf(s, 0) != checksumOf(s, 1));

    if (en) {
        // Nothing Russian but what was typed.
        QString rest = all;
        for (const QString &field : typed + QStringList{s.Number})
            rest.remove(field);
        const auto cyrillic = QRegularExpression(QStringLiteral(".*\\p{Cyrillic}.*")).match(rest);
        QVERIFY2(!cyrillic.hasMatch(), qPrintable(cyrillic.captured()));
    }
}

// One sensor: its own columns only, F, the running total, the dashes of what nobody
// typed or read, the fall named without a sensor, and the table's failed check.
void TestTankCertificate::oneSensorShortRun()
{
    const TankSession::Session s = oneSensor();
    const QStringList pages = certificate(s, QStringLiteral("one.pdf"));
    QVERIFY(!pages.isEmpty());
    const int n = pages.size();
    for (int p = 0; p < n; ++p)
        QCOMPARE(pages[p].count(QStringLiteral("Страница %1 из %2").arg(p + 1).arg(n)), 1);
    const QString all = flat(pages.join(QLatin1Char('\n')));

    QVERIFY(!all.contains(QStringLiteral("Датчик 2")));
    for (const QString &phrase :
         {QStringLiteral("Датчик 1 (адрес 7)"), QStringLiteral("A-0099"), QStringLiteral("4.01"),
          QStringLiteral("115200"), QStringLiteral("нарастающим итогом"), QStringLiteral("F (частота)"),
          QStringLiteral("± 3 ед. в течение 15 с, без флага стабильности датчика"),
          QStringLiteral("Температура по датчику 1, °C -2"), QStringLiteral("Номинальный объём бака, л —"),
          QStringLiteral("VIN —"), QStringLiteral("Средство измерения объёма —"),
          QStringLiteral("Дата поверки средства измерения —"), QStringLiteral("Частота пустого бака —"),
          QStringLiteral("Частота полного бака —"), QStringLiteral("Верхний предел F (FreqOutMax) —"),
          QStringLiteral("Замечания: —"), QStringLiteral("не завершена"),
          QStringLiteral("Строка 4: значение не возрастает"),
          QStringLiteral("Запись таблицы в датчик не подтверждена чтением")})
        QVERIFY2(all.contains(phrase), qPrintable(phrase));
    QVERIFY(!all.contains(QStringLiteral("приведена")));
    QVERIFY(!all.contains(QStringLiteral("вручную")));

    const Tarir::TableRows table = TankSession::TableOf(s, 0);
    const Tarir::TableCheck check = Tarir::CheckRows(table, nullptr);
    QVERIFY(!check.ok());
    QVERIFY2(all.contains(QStringLiteral("Таблица не пройдёт проверку перед записью: ") + Tarir::CheckText(check)),
             qPrintable(all));
    QVERIFY(all.contains(QStringLiteral("Контрольная сумма таблицы (CRC-32): ") + checksumOf(s, 0)));

    const QMap<int, QStringList> rows = measuredLines(pages, 1, nullptr);
    QCOMPARE(rows.size(), s.Rows.size());
    for (int i = 0; i < s.Rows.size(); ++i)
        QCOMPARE(rows.value(i + 1), (QStringList{s.Rows[i].Time.toString(QStringLiteral("HH:mm:ss")),
                                                 QLocale(QLocale::Russian).toString(s.Rows[i].Volume, 'g', 6),
                                                 QString::number(s.Rows[i].Values[0]), QStringLiteral("-2")}));
}

// The English catalogue: the texts of a short certificate and its numbers' point.
void TestTankCertificate::englishTexts()
{
    QVERIFY(TLanguage::Apply(QStringLiteral("EN")));
    const TankSession::Session s = oneSensor();
    const QStringList pages = certificate(s, QStringLiteral("one-en.pdf"));
    QVERIFY(!pages.isEmpty());
    const QString all = flat(pages.join(QLatin1Char('\n')));
    for (const QString &phrase :
         {QStringLiteral("Fuel tank calibration certificate"), QStringLiteral("No. 17 dated 2024-03-14"),
          QStringLiteral("Page 1 of %1").arg(pages.size()), QStringLiteral("cumulative"),
          QStringLiteral("F (frequency)"), QStringLiteral("± 3 counts for 15 s"),
          QStringLiteral("without the sensor's stability flag"), QStringLiteral("Row 4: the value does not rise"),
          QStringLiteral("Remarks: —"), QStringLiteral("not finished"), QStringLiteral("12.25"),
          QStringLiteral("Stamp"), QStringLiteral("Calibrated by")})
        QVERIFY2(all.contains(phrase), qPrintable(phrase));
    QVERIFY(!all.contains(QStringLiteral("12,25")));
}

// A file that cannot be made: false, the system's reason, and no file (nor a
// temporary one) left.
void TestTankCertificate::failedSaveLeavesNoFile_data()
{
    QTest::addColumn<QString>("where");
    QTest::addColumn<int>("err");
    QTest::newRow("missing folder") << "missing" << ENOENT;
    QTest::newRow("read-only folder") << "read-only" << EACCES;
    QTest::newRow("folder is a file") << "file" << ENOTDIR;
}

void TestTankCertificate::failedSaveLeavesNoFile()
{
    QFETCH(QString, where);
    QFETCH(int, err);
    QTemporaryDir dir;
    QString folder = dir.filePath(QStringLiteral("sub"));
    if (where == QLatin1String("read-only")) {
        QVERIFY(QDir().mkdir(folder));
        QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
        // The superuser writes into any folder of his; sysfs takes no new file from anyone.
        if (::access(QFile::encodeName(folder).constData(), W_OK) == 0)
            folder = QStringLiteral("/sys");
    } else if (where == QLatin1String("file")) {
        QFile f(folder);
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    const QString path = folder + QStringLiteral("/certificate.pdf");
    const QStringList before = QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    QString error;
    QVERIFY(!SaveTankCertificatePdf(path, oneSensor(), &error));
    QCOMPARE(error, QString::fromLocal8Bit(std::strerror(err)));
    QVERIFY(!QFileInfo::exists(path));
    QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), before);
    QFile::setPermissions(dir.filePath(QStringLiteral("sub")), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// The window's preview paints on its printer the pages the PDF has.
void TestTankCertificate::previewPaintsTheSamePages()
{
    const TankSession::Session s = twoSensors();
    TankCertificateDialog dlg(nullptr, s);
    QCOMPARE(dlg.objectName(), QStringLiteral("FTankCertificate"));
    QPrintPreviewWidget *preview = dlg.Preview();
    QVERIFY(preview);
    dlg.show();
    preview->updatePreview();
    QTRY_COMPARE(preview->pageCount(), TankCertificatePageCount(s));

    const QString pdf = dir_.filePath(QStringLiteral("from-preview"));
    TankCertificateDialog::ChoosePdfFile = [&](QWidget *) { return pdf; };
    bool saved = false;
    TankCertificateDialog::ShowSaveResult = [&](QWidget *, bool ok, const QString &) { saved = ok; };
    dlg.ActSavePdf->trigger();
    QVERIFY(saved);
    QCOMPARE(pdfPages(pdf + QStringLiteral(".pdf")), TankCertificatePageCount(s));
}

QTEST_MAIN(TestTankCertificate)
#include "tst_tank_certificate.moc"
