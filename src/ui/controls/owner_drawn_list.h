#pragma once
// The owner drawing of the program's read-only lists (speed list, output mode list,
// port list): each item on 242, 242, 242 in black, the selected item white on
// 128, 128, 128, the text at the item's top-left corner.

#include <QStyledItemDelegate>

class QComboBox;

class OwnerDrawnListDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Paints one item: the DrawItem handler shared by the lists.
    static void DrawItem(QPainter *painter, const QRect &rect, const QString &text, bool selected, const QFont &font);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};

// Makes a combo box a read-only list drawn as above.
void MakeOwnerDrawnList(QComboBox *combo);
