// The Journal page against the simulator: the counters on entry, the load into the
// fixed-pitch memo with its progress bar, the export file byte for byte, a load that
// stops at a lost record (and the question before saving it), the empty journal's
// dialog, a load refused without a sensor, and a loaded journal written again in the
// other language without asking the sensor.
#include "gui_rig.h"

#include "UDUTCmd.h"
#include "journal_report.h"
#include "uresstr.h"

#include "controls/ActiveLabel.h"
#include "controls/FlashProgressBar.h"
#include "controls/MyBCP.h"
#include "dialogs/UMyMsgDlg.h"
#include "language.h"
#include "main/UMain.h"
#include "main/pages/journal_page.h"

#include <QFileDialog>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>

namespace {

JournalPage *page() { return static_cast<JournalPage *>(FMain->Page(pgLog)); }
QString status() { return FMain->LbStatusBar->text(); }

// Answers the save dialog, once it shows, with `path` typed into its name field and
// its Save button; tells whether it was shown. Lives for one save.
class SaveAnswer {
public:
    explicit SaveAnswer(const QString &path)
    {
        QObject::connect(&timer_, &QTimer::timeout, [this, path] {
            JournalPage *p = page();
            if (!p->SDLogSave || !p->SDLogSave->isVisible()) return;
            timer_.stop();
            shown = true;
            p->SDLogSave->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))->setText(path);
            static_cast<QDialog *>(p->SDLogSave)->accept();
        });
        timer_.start(20);
    }
    bool shown = false;

private:
    QTimer timer_;
};

QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

const QStringList kThreeRecords{"18030E0E05091A2B3C4D0105", "1803FFFFFFFFFFFFFFFF", "1803100A0B0C1A2B3C4D0721020507D0"};
const QStringList kThreeLines{
    QStringLiteral(" 1    14.03.2024 14:05:09  1A2B3C4D  Изменение адреса датчика, новый адрес: 5"),
    QStringLiteral(" 2    Ошибочная запись"),
    QStringLiteral(" 3    16.03.2024 10:11:12  1A2B3C4D  Изменение настроек датчика: 2,0,1,2,5,2000"),
};

// Sensor 1 of the default bus with a journal of the given records (hex) and counters.
QJsonObject busWithJournal(const QStringList &records, int changes)
{
    QJsonObject bus = defaultBus();
    QJsonArray sensors = bus.value(QStringLiteral("sensors")).toArray();
    QJsonObject one = sensors.at(0).toObject();
    one.insert(QStringLiteral("journal"), QJsonObject{{QStringLiteral("records"), QJsonArray::fromStringList(records)},
                                                     {QStringLiteral("change_count"), changes},
                                                     {QStringLiteral("power_on_count"), 17},
                                                     {QStringLiteral("work_time"), 245},
                                                     {QStringLiteral("work_time_runs"), false}});
    sensors[0] = one;
    bus.insert(QStringLiteral("sensors"), sensors);
    return bus;
}

const QStringList kCounters{QStringLiteral("    Общее время работы датчика: 1 дн. 0,5 ч."),
                            QStringLiteral("    Количество включений датчика: 17")};

bool enterJournal(GuiRig &rig)
{
    if (!rig.connectLine(kLineSensor1)) return false;
    click(FMain->PageButton(pgLog));
    return QTest::qWaitFor([] { return FMain->NB1->currentIndex() == pgLog && page()->MemoLines().value(4) == kCounters[1]; },
                           3000);
}

int journalReads(const SimProcess &sim)
{
    int n = 0;
    for (const QByteArray &r : sim.requests()) n += quint8(r.at(2)) == 0x9A;
    return n;
}

} // namespace

class TestJournalPage : public QObject {
    Q_OBJECT

private slots:
    // The time line's decimal separator follows the locale: Russian settings here.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia)); }
    void init() { QCOMPARE(DUT, nullptr); }
    void cleanup()
    {
        QVERIFY(!FMain);
        TLanguage::Apply(QStringLiteral("RU"));
    }

