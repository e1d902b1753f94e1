// The Technological page against the simulator: what the page shows of the sensor, the
// serial number written and stepped, the averaging delta and its range, and the data
// log: a line a second into the chosen file while another page is shown, another file
// closing the first, a file that cannot be opened leaving logging off, and the one
// note of a pause (and of its end) while a long operation holds the line, and a log on
// a full disk (said once, no line cut, the lost lines noted when it writes again).
#include "file_size_limit.h"
#include "gui_rig.h"

#include "URS232.h"
#include "UDUTCmd.h"

#include "controls/MyBCP.h"
#include "controls/MyChBox.h"
#include "controls/style.h"
#include "dialogs/UMyMsgDlg.h"
#include "main/UMain.h"
#include "main/pages/general_page.h"
#include "main/pages/journal_page.h"
#include "dialogs/UDevSel.h"
#include "main/pages/technological_page.h"

#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>

namespace {

TechnologicalPage *page() { return static_cast<TechnologicalPage *>(FMain->Page(pgConfig)); }
QString status() { return FMain->LbStatusBar->text(); }

bool enterConfig(GuiRig &rig)
{
    if (!rig.startSim()) return false;
    rig.createForms();
    if (!rig.connectLine(kLineSensor1)) return false;
    click(FMain->PageButton(pgConfig));
    return QTest::qWaitFor([] { return FMain->NB1->currentIndex() == pgConfig && !PortBusy; }, 10000);
}

// Answers the page's modal windows while it lives: a message box is recorded and closed
// with its button; the log-file choice takes `fileName`.
class ModalAnswers {
public:
    ModalAnswers()
    {
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            if (FMyMsgDlg->isVisible()) {
                messages << FMyMsgDlg->LbText->text();
                click(FMyMsgDlg->BtnApply);
            } else if (page()->SaveDlgLog && page()->SaveDlgLog->isVisible()) {
                // The name typed into the dialog's name field.
                page()->SaveDlgLog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))->setText(fileName);
                static_cast<QDialog *>(page()->SaveDlgLog)->accept();  // QFileDialog::accept, the user's "Save"
            }
        });
        timer_.start(20);
    }
    QString fileName;
    QStringList messages;

private:
    QTimer timer_;
};

QList<QByteArray> fileLines(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    QList<QByteArray> lines = f.readAll().split('\n');
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    return lines;
}

bool waitForLines(const QString &path, int n) { return QTest::qWaitFor([&] { return fileLines(path).size() >= n; }, 6000); }

// The data log on `path`, chosen in its dialog and ticked as a user does, once its
// first `lines` lines are written.
bool startDataLog(ModalAnswers &answers, const QString &path, int lines)
{
    answers.fileName = path;
    click(page()->MBtnSNPlus1);
    if (!page()->DataLogOpen()) return false;
    click(page()->ChBoxLogging);
    return waitForLines(path, lines);
}

// The data log's lines after `from`: each a data line, or a note ("date;time;# ...") of
// a pause directly followed by the note that the log goes on. Returns the notes' texts
// and the number of data lines.
struct LogShape {
    QStringList notes;
    int dataLines = 0;
};
LogShape checkedLog(const QList<QByteArray> &lines, int from)
{
    static const QRegularExpression data(QStringLiteral("^[^;]+;\\d\\d?:\\d\\d:\\d\\d;\\d+;\\d+;\\d+\\r$"));
    static const QRegularExpression note(QStringLiteral("^[^;]+;\\d\\d?:\\d\\d:\\d\\d;(# [^;]*)\\r$"));
    LogShape shape;
    for (int i = from; i < lines.size(); ++i) {
        const QString line = QString::fromUtf8(lines[i]);
        if (data.match(line).hasMatch()) {
            ++shape.dataLines;
            continue;
        }
        const QRegularExpressionMatch m = note.match(line);
        [&] { QVERIFY2(m.hasMatch(), lines[i]); }();
        shape.notes << m.captured(1);
    }
    for (int i = 0; i < shape.notes.size(); ++i) {
        const bool pause = shape.notes[i].startsWith(QStringLiteral("# пауза: "));
        [&] { QVERIFY2(pause == (i % 2 == 0), qPrintable(shape.notes.join(QLatin1Char('|')))); }();
        if (!pause) [&] { QCOMPARE(shape.notes[i], QStringLiteral("# продолжение")); }();
    }
    return shape;
}

} // namespace

class TestTechnologicalPage : public QObject {
    Q_OBJECT

private slots:
    void init() { QCOMPARE(DUT, nullptr); }
    void cleanup() { QVERIFY(!FMain); }

