#pragma once
// Image lists: pictures of one size addressed by index, as the forms use them
// ("show picture 3 of the close list"). The program's own lists are built once
// from the SVG files in the resources and rendered crisply for the screen's
// pixel ratio.

#include <QIcon>
#include <QPixmap>
#include <QSize>
#include <QString>
#include <vector>

class ImageList
{
public:
    ImageList() = default;
    explicit ImageList(QSize size) : m_size(size) {}

    QSize size() const { return m_size; }
    int count() const { return int(m_items.size()); }
    bool isEmpty() const { return m_items.empty(); }

    // Appends a picture; returns its index.
    int add(const QPixmap &pixmap);
    // Renders an SVG (resource path or file) at the list's size; returns its index.
    int addSvg(const QString &path);
    void clear() { m_items.clear(); }

    // The picture at `index`, or a null pixmap when the index is out of range.
    QPixmap pixmap(int index) const;
    QIcon icon(int index) const { return QIcon(pixmap(index)); }

private:
    QSize m_size;
    std::vector<QPixmap> m_items;
};

// Registers the library's resources (":/fls/..."); safe to call repeatedly.
// Needed before a style sheet or QIcon refers to a resource path directly.
void flsuiInitResources();

// Renders an SVG at `size` logical pixels for the current device pixel ratio.
QPixmap renderSvg(const QString &path, QSize size);

// The program's pictures. Every function builds its list on first use (a
// QApplication must exist) and returns the same list afterwards.
namespace Pictures {

// 24 x 24 close image of the borderless dialogs.
enum CloseIndex { CloseNormal = 0, CloseHover = 1 };
const ImageList &closeImages();

// 48 x 48 icons of the message dialog.
enum MessageIcon { MsgInformation = 0, MsgQuestion = 1, MsgWarning = 2, MsgSuccess = 3, MsgError = 4 };
const ImageList &messageIcons();

// 24 x 24 icons of the main window's title and status bars.
enum MainIcon {
    MainClose = 0, MainCloseHover = 1,
    StatusSuccess = 2, StatusError = 3, StatusNeutral = 4,
    MainMinimize = 5, MainMinimizeHover = 6,
    MainAbout = 7, MainAboutHover = 8
};
const ImageList &mainIcons();

// The maker's logo: index 2 at rest, 3 under the pointer (0 and 1 hold the
// same two pictures so that every index is valid).
enum LogoIndex { LogoNormal = 2, LogoHover = 3 };
const ImageList &logoSmall();   // 70 x 58, main window
const ImageList &logoLarge();   // 200 x 150, about box

// 16 x 16 pictures of TMyChBox: 0 unchecked, 1 unchecked highlighted,
// 2 checked, 3 checked highlighted.
const ImageList &checkBoxImages();
const ImageList &radioImages();

// 24 x 24 white icons of the page buttons (the Tank session page shows the Tarir
// page's).
enum PageIcon {
    PageGeneral = 0, PageCalibration = 1, PageTarir = 2, PageJournal = 3,
    PageService = 4, PageTechnological = 5, PageLogging = 6, PageHistory = 7
};
const ImageList &pageIcons();

// 24 x 24 white icons for small picture buttons.
enum ToolIcon { ToolRefresh = 0, ToolOpenFile = 1 };
const ImageList &toolIcons();

// 104 x 60 tank pictures of the Calibration page and the manual calibration dialog
// (the dialog's list ImLiTanks).
enum TankPicture { TankFull = 0, TankEmpty = 1 };
const ImageList &tankImages();

} // namespace Pictures
