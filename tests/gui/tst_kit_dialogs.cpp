// The message dialog, the about box and the debug log window, offscreen.

#include "app_settings.h"
#include "controls/ActiveLabel.h"
#include "controls/MyBCP.h"
#include "controls/image_list.h"
#include "controls/style.h"
#include "dialogs/UAbout.h"
#include "dialogs/ULogs.h"
#include "dialogs/UMyMsgDlg.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTimer>
#include <QRegularExpression>
#include <QtTest>
#include <functional>

namespace {

// Drives three windows with synthetic input and checks what they show, return and do. Dialogs that
// block in their own event loop go through runModal, which lets the test act from inside that loop
// and gives back this record; the other tests simply show the window and send events. Values
// needed later are copied out while the dialog is open, since visibility is lost when it closes.
// The link opener, settings file and port list source are static hooks shared by the whole
// process, so cleanup resets them after each test.
struct ModalRun
{
    bool wasOpen = false;   // the dialog was showing when the action ran
    bool closed = false;    // the action closed it
};

// Shows a dialog modally with `show` and runs `action` inside its modal loop.
// A dialog the action leaves open is closed afterwards, so a failing test
// never hangs.
ModalRun runModal(QDialog &dlg, const std::function<void()> &show, const std::function<void()> &action)
{
    ModalRun r;
    // Queued before `show` is called because `show` blocks until the dialog closes; the zero timer
    // then fires in the first turns of the dialog's own event loop.
    QTimer::singleShot(0, &dlg, [&] {
        r.wasOpen = dlg.isVisible();
        // A dialog that did not come up gets no input; the caller sees this as wasOpen being
        // false.
        if (r.wasOpen)
            action();
        // Read before the forced close below, so a dialog that had to be closed by this helper
        // still reports closed as false.
        r.closed = !dlg.isVisible();
        if (dlg.isVisible())
            dlg.done(QDialog::Rejected);
    });
    show();
    return r;
}

// Two null pixmaps both convert to null images, which compare equal, so the null check keeps a
// missing picture from passing as a match. The comparison is made on images because QPixmap has no
// equality of its own.
bool sameImage(const QPixmap &a, const QPixmap &b)
{
    return !a.isNull() && a.toImage() == b.toImage();
}

} // namespace

// Qt Test runs the private slots as tests and calls a slot once per row when a slot of the same
// name ending in _data exists. Every test builds its own window, so only the static hooks can
// carry over between them.
class TestKitDialogs : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();

    void msgResult_data();
    void msgResult();
    void msgButtonsAndTexts_data();
    void msgButtonsAndTexts();
    void msgDefaults();
    void msgLongTextGrowsDialog();
    void titleDragMovesWindow();

    void aboutEscapeCloses_data();
    void aboutEscapeCloses();
    void aboutLinksAndHover();
    void aboutMakerFromSettings();

    void logsPortList_data();
    void logsPortList();
    void logsMemoIsBounded();
    void logsLinesWhileHidden();
    void logsPlaceBeside_data();
    void logsPlaceBeside();
    void logsShownBesideItsParent();
    void logsKeysClose_data();
    void logsKeysClose();
    void logsPingTimerFollowsCheckBox();
};

// Runs after every test and every data row, also when a failed check has returned early. The
// opener and the port provider capture locals of the test by reference, and the settings file may
// lie in a temporary folder that is gone by now, so none of them may outlive the test that set it.
void TestKitDialogs::cleanup()
{
    AppSettings::setWebOpener({});
    AppSettings::setSettingsFile(QStringLiteral("fls.ini"));
    TFLogs::setPortListProvider({});
}

// ---- message dialog ------------------------------------------------------

enum class Close { Apply, Cancel, CloseLeft, CloseRight, CloseMiddle, Escape, Enter, TabEnter };
// Lets the enum travel through a QVariant, which is how addColumn and QFETCH carry the values of a
// row.
Q_DECLARE_METATYPE(Close)

