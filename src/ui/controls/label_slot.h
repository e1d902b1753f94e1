#pragma once
// The place of a label in a layout for a label whose text changes every second (a
// reading): the label lies in the slot, which has the label's size hints and limits,
// and the slot asks the layout for room only when the hints themselves change (a longer
// number, the other language). The layout is worked out as if the label were in it,
// without the whole page being laid out again at every new value.
#include <QWidget>

class QLabel;

class LabelSlot : public QWidget {
    Q_OBJECT
public:
    // Takes `label` as its child; the label's limits and size policy are set before.
    explicit LabelSlot(QLabel *label, QWidget *parent = nullptr);

    QSize sizeHint() const override { return hint_; }
    QSize minimumSizeHint() const override { return minimumHint_; }

protected:
    bool event(QEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;

private:
    // Takes the label's hints; true when they changed.
    bool takeHints();

    QLabel *label_;
    QSize hint_;
    QSize minimumHint_;
};
