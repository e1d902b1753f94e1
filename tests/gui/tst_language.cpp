// The interface language: the RU/EN switch of the title bar, Form.ini's "Lang", and an
// English interface without a Russian word left in any window the program makes.
#include "gui_rig.h"

#include "UDUTCmd.h"
#include "URS232.h"
#include "journal_report.h"
#include "uresstr.h"

#include "controls/ActiveLabel.h"
#include "controls/MyBCP.h"
#include "controls/group_panel.h"
#include "dialogs/ULogs.h"
#include "language.h"
#include "main/UMain.h"
#include "main/pages/calibration_page.h"
#include "main/pages/general_page.h"
#include "main/pages/journal_page.h"

#include <algorithm>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QSettings>
#include <QStackedWidget>
#include <QTabBar>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

namespace {

bool HasCyrillic(const QString &s)
{
    for (QChar c : s)
        if (c.unicode() >= 0x0400 && c.unicode() <= 0x04FF) return true;
    return false;
}

// Every text a user can see in every widget the program has made, shown or not. The
// serial trace of the debug log window is a record of what happened, line by line with
// its time: lines written before a switch stay as written, so its content is left out.
QList<std::pair<QWidget *, QString>> VisibleTexts()
{
    QList<std::pair<QWidget *, QString>> out;
    for (QWidget *w : QApplication::allWidgets()) {
        QStringList t{w->toolTip(), w->whatsThis()};
        if (w->isWindow()) t << w->windowTitle();
        if (auto *l = qobject_cast<QLabel *>(w)) t << l->text();
        if (auto *b = qobject_cast<QAbstractButton *>(w)) t << b->text();
        if (auto *g = qobject_cast<QGroupBox *>(w)) t << g->title();
        if (auto *g = qobject_cast<GroupPanel *>(w)) t << g->title();
        if (auto *e = qobject_cast<QLineEdit *>(w)) t << e->placeholderText();
        if (auto *e = qobject_cast<QTextEdit *>(w)) t << e->toPlainText() << e->placeholderText();
        if (auto *e = qobject_cast<QPlainTextEdit *>(w)) {
            if (!FLogs || e != FLogs->Memo1) t << e->toPlainText();
            t << e->placeholderText();
        }
        if (auto *c = qobject_cast<QComboBox *>(w))
            for (int i = 0; i < c->count(); ++i) t << c->itemText(i);
        if (auto *b = qobject_cast<QTabBar *>(w))
            for (int i = 0; i < b->count(); ++i) t << b->tabText(i) << b->tabToolTip(i);
        // The places of a file dialog's side bar ("Computer", ...).
        if (auto *v = qobject_cast<QListView *>(w); v && v->objectName() == QLatin1String("sidebar") && v->model())
            for (int i = 0; i < v->model()->rowCount(); ++i) t << v->model()->index(i, 0).data().toString();
        if (auto *h = qobject_cast<QHeaderView *>(w); h && h->model())
            for (int i = 0; i < h->count(); ++i) t << h->model()->headerData(i, h->orientation()).toString();
        // Our charts (controls/plot_chart.h, live_chart.h) draw their axis titles,
        // legend and labels themselves and name them in a property.
        t << w->property("chartTexts").toStringList();
        for (QAction *a : w->actions()) t << a->text() << a->toolTip();
        for (const QString &s : t)
            if (!s.isEmpty()) out.append({w, s});
    }
    return out;
}

// "name (Class): text" of each Russian text left.
QStringList CyrillicLeft()
{
    QStringList out;
    for (const auto &[w, text] : VisibleTexts())
        if (HasCyrillic(text))
            out << QStringLiteral("%1 (%2): %3").arg(w->objectName(), QString::fromLatin1(w->metaObject()->className()),
                                                     text.left(120));
    out.removeDuplicates();
    return out;
}

QString StoredLang(const GuiRig &rig)
{
    return QSettings(rig.dir() + QStringLiteral("/Form.ini"), QSettings::IniFormat).value("MainForm/Lang").toString();
}

GeneralPage *General() { return FMain->General(); }

// Calls `slot` of `page` and, once the file dialog it opens shows, takes every text of
// it and cancels it; "(no dialog)" when none showed.
QStringList FileDialogTexts(QObject *page, const char *slot)
{
    QStringList texts{QStringLiteral("(no dialog)")};
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible()) return;
        timer.stop();
        texts.clear();
        for (const auto &[w, text] : VisibleTexts())
            if (w == dialog || dialog->isAncestorOf(w)) texts << text;
        dialog->reject();
    });
    timer.start(20);
    QMetaObject::invokeMethod(page, slot);
    return texts;
}

}  // namespace

class TestLanguage : public QObject {
    Q_OBJECT

private slots:
    void init() { QCOMPARE(DUT, nullptr); }
    void cleanup()
    {
        QVERIFY(!FMain);
        TLanguage::Apply(QStringLiteral("RU"));  // the next test starts Russian
    }