void TestKitDialogs::msgResult_data()
{
    // In these tables `buttons` acts as a sum: 2 shows BtnCancel, 4 shows BtnApply, 6 shows both.
    // The expected result is 2 for apply, 1 for cancel or the close image, and 0 when the dialog
    // goes away without any of its controls being used.
    QTest::addColumn<int>("buttons");
    QTest::addColumn<Close>("how");
    QTest::addColumn<int>("result");
    QTest::newRow("apply") << 6 << Close::Apply << 2;
    QTest::newRow("apply, single button") << 4 << Close::Apply << 2;
    QTest::newRow("cancel") << 6 << Close::Cancel << 1;
    QTest::newRow("close image, left button") << 6 << Close::CloseLeft << 1;
    QTest::newRow("close image, right button") << 6 << Close::CloseRight << 1;
    // With no button on show, the close image is the only control left to answer with, and it
    // counts as a cancel.
    QTest::newRow("close image, no buttons shown") << 0 << Close::CloseMiddle << 1;
    QTest::newRow("escape: no control used") << 6 << Close::Escape << 0;
    // Keyboard: Enter presses the default button, which is "cancel" in a question.
    QTest::newRow("enter in a question cancels") << 6 << Close::Enter << 1;
    QTest::newRow("enter with one button") << 4 << Close::Enter << 2;
    QTest::newRow("tab to apply, then enter") << 6 << Close::TabEnter << 2;
}

// Each row closes the dialog in one way and checks the answer it leaves. The answer is read twice:
// once on opening, where the stale 2 must already be back to 0, and once after closing.
void TestKitDialogs::msgResult()
{
    QFETCH(int, buttons);
    QFETCH(Close, how);
    QFETCH(int, result);
    TFMyMsgDlg dlg;
    dlg.MsgResult = 2; // a stale answer from an earlier question
    // -1 is none of the dialog's answers, so if the action never runs, the comparison with 0 fails
    // instead of passing by chance.
    int resultWhileOpen = -1;

    const ModalRun run = runModal(
        dlg,
        [&] { dlg.ShowMyMsgDlg(1, QStringLiteral("Вопрос"), QStringLiteral("Продолжить?"), buttons,
                               QStringLiteral("Отменить"), QStringLiteral("Сбросить")); },
        [&] {
            // Has to come before the input below, which sets the answer and closes the dialog.
            resultWhileOpen = dlg.MsgResult;
            switch (how) {
            case Close::Apply: QTest::mouseClick(dlg.BtnApply, Qt::LeftButton); break;
            case Close::Cancel: QTest::mouseClick(dlg.BtnCancel, Qt::LeftButton); break;
            case Close::CloseLeft: QTest::mouseClick(dlg.ImgFClose, Qt::LeftButton); break;
            case Close::CloseRight: QTest::mouseClick(dlg.ImgFClose, Qt::RightButton); break;
            case Close::CloseMiddle: QTest::mouseClick(dlg.ImgFClose, Qt::MiddleButton); break;
            case Close::Escape: QTest::keyClick(&dlg, Qt::Key_Escape); break;
            // The key goes to whichever control has the focus on opening, not to a named button,
            // so the row also checks where the dialog puts the focus.
            case Close::Enter: QTest::keyClick(dlg.focusWidget(), Qt::Key_Return); break;
            case Close::TabEnter:
                // focusWidget() is asked again for the second key, because Tab has moved the focus
                // by then. This row uses Key_Enter, the keypad's key, while the rows above use
                // Key_Return, so both keys are covered.
                QTest::keyClick(dlg.focusWidget(), Qt::Key_Tab);
                QTest::keyClick(dlg.focusWidget(), Qt::Key_Enter);
                break;
            }
        });

    QVERIFY(run.wasOpen);
    QVERIFY(run.closed);
    QCOMPARE(resultWhileOpen, 0);
    QCOMPARE(dlg.MsgResult, result);
}

// `before` is the set shown first on the same dialog. In "4 after a 6" both buttons were visible a
// moment ago, so the second message must hide BtnCancel again and not just show BtnApply.
void TestKitDialogs::msgButtonsAndTexts_data()
{
    QTest::addColumn<int>("before");   // Buttons of the message shown first
    QTest::addColumn<int>("buttons");
    QTest::addColumn<bool>("cancelShown");
    QTest::addColumn<bool>("applyShown");
    QTest::newRow("6: both") << 4 << 6 << true << true;
    QTest::newRow("4: right only") << 4 << 4 << false << true;
    QTest::newRow("4 after a 6: right only") << 6 << 4 << false << true;
    QTest::newRow("2: left only") << 6 << 2 << true << false;
    QTest::newRow("1 after a 6: none") << 6 << 1 << false << false;
}