    // The page shows the sensor; a written serial number lands in the sensor and on both
    // pages; the steppers keep to the unsigned range and the field to the signed one.
    void serialNumber()
    {
        GuiRig rig;
        QVERIFY(enterConfig(rig));
        TechnologicalPage *p = page();
        QCOMPARE(p->LbCurrSN->text(), QStringLiteral("Текущий S/N: 000001234"));
        QCOMPARE(p->LbCalibFreqMin->text(), QStringLiteral("Полный бак: 88128 Гц"));
        QCOMPARE(p->LbCalibFreqMax->text(), QStringLiteral("Пустой бак: 95000 Гц"));
        QCOMPARE(p->LbCurDeltaStab->text(), QStringLiteral("Текущая дельта: 1000"));

        const struct { const char *typed; const char *shown; } writes[] = {
            {"12345", "000012345"}, {"2147483647", "2147483647"}};
        for (const auto &w : writes) {
            p->EdNewSN->setText(QLatin1String(w.typed));
            click(p->MBtnNewSN);
            QCOMPARE(status(), QStringLiteral("Новый серийник сохранен!"));
            QCOMPARE(p->LbCurrSN->text(), QStringLiteral("Текущий S/N: ") + QLatin1String(w.shown));
            QCOMPARE(FMain->General()->LbSerNum->text(), QStringLiteral("S/n: ") + QLatin1String(w.shown));
            QCOMPARE(rig.sim.sensorField(1, "serial_number").toVariant().toLongLong(), QByteArray(w.typed).toLongLong());
            QVERIFY(PollEnabled);
        }

        // A number beyond the signed range is refused before anything is sent.
        p->EdNewSN->setText(QStringLiteral("2147483648"));
        click(p->MBtnNewSN);
        QCOMPARE(status(), QStringLiteral("Некорректный серийник"));
        QVERIFY(Style::hasErrorMark(p->EdNewSN));
        QCOMPARE(rig.sim.sensorField(1, "serial_number").toVariant().toLongLong(), 2147483647LL);
        QTest::keyClick(p->EdNewSN, Qt::Key_Backspace);
        QVERIFY(!Style::hasErrorMark(p->EdNewSN));

        const struct { const char *typed; TMyBCP *button; const char *result; bool refused; } steps[] = {
            {"0", p->MBtnSNMinus, "0", false},
            {"7", p->MBtnSNMinus, "6", false},
            {"7", p->MBtnSNPlus, "8", false},
            {"2147483647", p->MBtnSNPlus, "2147483648", false},
            {"2147483648", p->MBtnSNPlus, "2147483648", true},
            {"", p->MBtnSNMinus, "", true},
        };
        for (const auto &s : steps) {
            FMain->StatMsg(skInfo, QString());
            p->EdNewSN->setText(QLatin1String(s.typed));
            Style::setErrorMark(p->EdNewSN, false);
            click(s.button);
            QCOMPARE(p->EdNewSN->text(), QLatin1String(s.result));
            QCOMPARE(Style::hasErrorMark(p->EdNewSN), s.refused);
            QCOMPARE(status(), s.refused ? QStringLiteral("Некорректный серийник") : QString());
        }
    }

    // The delta is written within 100..10000 only, tested on the number as typed; the
    // refusal names the same range.
    void averagingDelta()
    {
        GuiRig rig;
        QVERIFY(enterConfig(rig));
        TechnologicalPage *p = page();
        const QString outOfRange = QStringLiteral("Дельта вне диапазона [100 .. 10 000]");
        const struct { const char *typed; QString message; int stored; } cases[] = {
            {"99", outOfRange, 1000},
            {"10001", outOfRange, 1000},
            {"65636", outOfRange, 1000},
            {"", QStringLiteral("Ошибка преобразования дельты стабильности"), 1000},
            {"100", QString(), 100},
            {"10000", QString(), 10000},
        };
        for (const auto &c : cases) {
            ModalAnswers answers;
            p->EdNewDeltaStab->setText(QLatin1String(c.typed));
            click(p->MBtnNewDeltaStab);
            QCOMPARE(answers.messages, c.message.isEmpty() ? QStringList() : QStringList{c.message});
            QCOMPARE(rig.sim.sensorField(1, "avg_delta").toInt(), c.stored);
            if (c.message.isEmpty()) {
                QCOMPARE(status(), QStringLiteral("Новая дельта записана"));
                QCOMPARE(p->LbCurDeltaStab->text(), QStringLiteral("Текущая дельта: %1").arg(c.stored));
            }
        }
    }

