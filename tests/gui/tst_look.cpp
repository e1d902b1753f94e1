// The look of the main window's pages and the dialogs: Tab in screen order, the focus
// of the drop-down lists, every page fitting the smallest window, the General page
// empty until a sensor is read, and the details of single controls.
#include "gui_rig.h"

#include "UDUTCmd.h"

#include "controls/BCTrackbarUpdown.h"
#include "controls/FlatPanel.h"
#include "controls/MyBCP.h"
#include "controls/group_panel.h"
#include "controls/style.h"
#include "controls/tarir_grid.h"
#include "dialogs/UAbout.h"
#include "dialogs/UCalibFreqChange.h"
#include "dialogs/UDevSel.h"
#include "dialogs/UFwUpd.h"
#include "dialogs/UMasterPwd.h"
#include "dialogs/UMyMsgDlg.h"
#include "dialogs/UPwdChange.h"
#include "main/UMain.h"
#include "main/pages/general_page.h"
#include "main/pages/tarir_page.h"
#include "main/pages/technological_page.h"

#include <QApplication>
#include <QComboBox>
#include <QEnterEvent>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTest>

#include <functional>

namespace {

using Root = std::function<QWidget *()>;

bool isTabStop(QWidget *w, QWidget *root)
{
    return w && (w->focusPolicy() & Qt::TabFocus) && w->isVisibleTo(root->window()) && w->isEnabled()
           && !w->focusProxy() && root->isAncestorOf(w);
}

QString nameOf(QWidget *w) { return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName(); }

// The block of a control: the first pattern that names it or one of its parents below
// the root; -1 for a control in none.
int blockOf(QWidget *w, QWidget *root, const QStringList &blocks)
{
    for (int i = 0; i < blocks.size(); ++i) {
        const QRegularExpression re(QRegularExpression::anchoredPattern(blocks[i]));
        for (QWidget *p = w; p && p != root; p = p->parentWidget())
            if (re.match(p->objectName()).hasMatch()) return i;
    }
    return -1;
}

// Reading order of two rectangles: the second on the same row and to the right of the
// first, or below it. Two controls are on one row when the middle of either lies
// within the other's height.
bool readsAfter(const QRect &a, const QRect &b)
{
    constexpr int tol = 2;
    const bool sameRow = (a.center().y() >= b.top() && a.center().y() <= b.bottom())
                         || (b.center().y() >= a.top() && b.center().y() <= a.bottom());
    if (sameRow) return b.left() >= a.right() - tol;
    return b.center().y() > a.bottom();
}

// A block after another: below it, or beside it on the right starting no higher.
bool blockAfter(const QRect &a, const QRect &b)
{
    constexpr int tol = 2;
    return b.top() >= a.bottom() - tol || (b.left() >= a.right() - tol && b.top() >= a.top() - tol);
}

// The controls Tab reaches from the first one in `root`, in order, until the focus
// leaves `root` or comes back to the first. Tab inside a grid walks its cells first.
QList<QWidget *> tabWalk(QWidget *root)
{
    QWidget *first = nullptr;
    for (QWidget *w = root->nextInFocusChain(); w != root; w = w->nextInFocusChain())
        if (isTabStop(w, root)) {
            first = w;
            break;
        }
    QList<QWidget *> walk;
    if (!first) return walk;
    first->setFocus(Qt::TabFocusReason);
    QWidget *at = first;
    for (int presses = 0; presses < 2000; ++presses) {
        if (walk.isEmpty() || walk.last() != at) walk << at;
        QTest::keyClick(at, Qt::Key_Tab);
        QWidget *next = QApplication::focusWidget();
        if (next == at) continue;  // a step inside the control (the grid's next cell)
        if (!next || !root->isAncestorOf(next) || next == first) break;
        at = next;
    }
    return walk;
}

QRect rectIn(QWidget *w, QWidget *root) { return QRect(w->mapTo(root, QPoint(0, 0)), w->size()); }

bool showActive(QWidget *w)
{
    w->show();
    QApplication::setActiveWindow(w);
    return QTest::qWaitForWindowActive(w) && QApplication::activeWindow() == w;
}

GeneralPage *General() { return FMain->General(); }

}  // namespace