void TestKitDialogs::msgButtonsAndTexts()
{
    QFETCH(int, before);
    QFETCH(int, buttons);
    QFETCH(bool, cancelShown);
    QFETCH(bool, applyShown);
    TFMyMsgDlg dlg;
    // Closed by the image because it is there for any set of buttons. The outcome is not checked
    // here; this run only leaves the dialog in the state the second message must overwrite.
    runModal(dlg, [&] { dlg.ShowMyMsgDlg(1, QStringLiteral("A"), QStringLiteral("B"), before,
                                         QStringLiteral("Нет"), QStringLiteral("Да")); },
             [&] { QTest::mouseClick(dlg.ImgFClose, Qt::LeftButton); });

    // The line break, the ampersand and the tags must come back from the label unchanged: the
    // comparison below fails if the dialog escapes, strips or trims the text it is given.
    const QString text = QStringLiteral("Строка 1\nСтрока 2 & <b>не разметка</b>");
    bool cancelVisible = false, applyVisible = false;
    QString title, shownText, cancelCaption, okCaption;
    QPixmap icon;
    const ModalRun run = runModal(
        dlg,
        [&] { dlg.ShowMyMsgDlg(4, QStringLiteral("Ошибка"), text, buttons, QStringLiteral("Отменить"),
                               QStringLiteral("ОК")); },
        [&] {
            // Taken inside the modal loop: once the dialog is closed, isVisible() is false for all
            // its children, whatever was shown.
            cancelVisible = dlg.BtnCancel->isVisible();
            applyVisible = dlg.BtnApply->isVisible();
            title = dlg.LbTitle->text();
            shownText = dlg.LbText->text();
            cancelCaption = dlg.BtnCancel->mlbl->text();
            okCaption = dlg.BtnApply->mlbl->text();
            icon = dlg.Image1->pixmap();
        });

    QVERIFY(run.wasOpen);
    QCOMPARE(cancelVisible, cancelShown);
    QCOMPARE(applyVisible, applyShown);
    QCOMPARE(title, QStringLiteral("Ошибка"));
    QCOMPARE(shownText, text);
    // Ties the first argument of the second message, 4, to the MsgError picture; the first message
    // was of kind 1, so an icon left over from it fails here.
    QVERIFY(sameImage(icon, Pictures::messageIcons().pixmap(Pictures::MsgError)));
    // A caption is compared only when its button is on show; what a hidden button holds is left
    // open.
    if (cancelShown)
        QCOMPARE(cancelCaption, QStringLiteral("Отменить"));
    if (applyShown)
        QCOMPARE(okCaption, QStringLiteral("ОК"));
}

// Calls exec() directly, without ShowMyMsgDlg, so what is seen is the state the constructor
// leaves: placeholder texts and both buttons visible.
void TestKitDialogs::msgDefaults()
{
    TFMyMsgDlg dlg;
    QStringList seen;
    const ModalRun run = runModal(dlg, [&] { dlg.exec(); }, [&] {
        seen << dlg.LbTitle->text() << dlg.LbText->text() << dlg.BtnCancel->mlbl->text()
             << dlg.BtnApply->mlbl->text();
        // A failed QVERIFY here returns from the lambda alone. The failure is still recorded, and
        // runModal goes on to close the dialog.
        QVERIFY(dlg.BtnCancel->isVisible() && dlg.BtnApply->isVisible());
    });
    QVERIFY(run.wasOpen);
    // The extra parentheses keep the commas of the braced list from being taken as separators of
    // macro arguments.
    QCOMPARE(seen, (QStringList{QStringLiteral("Не инициализировано"), QStringLiteral("Текст сообщения не задан"),
                                QStringLiteral("Отмена"), QStringLiteral("OK")}));
}