    // A line a second into the chosen file, appended and on disk as soon as written,
    // while another page is shown; a read that fails gives 999999; another file closes
    // the first; a file that cannot be opened leaves logging off.
    void dataLog()
    {
        GuiRig rig;
        QVERIFY(enterConfig(rig));
        TechnologicalPage *p = page();
        const QString a = rig.dir() + QStringLiteral("/a.txt");
        const QString b = rig.dir() + QStringLiteral("/b.txt");
        {
            QFile f(a);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("old\r\n");
        }
        ModalAnswers answers;
        answers.fileName = a;
        // With no file chosen the box does not tick: nothing would be written.
        click(p->ChBoxLogging);
        QVERIFY(!p->ChBoxLogging->checked());
        QCOMPARE(status(), QStringLiteral("Сначала выберите файл лога"));
        click(p->MBtnSNPlus1);
        QVERIFY(p->DataLogOpen());
        QCOMPARE(p->EdLogFilePath->text(), a);
        // No file dialog is left watching the log's folder once the file is chosen.
        QTRY_VERIFY(p->findChildren<QFileDialog *>().isEmpty());
        // Nothing is written until the box is ticked.
        QTest::qWait(1300);
        QCOMPARE(fileLines(a).size(), 1);
        click(p->ChBoxLogging);
        click(FMain->PageButton(pgGeneral));

        QVERIFY(waitForLines(a, 2));
        QTest::qWait(3000);
        const QList<QByteArray> lines = fileLines(a);
        QCOMPARE(lines.first(), QByteArray("old\r"));
        // About one line a second, and no pause: a tick that meets the General page's
        // first reads on the line writes its line once they are over.
        const LogShape shape = checkedLog(lines, 1);
        if (QTest::currentTestFailed()) return;
        QVERIFY2(shape.notes.isEmpty(), qPrintable(shape.notes.join(QLatin1Char('|'))));
        QVERIFY2(shape.dataLines >= 3 && shape.dataLines <= 5, QByteArray::number(shape.dataLines));

        // The live data unanswered: raw frequency, then the placeholders.
        QVERIFY(rig.sim.command("fault 1 live_data none").startsWith("ok"));
        int n = fileLines(a).size();
        QVERIFY(waitForLines(a, n + 2));
        QVERIFY2(fileLines(a).last().endsWith(";999999;999999\r"), fileLines(a).last());
        QVERIFY(!fileLines(a).last().contains(";999999;999999;999999"));
        QVERIFY(rig.sim.command("clear-faults").startsWith("ok"));

        // Another file: the first one stops growing.
        answers.fileName = b;
        click(p->MBtnSNPlus1);
        QCOMPARE(p->EdLogFilePath->text(), b);
        n = fileLines(a).size();
        QVERIFY(waitForLines(b, 2));
        QCOMPARE(fileLines(a).size(), n);

        // A file that cannot be opened: the message, and no log is written any more.
        answers.fileName = rig.dir() + QStringLiteral("/no-such-folder/c.txt");
        click(p->MBtnSNPlus1);
        QCOMPARE(answers.messages, QStringList{QStringLiteral("Ошибка доступа к файлу")});
        QVERIFY(!p->DataLogOpen());
        QVERIFY(!p->ChBoxLogging->checked());
        QCOMPARE(p->EdLogFilePath->text(), QStringLiteral("имя файла"));
        n = fileLines(b).size();
        QTest::qWait(2200);
        QCOMPARE(fileLines(b).size(), n);
    }

