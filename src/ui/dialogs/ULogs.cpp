#include "dialogs/ULogs.h"

#include "controls/style.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

TFLogs *FLogs = nullptr;

TFLogs *CreateFLogs(QWidget *parent)
{
    if (!FLogs)
        FLogs = new TFLogs(parent);
    return FLogs;
}

namespace {
TFLogs::PortListProvider &provider()
{
    static TFLogs::PortListProvider p;
    return p;
}
} // namespace

void TFLogs::setPortListProvider(PortListProvider p)
{
    provider() = std::move(p);
}

TFLogs::TFLogs(QWidget *parent)
    : QWidget(parent, Qt::Window),
      BtnPortList(new QPushButton(this)),
      BtnTest(new QPushButton(this)),
      BtnClearLogs(new QPushButton(this)),
      BtnFind(new QPushButton(this)),
      ChBoFind(new QCheckBox(this)),
      Button1(new QPushButton(this)),
      Memo1(new QPlainTextEdit(this)),
      TmPing(new QTimer(this))
{
    setObjectName(QStringLiteral("FLogs"));
    BtnPortList->setObjectName(QStringLiteral("BtnPortList"));
    BtnTest->setObjectName(QStringLiteral("BtnTest"));
    BtnClearLogs->setObjectName(QStringLiteral("BtnClearLogs"));
    BtnFind->setObjectName(QStringLiteral("BtnFind"));
    ChBoFind->setObjectName(QStringLiteral("ChBoFind"));
    Button1->setObjectName(QStringLiteral("Button1"));
    Memo1->setObjectName(QStringLiteral("Memo1"));
    TmPing->setObjectName(QStringLiteral("TmPing"));

    auto *buttons = new QGridLayout;
    buttons->setSpacing(4);
    buttons->addWidget(BtnPortList, 0, 0);
    buttons->addWidget(BtnTest, 0, 1);
    buttons->addWidget(BtnClearLogs, 0, 2);
    buttons->addWidget(BtnFind, 1, 0);
    buttons->addWidget(ChBoFind, 1, 1);
    buttons->addWidget(Button1, 1, 2);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 4, 2, 2);
    layout->setSpacing(4);
    layout->addLayout(buttons);
    layout->addWidget(Memo1, 1);

    Memo1->setReadOnly(true);
    Memo1->setFont(Style::fixedFont(12));
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo1->setMaximumBlockCount(MaxLines);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    Memo1->setMinimumSize(200, 200);

    TmPing->setInterval(1000);
    TmPing->stop();

    connect(BtnPortList, &QPushButton::clicked, this, &TFLogs::BtnPortListClick);
    connect(BtnTest, &QPushButton::clicked, this, &TFLogs::BtnTestClick);
    connect(BtnClearLogs, &QPushButton::clicked, this, &TFLogs::BtnClearLogsClick);
    connect(BtnFind, &QPushButton::clicked, this, &TFLogs::BtnFindClick);
    connect(Button1, &QPushButton::clicked, this, &TFLogs::Button1Click);
    connect(ChBoFind, &QCheckBox::toggled, this, &TFLogs::ChBoFindChange);
    connect(TmPing, &QTimer::timeout, this, &TFLogs::TmPingTimer);

    resize(396, 740);
    retranslateUi();
}

void TFLogs::retranslateUi()
{
    setWindowTitle(QStringLiteral("FLogs"));
    BtnPortList->setText(tr("Список компортов"));
    BtnTest->setText(tr("Тест связи"));
    BtnClearLogs->setText(tr("Очистить логи"));
    BtnFind->setText(tr("Поиск устройств"));
    ChBoFind->setText(QStringLiteral("ChBoFind"));
    Button1->setText(tr("Послать буфер"));
}

void TFLogs::changeEvent(QEvent *e)
{
    if (e->type() == QEvent::LanguageChange)
        retranslateUi();
    QWidget::changeEvent(e);
}

void TFLogs::AddLine(const QString &line)
{
    Memo1->appendPlainText(line);
}

QString TFLogs::commaText(const QStringList &items)
{
    QStringList parts;
    parts.reserve(items.size());
    for (const QString &item : items) {
        bool quote = false;
        for (QChar c : item) {
            if (c.unicode() <= 0x20 || c == QLatin1Char('"') || c == QLatin1Char(',')) {
                quote = true;
                break;
            }
        }
        if (quote) {
            QString q = item;
            q.replace(QLatin1String("\""), QLatin1String("\"\""));
            parts << QLatin1Char('"') + q + QLatin1Char('"');
        } else {
            parts << item;
        }
    }
    return parts.join(QLatin1Char(','));
}

void TFLogs::BtnPortListClick()
{
    const QStringList ports = provider() ? provider()() : QStringList();
    AddLine(tr("Доступные порты: ") + commaText(ports));
}

void TFLogs::BtnClearLogsClick()
{
    Memo1->clear();
}

void TFLogs::BtnFindClick()
{
}

void TFLogs::BtnTestClick()
{
}

void TFLogs::Button1Click()
{
}

void TFLogs::ChBoFindChange()
{
    if (ChBoFind->isChecked())
        TmPing->start();
    else
        TmPing->stop();
}

void TFLogs::TmPingTimer()
{
}

void TFLogs::ShowNearScreen()
{
    if (QScreen *s = QGuiApplication::primaryScreen()) {
        const int screenWidth = s->geometry().width();
        if (x() > screenWidth)
            move(screenWidth - width() - 4, y());
    }
    show();
}