// Shows a long text and then a short one on the same dialog, so both directions are checked: the
// height grows past 170 for the first, and the size returns to exactly 400 by 170 for the second.
// The width stays 400 throughout.
void TestKitDialogs::msgLongTextGrowsDialog()
{
    TFMyMsgDlg dlg;
    const QString longText = QStringLiteral("Выбранный датчик находится в режиме загрузчика. ").repeated(4);
    QSize sizeLong, sizeShort;
    int textBottom = 0, buttonsTop = 0, textNeeded = 0, textHeight = 0;
    runModal(dlg, [&] { dlg.ShowMyMsgDlg(0, QStringLiteral("T"), longText, 4, QString(), QStringLiteral("OK")); },
             [&] {
                 sizeLong = dlg.size();
                 // The height the wrapped text needs at the width the label really got; a label
                 // lower than this would cut off the last lines.
                 textNeeded = dlg.LbText->heightForWidth(dlg.LbText->width());
                 textHeight = dlg.LbText->height();
                 textBottom = dlg.LbText->geometry().bottom();
                 buttonsTop = dlg.BtnApply->y();
             });
    runModal(dlg, [&] { dlg.ShowMyMsgDlg(0, QStringLiteral("T"), QStringLiteral("Коротко."), 4, QString(),
                                         QStringLiteral("OK")); },
             [&] { sizeShort = dlg.size(); });

    QVERIFY(textHeight >= textNeeded);
    // bottom() is the last pixel row inside the label (top + height - 1), so being strictly less
    // than the button's y means the two do not share a row.
    QVERIFY(textBottom < buttonsTop);
    QCOMPARE(sizeLong.width(), 400);
    QVERIFY(sizeLong.height() > 170);
    QCOMPARE(sizeShort, QSize(400, 170));
}

// Checks that a left press on the title drags the window by the distance between the press point
// and the pointer, and that other buttons neither end nor start a drag.
void TestKitDialogs::titleDragMovesWindow()
{
    TFMyMsgDlg dlg;
    dlg.show();
    dlg.move(100, 80);
    QWidget *title = dlg.LbTitle;
    // Read back rather than assumed to be (100, 80), so the checks hold wherever the platform
    // really put the window.
    const QPoint start = dlg.pos();

    QTest::mousePress(title, Qt::LeftButton, {}, QPoint(20, 10));
    // Positions are relative to the title. Pressed at (20, 10) and moved to (50, 25), the window
    // must shift by (30, 15).
    QTest::mouseMove(title, QPoint(50, 25));
    QCOMPARE(dlg.pos(), start + QPoint(30, 15));

    // Another button going down and up does not end the drag.
    QTest::mousePress(title, Qt::RightButton, {}, QPoint(20, 10));
    QTest::mouseRelease(title, Qt::RightButton, {}, QPoint(20, 10));
    // The title has moved along with the window, so the grabbed point is again (20, 10) in its own
    // coordinates. Moving to (60, 30) therefore adds (40, 20) to the earlier shift, giving (70,
    // 35) from the start.
    QTest::mouseMove(title, QPoint(60, 30));
    QCOMPARE(dlg.pos(), start + QPoint(30, 15) + QPoint(40, 20));

    QTest::mouseRelease(title, Qt::LeftButton, {}, QPoint(20, 10));
    const QPoint dropped = dlg.pos();

    // Another button does not start one.
    QTest::mousePress(title, Qt::RightButton, {}, QPoint(20, 10));
    QTest::mouseMove(title, QPoint(70, 40));
    QTest::mouseRelease(title, Qt::RightButton, {}, QPoint(70, 40));
    QCOMPARE(dlg.pos(), dropped);
}

// ---- about box -----------------------------------------------------------

void TestKitDialogs::aboutEscapeCloses_data()
{
    // Object names of children that get the key; an empty one stands for the dialog itself. The
    // rows show that Escape works whichever of them receives it.
    QTest::addColumn<QString>("target");
    QTest::newRow("form") << QString();
    QTest::newRow("logo") << QStringLiteral("ImgLogo");
    QTest::newRow("web label") << QStringLiteral("LbDorvanRU");
    QTest::newRow("title") << QStringLiteral("LbAbout");
}

void TestKitDialogs::aboutEscapeCloses()
{
    QFETCH(QString, target);
    TFAbout about;
    QWidget *w = target.isEmpty() ? &about : about.findChild<QWidget *>(target);
    // Stops at a name that no child has, before the null pointer could reach keyClick.
    QVERIFY(w);
    const ModalRun run = runModal(about, [&] { about.exec(); }, [&] { QTest::keyClick(w, Qt::Key_Escape); });
    QVERIFY(run.wasOpen);
    QVERIFY(run.closed);
}