    // With a sensor connected and the Calibration page shown, the switch turns every
    // window English at once, keeps the output mode and stores "EN"; the second click
    // brings the Russian texts back and stores "RU".
    void switchesThereAndBack()
    {
        GuiRig rig;
        QVERIFY(rig.startSim());
        rig.createForms();
        QVERIFY(rig.connectLine(kLineSensor1));
        General()->ComboOutMode->setCurrentIndex(2);
        click(FMain->PageButton(pgCalibro));
        QCOMPARE(FMain->NB1->currentIndex(), int(pgCalibro));
        const QString russianState = static_cast<CalibrationPage *>(FMain->Page(pgCalibro))->LbCalibFullState->text();
        QCOMPARE(FMain->LbChangeLang->text(), QStringLiteral("EN"));
        QVERIFY(FMain->LbChangeLang->isVisible());
        // The texts the charts draw themselves are among those looked at: Russian first.
        for (const char *chart : {"ChartTarir", "LiveChartPlot"}) {
            bool russian = false;
            for (const auto &[w, text] : VisibleTexts())
                russian = russian || (w->objectName() == QLatin1String(chart) && HasCyrillic(text));
            QVERIFY2(russian, chart);
        }

        click(FMain->LbChangeLang);
        QCOMPARE(FMain->LbChangeLang->text(), QStringLiteral("RU"));
        QCOMPARE(StoredLang(rig), QStringLiteral("EN"));
        QCOMPARE(General()->ComboOutMode->currentIndex(), 2);
        QCOMPARE(General()->ComboOutMode->count(), 3);
        QCOMPARE(FMain->LbStatusBar->text(), FMain->CurrentPage()->Title());
        const QStringList left = CyrillicLeft();
        QVERIFY2(left.isEmpty(), qPrintable(QStringLiteral("Russian texts left in English:\n") + left.join('\n')));
        // One Russian word, two English ones: the page is "Calibration", the button that
        // confirms one says what it does.
        QCOMPARE(FMain->PageButton(pgCalibro)->caption(), QStringLiteral("Calibration"));
        QCOMPARE(msg_mfsc_calib_yes(), QStringLiteral("Calibrate"));

        click(FMain->LbChangeLang);
        QCOMPARE(FMain->LbChangeLang->text(), QStringLiteral("EN"));
        QCOMPARE(StoredLang(rig), QStringLiteral("RU"));
        QCOMPARE(General()->ComboOutMode->currentIndex(), 2);
        QCOMPARE(General()->ComboOutMode->itemText(0), QStringLiteral("Не выдавать данные"));
        QCOMPARE(FMain->LblTitle->text(), QStringLiteral("ДАТЧИК  УРОВНЯ  ТОПЛИВА  PALMIR"));
        QCOMPARE(FMain->PageButton(pgGeneral)->caption(), QStringLiteral("Общие"));
        QCOMPARE(FMain->LbStatusBar->text(), QStringLiteral("Калибровка датчика по полному/пустому баку"));
        QCOMPARE(General()->LbDUTAddrCur->text(), QStringLiteral("Текущий адрес: 1"));
        QCOMPARE(static_cast<CalibrationPage *>(FMain->Page(pgCalibro))->LbCalibFullState->text(), russianState);
    }

    // With nothing loaded, the journal's header follows the switch with the counters
    // read on entry.
    void journalHeaderFollowsTheSwitch()
    {
        GuiRig rig;
        QVERIFY(rig.startSim());
        rig.createForms();
        QVERIFY(rig.connectLine(kLineSensor1));
        click(FMain->PageButton(pgLog));
        auto *journal = static_cast<JournalPage *>(FMain->Page(pgLog));
        QCOMPARE(FMain->NB1->currentIndex(), int(pgLog));

        click(FMain->LbChangeLang);
        const QStringList english = Journal::HeaderLines({DUT->PowerOnCount, DUT->ChangeCount, DUT->WorkTime});
        QCOMPARE(journal->MemoLines(), english);
        QVERIFY(!HasCyrillic(english.join('\n')));
    }