class TestLook : public QObject {
    Q_OBJECT

private slots:
    void init() { QCOMPARE(DUT, nullptr); }
    void cleanup() { QVERIFY(!FMain); }

    // Tab follows the screen on every page and dialog: within a block (a group of
    // controls the screen shows together) each next control is on the same row to the
    // right or below; the blocks come one after the other, each once, in the same
    // order, a block beside another starting no higher.
    void tabFollowsScreen_data()
    {
        QTest::addColumn<Root>("root");
        QTest::addColumn<QStringList>("blocks");
        auto page = [](int i) {
            return Root([i] {
                FMain->NB1->setCurrentIndex(i);
                return static_cast<QWidget *>(FMain->NB1->widget(i));
            });
        };
        auto dialog = [](std::function<QWidget *()> get) { return Root(get); };
        QTest::newRow("General") << page(pgGeneral)
                                 << QStringList{"MBtnDevSel|GbData|GbPwd|GbAddr", "GbParams", "GbLevel"};
        QTest::newRow("Calibration") << page(pgCalibro) << QStringList{};
        QTest::newRow("Tarir") << page(pgTarir) << QStringList{"BCPTarTbl", "BCPTarirBtn", "BCPTarirDut"};
        QTest::newRow("Journal") << page(pgLog) << QStringList{};
        QTest::newRow("Service") << page(pgService) << QStringList{};
        QTest::newRow("Technological") << page(pgConfig)
                                       << QStringList{"BCPSensAddr1", "BCPSensAddr4", "BCPSensAddr3", "BCPSensAddr2"};
        QTest::newRow("Logging") << page(pgTarirLog) << QStringList{"BCPTLA", "BCPTLB"};
        QTest::newRow("search dialog")
            << dialog([] { return static_cast<QWidget *>(FDevSel); })
            << QStringList{"ComboComPort|MBtnPortList", "ChBox.*|BCTB.*|ComboEcho|MBtnSearch", "PRes\\d"};
        QTest::newRow("about") << dialog([] { return static_cast<QWidget *>(FAbout); }) << QStringList{};
        QTest::newRow("calibration frequency") << dialog([] { return static_cast<QWidget *>(FCalibFreqChange); })
                                               << QStringList{};
        QTest::newRow("firmware") << dialog([] { return static_cast<QWidget *>(FFWUpd); }) << QStringList{};
        QTest::newRow("master password") << dialog([] { return static_cast<QWidget *>(FMasterPwd); })
                                         << QStringList{};
        QTest::newRow("message") << dialog([] { return static_cast<QWidget *>(FMyMsgDlg); }) << QStringList{};
        QTest::newRow("password change") << dialog([] { return static_cast<QWidget *>(FPwdChange); })
                                         << QStringList{};
    }

    void tabFollowsScreen()
    {
        QFETCH(Root, root);
        QFETCH(QStringList, blocks);
        GuiRig rig;
        rig.createForms();
        QWidget *r = root();
        QVERIFY(showActive(r->window()));

        const QList<QWidget *> walk = tabWalk(r);
        QStringList names;
        for (QWidget *w : walk) names << nameOf(w);
        // A page whose controls wait for a sensor may have no stop yet.
        if (walk.isEmpty()) return;

        QMap<int, QRect> blockRect;
        for (QWidget *w : walk) blockRect[blockOf(w, r, blocks)] |= rectIn(w, r);
        QList<int> visited{blockOf(walk[0], r, blocks)};
        for (int i = 1; i < walk.size(); ++i) {
            const int was = blockOf(walk[i - 1], r, blocks), is = blockOf(walk[i], r, blocks);
            const QString step = QStringLiteral("%1 -> %2 in %3").arg(nameOf(walk[i - 1]), nameOf(walk[i]), names.join(", "));
            if (was == is) {
                QVERIFY2(readsAfter(rectIn(walk[i - 1], r), rectIn(walk[i], r)), qPrintable(step));
            } else {
                QVERIFY2(!visited.contains(is), qPrintable(QStringLiteral("block entered twice: ") + step));
                QVERIFY2(blockAfter(blockRect[was], blockRect[is]), qPrintable(QStringLiteral("blocks: ") + step));
                visited << is;
            }
        }
        r->window()->hide();
        rig.destroyForms();
    }