void TestKitDialogs::aboutLinksAndHover()
{
    QList<QUrl> opened;
    // Records the address in place of opening a browser; returning true reports success to the
    // caller. It writes to the local list, which is why cleanup has to take it away.
    AppSettings::setWebOpener([&](const QUrl &u) { opened << u; return true; });
    TFAbout about;
    about.show();
    // Built from the maker's web setting by fromUserInput, which adds a scheme when the text has
    // none, so the expected value follows the settings and is not spelled out here.
    const QUrl site = QUrl::fromUserInput(AppSettings::maker().web);
    const ImageList &logo = Pictures::logoLarge();
    QVERIFY(sameImage(about.ImgLogo->pixmap(), logo.pixmap(Pictures::LogoNormal)));

    // Enter and leave events are built and sent by hand, so the hover does not depend on where the
    // real pointer is. sendEvent returns after the widget has handled the event, so the picture
    // can be compared at once.
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), about.ImgLogo->mapToGlobal(QPointF(5, 5)));
    QCoreApplication::sendEvent(about.ImgLogo, &enter);
    QTest::mouseClick(about.ImgLogo, Qt::LeftButton);
    QCOMPARE(opened, QList<QUrl>{site});
    // The click must not end the hover; only the leave event below brings back the normal picture.
    QVERIFY(sameImage(about.ImgLogo->pixmap(), logo.pixmap(Pictures::LogoHover)));
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(about.ImgLogo, &leave);
    QVERIFY(sameImage(about.ImgLogo->pixmap(), logo.pixmap(Pictures::LogoNormal)));

    QEnterEvent enterWeb(QPointF(2, 2), QPointF(2, 2), about.LbDorvanRU->mapToGlobal(QPointF(2, 2)));
    QCoreApplication::sendEvent(about.LbDorvanRU, &enterWeb);
    QCOMPARE(about.LbDorvanRU->backgroundColor(), Style::cl3DLight);
    QTest::mouseClick(about.LbDorvanRU, Qt::LeftButton);
    QCOMPARE(opened, (QList<QUrl>{site, site}));
    QCoreApplication::sendEvent(about.LbDorvanRU, &leave);
    // An invalid colour means none is set: leaving must clear the hover background rather than
    // paint another one over it.
    QVERIFY(!about.LbDorvanRU->backgroundColor().isValid());
    QVERIFY(!about.LbDorvanRU->autoFillBackground());
}

// Only the name and the web address are written to the file. The address and phone must then fall
// back to defaultMaker(), which shows that each value is looked up separately.
void TestKitDialogs::aboutMakerFromSettings()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString ini = dir.filePath(QStringLiteral("fls.ini"));
    {
        // The inner block matters: QSettings writes its pending values when destroyed, so the file
        // is complete before it is named as the settings file.
        QSettings s(ini, QSettings::IniFormat);
        s.setValue(QStringLiteral("Maker/Name"), QStringLiteral("ЗАО «Тест»"));
        s.setValue(QStringLiteral("Maker/Web"), QStringLiteral("https://test.example/ru"));
    }
    AppSettings::setSettingsFile(ini);
    const AppSettings::MakerInfo defaults = AppSettings::defaultMaker();

    TFAbout about;
    about.show();
    QCOMPARE(about.LbDorvan->text(), QStringLiteral("ЗАО «Тест»"));
    QCOMPARE(about.LbDorvanRU->text(), QStringLiteral("https://test.example/ru"));
    QCOMPARE(about.LbDorvanAddr->text(), defaults.address);
    QCOMPARE(about.LbDorvanPhone->text(), defaults.phone);
    QCOMPARE(about.LbAppName->text(), QStringLiteral("Конфигуратор ДУТ Palmir"));
    // The version --version prints, and a build date.
    QVERIFY2(QRegularExpression(QStringLiteral("^Версия %1 \\(\\d{4}-\\d{2}-\\d{2}\\)$").arg(QRegularExpression::escape(QStringLiteral(FLS_VERSION))))
                 .match(about.LbAppVer->text())
                 .hasMatch(),
             qPrintable(about.LbAppVer->text()));
}

// ---- debug log window ----------------------------------------------------

void TestKitDialogs::logsPortList_data()
{
    // Names are joined by commas in the order given. One holding a space, comma, quote or tab is
    // put in quotes with its inner quotes doubled, so say "hi" becomes "say ""hi""", while
    // /dev/ttyUSB0 stays bare.
    QTest::addColumn<QStringList>("ports");
    QTest::addColumn<QString>("line");
    QTest::newRow("no ports") << QStringList() << QStringLiteral("Доступные порты: ");
    QTest::newRow("plain names") << QStringList{QStringLiteral("COM10"), QStringLiteral("COM2")}
                                 << QStringLiteral("Доступные порты: COM10,COM2");
    QTest::newRow("quoted names")
        << QStringList{QStringLiteral("/dev/ttyUSB0"), QStringLiteral("My Port"), QStringLiteral("a,b"),
                       QStringLiteral("say \"hi\""), QStringLiteral("tab\there")}
        << QStringLiteral("Доступные порты: /dev/ttyUSB0,\"My Port\",\"a,b\",\"say \"\"hi\"\"\",\"tab\there\"");
}

