// The flat button, the check box, the picture lists, the level bar and the label slot,
// offscreen.

#include "controls/FlatPanel.h"
#include "controls/LevelBar.h"
#include "controls/MyBCP.h"
#include "controls/MyChBox.h"
#include "controls/image_list.h"
#include "controls/label_slot.h"
#include "controls/style.h"

#include <QCursor>
#include <QEnterEvent>
#include <QFocusEvent>
#include <QImage>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>
#include <QtTest>

namespace {

enum class Part { Panel, Label, Picture };

QWidget *partOf(FlatControl &c, Part p)
{
    switch (p) {
    case Part::Label: return c.mlbl;
    case Part::Picture: return c.mimg;
    default: return &c;
    }
}

void sendEnter(QWidget *w)
{
    const QPointF local(1, 1);
    QEnterEvent e(local, local, w->mapToGlobal(local));
    QCoreApplication::sendEvent(w, &e);
}

void sendLeave(QWidget *w)
{
    QEvent e(QEvent::Leave);
    QCoreApplication::sendEvent(w, &e);
}

void sendFocus(QWidget *w, QEvent::Type type)
{
    QFocusEvent e(type, Qt::OtherFocusReason);
    QCoreApplication::sendEvent(w, &e);
}

// A check box with a picture list and a journal of its events, in order.
struct ChBoxProbe
{
    ImageList images{QSize(16, 16)};
    TMyChBox box;
    QStringList events;
    int clearKey = -1; // a key the OnKeyDown handler swallows

