// The bootloader transfer (see firmware_transfer.h).
#include "firmware_transfer.h"

#include "URS232.h"
#include "UDUTCmd.h"
#include "uresstr.h"

namespace Firmware {


TransferOutcome Transfer(TDUT &dut, const FirmwareImage &file, const StepFn &step, const PauseFn &pause, const CancelCheck &cancel)
{
    TransferOutcome o;
    bool started = false;
    // Stops at the first accepted start. StartAttempts also counts the accepted request, so
    // success on the third try leaves 3, and ten refusals leave 10 with the default result
    // StartFailed.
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
            o.Result = TransferResult::Cancelled;
            return o;
        }
        // The bootloader's block number counts from 0, FailedBlock from 1: a refusal at b = 4
        // gives FailedBlock 5 and BlocksSent 4. The largest file has 637 image blocks, so b fits
        // in quint16.
        if (!dut.bldrWriteBlock(quint16(b), file.Block(b))) {
            o.Result = TransferResult::BlockFailed;
            o.FailedBlock = b + 1;
            return o;
        }
        o.BlocksSent = b + 1;
        if (step) step(b + 1, total);
    }
    // The finish goes out only once the loop has seen every block accepted; a refusal or a cancel
    // has returned before this.
    o.Result = dut.bldrFinish() ? TransferResult::Ok : TransferResult::FinishFailed;
    return o;
}

QString ProgressText(int done, int total, const QLocale &locale)
{
    // 5 of 637 gives 0.7849..., shown as "0.78" and then "0,78" under a locale with a decimal
    // comma. A total of 0 gives 0 instead of a division by zero.
    const double percent = total > 0 ? 100.0 * done / total : 0.0;
    // Two decimals and nothing else of the locale: no group separator, no other digits.
    const QString share = QString::number(percent, 'f', 2).replace(QLatin1Char('.'), locale.decimalPoint());
    return msg_ffwupd_block_num() + QStringLiteral("%1/%2 : %3%").arg(done).arg(total).arg(share);
}

QString OutcomeText(const TransferOutcome &o)
{
    switch (o.Result) {
    case TransferResult::Ok: return QString();
    case TransferResult::StartFailed: return msg_ffwupd_bldr_fail();
    case TransferResult::BlockFailed: return msg_ffwupd_block_err() + QString::number(o.FailedBlock);
    case TransferResult::FinishFailed: return msg_ffwupd_finish_err();
    case TransferResult::Cancelled: return msg_ffwupd_stopped().arg(o.BlocksSent).arg(o.Blocks);
    }
    return QString();
}

}  // namespace Firmware
