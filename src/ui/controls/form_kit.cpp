// Builders of the forms' common controls; see form_kit.h.
#include "controls/form_kit.h"

#include "controls/BCTrackbarUpdown.h"
#include "controls/MyBCP.h"
#include "controls/MyChBox.h"
#include "controls/group_panel.h"
#include "controls/image_list.h"
#include "controls/style.h"

#include <QGridLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace FormKit {

QLabel *MakeLabel(const QString &text, const char *name, QWidget *parent, int px)
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setFont(Style::font(px));
    if (parent) l->adjustSize();
    return l;
}

GroupPanel *MakeGroup(const QString &title, const char *name, QWidget *parent)
{
    auto *g = new GroupPanel(title, parent);
    g->setObjectName(QString::fromLatin1(name));
    return g;
}

TMyBCP *MakeButton(const QString &caption, const char *name, QWidget *parent, int w, int h)
{
    auto *b = new TMyBCP(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setCaptionLayout(Qt::AlignCenter);
    b->setCaption(caption);
    if (w > 0) b->setFixedWidth(w);
    if (h > 0) b->setFixedHeight(h);
    return b;
}

namespace {

// The box keeps only a pointer to the pictures, so they must outlive it; both callers pass lists
// with static lifetime.
TMyChBox *makeBox(const QString &caption, const char *name, QWidget *parent, int w, const ImageList &pictures)
{
    auto *c = new TMyChBox(parent);
    c->setObjectName(QString::fromLatin1(name));
    c->setImages(&pictures);
    c->setCaption(caption);
    c->setFixedSize(w, 24);
    return c;
}

}  // namespace

TMyChBox *MakeCheckBox(const QString &caption, const char *name, QWidget *parent, int w)
{
    return makeBox(caption, name, parent, w, Pictures::checkBoxImages());
}

TMyChBox *MakeRadioBox(const QString &caption, const char *name, QWidget *parent, int w)
{
    return makeBox(caption, name, parent, w, Pictures::radioImages());
}

// The page must not have a layout yet, because a new one is installed here to make the scroll area
// fill it. `scroll` may be null when the caller does not need the area.
QWidget *MakePageScroll(QWidget *page, const char *name, const char *contentName, QScrollArea **scroll)
{
    auto *area = new QScrollArea(page);
    area->setObjectName(QString::fromLatin1(name));
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    // Tab goes from control to control; the page's frame is no stop of its own.
    area->setFocusPolicy(Qt::NoFocus);
    auto *pageLayout = new QVBoxLayout(page);
    pageLayout->setContentsMargins(0, 0, 0, 0);
    pageLayout->addWidget(area);

    // Made without a parent: setWidget() below hands it over to the scroll area, which then
    // deletes it.
    auto *content = new QWidget;
    content->setObjectName(QString::fromLatin1(contentName));
    content->setAutoFillBackground(true);
    QPalette pal = content->palette();
    pal.setColor(QPalette::Window, Style::clDialogLight);
    content->setPalette(pal);
    area->setWidget(content);
    if (scroll) *scroll = area;
    return content;
}

BCTrackbarUpdown *MakeUpDown(const char *name, int min, int max, int value, QWidget *parent, int w)
{
    auto *u = new BCTrackbarUpdown(parent);
    u->setObjectName(QString::fromLatin1(name));
    u->setRange(min, max);
    u->setSingleStep(1);
    u->setValue(value);
    if (w > 0) u->setFixedWidth(w);
    return u;
}

void SetLabelColor(QLabel *label, const QColor &color)
{
    if (label->palette().color(QPalette::WindowText) == color) return;
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, color);
    label->setPalette(pal);
}

QColor LabelColor(const QLabel *label) { return label->palette().color(QPalette::WindowText); }

namespace {

// Declared ahead because the two overloads call each other: this one puts the items of a layout in
// order, the other looks inside a single item.
void collectTabStops(QLayout *layout, QList<QWidget *> &out);

// Adds a widget before the stops of its own layout. A spacer is neither widget nor layout and adds
// nothing. Children placed without a layout are not found, so the content of a scroll area needs
// its own TabInLayoutOrder() call.
void collectTabStops(QLayoutItem *item, QList<QWidget *> &out)
{
    if (QWidget *w = item->widget()) {
        // Tests the Tab bit, so policies that combine Tab with click or wheel focus count too.
        if (w->focusPolicy() & Qt::TabFocus) out << w;
        if (w->layout()) collectTabStops(w->layout(), out);
    } else if (QLayout *l = item->layout()) {
        collectTabStops(l, out);
    }
}

void collectTabStops(QLayout *layout, QList<QWidget *> &out)
{
    QList<QLayoutItem *> items;
    for (int i = 0; i < layout->count(); ++i) items << layout->itemAt(i);
    // A grid numbers its items in the order they were added, not by position. Items added at
    // (1,0), (0,1) and (0,0) have indices 0, 1, 2 and are visited as 2, 1, 0.
    if (auto *grid = qobject_cast<QGridLayout *>(layout)) {
        auto cell = [grid](int i) {
            // getItemPosition() also fills in the spans, but only the top left cell decides the
            // order.
            int row, column, rows, columns;
            grid->getItemPosition(i, &row, &column, &rows, &columns);
            return std::make_pair(row, column);
        };
        // Indices are sorted instead of the items, since the grid gives a position only by index.
        QList<int> order;
        for (int i = 0; i < items.size(); ++i) order << i;
        // Pairs compare by row, then by column; the stable sort keeps items that share a cell in
        // the order they were added.
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return cell(a) < cell(b); });
        QList<QLayoutItem *> sorted;
        for (int i : order) sorted << items[i];
        items = sorted;
    }
    for (QLayoutItem *item : items) collectTabStops(item, out);
}

}  // namespace

// Call it once the layouts are filled, since a control added later is not in the chain built here.
void TabInLayoutOrder(QWidget *root)
{
    if (!root->layout()) return;
    QList<QWidget *> stops;
    collectTabStops(root->layout(), stops);
    // Links neighbours from first to last: stops A, B, C give (A, B), then (B, C). Each call
    // places the second widget after the first, so the pairs must run forwards.
    for (int i = 1; i < stops.size(); ++i) QWidget::setTabOrder(stops[i - 1], stops[i]);
}

}  // namespace FormKit