    // The disk fills up under the log: the status line says once that the log is not
    // written, the file keeps whole lines only (the one cut is taken back), and once
    // there is room again the log goes on with a note of the lines lost and since when.
    void dataLogOnAFullDisk()
    {
        GuiRig rig;
        QVERIFY(enterConfig(rig));
        const QString path = rig.dir() + QStringLiteral("/full.txt");
        ModalAnswers answers;
        QVERIFY(startDataLog(answers, path, 2));
        const QString notWritten = QStringLiteral("Лог данных не записывается (");
        const auto said = [&] {
            int n = 0;
            for (const TFMain::StatusEntry &e : FMain->StatusHistory()) n += e.text.startsWith(notWritten);
            return n;
        };
        QByteArray kept;
        {
            // Room for a few bytes more: the next line goes in part way only.
            const SizeLimit full(rlim_t(QFileInfo(path).size() + 5));
            QTRY_VERIFY_WITH_TIMEOUT(status().startsWith(notWritten), 4000);
            QTest::qWait(2500);
            QFile f(path);
            QVERIFY(f.open(QIODevice::ReadOnly));
            kept = f.readAll();
        }
        QCOMPARE(said(), 1);
        QVERIFY2(kept.endsWith("\r\n"), kept.right(40).constData());
        const int keptLines = int(kept.count('\n'));
        QVERIFY(waitForLines(path, keptLines + 2));

        const QList<QByteArray> lines = fileLines(path);
        QVERIFY(lines.first().startsWith(kept.left(kept.indexOf('\n') + 1).chopped(1)));
        const QString note = QString::fromUtf8(lines[keptLines]);
        static const QRegularExpression lost(
            QStringLiteral("^[^;]+;[\\d:]+;# не записано строк: (\\d+) с .+ \\d\\d?:\\d\\d:\\d\\d \\(.+\\)\\r$"));
        const QRegularExpressionMatch m = lost.match(note);
        QVERIFY2(m.hasMatch(), qPrintable(note));
        QVERIFY(m.captured(1).toInt() >= 2);
        const LogShape after = checkedLog(lines, keptLines + 1);
        if (QTest::currentTestFailed()) return;
        QVERIFY(after.notes.isEmpty() && after.dataLines >= 1);
        QCOMPARE(status(), QStringLiteral("Лог данных снова записывается, потеряно строк: ") + m.captured(1));
    }

    // A journal load of several seconds (each record answered late): the data log
    // notes one pause, named after the load, and one end of it; every other line is a
    // data line.
    // "Выбор датчика" open (after a search, its last probe's address and speed on the
    // sensor object): the log pauses instead of writing another sensor's readings as
    // the connected one's, and goes on when the dialog closes.
    void dataLogPausesDuringTheSearch()
    {
        GuiRig rig;
        QVERIFY(enterConfig(rig));
        const QString a = rig.dir() + QStringLiteral("/s.txt");
        ModalAnswers answers;
        QVERIFY(startDataLog(answers, a, 1));
        const quint8 address = DUT->Address;
        FDevSel->show();
        DUT->Address = 77;  // as the search's last probe leaves it
        const int before = int(fileLines(a).size());
        QTest::qWait(2500);
        const QList<QByteArray> during = fileLines(a);
        QVERIFY(during.size() <= before + 2);  // at most a line in flight and the pause note
        QVERIFY2(during.last().contains("# пауза: Поиск датчиков"), during.last().constData());
        FDevSel->hide();
        DUT->Address = address;
        QVERIFY(waitForLines(a, int(during.size()) + 2));
        const LogShape shape = checkedLog(fileLines(a), 0);
        if (QTest::currentTestFailed()) return;
        QCOMPARE(shape.notes.size(), 2);  // the pause and the note that the log goes on
    }

    void dataLogPause()
    {
        GuiRig rig;
        QVERIFY(enterConfig(rig));
        const QString path = rig.dir() + QStringLiteral("/log.txt");
        ModalAnswers answers;
        QVERIFY(startDataLog(answers, path, 2));

        // 60 records, each answered 50 ms late (within the answer wait): some three seconds.
        QVERIFY(rig.sim.command("set 1 journal.change_count 60").startsWith("ok"));
        QVERIFY(rig.sim.command("fault 1 0x9A late delay=50").startsWith("ok"));
        const int before = fileLines(path).size();
        static_cast<JournalPage *>(FMain->Page(pgLog))->MBtnLogLoadClick();
        QVERIFY(!OperationRunning);
        // Done; on a loaded machine a late answer may have cost a retry, which it names.
        QVERIFY2(status().startsWith(QStringLiteral("Загрузка журнала завершена")), qPrintable(status()));
        QCOMPARE(static_cast<JournalPage *>(FMain->Page(pgLog))->MemoLines().size(), 9 + 60);
        QVERIFY(waitForLines(path, fileLines(path).size() + 2));

        const QList<QByteArray> lines = fileLines(path);
        const LogShape shape = checkedLog(lines, 0);
        if (QTest::currentTestFailed()) return;
        QCOMPARE(shape.notes, (QStringList{QStringLiteral("# пауза: Загрузка журнала"), QStringLiteral("# продолжение")}));
        // The pause comes after the lines written before the load, and its end is
        // followed by data lines again.
        QVERIFY2(lines[before].contains("# пауза: "), lines[before]);
        QVERIFY2(lines[before + 1].contains("# продолжение"), lines[before + 1]);
        QCOMPARE(shape.dataLines, lines.size() - 2);
    }
};

QTEST_MAIN(TestTechnologicalPage)
#include "tst_technological_page.moc"