void TestKitDialogs::logsPortList()
{
    QFETCH(QStringList, ports);
    QFETCH(QString, line);
    int calls = 0;
    // Replaces the real port list, so the result does not depend on the machine; the counter shows
    // that one click asks for the list exactly once.
    TFLogs::setPortListProvider([&] { ++calls; return ports; });
    TFLogs logs; // hidden: lines added now must still be there when shown
    logs.AddLine(QStringLiteral("earlier line"));

    QTest::mouseClick(logs.BtnPortList, Qt::LeftButton);

    QCOMPARE(calls, 1);
    // Text() is checked before the window is shown and the memo after, so a line has to be kept by
    // the window itself and then handed to the memo.
    QCOMPARE(logs.Text(), QStringLiteral("earlier line\n") + line);
    logs.show();
    QCOMPARE(logs.Memo1->toPlainText(), QStringLiteral("earlier line\n") + line);
}

void TestKitDialogs::logsMemoIsBounded()
{
    TFLogs logs;
    // Writes the numbers 0 to MaxLines + 4, five more than fit, so 0 to 4 are dropped and the
    // first line kept is "5".
    for (int i = 0; i < TFLogs::MaxLines + 5; ++i)
        logs.AddLine(QString::number(i));
    // Hidden: the last MaxLines lines are kept, the memo holds none of them yet.
    const QStringList kept = logs.Text().split(QLatin1Char('\n'));
    QCOMPARE(kept.size(), TFLogs::MaxLines);
    QCOMPARE(kept.first(), QStringLiteral("5"));
    QCOMPARE(kept.last(), QString::number(TFLogs::MaxLines + 4));
    QVERIFY(logs.Memo1->document()->isEmpty());
    // Shown: the memo holds them, and drops the oldest as lines come.
    logs.show();
    QCOMPARE(logs.Memo1->toPlainText(), logs.Text());
    logs.AddLine(QStringLiteral("shown"));
    // Each line is one block of the document. Adding "shown" to a full memo pushes out "5", so the
    // count stays at MaxLines and "6" becomes the first.
    QCOMPARE(logs.Memo1->document()->blockCount(), TFLogs::MaxLines);
    QCOMPARE(logs.Memo1->document()->firstBlock().text(), QStringLiteral("6"));
    QCOMPARE(logs.Memo1->toPlainText(), logs.Text());
    // Hidden again, the memo lets its lines go; shown, it has them back.
    logs.hide();
    QVERIFY(logs.Memo1->document()->isEmpty());
    logs.show();
    QCOMPARE(logs.Memo1->document()->lastBlock().text(), QStringLiteral("shown"));
}

