/*
 * Renders SVG resources into pixmaps and serves them as indexed lists. Each function in Pictures
 * owns a static list that build() fills on first use and enters in a registry, through which the
 * lists are emptied when the application object is destroyed. Callers get references to these
 * shared lists, and a picture's index is its place in the list of names.
 */
#include "controls/image_list.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <QtGlobal>

// The resources live in this static library; make sure the linker keeps them.
void flsuiInitResources()
{
    static bool done = false;
    if (!done) {
        // This macro must be used outside any namespace, which is why the function is a global
        // one.
        Q_INIT_RESOURCE(flsui);
        done = true;
    }
}

int ImageList::add(const QPixmap &pixmap)
{
    m_items.push_back(pixmap);
    return count() - 1;
}

int ImageList::addSvg(const QString &path)
{
    return add(renderSvg(path, m_size));
}

QPixmap ImageList::pixmap(int index) const
{
    // An index out of range, such as -1, gives a null pixmap.
    if (index < 0 || index >= count())
        return QPixmap();
    return m_items[size_t(index)];
}

QPixmap renderSvg(const QString &path, QSize size)
{
    flsuiInitResources();
    // Without an application object the ratio is 1. At 1.5 a 70 x 58 picture is rendered as 105 x
    // 87 pixels.
    const qreal dpr = qApp ? qApp->devicePixelRatio() : 1.0;
    QImage image(size * dpr, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QSvgRenderer renderer(path);
    if (!renderer.isValid()) {
        // A file that cannot be loaded still yields a transparent pixmap of full size, so the
        // indices after it in a list do not shift.
        qWarning("renderSvg: cannot load %s", qPrintable(path));
    } else {
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        renderer.render(&p);
    }
    // Set after rendering, so that the painter above worked in plain pixels across the whole
    // image.
    image.setDevicePixelRatio(dpr);
    return QPixmap::fromImage(image);
}

namespace Pictures {
namespace {

// Lists are dropped before the application object goes away, so no pixmap
// outlives the GUI.
struct Registry
{
    std::vector<ImageList *> lists;
};

Registry &registry()
{
    static Registry r;
    return r;
}

void releaseAll()
{
    for (ImageList *l : registry().lists)
        l->clear();
}

const ImageList &build(ImageList &list, QSize size, std::initializer_list<const char *> names)
{
    if (list.isEmpty()) {
        // One routine serves all lists, so it is added only with the first of them.
        if (registry().lists.empty())
            qAddPostRoutine(releaseAll);
        registry().lists.push_back(&list);
        // Assignment replaces the contents but not the address, so the pointer just registered
        // stays valid.
        list = ImageList(size);
        for (const char *n : names)
            list.addSvg(QStringLiteral(":/fls/img/") + QLatin1String(n) + QStringLiteral(".svg"));
    }
    return list;
}

} // namespace

const ImageList &closeImages()
{
    static ImageList l;
    return build(l, {24, 24}, {"close", "close_hover"});
}

const ImageList &messageIcons()
{
    static ImageList l;
    return build(l, {48, 48}, {"msg_info", "msg_question", "msg_warning", "msg_success", "msg_error"});
}

const ImageList &mainIcons()
{
    static ImageList l;
    return build(l, {24, 24},
                 {"close", "close_hover", "status_success", "status_error", "status_neutral",
                  "minimize", "minimize_hover", "about", "about_hover"});
}

const ImageList &logoSmall()
{
    static ImageList l;
    return build(l, {70, 58}, {"logo_small", "logo_small_hover", "logo_small", "logo_small_hover"});
}

const ImageList &logoLarge()
{
    static ImageList l;
    return build(l, {200, 150}, {"logo_large", "logo_large_hover", "logo_large", "logo_large_hover"});
}

const ImageList &checkBoxImages()
{
    static ImageList l;
    // TMyChBox picks by index: 0 off, 1 off highlighted, 2 on, 3 on highlighted. The radio list
    // must keep the same order.
    return build(l, {16, 16}, {"check_off", "check_off_hover", "check_on", "check_on_hover"});
}

const ImageList &radioImages()
{
    static ImageList l;
    return build(l, {16, 16}, {"radio_off", "radio_off_hover", "radio_on", "radio_on_hover"});
}

const ImageList &pageIcons()
{
    static ImageList l;
    return build(l, {24, 24},
                 {"page_general", "page_calibration", "page_tarir", "page_journal",
                  "page_service", "page_technological", "page_logging", "page_history"});
}

const ImageList &toolIcons()
{
    static ImageList l;
    return build(l, {24, 24}, {"tool_refresh", "tool_open_file"});
}

const ImageList &tankImages()
{
    static ImageList l;
    return build(l, {104, 60}, {"tank_full", "tank_empty"});
}

} // namespace Pictures