    ChBoxProbe()
    {
        for (int i = 0; i < 4; ++i) {
            QPixmap pm(16, 16);
            pm.fill(QColor(i * 60, 0, 0));
            images.add(pm);
        }
        box.setImages(&images);
        box.resize(120, 24);
        // The sub-controls must be inside the box for clicks to land on them.
        box.mimg->setGeometry(2, 4, 16, 16);
        box.mlbl->setGeometry(30, 2, 80, 20);
        QObject::connect(&box, &TMyChBox::clicked, [this] {
            events << QStringLiteral("click:%1").arg(box.checked());
        });
        QObject::connect(&box, &TMyChBox::OnCh, [this](bool on) {
            events << QStringLiteral("ch:%1").arg(on);
        });
        QObject::connect(&box, &TMyChBox::OnKeyDown, [this](int &key, Qt::KeyboardModifiers) {
            events << QStringLiteral("key");
            if (key == clearKey)
                key = 0;
        });
    }
};

// What the window of `w` shows on the screen, to be set against `w->grab()` (a paint of
// the whole widget).
QImage onScreen(QWidget *w)
{
    QWidget *win = w->window();
    const QImage all = win->screen()->grabWindow(win->winId()).toImage();
    return all.copy(QRect(w->mapTo(win, QPoint(0, 0)), w->size())).convertToFormat(QImage::Format_RGB32);
}

QImage painted(QWidget *w)
{
    return w->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// Counts the paint events of a widget.
struct PaintCount : QObject
{
    int paints = 0;
    explicit PaintCount(QWidget *w) { w->installEventFilter(this); }
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

// A window holding a label as the pages lay out their readings: a caption above it, and
// limits of the label's own.
struct LabelWindow
{
    QWidget window;
    QLabel *caption = new QLabel(QStringLiteral("Caption"));
    QLabel *label = new QLabel;

    explicit LabelWindow(bool inSlot)
    {
        label->setMinimumHeight(20);
        label->setAlignment(Qt::AlignCenter);
        auto *v = new QVBoxLayout(&window);
        v->addWidget(caption);
        if (inSlot)
            v->addWidget(new LabelSlot(label));
        else
            v->addWidget(label);
    }
    QRect labelPlace() const { return QRect(label->mapTo(&window, QPoint(0, 0)), label->size()); }
};

} // namespace

Q_DECLARE_METATYPE(Part)
Q_DECLARE_METATYPE(const ImageList *)

class TestControls : public QObject
{
    Q_OBJECT

private slots:
    void chboxMouseClick_data();
    void chboxMouseClick();
    void chboxKeys_data();
    void chboxKeys();
    void chboxCheckedFromCode();
    void chboxHighlight_data();
    void chboxHighlight();
    void chboxMouseLeaveBeatsFocus();
    void chboxWithoutImages();
    void pointerAcrossSubControls();
    void bcpClick_data();
    void bcpClick();
    void bcpKeysAndDoubleClick();
    void panelAsButtonTakesKeys();
    void pictureLists_data();
    void pictureLists();
    void levelBarShowsEachReading();
    void labelSlotLaysOutAsTheLabel_data();
    void labelSlotLaysOutAsTheLabel();
};

void TestControls::chboxMouseClick_data()
{
    QTest::addColumn<Part>("part");
    QTest::addColumn<bool>("initial");
    QTest::newRow("panel, unchecked") << Part::Panel << false;
    QTest::newRow("panel, checked") << Part::Panel << true;
    QTest::newRow("label, unchecked") << Part::Label << false;
    QTest::newRow("label, checked") << Part::Label << true;
    QTest::newRow("picture, unchecked") << Part::Picture << false;
}

void TestControls::chboxMouseClick()
{
    QFETCH(Part, part);
    QFETCH(bool, initial);
    ChBoxProbe p;
    p.box.setChecked(initial);
    QWidget *target = partOf(p.box, part);
    // Click the panel away from its sub-controls.
    const QPoint at = part == Part::Panel ? QPoint(22, 12) : target->rect().center();

    QTest::mouseClick(target, Qt::LeftButton, {}, at);

    const QStringList expected{QStringLiteral("click:%1").arg(initial),
                               QStringLiteral("ch:%1").arg(!initial)};
    QCOMPARE(p.events, expected);
    QCOMPARE(p.box.checked(), !initial);
    QCOMPARE(p.box.imageIndex(), !initial ? 3 : 1);
}

void TestControls::chboxKeys_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("swallowed");
    QTest::addColumn<bool>("toggles");
    QTest::newRow("space") << int(Qt::Key_Space) << false << true;
    QTest::newRow("return") << int(Qt::Key_Return) << false << true;
    QTest::newRow("keypad enter") << int(Qt::Key_Enter) << false << true;
    QTest::newRow("other key") << int(Qt::Key_A) << false << false;
    QTest::newRow("space cleared by handler") << int(Qt::Key_Space) << true << false;
}

void TestControls::chboxKeys()
{
    QFETCH(int, key);
    QFETCH(bool, swallowed);
    QFETCH(bool, toggles);
    ChBoxProbe p;
    if (swallowed)
        p.clearKey = key;

    QTest::keyClick(&p.box, Qt::Key(key));

    QStringList expected{QStringLiteral("key")};
    if (toggles)
        expected << QStringLiteral("ch:1");
    QCOMPARE(p.events, expected); // never a click from a key
    QCOMPARE(p.box.checked(), toggles);
}

void TestControls::chboxCheckedFromCode()
{
    ChBoxProbe p;
    QCOMPARE(p.box.imageIndex(), 0);

    sendEnter(&p.box); // highlighted: still the rest pictures from code
    p.box.setChecked(true);
    QCOMPARE(p.box.imageIndex(), 2);
    p.box.setChecked(true);
    p.box.setChecked(false);
    QCOMPARE(p.box.imageIndex(), 0);
    QVERIFY(!p.box.checked());
    QVERIFY(p.events.isEmpty());
}

void TestControls::chboxHighlight_data()
{
    QTest::addColumn<Part>("part");
    QTest::addColumn<bool>("checked");
    QTest::addColumn<bool>("byFocus");
    QTest::newRow("pointer over panel") << Part::Panel << false << false;
    QTest::newRow("pointer over label") << Part::Label << false << false;
    QTest::newRow("pointer over picture, checked") << Part::Picture << true << false;
    QTest::newRow("focus") << Part::Panel << false << true;
    QTest::newRow("focus, checked") << Part::Panel << true << true;
}

void TestControls::chboxHighlight()
{
    QFETCH(Part, part);
    QFETCH(bool, checked);
    QFETCH(bool, byFocus);
    ChBoxProbe p;
    p.box.setClnormal(QColor(1, 2, 3));
    p.box.setClfocus(QColor(4, 5, 6));
    p.box.setChecked(checked);
    QWidget *target = partOf(p.box, part);

    byFocus ? sendFocus(&p.box, QEvent::FocusIn) : sendEnter(target);
    QCOMPARE(p.box.color(), QColor(4, 5, 6));
    QCOMPARE(p.box.borderColor(), QColor(4, 5, 6));
    QCOMPARE(p.box.imageIndex(), checked ? 3 : 1);

    byFocus ? sendFocus(&p.box, QEvent::FocusOut) : sendLeave(target);
    QCOMPARE(p.box.color(), QColor(1, 2, 3));
    QCOMPARE(p.box.borderColor(), QColor(1, 2, 3));
    QCOMPARE(p.box.imageIndex(), checked ? 2 : 0);
    QVERIFY(p.events.isEmpty());
}

void TestControls::chboxMouseLeaveBeatsFocus()
{
    ChBoxProbe p;
    sendFocus(&p.box, QEvent::FocusIn);
    sendEnter(&p.box);
    // Moving from the panel onto its label and back keeps the highlight.
    sendEnter(p.box.mlbl);
    sendLeave(p.box.mlbl);
    QCOMPARE(p.box.color(), p.box.clfocus());
    sendLeave(&p.box);
    QCOMPARE(p.box.color(), p.box.clnormal());
    QCOMPARE(p.box.imageIndex(), 0);
}

void TestControls::chboxWithoutImages()
{
    TMyChBox box;
    int changes = 0;
    connect(&box, &TMyChBox::OnCh, [&] { ++changes; });
    sendEnter(&box);
    QCOMPARE(box.color(), box.clfocus());
    QTest::mouseClick(&box, Qt::LeftButton, {}, QPoint(box.width() - 2, 2));
    QVERIFY(box.checked());
    QCOMPARE(changes, 1);
    QCOMPARE(box.imageIndex(), -1);
    QVERIFY(box.mimg->pixmap().isNull());
}

void TestControls::pointerAcrossSubControls()
{
    // The real pointer path: Qt reports entering the label or the picture
    // without leaving the panel. Crossing them must not flicker the highlight.
    QWidget window;
    window.resize(300, 100);
    window.move(0, 0);
    TMyChBox box(&window);
    box.setTabStop(false);
    box.setGeometry(50, 30, 200, 24);
    box.setImages(&Pictures::checkBoxImages());
    box.setCaption(QStringLiteral("Подтяжка вкл/выкл"));
    QStringList events;
    connect(&box, &TMyChBox::mouseEntered, [&] { events << QStringLiteral("enter"); });
    connect(&box, &TMyChBox::mouseLeft, [&] { events << QStringLiteral("leave"); });
    window.show();
    QCoreApplication::processEvents();
    QVERIFY(window.windowHandle()->isExposed());

    struct Step { QPoint at; bool highlighted; };
    const Step steps[] = {
        {{10, 10}, false},                                          // outside
        {{52, 42}, true},                                           // panel
        {box.mimg->geometry().center() + box.pos(), true},          // picture
        {box.mlbl->geometry().center() + box.pos(), true},          // label
        {{248, 42}, true},                                          // panel again
        {box.mlbl->geometry().center() + box.pos(), true},          // label
        {{120, 90}, false},                                         // out, straight from the label
    };
    for (const Step &s : steps) {
        QCursor::setPos(window.mapToGlobal(s.at));
        QCoreApplication::processEvents();
        QCOMPARE(box.isHighlighted(), s.highlighted);
        QCOMPARE(box.imageIndex(), s.highlighted ? 1 : 0);
    }
    QCOMPARE(events, (QStringList{QStringLiteral("enter"), QStringLiteral("leave")}));
}

void TestControls::bcpClick_data()
{
    QTest::addColumn<Part>("part");
    QTest::addColumn<QPoint>("pressAt");
    QTest::addColumn<QPoint>("releaseAt");
    QTest::addColumn<int>("clicks");
    QTest::newRow("panel") << Part::Panel << QPoint(100, 25) << QPoint(100, 25) << 1;
    QTest::newRow("label") << Part::Label << QPoint(3, 4) << QPoint(3, 4) << 1;
    QTest::newRow("picture") << Part::Picture << QPoint(5, 6) << QPoint(5, 6) << 1;
    QTest::newRow("label, released outside it") << Part::Label << QPoint(3, 4) << QPoint(-20, 4) << 0;
}

void TestControls::bcpClick()
{
    QFETCH(Part, part);
    QFETCH(QPoint, pressAt);
    QFETCH(QPoint, releaseAt);
    QFETCH(int, clicks);
    TMyBCP b;
    b.resize(174, 40);
    b.setPicture(Pictures::pageIcons().pixmap(0), 8);
    b.setCaption(QStringLiteral("Общие"));
    b.mlbl->move(40, 10);
    int clicked = 0;
    QList<QPoint> presses;
    connect(&b, &TMyBCP::clicked, [&] { ++clicked; });
    connect(&b, &TMyBCP::mousePressed, [&](Qt::MouseButton button, Qt::KeyboardModifiers, const QPoint &pos) {
        QCOMPARE(button, Qt::LeftButton);
        presses << pos;
    });
    QWidget *target = partOf(b, part);

    QTest::mousePress(target, Qt::LeftButton, {}, pressAt);
    QTest::mouseRelease(target, Qt::LeftButton, {}, releaseAt);

    QCOMPARE(clicked, clicks);
    QCOMPARE(presses, QList<QPoint>{pressAt}); // the sub-control's own coordinates
}

// A panel made a keyboard button (a result line) clicks on Space and Enter only;
// a plain panel takes no focus.
void TestControls::panelAsButtonTakesKeys()
{
    FlatPanel plain;
    QCOMPARE(plain.focusPolicy(), Qt::NoFocus);
    FlatPanel line;
    line.setKeyboardClickable(true);
    QCOMPARE(line.focusPolicy(), Qt::TabFocus);
    int clicked = 0;
    connect(&line, &FlatPanel::clicked, [&] { ++clicked; });
    for (Qt::Key k : {Qt::Key_Space, Qt::Key_Return, Qt::Key_Enter, Qt::Key_A})
        QTest::keyClick(&line, k);
    QCOMPARE(clicked, 3);
}

// The button takes the focus; Space, Return and Enter press it, other keys and keys
// an OnKeyDown handler swallows do not. A double click, on the panel or on its
// caption, is one click.
void TestControls::bcpKeysAndDoubleClick()
{
    TMyBCP b;
    b.setCaption(QStringLiteral("Поиск"));
    b.setCaptionLayout(Qt::AlignCenter);
    b.resize(110, 30);
    QCOMPARE(b.focusPolicy(), Qt::TabFocus);
    int clicked = 0;
    bool swallow = false;
    connect(&b, &TMyBCP::clicked, [&] { ++clicked; });
    connect(&b, &TMyBCP::OnKeyDown, [&](int &key, Qt::KeyboardModifiers) {
        if (swallow) key = 0;
    });
    for (Qt::Key k : {Qt::Key_Space, Qt::Key_Return, Qt::Key_Enter, Qt::Key_A, Qt::Key_Tab})
        QTest::keyClick(&b, k);
    QCOMPARE(clicked, 3);
    swallow = true;
    QTest::keyClick(&b, Qt::Key_Space);
    QCOMPARE(clicked, 3);

    for (QWidget *target : {static_cast<QWidget *>(&b), static_cast<QWidget *>(b.mlbl)}) {
        clicked = 0;
        const QPoint at = target == &b ? QPoint(3, 3) : target->rect().center();
        QTest::mouseClick(target, Qt::LeftButton, {}, at);
        QTest::mouseDClick(target, Qt::LeftButton, {}, at);  // press, release, double click, release
        QCOMPARE(clicked, 1);
    }
}

void TestControls::pictureLists_data()
{
    QTest::addColumn<const ImageList *>("list");
    QTest::addColumn<int>("count");
    QTest::addColumn<QSize>("size");
    QTest::newRow("close") << &Pictures::closeImages() << 2 << QSize(24, 24);
    QTest::newRow("message") << &Pictures::messageIcons() << 5 << QSize(48, 48);
    QTest::newRow("main") << &Pictures::mainIcons() << 9 << QSize(24, 24);
    QTest::newRow("logo small") << &Pictures::logoSmall() << 4 << QSize(70, 58);
    QTest::newRow("logo large") << &Pictures::logoLarge() << 4 << QSize(200, 150);
    QTest::newRow("check box") << &Pictures::checkBoxImages() << 4 << QSize(16, 16);
    QTest::newRow("radio") << &Pictures::radioImages() << 4 << QSize(16, 16);
    QTest::newRow("pages") << &Pictures::pageIcons() << 8 << QSize(24, 24);
    QTest::newRow("tools") << &Pictures::toolIcons() << 2 << QSize(24, 24);
}

void TestControls::pictureLists()
{
    QFETCH(const ImageList *, list);
    QFETCH(int, count);
    QFETCH(QSize, size);
    QCOMPARE(list->count(), count);
    QList<QImage> seen;
    for (int i = 0; i < count; ++i) {
        const QPixmap pm = list->pixmap(i);
        QCOMPARE(pm.deviceIndependentSize().toSize(), size);
        const QImage img = pm.toImage();
        bool drawn = false;
        for (int y = 0; y < img.height() && !drawn; ++y)
            for (int x = 0; x < img.width() && !drawn; ++x)
                drawn = qAlpha(img.pixel(x, y)) > 0;
        QVERIFY2(drawn, qPrintable(QStringLiteral("picture %1 is empty").arg(i)));
        seen << img;
    }
    // Neighbouring states (normal/hover, unchecked/checked) must differ.
    for (int i = 1; i < count; ++i)
        QVERIFY2(seen[i] != seen[i - 1], qPrintable(QStringLiteral("pictures %1 and %2 are equal").arg(i - 1).arg(i)));
    QVERIFY(list->pixmap(count).isNull());
}

// A level bar on the screen shows what a paint of the whole bar shows after every new
// reading (higher, lower, the other colour, none, the first after none), though only
// what changed is painted again; a reading that changes nothing is not painted.
void TestControls::levelBarShowsEachReading()
{
    QWidget window;
    auto *bar = new LevelBar(&window);
    bar->setGeometry(10, 10, 90, 200);
    window.resize(110, 220);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTRY_VERIFY(onScreen(bar) == painted(bar));
    PaintCount count(bar);

    struct Step {
        double value;  // -1: clear
        QColor color;
        bool repaints;
    };
    const QColor green = Style::clLevelStable, red = Style::clLevelUnstable;
    const QList<Step> steps{
        {50, green, true}, {50, green, false}, {50.1, green, false}, {73, green, true},    {12, green, true},
        {12, red, true},   {100, red, true},   {140, red, false},    {30, green, true},    {0, green, true},
        {-1, QColor(), true}, {-1, QColor(), false}, {35, green, true}, {-5, green, true}, {35, Style::clStale, true},
    };
    for (int i = 0; i < steps.size(); ++i) {
        const Step &st = steps[i];
        const int before = count.paints;
        if (st.value < 0 && !st.color.isValid())
            bar->clear();
        else
            bar->setBar(st.value, st.color);
        const QByteArray where = QByteArray("step ") + QByteArray::number(i);
        if (st.repaints) {
            QTRY_VERIFY2(count.paints > before, where.constData());
        } else {
            QTest::qWait(30);
            QVERIFY2(count.paints == before, where.constData());
        }
        QTRY_VERIFY2(onScreen(bar) == painted(bar), where.constData());
    }
}

// A label in a slot takes the place the label itself would take in the same layout,
// whatever its text (empty, short, wider than the window was), and the window needs
// the same room; a text set while the window is hidden counts once it is shown.
void TestControls::labelSlotLaysOutAsTheLabel_data()
{
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<bool>("hiddenMeanwhile");
    const QStringList texts{QStringLiteral("12 Hz"), QString(),
                            QStringLiteral("A reading far wider than the caption above it"), QStringLiteral("7%")};
    QTest::newRow("shown") << texts << false;
    QTest::newRow("hidden meanwhile") << texts << true;
}

void TestControls::labelSlotLaysOutAsTheLabel()
{
    QFETCH(QStringList, texts);
    QFETCH(bool, hiddenMeanwhile);
    LabelWindow bare(false), slotted(true);
    for (LabelWindow *w : {&bare, &slotted}) {
        w->window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w->window));
    }
    for (const QString &text : texts) {
        for (LabelWindow *w : {&bare, &slotted}) {
            if (hiddenMeanwhile)
                w->window.hide();
            w->label->setText(text);
            if (hiddenMeanwhile)
                w->window.show();
        }
        // The layouts set the windows' minimum; both are then shrunk to it.
        QTRY_VERIFY(slotted.window.minimumSize() == bare.window.minimumSize()
                    && slotted.window.minimumSizeHint() == bare.window.minimumSizeHint());
        for (LabelWindow *w : {&bare, &slotted})
            w->window.resize(w->window.minimumSizeHint());
        QTRY_COMPARE(slotted.labelPlace(), bare.labelPlace());
        QCOMPARE(slotted.window.sizeHint(), bare.window.sizeHint());
    }
}

QTEST_MAIN(TestControls)
#include "tst_controls.moc"