// Lines that come while the window is shown appear on the screen as they come. Lines that
// come while it is hidden (the link's trace of the polling) are all there once it is
// shown: the view scrolls down to the last of them and sideways to the end of a long one.
void TestKitDialogs::logsLinesWhileHidden()
{
    TFLogs logs;
    QPlainTextEdit *memo = logs.Memo1;
    // Nine characters repeated forty times, over 360 in all, so that the line runs past the view
    // and needs the horizontal scroll bar.
    const QString wide = QStringLiteral("Send(40): ") + QStringLiteral("31 01 06 ").repeated(40) + QStringLiteral("end");
    // Where the end of a line is in the view, the line counted from the last (0).
    auto endOf = [memo](int fromLast) {
        // Blocks are numbered from 0, so with 305 lines endOf(0) looks at block 304 and endOf(1)
        // at 303, the long line added just before the last one.
        QTextCursor c(memo->document()->findBlockByNumber(memo->document()->blockCount() - 1 - fromLast));
        c.movePosition(QTextCursor::EndOfBlock);
        return memo->cursorRect(c);
    };
    auto seen = [memo](const QRect &r) { return memo->viewport()->rect().contains(r); };
    auto onScreen = [memo] {
        QWidget *win = memo->window();
        // Takes what is on the screen now, whereas memo->grab() paints the memo afresh. The two
        // agree only once the pending repaint has really reached the screen, hence the retrying
        // checks that use this.
        const QImage all = win->screen()->grabWindow(win->winId()).toImage();
        return all.copy(QRect(memo->mapTo(win, QPoint(0, 0)), memo->size())).convertToFormat(QImage::Format_RGB32);
    };
    // Shown from the start: each line is painted as it comes.
    logs.show();
    QVERIFY(QTest::qWaitForWindowExposed(&logs));
    for (int i = 0; i < 3; ++i) {
        logs.AddLine(QStringLiteral("Send(4): %1").arg(i));
        QTRY_VERIFY(onScreen() == memo->grab().toImage().convertToFormat(QImage::Format_RGB32));
    }
    logs.hide();
    int lines = 3;
    // The second round hides and shows a window that already had lines, so refilling must neither
    // lose nor repeat any. The counts go 305 and 306 in the first round, then 608 and 609.
    for (int round = 0; round < 2; ++round) {
        for (int i = 0; i < 300; ++i)
            logs.AddLine(QStringLiteral("Recv(9): %1").arg(i));
        logs.AddLine(wide);
        logs.AddLine(QStringLiteral("last while hidden"));
        lines += 302;
        logs.show();
        QVERIFY(QTest::qWaitForWindowExposed(&logs));
        QCOMPARE(memo->document()->blockCount(), lines);
        QCOMPARE(memo->document()->lastBlock().text(), QStringLiteral("last while hidden"));
        memo->verticalScrollBar()->setValue(memo->verticalScrollBar()->maximum());
        QTRY_VERIFY(seen(endOf(0)));
        QScrollBar *h = memo->horizontalScrollBar();
        // The scroll range may be worked out only after the show, so the test waits for it;
        // setting the value to a maximum of 0 would not scroll at all.
        QTRY_VERIFY(h->maximum() > 0);
        h->setValue(h->maximum());
        QTRY_VERIFY(seen(endOf(1)));
        // Back to the left edge, since the end of the short line added next would be out of view
        // with the long line's end showing.
        h->setValue(0);

        // The view is at the bottom here, so it has to follow the new line down without being
        // scrolled by the test.
        logs.AddLine(QStringLiteral("while shown"));
        ++lines;
        QTRY_VERIFY(seen(endOf(0)));
        QTRY_VERIFY(onScreen() == memo->grab().toImage().convertToFormat(QImage::Format_RGB32));
        logs.hide();
    }
}

// Where the window goes beside the main window: right of it where the screen has room,
// else left, else at the screen's edge on the roomier side; never off the screen.
void TestKitDialogs::logsPlaceBeside_data()
{
    QTest::addColumn<QRect>("screen");
    QTest::addColumn<QRect>("main");
    QTest::addColumn<QSize>("frame");
    QTest::addColumn<QRect>("expected");
    const QRect s(0, 0, 1280, 900);
    const QSize f(404, 760);
    // The main window ends at x = 10 + 700 = 710; with a gap of 8 the log starts at 718 and ends
    // at 1122, inside 1280.
    QTest::newRow("room on the right") << s << QRect(10, 50, 700, 590) << f << QRect(718, 50, 404, 760);
    // On the right it would start at 1268 and run off the screen, so it goes left: 560 - 8 - 404 =
    // 148.
    QTest::newRow("room on the left only") << s << QRect(560, 100, 700, 590) << f << QRect(148, 100, 404, 760);
    // Neither side has 412 free: both have 180, and this tie goes to the right edge, 1280 - 404 =
    // 876. From y = 155 the bottom would be at 915, so the top is raised to 900 - 760 = 140.
    QTest::newRow("no room: right edge, raised to fit") << s << QRect(180, 155, 920, 590) << f << QRect(876, 140, 404, 760);
    // 300 free on the left against 20 on the right, so the left edge is taken and the window
    // overlaps the main one.
    QTest::newRow("no room: left edge") << s << QRect(300, 0, 960, 590) << f << QRect(0, 0, 404, 760);
    // A frame of 1000 is cut to the screen's 900 and starts at the top.
    QTest::newRow("taller than the screen") << s << QRect(10, 50, 700, 590) << QSize(404, 1000) << QRect(718, 0, 404, 900);
    QTest::newRow("second screen, main partly below")
        << QRect(1280, 0, 1920, 1080) << QRect(1300, 900, 700, 590) << f << QRect(2008, 320, 404, 760);
}