    // Entry shows the counters, the load writes the report with the progress bar
    // shown, and the export writes the memo, UTF-8 with CR LF, under the chosen name.
    void loadAndExport()
    {
        GuiRig rig;
        QVERIFY(rig.startSim(busWithJournal(kThreeRecords, 3)));
        rig.createForms();
        JournalPage *p = page();
        // The report's columns line up: every character of its lines, Cyrillic and
        // digits alike, takes the same advance (what a font's "fixed pitch" flag, which
        // some monospaced fonts do not set, is meant to say).
        const QFontMetricsF m(p->MemoLog->font());
        const QString sample = QStringLiteral("0123456789 .:АБВжщЫ Изменение адреса датчика");
        for (const QChar c : sample) QCOMPARE(m.horizontalAdvance(c), m.horizontalAdvance(QLatin1Char('0')));
        QCOMPARE(p->MemoLines(), Journal::HeaderLines());
        QVERIFY(enterJournal(rig));
        QCOMPARE(p->MemoLines().mid(3, 3), kCounters + QStringList{QStringLiteral("    Количество изменений настроек датчика: 3")});
        QCOMPARE(journalReads(rig.sim), 0);

        int shownMax = 0;
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout, [&] {
            if (FMain->BGRAFlashProgressBar1->isVisible()) shownMax = FMain->BGRAFlashProgressBar1->maximum();
        });
        watch.start(0);
        click(p->MBtnLogLoad);
        watch.stop();
        QCOMPARE(shownMax, 3);
        QVERIFY(!FMain->BGRAFlashProgressBar1->isVisible());
        QVERIFY(!OperationRunning);
        QCOMPARE(status(), QStringLiteral("Загрузка журнала завершена"));
        const QStringList memo = p->MemoLines();
        QCOMPARE(memo.size(), 12);
        QCOMPARE(memo.mid(9), kThreeLines);

        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("journal-export"));
        {
            SaveAnswer save(path);
            click(p->MBtnLogSave);
        }
        QCOMPARE(status(), QStringLiteral("Журнал сохранен"));
        const QByteArray bytes = fileBytes(path);
        QCOMPARE(bytes, Journal::ExportText(memo));
        QVERIFY(bytes.startsWith("\r\n          Журнал изменения настроек датчика: \r\n"));
        QVERIFY(bytes.endsWith(" 3    16.03.2024 10:11:12  1A2B3C4D  Изменение настроек датчика: 2,0,1,2,5,2000\r\n"));
    }

    // Another sensor connected after a load: the page holds none of the first sensor's
    // records (nor its counters) to show or to save as the new one's.
    void changeOfSensorClearsTheRecords()
    {
        GuiRig rig;
        QVERIFY(rig.startSim(busWithJournal(kThreeRecords, 3)));
        rig.createForms();
        JournalPage *p = page();
        QVERIFY(enterJournal(rig));
        click(p->MBtnLogLoad);
        QCOMPARE(p->MemoLines().mid(9), kThreeLines);
        QVERIFY(rig.connectLine(kLineSensor3));
        QCOMPARE(p->MemoLines(), Journal::HeaderLines());
    }

    // Closing the window (its ×) while the journal loads: the load goes on to its end,
    // the status line says the window waits for it, and then the window closes.
    void closeWaitsForTheLoad()
    {
        GuiRig rig;
        QStringList many;
        for (int i = 0; i < 120; ++i) many << kThreeRecords[0];
        QVERIFY(rig.startSim(busWithJournal(many, 120)));
        rig.createForms();
        QVERIFY(enterJournal(rig));
        QString shown;
        bool visibleAfterClose = false;
        QTimer::singleShot(400, FMain, [&] {
            FMain->close();
            visibleAfterClose = FMain->isVisible();
            shown = status();
        });
        click(page()->MBtnLogLoad);
        QVERIFY(visibleAfterClose);
        QCOMPARE(shown, QStringLiteral("Окно закроется, когда закончится: ") + msg_mfsc_reading_log());
        QCOMPARE(journalReads(rig.sim), 120);
        QTRY_VERIFY(!FMain->isVisible());
    }

    // The answer to the third record is lost: the memo holds the two records read and a
    // line saying where the load stopped, the sensor's error stays on the status line,
    // and saving asks first (refused: no file; confirmed: the file ends with that line).
    // A counters read that fails is a failed load too; a whole load afterwards is
    // reported done and saved without a question.
    void stoppedLoad()
    {
        GuiRig rig;
        NoReadRetries single;  // in the rig's folder, before the window reads Form.ini
        QVERIFY(rig.startSim(busWithJournal(kThreeRecords, 3)));
        rig.createForms();
        JournalPage *p = page();
        QVERIFY(enterJournal(rig));
        QCOMPARE(rig.sim.command(QStringLiteral("fault 1 0x9A none 1 skip=2")).left(2), QStringLiteral("ok"));
        click(p->MBtnLogLoad);
        QVERIFY(!OperationRunning);
        QVERIFY(!FMain->BGRAFlashProgressBar1->isVisible());
        QCOMPARE(journalReads(rig.sim), 3);
        QCOMPARE(status(), msg_dutcmd_data_err());
        const QStringList stopped = p->MemoLines();
        QCOMPARE(stopped.mid(9), (kThreeLines.mid(0, 2) + QStringList{QStringLiteral("Загрузка прервана: прочитано записей 2 из 3")}));

        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("journal.txt"));
        {
            MessageAnswer cancel(false);
            SaveAnswer save(path);
            click(p->MBtnLogSave);
            QCOMPARE(cancel.text, msg_mfsc_log_save_partial());
            QVERIFY(!save.shown);
        }
        QVERIFY(!QFile::exists(path));
        QCOMPARE(status(), msg_dutcmd_data_err());
        {
            MessageAnswer confirm(true);
            SaveAnswer save(path);
            click(p->MBtnLogSave);
            QCOMPARE(confirm.text, msg_mfsc_log_save_partial());
        }
        QCOMPARE(status(), msg_mfsc_log_save_ok());
        QCOMPARE(fileBytes(path), Journal::ExportText(stopped));
        QVERIFY(fileBytes(path).endsWith("\r\nЗагрузка прервана: прочитано записей 2 из 3\r\n"));

        QCOMPARE(rig.sim.command(QStringLiteral("fault 1 0x99 none 1")).left(2), QStringLiteral("ok"));
        click(p->MBtnLogLoad);
        QVERIFY(!OperationRunning);
        QCOMPARE(status(), msg_dutcmd_data_err());
        QCOMPARE(p->MemoLines(), stopped);

        click(p->MBtnLogLoad);
        QCOMPARE(status(), msg_mfsc_log_rdfin());
        QCOMPARE(p->MemoLines().mid(9), kThreeLines);
        const QString whole = dir.filePath(QStringLiteral("whole.txt"));
        {
            MessageAnswer unasked(false);
            SaveAnswer save(whole);
            click(p->MBtnLogSave);
            QVERIFY(save.shown);
            QCOMPARE(unasked.text, QString());
        }
        QCOMPARE(fileBytes(whole), Journal::ExportText(p->MemoLines()));
    }

    // "EN" writes a loaded journal again in English, the records and the line of the
    // stopped load included, from what was read: no frame goes to the sensor. "RU" gives
    // back the memo as loaded.
    void languageSwitchKeepsTheJournal()
    {
        GuiRig rig;
        NoReadRetries single;  // in the rig's folder, before the window reads Form.ini
        QVERIFY(rig.startSim(busWithJournal(kThreeRecords, 3)));
        rig.createForms();
        JournalPage *p = page();
        QVERIFY(enterJournal(rig));
        QCOMPARE(rig.sim.command(QStringLiteral("fault 1 0x9A none 1 skip=2")).left(2), QStringLiteral("ok"));
        click(p->MBtnLogLoad);
        QVERIFY(!OperationRunning);
        const QStringList russian = p->MemoLines();
        QCOMPARE(russian.mid(9), (kThreeLines.mid(0, 2) + QStringList{QStringLiteral("Загрузка прервана: прочитано записей 2 из 3")}));
        QTRY_VERIFY_WITH_TIMEOUT(!PortBusy, 5000);
        const int frames = rig.sim.requests().size();

        click(FMain->LbChangeLang);
        QCOMPARE(FMain->LbChangeLang->text(), QStringLiteral("RU"));
        const QStringList english = p->MemoLines();
        QCOMPARE(english.size(), russian.size());
        QCOMPARE(english.at(1), QStringLiteral("          Sensor settings change log: "));
        QVERIFY2(english.at(4).endsWith(QStringLiteral(": 17")), qPrintable(english.at(4)));
        QCOMPARE(english.mid(9), (QStringList{
            QStringLiteral(" 1    14.03.2024 14:05:09  1A2B3C4D  Sensor address changed, new address: 5"),
            QStringLiteral(" 2    Invalid record"),
            QStringLiteral("Reading stopped: 2 of 3 records read")}));
        QCoreApplication::processEvents();
        QCOMPARE(rig.sim.requests().size(), frames);

        // Saving still asks first: the memo is a stopped load's in either language.
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("journal-en.txt"));
        {
            MessageAnswer confirm(true);
            SaveAnswer save(path);
            click(p->MBtnLogSave);
            QVERIFY(!confirm.text.isEmpty());
        }
        QCOMPARE(fileBytes(path), Journal::ExportText(english));

        click(FMain->LbChangeLang);
        QCOMPARE(p->MemoLines(), russian);
        QCOMPARE(rig.sim.requests().size(), frames);
    }

    // Without a sensor the load is refused with the message; a journal never written
    // shows its counters and the dialog, and reads no record.
    void emptyJournal()
    {
        GuiRig rig;
        QVERIFY(rig.startSim(busWithJournal({}, 0)));
        rig.createForms();
        JournalPage *p = page();
        click(p->MBtnLogLoad);
        QCOMPARE(status(), QStringLiteral("Нет связи с датчиком."));
        QCOMPARE(p->MemoLines(), Journal::HeaderLines());

        QVERIFY(enterJournal(rig));
        {
            MessageAnswer ok;
            click(p->MBtnLogLoad);
            QCOMPARE(ok.text, QStringLiteral("Журнал пуст"));
        }
        QVERIFY(!OperationRunning);
        QCOMPARE(p->MemoLines().size(), 9);
        QCOMPARE(p->MemoLines().mid(3, 2), kCounters);
        QCOMPARE(journalReads(rig.sim), 0);
    }
};

QTEST_MAIN(TestJournalPage)
#include "tst_journal_page.moc"
