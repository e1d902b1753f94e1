// The diff and report dialog of sensor profiles (see UProfileDiff.h).
#include "dialogs/UProfileDiff.h"

#include "uresstr.h"

#include "controls/MyBCP.h"
#include "controls/form_kit.h"
#include "controls/style.h"

#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>

namespace {
constexpr int kWidth = 700;
constexpr int kHeight = 440;
constexpr int kMargin = 14;
}  // namespace

TFProfileDiff::TFProfileDiff(QWidget *parent)
    : BorderlessDialog(parent, 38),
      LbSource(FormKit::MakeLabel(QString(), "LbSource", this, 14)),
      STGFields(new QTableWidget(this)),
      MBtnCancel(FormKit::MakeButton(QString(), "MBtnCancel", this)),
      MBtnApply(FormKit::MakeButton(QString(), "MBtnApply", this))
{
    setObjectName(QStringLiteral("FProfileDiff"));
    setModal(true);
    setFixedSize(kWidth, kHeight);
    const int inner = kWidth - 2 * kMargin;
    int y = titleBarBottom() + 6;
    LbSource->setWordWrap(true);
    LbSource->setGeometry(kMargin, y, inner, 40);
    y += 44;
    STGFields->setObjectName(QStringLiteral("STGFields"));
    STGFields->setFont(Style::font(14));
    STGFields->setEditTriggers(QAbstractItemView::NoEditTriggers);
    STGFields->setSelectionMode(QAbstractItemView::NoSelection);
    STGFields->setFocusPolicy(Qt::NoFocus);
    STGFields->verticalHeader()->hide();
    STGFields->setWordWrap(true);
    STGFields->horizontalHeader()->setFont(Style::font(14, true));
    const int buttonY = kHeight - FrameWidth - 10 - 32;
    STGFields->setGeometry(kMargin, y, inner, buttonY - 10 - y);
    MBtnCancel->setGeometry(kMargin, buttonY, 160, 32);
    MBtnApply->setGeometry(kWidth - kMargin - 160, buttonY, 160, 32);
    setTabOrder(MBtnCancel, MBtnApply);
    connect(MBtnCancel, &TMyBCP::clicked, this, &QDialog::reject);
    connect(MBtnApply, &TMyBCP::clicked, this, &QDialog::accept);
    retranslateUi();
}

void TFProfileDiff::ShowDiff(const Profile::TProfile &source, const QVector<Profile::TDiff> &diff)
{
    report_ = false;
    source_ = source;
    diff_ = diff;
    retranslateUi();
}

void TFProfileDiff::ShowReport(const Profile::TProfile &source, const Profile::TApply &report)
{
    report_ = true;
    source_ = source;
    apply_ = report;
    retranslateUi();
}

void TFProfileDiff::retranslateUi()
{
    setTitle(report_ ? tr("Результат применения профиля") : tr("Применить профиль"));
    LbSource->setText(tr("Профиль датчика № %1 (ПО %2), сохранен %3")
                          .arg(source_.SerialNumber, 9, 10, QLatin1Char('0'))
                          .arg(source_.Firmware, source_.Saved.toString(QStringLiteral("dd.MM.yyyy HH:mm"))));
    MBtnCancel->setCaption(report_ ? tr("Закрыть") : tr("Отменить"));
    MBtnApply->setCaption(tr("Применить"));
    MBtnApply->setVisible(!report_);
    fill();
}

void TFProfileDiff::fill()
{
    QStringList heads{tr("Параметр"), tr("В датчике"), tr("В профиле")};
    if (report_) heads << tr("Результат");
    STGFields->clear();
    STGFields->setColumnCount(heads.size());
    STGFields->setHorizontalHeaderLabels(heads);
    auto put = [this](int row, int col, const QString &text, bool bad = false) {
        auto *item = new QTableWidgetItem(text);
        item->setToolTip(text);
        if (bad) item->setForeground(QColor(190, 0, 0));
        STGFields->setItem(row, col, item);
    };
    if (!report_) {
        STGFields->setRowCount(diff_.size());
        for (int i = 0; i < diff_.size(); ++i) {
            const Profile::TDiff &d = diff_[i];
            put(i, 0, Profile::FieldName(d.Field));
            put(i, 1, Profile::ValueText(d.Field, d.Before));
            put(i, 2, Profile::ValueText(d.Field, d.After));
        }
    } else {
        STGFields->setRowCount(apply_.Fields.size());
        for (int i = 0; i < apply_.Fields.size(); ++i) {
            const Profile::TFieldReport &f = apply_.Fields[i];
            using O = Profile::TOutcome;
            const bool bad = f.Outcome == O::Failed || f.Outcome == O::Mismatch || f.Outcome == O::NotAttempted
                             || f.Outcome == O::Unread;
            QString outcome = Profile::OutcomeText(f.Outcome);
            if (f.Outcome == O::Mismatch) outcome += QStringLiteral(": ") + Profile::ValueText(f.Field, f.ReadBack);
            if (!f.Error.isEmpty()) outcome += QStringLiteral(": ") + f.Error;
            put(i, 0, Profile::FieldName(f.Field));
            put(i, 1, Profile::ValueText(f.Field, f.Before));
            put(i, 2, Profile::ValueText(f.Field, f.After));
            put(i, 3, outcome, bad);
        }
    }
    QHeaderView *h = STGFields->horizontalHeader();
    h->setSectionResizeMode(QHeaderView::Interactive);
    const int w = STGFields->viewport()->width();
    if (report_) {
        STGFields->setColumnWidth(0, w * 30 / 100);
        STGFields->setColumnWidth(1, w * 17 / 100);
        STGFields->setColumnWidth(2, w * 17 / 100);
    } else {
        STGFields->setColumnWidth(0, w * 44 / 100);
        STGFields->setColumnWidth(1, w * 28 / 100);
    }
    h->setStretchLastSection(true);
    STGFields->resizeRowsToContents();
}
