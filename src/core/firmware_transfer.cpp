// The bootloader transfer (see firmware_transfer.h).
#include "firmware_transfer.h"

#include "URS232.h"
#include "UDUTCmd.h"
#include "uresstr.h"

namespace Firmware {


TOutcome Transfer(TDUT &dut, const TImage &file, const TStep &step, const TPause &pause, const TCancel &cancel)
{
    TOutcome o;
    bool started = false;
    while (!started && o.StartAttempts < kStartAttempts) {
        ++o.StartAttempts;
        started = dut.bldrStart();
    }
    if (!started) return o;  // StartFailed
    if (pause)
        pause(kStartPauseMs);
    else
        WaitWithPortBusy(kStartPauseMs);  // the bootloader gets ready; nothing else may go out

    const int total = file.ImageBlocks();
    o.Blocks = total;
    if (step) step(0, total);
    for (int b = 0; b < total; ++b) {
        if (cancel && cancel()) {
            o.Result = TResult::Cancelled;
            return o;
        }
        if (!dut.bldrWriteBlock(quint16(b), file.Block(b))) {
            o.Result = TResult::BlockFailed;
            o.FailedBlock = b + 1;
            return o;
        }
        o.BlocksSent = b + 1;
        if (step) step(b + 1, total);
    }
    o.Result = dut.bldrFinish() ? TResult::Ok : TResult::FinishFailed;
    return o;
}

QString ProgressText(int done, int total, const QLocale &locale)
{
    const double percent = total > 0 ? 100.0 * done / total : 0.0;
    // Two decimals and nothing else of the locale: no group separator, no other digits.
    const QString share = QString::number(percent, 'f', 2).replace(QLatin1Char('.'), locale.decimalPoint());
    return msg_ffwupd_block_num() + QStringLiteral("%1/%2 : %3%").arg(done).arg(total).arg(share);
}

QString OutcomeText(const TOutcome &o)
{
    switch (o.Result) {
    case TResult::Ok: return QString();
    case TResult::StartFailed: return msg_ffwupd_bldr_fail();
    case TResult::BlockFailed: return msg_ffwupd_block_err() + QString::number(o.FailedBlock);
    case TResult::FinishFailed: return msg_ffwupd_finish_err();
    case TResult::Cancelled: return msg_ffwupd_stopped().arg(o.BlocksSent).arg(o.Blocks);
    }
    return QString();
}

}  // namespace Firmware