void TestKitDialogs::logsPlaceBeside()
{
    QFETCH(QRect, screen);
    QFETCH(QRect, main);
    QFETCH(QSize, frame);
    QFETCH(QRect, expected);
    const QRect place = TFLogs::PlaceBeside(main, frame, screen);
    QCOMPARE(place, expected);
    QVERIFY(screen.contains(place));
}

// Opened from its parent (the main window), the window shows its two working buttons
// only and stands beside the parent; shown again while open, it stays where it is.
void TestKitDialogs::logsShownBesideItsParent()
{
    const QRect avail = QGuiApplication::primaryScreen()->availableGeometry();
    QWidget main;
    // Small and close to the left edge, to leave room on the right for the log window.
    main.setGeometry(avail.left() + 10, avail.top() + 20, 200, 150);
    main.show();
    QVERIFY(QTest::qWaitForWindowExposed(&main));
    TFLogs logs(&main);
    logs.ShowNearScreen();
    QVERIFY(QTest::qWaitForWindowExposed(&logs));
    QVERIFY(logs.BtnPortList->isVisible() && logs.BtnClearLogs->isVisible());
    for (QWidget *idle : {static_cast<QWidget *>(logs.BtnTest), static_cast<QWidget *>(logs.BtnFind),
                          static_cast<QWidget *>(logs.Button1), static_cast<QWidget *>(logs.ChBoFind)})
        QVERIFY2(!idle->isVisible(), qPrintable(idle->objectName()));
    const QRect frame = logs.frameGeometry();
    QVERIFY2(avail.contains(frame), qPrintable(QStringLiteral("%1,%2 %3x%4").arg(frame.x()).arg(frame.y()).arg(frame.width()).arg(frame.height())));
    QVERIFY(!frame.intersects(main.frameGeometry()));
    // QRect::right() is the last column inside the rectangle, so 1 is added to reach the first
    // free one before the gap is counted.
    QCOMPARE(frame.left(), main.frameGeometry().right() + 1 + TFLogs::Gap);

    // Moves the window off its computed place; if the second ShowNearScreen placed it anew, it
    // would jump back by 30.
    logs.move(frame.left() + 30, frame.top());
    const QPoint moved = logs.pos();
    logs.ShowNearScreen();
    QCOMPARE(logs.pos(), moved);
}

// Esc and Ctrl+Shift+L close the window, wherever the focus is in it.
void TestKitDialogs::logsKeysClose_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("inMemo");
    QTest::newRow("Esc") << int(Qt::Key_Escape) << int(Qt::NoModifier) << false;
    QTest::newRow("Esc in the memo") << int(Qt::Key_Escape) << int(Qt::NoModifier) << true;
    QTest::newRow("Ctrl+Shift+L") << int(Qt::Key_L) << int(Qt::ControlModifier | Qt::ShiftModifier) << false;
    QTest::newRow("Ctrl+Shift+L in the memo") << int(Qt::Key_L) << int(Qt::ControlModifier | Qt::ShiftModifier) << true;
}

void TestKitDialogs::logsKeysClose()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(bool, inMemo);
    TFLogs logs;
    logs.show();
    logs.activateWindow();
    // Waits for activation because key shortcuts and focus work only in the active window.
    QVERIFY(QTest::qWaitForWindowActive(&logs));
    QWidget *target = &logs;
    if (inMemo) {
        logs.Memo1->setFocus();
        // The memo handles key presses itself, so these rows check that it does not swallow the
        // closing keys.
        target = logs.Memo1;
    }
    QTest::keyClick(target, Qt::Key_A);  // any other key leaves it open
    QVERIFY(logs.isVisible());
    QTest::keyClick(target, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QVERIFY(!logs.isVisible());
}

// The timer must be off in a new window and run only while the box is checked, so opening the log
// alone does not start it.
void TestKitDialogs::logsPingTimerFollowsCheckBox()
{
    TFLogs logs;
    QVERIFY(!logs.TmPing->isActive());
    logs.ChBoFind->setChecked(true);
    QVERIFY(logs.TmPing->isActive());
    logs.ChBoFind->setChecked(false);
    QVERIFY(!logs.TmPing->isActive());
}

QTEST_MAIN(TestKitDialogs)
#include "tst_kit_dialogs.moc"