    // The speed, output mode and port lists show the focus as the fields do: the darker frame.
    void listsShowFocus_data()
    {
        QTest::addColumn<QString>("list");
        QTest::newRow("speed") << QStringLiteral("ComboComPortSpeed");
        QTest::newRow("output mode") << QStringLiteral("ComboOutMode");
        QTest::newRow("port") << QStringLiteral("ComboComPort");
    }

    void listsShowFocus()
    {
        QFETCH(QString, list);
        GuiRig rig;
        rig.createForms();
        QWidget *window = list == QLatin1String("ComboComPort") ? static_cast<QWidget *>(FDevSel) : FMain;
        QVERIFY(showActive(window));
        auto *combo = window->findChild<QComboBox *>(list);
        QVERIFY(combo);
        auto frameAt = [combo] { return combo->grab().toImage().pixelColor(0, combo->height() / 2); };
        window->setFocus();
        QVERIFY(!combo->hasFocus());
        const QColor rest = frameAt();
        combo->setFocus(Qt::TabFocusReason);
        QVERIFY(combo->hasFocus());
        QCOMPARE(frameAt(), Style::clBtnFocus);
        QVERIFY(rest != Style::clBtnFocus);
        window->hide();
        rig.destroyForms();
    }

    // At the smallest window every page shows whole, without scroll bars.
    // Every page's menu caption shows whole on its button, in both languages.
    void menuCaptionsShowWhole()
    {
        GuiRig rig;
        rig.createForms();
        for (int round = 0; round < 2; ++round) {
            for (int i = 0; i < pgCount; ++i) {
                const QLabel *l = FMain->PageButton(i)->mlbl;
                const QRect need = l->fontMetrics().boundingRect(l->contentsRect(), Qt::TextWordWrap, l->text());
                QVERIFY2(need.width() <= l->width() && need.height() <= l->height(),
                         qPrintable(QStringLiteral("%1: %2 x %3 in %4 x %5").arg(l->text()).arg(need.width())
                                        .arg(need.height()).arg(l->width()).arg(l->height())));
            }
            FMain->LbChangeLangClick();
        }
        rig.destroyForms();
    }

    void everyPageFitsTheSmallestWindow()
    {
        GuiRig rig;
        rig.createForms();
        FMain->resize(FMain->minimumSize());
        for (int i = 0; i < pgCount; ++i) {
            FMain->NB1->setCurrentIndex(i);
            QWidget *page = FMain->NB1->widget(i);
            QCoreApplication::processEvents();
            for (QScrollArea *a : page->findChildren<QScrollArea *>(QString(), Qt::FindDirectChildrenOnly)) {
                const QString why = QStringLiteral("%1 needs %2 x %3 in %4 x %5")
                                        .arg(page->objectName())
                                        .arg(a->widget()->minimumSizeHint().width())
                                        .arg(a->widget()->minimumSizeHint().height())
                                        .arg(a->viewport()->width())
                                        .arg(a->viewport()->height());
                QVERIFY2(!a->horizontalScrollBar()->isVisible(), qPrintable(why));
                QVERIFY2(!a->verticalScrollBar()->isVisible(), qPrintable(why));
            }
            QVERIFY2(page->minimumSizeHint().width() <= page->width(), qPrintable(page->objectName()));
        }
        rig.destroyForms();
    }