    // What a switch means for the page shown: the production-line pages (Technological,
    // two-sensor log) keep a message on their status line (`message`: one is shown) and
    // show their title there in the new language; the others show their title in the new
    // language, and the Calibration page, whose state texts come from the sensor, reads
    // them again (`reads`: a command the entry sends, 0 for none checked; the Journal
    // page writes its memo again from what it read).
    void switchOnThePageShown_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<bool>("connected");
        QTest::addColumn<bool>("message");
        QTest::addColumn<bool>("keepsStatus");
        QTest::addColumn<int>("reads");
        QTest::newRow("general") << int(pgGeneral) << false << true << false << 0;
        QTest::newRow("calibration") << int(pgCalibro) << true << true << false << 0x96;  // calibration state
        QTest::newRow("journal") << int(pgLog) << true << true << false << 0;
        QTest::newRow("technological, message") << int(pgConfig) << true << true << true << 0;
        QTest::newRow("technological, title") << int(pgConfig) << true << false << false << 0;
        QTest::newRow("two-sensor log, message") << int(pgTarirLog) << false << true << true << 0;
        QTest::newRow("two-sensor log, title") << int(pgTarirLog) << false << false << false << 0;
    }

    void switchOnThePageShown()
    {
        QFETCH(int, page);
        QFETCH(bool, connected);
        QFETCH(bool, message);
        QFETCH(bool, keepsStatus);
        QFETCH(int, reads);
        GuiRig rig;
        QVERIFY(rig.startSim());
        rig.createForms();
        if (connected) QVERIFY(rig.connectLine(kLineSensor1));
        click(FMain->PageButton(page));
        QTRY_VERIFY_WITH_TIMEOUT(FMain->NB1->currentIndex() == page && !PortBusy, 10000);
        if (!message) QCOMPARE(FMain->LbStatusBar->text(), FMain->CurrentPage()->Title());
        const QString before = message ? QStringLiteral("Серийник записан") : FMain->CurrentPage()->Title();
        FMain->StatMsg(skInfo, before);
        const int mark = rig.sim.requests().size();

        click(FMain->LbChangeLang);
        QCOMPARE(FMain->LbChangeLang->text(), QStringLiteral("RU"));
        QCOMPARE(FMain->LbStatusBar->text(), keepsStatus ? before : FMain->CurrentPage()->Title());
        if (!keepsStatus) QVERIFY2(!HasCyrillic(FMain->LbStatusBar->text()), qPrintable(FMain->LbStatusBar->text()));
        // Read again at once, or once a poll in progress has ended (a deferred entry).
        if (reads) QTRY_VERIFY_WITH_TIMEOUT(rig.sim.commandsSince(mark).contains(quint8(reads)), 5000);
        QCOMPARE(FMain->NB1->currentIndex(), page);
    }

    // A file dialog a page keeps, opened before a switch, opens after it wholly in the
    // new language, Qt's own texts (its side bar's places) included.
    void fileDialogAfterSwitch_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("slot");
        QTest::newRow("journal save") << int(pgLog) << QStringLiteral("MBtnLogSaveClick");
        QTest::newRow("data log file") << int(pgConfig) << QStringLiteral("MBtnSNPlus1Click");
        QTest::newRow("tank table import") << int(pgTarir) << QStringLiteral("MBtnTarirImportClick");
    }

    void fileDialogAfterSwitch()
    {
        QFETCH(int, page);
        QFETCH(QString, slot);
        GuiRig rig;
        rig.createForms();
        const QByteArray name = slot.toLatin1();
        const QStringList russian = FileDialogTexts(FMain->Page(page), name.constData());
        QVERIFY2(std::any_of(russian.cbegin(), russian.cend(), HasCyrillic), qPrintable(russian.join('\n')));

        click(FMain->LbChangeLang);
        const QStringList english = FileDialogTexts(FMain->Page(page), name.constData());
        QVERIFY2(!english.isEmpty() && english.constFirst() != QLatin1String("(no dialog)"), qPrintable(english.join('\n')));
        QStringList left;
        for (const QString &t : english)
            if (HasCyrillic(t)) left << t;
        QVERIFY2(left.isEmpty(), qPrintable(left.join('\n')));
    }

    // "Lang" = "EN" in Form.ini: the window starts English, the switch offering "RU";
    // "Lang" stays "EN".
    void startsInTheStoredLanguage()
    {
        GuiRig rig;
        {
            QSettings ini(rig.dir() + QStringLiteral("/Form.ini"), QSettings::IniFormat);
            ini.setValue("MainForm/Lang", "EN");
        }
        rig.createForms();
        QCOMPARE(FMain->LbChangeLang->text(), QStringLiteral("RU"));
        QCOMPARE(StoredLang(rig), QStringLiteral("EN"));
        QCOMPARE(General()->ComboOutMode->currentIndex(), -1);  // no sensor's mode before one is read
        for (const QString &text : {FMain->LblTitle->text(), FMain->PageButton(pgGeneral)->caption(),
                                    FMain->LbStatusBar->text(), General()->ComboOutMode->itemText(0),
                                    General()->LbDUTAddrCur->text()}) {
            QVERIFY2(!text.isEmpty() && !HasCyrillic(text), qPrintable(text));
        }
        QCOMPARE(FMain->LbStatusBar->text(), msg_stat_mngeneral());
    }
};

QTEST_MAIN(TestLanguage)
#include "tst_language.moc"
