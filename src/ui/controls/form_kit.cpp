// Builders of the forms' common controls; see form_kit.h.
#include "controls/form_kit.h"

#include "controls/BCTrackbarUpdown.h"
#include "controls/MyBCP.h"
#include "controls/MyChBox.h"
#include "controls/group_panel.h"
#include "controls/image_list.h"
#include "controls/style.h"

#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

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

QWidget *MakePageScroll(QWidget *page, const char *name, const char *contentName, QScrollArea **scroll)
{
    auto *area = new QScrollArea(page);
    area->setObjectName(QString::fromLatin1(name));
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    auto *pageLayout = new QVBoxLayout(page);
    pageLayout->setContentsMargins(0, 0, 0, 0);
    pageLayout->addWidget(area);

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

}  // namespace FormKit