    // The status line at the smallest window: a short message on one line at its
    // size; the longest the table write gives (its rule named) whole, on two lines.
    void statusLineHoldsLongMessages()
    {
        GuiRig rig;
        rig.createForms();
        FMain->resize(FMain->minimumSize());
        QCoreApplication::processEvents();
        QLabel *line = FMain->LbStatusBar;
        const int onePx = line->font().pixelSize();
        FMain->StatMsg(skError, QStringLiteral("Тарировочная таблица содержит ошибки: "
                                               "Строка 128, столбец 2: значение ДУТ должно возрастать"));
        QVERIFY(line->wordWrap());
        const QRect need = line->fontMetrics().boundingRect(line->contentsRect(), Qt::TextWordWrap, line->text());
        QVERIFY2(need.height() <= line->contentsRect().height() && need.width() <= line->contentsRect().width(),
                 qPrintable(QStringLiteral("%1 x %2 in %3 x %4").arg(need.width()).arg(need.height())
                                .arg(line->contentsRect().width()).arg(line->contentsRect().height())));
        FMain->StatMsg(skInfo, QStringLiteral("Строка добавлена"));
        QVERIFY(!line->wordWrap());
        QCOMPARE(line->font().pixelSize(), onePx);
        rig.destroyForms();
    }

