/*
 * Paints the rows of a drop-down list in flat colours and dresses a combo box to match.
 * MakeOwnerDrawnList installs the delegate on the combo box; the view then asks sizeHint for a
 * row's room and paint for its look. paint reduces the row's state to one flag and leaves the
 * drawing to the static DrawItem, which needs neither model nor view.
 */
#include "controls/owner_drawn_list.h"

#include "controls/style.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QPainter>

void OwnerDrawnListDelegate::DrawItem(QPainter *painter, const QRect &rect, const QString &text, bool selected,
                                      const QFont &font)
{
    // The view goes on using this painter for other rows, so the pen and font set here are put
    // back.
    painter->save();
    painter->fillRect(rect, selected ? QColor(128, 128, 128) : QColor(242, 242, 242));
    painter->setPen(selected ? Qt::white : Qt::black);
    painter->setFont(font);
    painter->drawText(rect.adjusted(3, 1, -2, 0), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
    painter->restore();
}

void OwnerDrawnListDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                   const QModelIndex &index) const
{
    // A row under the pointer counts as selected, so hovering darkens it too.
    const bool selected = option.state & (QStyle::State_Selected | QStyle::State_MouseOver);
    DrawItem(painter, option.rect, index.data(Qt::DisplayRole).toString(), selected, option.font);
}

QSize OwnerDrawnListDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QSize s = QStyledItemDelegate::sizeHint(option, index);
    // The style's height stands unless it is below the font height plus 4: a font 15 high gives a
    // row of at least 19.
    s.setHeight(qMax(s.height(), option.fontMetrics.height() + 4));
    return s;
}

void MakeOwnerDrawnList(QComboBox *combo)
{
    combo->setEditable(false);
    combo->setItemDelegate(new OwnerDrawnListDelegate(combo));
    combo->setFont(Style::font(15));
    // One arg() call fills both colours: each %1 gets the frame colour, %2 the focus colour.
    combo->setStyleSheet(QStringLiteral("QComboBox { background-color: rgb(242, 242, 242); border: 1px solid %1;"
                                        " padding: 1px 4px; }"
                                        // The keyboard focus: the darker frame of the fields.
                                        "QComboBox:focus { border-color: %2; }"
                                        "QComboBox::drop-down { border-left: 1px solid %1; width: 16px; }"
                                        "QComboBox::down-arrow { image: url(:/fls/img/arrow_down.svg);"
                                        " width: 9px; height: 6px; }"
                                        "QComboBox QAbstractItemView { border: 1px solid %1; outline: 0; }")
                             .arg(Style::css(Style::clFrame), Style::css(Style::clBtnFocus)));
    combo->setMinimumHeight(24);
}
