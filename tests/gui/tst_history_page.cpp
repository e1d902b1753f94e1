// The History page over a history of two sensors written straight into the local
// database: entering it lists every sensor's newest events, or the connected sensor's;
// the search by serial number, by a part of the vehicle (Cyrillic, in any case) and from
// a date; the selected event's lines, its table in the grid and the curve, a record
// whose checksum does not add up, a session file gone; the CSV export of what is
// listed. The General page names the connected sensor's last event.
#include "gui_rig.h"
#include "pg_server.h"

#include "UDUTCmd.h"
#include "records.h"
#include "records_recorder.h"
#include "tank_session.h"
#include "tarir_table.h"

#include "controls/MyBCP.h"
#include "controls/MyChBox.h"
#include "controls/form_kit.h"
#include "controls/group_panel.h"
#include "controls/style.h"
#include "controls/tarir_curve.h"
#include "main/UMain.h"
#include "main/pages/general_page.h"
#include "main/pages/history_page.h"

#include <QApplication>
#include <QScrollArea>
#include <QScrollBar>
#include <QDateEdit>
#include <QFileDialog>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTest>

#include <memory>

namespace {

// The rig with the history at `db` (the rig itself clears FLS_RECORDS_DB and puts it
// back when it goes).
struct HistoryRig : GuiRig {
    explicit HistoryRig(const QString &db) { qputenv("FLS_RECORDS_DB", QFile::encodeName(db)); }
};

HistoryPage *page() { return static_cast<HistoryPage *>(FMain->Page(pgHistory)); }

// Noon of the day `daysAgo` days before today, local time: the day filter's
// boundaries are far from every event.
QDateTime daysAgo(int days, int hours = 0)
{
    return QDateTime(QDate::currentDate().addDays(-days), QTime(12, 0)).addSecs(hours * 3600).toUTC();
}

const Tarir::TableRows kTable{{"0", "100"}, {"50", "900"}, {"100", "1700"}};

// The events, each named by its Firmware field ("A" the oldest ... "F" the newest):
// sensor 1234 (the rig's sensor 1): A connect, C table written, E settings;
// sensor 5678: B connect (a GAZelle), D tank session (a KAMAZ, its file gone),
// F table read whose stored checksum is not its rows'.
QString writeHistory(const QString &db, const QString &goneSession)
{
    Records::Store store(db);
    if (!store.ok()) return store.error();
    QJsonArray tableRows;
    for (const Tarir::TableRow &r : kTable) tableRows.append(QJsonArray{r.Volume.toInt(), r.Value.toInt()});
    const QJsonArray objectRows{QJsonObject{{"volume", 0}, {"value", 200}}, QJsonObject{{"volume", 40}, {"value", 1200}}};
    auto event = [](const char *name, quint32 serial, Records::Kind kind, const QDateTime &time, const QJsonObject &details = {},
                    const QString &vehicle = {}) {
        Records::Event e;
        e.Firmware = QString::fromLatin1(name);
        e.Serial = serial;
        e.Type = kind;
        e.Time = time;
        e.Details = details;
        e.Vehicle = vehicle;
        e.Installer = QStringLiteral("Иванов");
        e.Address = 1;
        e.Speed = 19200;
        return e;
    };
    const Records::Event events[] = {
        event("A", 1234, Records::Kind::Connect, daysAgo(5)),
        event("B", 5678, Records::Kind::Connect, daysAgo(4), {}, QStringLiteral("ГАЗель К777ХА")),
        event("C", 1234, Records::Kind::TableWrite, daysAgo(3),
              {{"rows", tableRows}, {"checksum", Tarir::ChecksumText(Tarir::TableChecksum(kTable))}}),
        event("D", 5678, Records::Kind::Session, daysAgo(2), {{"session_file", goneSession}, {"rows", objectRows}},
              QStringLiteral("КАМАЗ А123ВС")),
        event("E", 1234, Records::Kind::Settings, daysAgo(1),
              {{"before", QJsonObject{{"speed", 19200}, {"address", 1}}},
               {"after", QJsonObject{{"speed", 57600}, {"address", 1}}}}),
        event("F", 5678, Records::Kind::TableRead, daysAgo(1, 2), {{"rows", objectRows}, {"checksum", "00000000"}}),
    };
    for (const Records::Event &e : events)
        if (!store.Append(e)) return store.error();
    return QString();
}

// The listed events by name, in the list's order.
QString listed()
{
    QString s;
    for (const Records::Event &e : page()->Events()) s += e.Firmware;
    return s;
}

bool selectEvent(const char *name)
{
    const QVector<Records::Event> &events = page()->Events();
    for (int i = 0; i < events.size(); ++i)
        if (events[i].Firmware == QLatin1String(name)) {
            page()->STGHistory->selectRow(i);
            return page()->Selected() && page()->Selected()->Firmware == QLatin1String(name);
        }
    return false;
}

void enterPage()
{
    click(FMain->PageButton(pgHistory));
    QTRY_COMPARE(FMain->NB1->currentIndex(), int(pgHistory));
}

// Answers the export's save dialog with `path` as soon as it shows; a dialog that does
// not take the name is closed unanswered.
class SaveAnswer {
public:
    explicit SaveAnswer(const QString &path)
    {
        QObject::connect(&timer_, &QTimer::timeout, [this, path] {
            QFileDialog *d = page()->SDHistorySave;
            if (!d || !d->isVisible()) return;
            if (answered_) {
                timer_.stop();
                d->reject();
                return;
            }
            answered_ = true;
            d->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))->setText(path);
            static_cast<QDialog *>(d)->accept();
        });
        timer_.start(20);
    }

