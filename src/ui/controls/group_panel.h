#pragma once
// A titled group of the pages: a white panel with a thin grey frame and its title set
// into the top edge. Painted, so that the controls inside keep their own palettes.
#include <QWidget>

class GroupPanel : public QWidget {
    Q_OBJECT
public:
    explicit GroupPanel(const QString &title, QWidget *parent = nullptr);

    QString title() const { return title_; }
    void setTitle(const QString &t);

protected:
    void paintEvent(QPaintEvent *e) override;

private:
    QString title_;
};
