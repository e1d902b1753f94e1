// The tarir table transfers (see tarir_transfer.h).
#include "tarir_transfer.h"

#include "UDUTCmd.h"
#include "uresstr.h"

namespace Tarir {

TReadResult ReadTable(TDUT &dut, TRows &rows, const TBlockStep &step, int *found, const TCancel &cancel)
{
    if (found) *found = 0;
    if (!dut.ReadCalibState()) return TReadResult::StateFailed;
    const int count = dut.TarirCount;
    if (count == 0) return TReadResult::NoTable;
    // The sensor may report up to 255; only 128 records exist.
    const int blocks = BlockCount(qMin(count, kMaxRows));
    if (step) step(0, blocks);
    // Into a copy: a table cut short by a lost block must not look like a whole one.
    TRows read;
    int used = 0;
    for (int j = 0; j < blocks; ++j) {
        if (cancel && cancel()) return TReadResult::Cancelled;
        const int start = kBlockRecords * j;
        if (!dut.ReadTarirLines(quint8(start))) return TReadResult::BlockFailed;
        ApplyReadBlock(read, dut.TarirTable, start);
        for (int i = start; i < start + kBlockRecords; ++i)
            if (dut.TarirTable[size_t(i)].Volume < kUnusedVolume) ++used;
        if (found) *found = used;
        if (step) step(j + 1, blocks);
    }
    if (used == 0) return TReadResult::NoRows;
    // Every used record in the first `count` lines and nothing after them: a gap, a
    // used record past the count or a count above 128 is a table that did not come whole.
    if (used != count || read.size() != count) return TReadResult::CountMismatch;
    // The last block was taken at its length: its guard is waited before success.
    if (!dut.Settle()) return TReadResult::BlockFailed;
    rows = read;
    return TReadResult::Ok;
}

TWriteResult WriteTable(TDUT &dut, int n, const TBlockStep &step, const TCancel &cancel, int *sent)
{
    if (sent) *sent = 0;
    const int blocks = BlockCount(n);
    if (step) step(0, blocks);
    for (int j = 0; j < blocks; ++j) {
        if (cancel && cancel()) return TWriteResult::Cancelled;
        if (!dut.WriteTarirLines(quint8(kBlockRecords * j))) return TWriteResult::BlockFailed;
        if (sent) *sent = j + 1;
        if (step) step(j + 1, blocks);
    }
    if (cancel && cancel()) return TWriteResult::Cancelled;
    return dut.WriteTarirCount(quint8(n)) ? TWriteResult::Ok : TWriteResult::CountRefused;
}

QString WriteStopText(int sent, int blocks)
{
    if (sent == 0) return msg_mfsc_tar_table_write_stopped_old();
    return msg_mfsc_tar_table_write_stopped_mixed().arg(sent).arg(blocks).arg(kBlockRecords * sent);
}

} // namespace Tarir