private:
    QTimer timer_;
    bool answered_ = false;
};

} // namespace

class TestHistoryPage : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        QCOMPARE(DUT, nullptr);
        // A folder of its own for each test: the window's store opens the database anew
        // when its path changes.
        dir_ = std::make_unique<QTemporaryDir>();
        QVERIFY(dir_->isValid());
        QCOMPARE(writeHistory(dir_->filePath(QStringLiteral("records.sqlite")), dir_->filePath(QStringLiteral("gone.json"))),
                 QString());
    }
    void cleanup() { QVERIFY(!FMain); }

    // Without a sensor the page lists every sensor's events, newest first, whatever the
    // fields held; the search fields then filter them.
    void searchFilters_data()
    {
        QTest::addColumn<QString>("serial");
        QTest::addColumn<QString>("vehicle");
        QTest::addColumn<int>("sinceDaysAgo");  // -1: no date
        QTest::addColumn<QString>("expected");
        QTest::newRow("nothing") << "" << "" << -1 << "FEDCBA";
        QTest::newRow("serial 1234") << "1234" << "" << -1 << "ECA";
        QTest::newRow("serial 5678") << "5678" << "" << -1 << "FDB";
        QTest::newRow("unknown serial") << "99" << "" << -1 << "";
        QTest::newRow("vehicle, lower case") << "" << "камаз" << -1 << "D";
        QTest::newRow("vehicle, mixed case, inside") << "" << "зель к7" << -1 << "B";
        QTest::newRow("vehicle of another sensor") << "1234" << "камаз" << -1 << "";
        QTest::newRow("since a date") << "" << "" << 2 << "FED";
        QTest::newRow("serial since a date") << "5678" << "" << 3 << "FD";
    }

    void searchFilters()
    {
        QFETCH(QString, serial);
        QFETCH(QString, vehicle);
        QFETCH(int, sinceDaysAgo);
        QFETCH(QString, expected);
        HistoryRig rig(dir_->filePath(QStringLiteral("records.sqlite")));
        rig.createForms();
        HistoryPage *p = page();
        p->EdHistorySerial->setText(QStringLiteral("5678"));
        p->EdHistoryVehicle->setText(QStringLiteral("КАМАЗ"));
        enterPage();
        QCOMPARE(p->EdHistorySerial->text(), QString());
        QCOMPARE(p->EdHistoryVehicle->text(), QString());
        QCOMPARE(listed(), QStringLiteral("FEDCBA"));
        QCOMPARE(FMain->LbStatusBar->text(), FMain->PageTitle(FMain->PageButton(pgHistory)));

        QTest::keyClicks(p->EdHistorySerial, serial);
        p->EdHistoryVehicle->setText(vehicle);  // (QTest types ASCII only)
        if (sinceDaysAgo >= 0) {
            click(p->ChBoxHistorySince);
            QVERIFY(p->ChBoxHistorySince->checked() && p->DeHistorySince->isEnabled());
            p->DeHistorySince->setDate(QDate::currentDate().addDays(-sinceDaysAgo));
        }
        click(p->MBtnHistoryFind);
        QCOMPARE(listed(), expected);
        // The list shows the events found, row for row.
        QCOMPARE(p->STGHistory->rowCount(), expected.size());
        for (int i = 0; i < expected.size(); ++i) {
            const Records::Event &e = p->Events()[i];
            QCOMPARE(p->STGHistory->item(i, 0)->text(), e.Time.toLocalTime().toString(QStringLiteral("dd.MM.yyyy HH:mm:ss")));
            QCOMPARE(p->STGHistory->item(i, 1)->text(), Records::KindText(e.Type));
            QCOMPARE(p->STGHistory->item(i, 2)->text(), QString::number(e.Serial));
            QCOMPARE(p->STGHistory->item(i, 3)->text(), e.Vehicle);
        }
        QCOMPARE(p->LbHistoryCount->text(), expected.isEmpty() ? QStringLiteral("Событий не найдено")
                                                               : QStringLiteral("Событий: %1").arg(expected.size()));
        rig.destroyForms();
    }

    // A serial number field takes digits only; a number beyond 32 bits is refused on
    // the status line and leaves the list as it was.
    void serialFieldTakesNumbersOnly()
    {
        HistoryRig rig(dir_->filePath(QStringLiteral("records.sqlite")));
        rig.createForms();
        HistoryPage *p = page();
        enterPage();
        QTest::keyClicks(p->EdHistorySerial, QStringLiteral("12a34"));
        QCOMPARE(p->EdHistorySerial->text(), QStringLiteral("1234"));
        p->EdHistorySerial->setText(QStringLiteral("9999999999"));
        click(p->MBtnHistoryFind);
        QCOMPARE(FMain->LbStatusBar->text(), QStringLiteral("Нет такого серийного номера: 9999999999"));
        QCOMPARE(listed(), QStringLiteral("FEDCBA"));
        rig.destroyForms();
    }

    // The selected event: its lines (a setting as before → after), the table it keeps in
    // the grid and the curve with its checksum, a checksum that does not match its rows
    // in red, the certificate of a session whose file is gone refused on the status line.
    void selectedEventShowsItsDetails()
    {
        HistoryRig rig(dir_->filePath(QStringLiteral("records.sqlite")));
        rig.createForms();
        HistoryPage *p = page();
        enterPage();
        QVERIFY(selectEvent("C"));
        QVERIFY(p->GbHistoryTable->isVisible());
        QCOMPARE(p->SelectedRows(), kTable);
        QCOMPARE(p->STGHistoryTable->rowCount(), 3);
        QCOMPARE(p->STGHistoryTable->item(1, 0)->text(), QStringLiteral("50"));
        QCOMPARE(p->STGHistoryTable->item(2, 1)->text(), QStringLiteral("1700"));
        QCOMPARE(p->ChartHistoryCurve->Points().size(), 3);
        QVERIFY(p->ChartHistoryCurve->BadPairs().isEmpty());
        QCOMPARE(p->LbHistoryChecksum->text(),
                 QStringLiteral("Контрольная сумма:\n%1").arg(Tarir::ChecksumText(Tarir::TableChecksum(kTable))));
        QCOMPARE(FormKit::LabelColor(p->LbHistoryChecksum), Style::clText);
        QVERIFY(!p->MBtnHistoryCert->isVisible());
        // With its table and curve the page still fits the smallest window.
        FMain->resize(FMain->minimumSize());
        QCoreApplication::processEvents();
        QVERIFY2(!p->HistoryScroll->verticalScrollBar()->isVisible() && !p->HistoryScroll->horizontalScrollBar()->isVisible(),
                 qPrintable(QStringLiteral("%1 x %2").arg(p->HistoryScroll->widget()->height()).arg(p->HistoryScroll->viewport()->height())));
        QVERIFY(p->MemoHistoryDetails->toPlainText().contains(QStringLiteral("rows: таблица, строк: 3")));

        // Rows as objects; the record's checksum is not the rows'.
        QVERIFY(selectEvent("F"));
        QCOMPARE(p->SelectedRows(), (Tarir::TableRows{{"0", "200"}, {"40", "1200"}}));
        QCOMPARE(p->ChartHistoryCurve->Points().size(), 2);
        QCOMPARE(p->LbHistoryChecksum->text(),
                 QStringLiteral("Контрольная сумма:\n00000000 — записана,\n%1 — у строк")
                     .arg(Tarir::ChecksumText(Tarir::TableChecksum(p->SelectedRows()))));
        QCOMPARE(FormKit::LabelColor(p->LbHistoryChecksum), Style::clLevelUnstable);

        // A change of settings: no table, the changed value as a pair, the kept one alone.
        QVERIFY(selectEvent("E"));
        QVERIFY(!p->GbHistoryTable->isVisible());
        QVERIFY(p->ChartHistoryCurve->Points().isEmpty());
        const QStringList lines = p->MemoHistoryDetails->toPlainText().split(QLatin1Char('\n'));
        QVERIFY2(lines.contains(QStringLiteral("speed: 19200 → 57600")), qPrintable(lines.join(QLatin1Char('|'))));
        QVERIFY(lines.contains(QStringLiteral("address: 1")));
        QVERIFY(lines.contains(QStringLiteral("Вид: ") + Records::KindText(Records::Kind::Settings)));
        QVERIFY(lines.contains(QStringLiteral("Серийный номер: 1234")));

        // The session event names its file: gone, the status line says so.
        QVERIFY(selectEvent("D"));
        QVERIFY(p->MBtnHistoryCert->isVisible());
        click(p->MBtnHistoryCert);
        QCOMPARE(FMain->LbStatusBar->text(),
                 QStringLiteral("Файла сеанса больше нет: %1").arg(dir_->filePath(QStringLiteral("gone.json"))));
        rig.destroyForms();
    }

    // A session file that is there: "Сертификат" previews its certificate again.
    void certificateOfAStoredSession()
    {
        TankSession::Session s;
        s.Number = QStringLiteral("20250101-120000-5678");
        s.Vehicle = QStringLiteral("КАМАЗ А123ВС");
        s.Sensors = {TankSession::SensorInfo{}};
        s.Sensors[0].Serial = QStringLiteral("5678");
        for (int i = 0; i < 3; ++i)
            s.Rows.append({double(i * 10), {quint16(100 + 400 * i)}, {20}, daysAgo(2).addSecs(60 * i), false});
        s.Finished = true;
        const QString file = dir_->filePath(QStringLiteral("session.json"));
        QString error;
        QVERIFY2(TankSession::Save(s, file, &error), qPrintable(error));
        {
            Records::Store store(dir_->filePath(QStringLiteral("records.sqlite")));
            Records::Event e;
            e.Firmware = QStringLiteral("G");
            e.Serial = 5678;
            e.Type = Records::Kind::Certificate;
            e.Details = {{"number", s.Number}, {"session_file", file}};
            QVERIFY2(store.Append(e), qPrintable(store.error()));
        }
        HistoryRig rig(dir_->filePath(QStringLiteral("records.sqlite")));
        rig.createForms();
        enterPage();
        QVERIFY(selectEvent("G"));
        bool shown = false;
        QTimer::singleShot(100, [&shown] {
            for (QWidget *w : QApplication::topLevelWidgets())
                if (w->objectName() == QLatin1String("FTankCertificate") && w->isVisible()) {
                    shown = true;
                    static_cast<QDialog *>(w)->reject();
                }
        });
        click(page()->MBtnHistoryCert);
        QVERIFY2(shown, qPrintable(FMain->LbStatusBar->text()));
        rig.destroyForms();
    }

    // Entering the page with a sensor connected lists that sensor's history; "Датчик на
    // линии" searches it again. The General page names its last event; a sensor without
    // any says it has none.
    void connectedSensorsHistory()
    {
        HistoryRig rig(dir_->filePath(QStringLiteral("records.sqlite")));
        QVERIFY(rig.startSim());
        rig.createForms();
        QCOMPARE(FMain->General()->LbLastService->text(), QString());
        QVERIFY(rig.connectLine(kLineSensor1));
        QCOMPARE(DUT->SerialNumber, 1234u);
        const std::optional<Records::Event> last = Records::LastEvent(1234);
        QVERIFY(last);
        QCOMPARE(FMain->General()->LbLastService->text(),
                 QStringLiteral("Последнее обслуживание: %1 — %2")
                     .arg(last->Time.toLocalTime().toString(QStringLiteral("dd.MM.yyyy HH:mm")), Records::KindText(last->Type)));
        // On two lines the General page still fits the smallest window.
        FMain->resize(FMain->minimumSize());
        QCoreApplication::processEvents();
        QVERIFY(!FMain->General()->GeneralScroll->verticalScrollBar()->isVisible());
        QVERIFY(!FMain->General()->GeneralScroll->horizontalScrollBar()->isVisible());

        HistoryPage *p = page();
        enterPage();
        QCOMPARE(p->EdHistorySerial->text(), QStringLiteral("1234"));
        // Only its events, newest first (what the connection itself may have recorded
        // comes first).
        QVERIFY(listed().endsWith(QStringLiteral("ECA")));
        for (int i = 0; i < p->Events().size(); ++i) {
            QCOMPARE(p->Events()[i].Serial, 1234u);
            if (i > 0) QVERIFY(p->Events()[i - 1].Time >= p->Events()[i].Time);
        }
        p->EdHistorySerial->setText(QStringLiteral("5678"));
        click(p->MBtnHistoryFind);
        QCOMPARE(listed(), QStringLiteral("FDB"));
        click(p->MBtnHistoryOnLine);
        QCOMPARE(p->EdHistorySerial->text(), QStringLiteral("1234"));
        QVERIFY(listed().endsWith(QStringLiteral("ECA")));

        // The other sensor of the bus has no history here.
        click(FMain->PageButton(pgGeneral));
        QVERIFY(rig.connectLine(kLineSensor3));
        QVERIFY(DUT->SerialNumber != 1234u && DUT->SerialNumber != 5678u);
        // (Unless the connection itself was recorded: then the label names that.)
        const std::optional<Records::Event> other = Records::LastEvent(DUT->SerialNumber);
        QCOMPARE(FMain->General()->LbLastService->text(),
                 other ? QStringLiteral("Последнее обслуживание: %1 — %2")
                             .arg(other->Time.toLocalTime().toString(QStringLiteral("dd.MM.yyyy HH:mm")),
                                  Records::KindText(other->Type))
                       : QStringLiteral("Обслуживание: записей нет"));
        rig.destroyForms();
    }

    // "Экспорт CSV" writes the events listed, as the history's CSV, and names the file;
    // a folder that is not there leaves the error on the status line.
    void exportWritesTheListedEvents()
    {
        HistoryRig rig(dir_->filePath(QStringLiteral("records.sqlite")));
        rig.createForms();
        HistoryPage *p = page();
        enterPage();
        p->EdHistorySerial->setText(QStringLiteral("5678"));
        click(p->MBtnHistoryFind);
        QCOMPARE(listed(), QStringLiteral("FDB"));
        const QString path = dir_->filePath(QStringLiteral("history.csv"));
        {
            SaveAnswer answer(path);
            click(p->MBtnHistoryExport);
        }
        QCOMPARE(FMain->LbStatusBar->text(), QStringLiteral("История сохранена: %1").arg(path));
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        QCOMPARE(bytes, Records::ToCsv(p->Events()));
        QCOMPARE(bytes.count('\n'), 4);  // the header and three events
        QVERIFY(bytes.contains("КАМАЗ А123ВС"));

        // Beneath a plain file: no folder to save in.
        QFile plain(dir_->filePath(QStringLiteral("plain")));
        QVERIFY(plain.open(QIODevice::WriteOnly));
        plain.close();
        const QString nowhere = dir_->filePath(QStringLiteral("plain/history.csv"));
        {
            SaveAnswer answer(nowhere);
            click(p->MBtnHistoryExport);
        }
        QVERIFY2(FMain->LbStatusBar->text().startsWith(QStringLiteral("История не сохранена: ")),
                 qPrintable(FMain->LbStatusBar->text()));
        QVERIFY(!QFileInfo::exists(nowhere));
        rig.destroyForms();
    }

    // "Синхронизировать" against the team's server: without an address it says so;
    // with one, this machine's six events go up once, and a second sync sends nothing.
    void syncWithTheServer()
    {
        PgServer pg;
        QVERIFY2(!PgServer::binDir().isEmpty(), "PostgreSQL is not installed: run scripts/install-deps.sh");
        QVERIFY2(pg.start(), qPrintable(pg.error()));
        QVERIFY(pg.psql(QStringLiteral("CREATE DATABASE fls_history")));
        const QByteArray oldPass = qgetenv("PGPASSFILE"), oldServer = qgetenv("FLS_RECORDS");
        qputenv("PGPASSFILE", QFile::encodeName(pg.pgpassFile({{pg.adminUser(), pg.adminPassword()}})));
        qunsetenv("FLS_RECORDS");
        HistoryRig rig(dir_->filePath(QStringLiteral("records.sqlite")));
        rig.createForms();
        HistoryPage *p = page();
        enterPage();
        click(p->MBtnHistorySync);
        QVERIFY2(FMain->LbStatusBar->text().startsWith(QStringLiteral("Сервер истории не задан")), qPrintable(FMain->LbStatusBar->text()));

        qputenv("FLS_RECORDS", pg.url(pg.adminUser(), QStringLiteral("fls_history")).toUtf8());
        click(p->MBtnHistorySync);
        QCOMPARE(FMain->LbStatusBar->text(),
                 QStringLiteral("История синхронизирована: отправлено 6, получено 0 (схема истории создана на сервере)"));
        QString count;
        QVERIFY(pg.psql(QStringLiteral("SELECT count(*) FROM fls_events"), &count, QString(), QString(), QStringLiteral("fls_history")));
        QCOMPARE(count, QStringLiteral("6"));
        click(p->MBtnHistorySync);
        QCOMPARE(FMain->LbStatusBar->text(), QStringLiteral("История синхронизирована: отправлено 0, получено 0"));
        rig.destroyForms();
        qputenv("PGPASSFILE", oldPass);
        if (oldServer.isEmpty()) qunsetenv("FLS_RECORDS"); else qputenv("FLS_RECORDS", oldServer);
    }

private:
    std::unique_ptr<QTemporaryDir> dir_;
};

QTEST_MAIN(TestHistoryPage)
#include "tst_history_page.moc"