    // A larger window: the General page uses the room up to its right edge, as the
    // Tarir page does.
    void pagesGrowWithTheWindow_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("rightmost");
        QTest::newRow("General") << int(pgGeneral) << QStringLiteral("GbLevel");
        QTest::newRow("Tarir") << int(pgTarir) << QStringLiteral("BCPLevelTarir");
    }

    void pagesGrowWithTheWindow()
    {
        QFETCH(int, page);
        QFETCH(QString, rightmost);
        GuiRig rig;
        rig.createForms();
        FMain->resize(FMain->minimumSize() + QSize(400, 200));
        FMain->NB1->setCurrentIndex(page);
        QCoreApplication::processEvents();
        auto *area = FMain->NB1->widget(page)->findChild<QScrollArea *>();
        QWidget *group = area->widget()->findChild<QWidget *>(rightmost);
        QVERIFY(group);
        const int right = group->mapTo(area->widget(), QPoint(group->width(), 0)).x();
        QVERIFY2(right >= area->viewport()->width() - 16,
                 qPrintable(QStringLiteral("%1 ends at %2 of %3").arg(rightmost).arg(right).arg(area->viewport()->width())));
        rig.destroyForms();
    }

    // Before a sensor is read the General page shows no settings and no level (nothing
    // to mistake for a reading) and saves nothing; once read, the sensor's own values.
    void generalShowsSettingsOnlyOnceRead()
    {
        GuiRig rig;
        QVERIFY(rig.startSim());
        rig.createForms();
        GeneralPage *g = General();
        auto shown = [g] {
            return QStringList{g->ComboComPortSpeed->currentText(), g->ComboOutMode->currentText(),
                               g->BCTBOutInterval->text(), g->BCTBAverageInterval->text(),
                               g->BCTBOutFreqMax->text(), g->BCTBDUTAddr->text(),
                               g->LbLevelProc->text(), g->LbGnrlRawFreq->text()};
        };
        QCOMPARE(shown(), QStringList(8, QString()));
        auto *t = static_cast<TarirPage *>(FMain->Page(pgTarir));  // its level panel neither
        QCOMPARE((QStringList{t->LbLevelProcTarir->text(), t->LbTarirRawFreq->text()}), QStringList(2, QString()));
        click(g->MBtnParamSave);
        QVERIFY(rig.sim.requests().isEmpty());

        QVERIFY(rig.connectLine(kLineSensor1));
        QTRY_COMPARE(g->ComboComPortSpeed->currentText(), QStringLiteral("19200"));
        const QStringList read = shown();
        QCOMPARE(read[1], g->ComboOutMode->itemText(DUT->OutMode));
        QCOMPARE(read.mid(2, 4), (QStringList{QString::number(DUT->OutInterval), QString::number(DUT->FilterSec),
                                              QString::number(DUT->FreqOutMax), QString::number(DUT->Address)}));
        QTRY_VERIFY(g->LbLevelProc->text().endsWith(QLatin1Char('%')));  // the level once polled
        QVERIFY(g->LbGnrlRawFreq->text().startsWith(QString::number(DUT->RawFreq)));
        rig.destroyForms();
    }

    // Percent signs stand right after the number everywhere.
    void percentWithoutSpace()
    {
        GuiRig rig;
        rig.createForms();
        const QRegularExpression spaced(QStringLiteral("\\d\\s+%"));
        for (QLabel *l : FMain->findChildren<QLabel *>())
            QVERIFY2(!spaced.match(l->text()).hasMatch(), qPrintable(l->objectName() + ": " + l->text()));
        rig.destroyForms();
    }

    // The technological page: four panels of one width, the delta field placed and
    // aligned as the S/N field.
    void technologicalPanelsAlike()
    {
        GuiRig rig;
        rig.createForms();
        FMain->NB1->setCurrentIndex(pgConfig);
        QCoreApplication::processEvents();
        auto *t = static_cast<TechnologicalPage *>(FMain->Page(pgConfig));
        for (GroupPanel *p : {t->BCPSensAddr2, t->BCPSensAddr3, t->BCPSensAddr4})
            QCOMPARE(p->width(), t->BCPSensAddr1->width());
        QCOMPARE(t->EdNewDeltaStab->alignment(), t->EdNewSN->alignment());
        QCOMPARE(t->EdNewDeltaStab->x(), t->EdNewSN->x());
        QCOMPARE(t->EdNewDeltaStab->width(), t->EdNewSN->width());
        rig.destroyForms();
    }

    // The volume table's header has no empty strip right of its last column.
    void tarirHeaderFillsTheGrid()
    {
        GuiRig rig;
        rig.createForms();
        FMain->NB1->setCurrentIndex(pgTarir);
        QCoreApplication::processEvents();
        auto *t = static_cast<TarirPage *>(FMain->Page(pgTarir));
        QVERIFY(!t->STGTarTbl->verticalScrollBar()->isVisible());
        QCOMPARE(t->STGTarTbl->horizontalHeader()->length(), t->STGTarTbl->viewport()->width());
        rig.destroyForms();
    }

    // The search dialog: the port box shows a long adapter name whole; a line the pointer
    // was on loses its highlight when the next search starts.
    void searchDialogPortAndLines()
    {
        GuiRig rig;
        QVERIFY(rig.startSim());
        rig.createForms();
        rig.withDeviceDialog([&rig] {
            QComboBox *box = FDevSel->ComboComPort;
            const QString byId = QStringLiteral("/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0");
            QVERIFY(QFontMetrics(box->font()).horizontalAdvance(byId) <= box->width() - 30);

            rig.pickSimPort();
            click(FDevSel->MBtnSearch);
            QTRY_VERIFY(!FDevSel->Searching());
            FlatPanel *line = FDevSel->PRes[0];
            QVERIFY(line->isVisible());
            QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
            QCoreApplication::sendEvent(line, &enter);
            QCOMPARE(line->color(), Style::clScrollBar);
            QTest::qWait(QApplication::doubleClickInterval() + 50);  // not a double click
            click(FDevSel->MBtnSearch);
            QTRY_VERIFY(!FDevSel->Searching());
            QCOMPARE(line->color(), Style::clDialogLight);
            FDevSel->reject();
        });
        rig.destroyForms();
    }
};

QTEST_MAIN(TestLook)
#include "tst_look.moc"
