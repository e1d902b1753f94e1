// The tarir table transfers (see tarir_transfer.h).
#include "tarir_transfer.h"

#include "UDUTCmd.h"
#include "uresstr.h"

namespace Tarir {

ReadResult ReadTable(TDUT &dut, TableRows &rows, const BlockStep &step, int *found, const CancelCheck &cancel)
{
    if (found) *found = 0;
    if (!dut.ReadCalibState()) return ReadResult::StateFailed;
    const int count = dut.TarirCount;
    if (count == 0) return ReadResult::NoTable;
    // The sensor may report up to 255; only 128 records exist.
    const int blocks = BlockCount(qMin(count, kMaxRows));
    if (step) step(0, blocks);
    // Into a copy: a table cut short by a lost block must not look like a whole one.
    TableRows read;
    int used = 0;
    for (int j = 0; j < blocks; ++j) {
        if (cancel && cancel()) return ReadResult::Cancelled;
        const int start = kBlockRecords * j;
        if (!dut.ReadTarirLines(quint8(start))) return ReadResult::BlockFailed;
        ApplyReadBlock(read, dut.TarirTable, start);
        for (int i = start; i < start + kBlockRecords; ++i)
            if (dut.TarirTable[size_t(i)].Volume < kUnusedVolume) ++used;
        if (found) *found = used;
        if (step) step(j + 1, blocks);
    }
    if (used == 0) return ReadResult::NoRows;
    // Every used record in the first `count` lines and nothing after them: a gap, a
    // used record past the count or a count above 128 is a table that did not come whole.
    if (used != count || read.size() != count) return ReadResult::CountMismatch;
    // The last block was taken at its length: its guard is waited before success.
    if (!dut.Settle()) return ReadResult::BlockFailed;
    rows = read;
    return ReadResult::Ok;
}

WriteResult WriteTable(TDUT &dut, int n, const BlockStep &step, const CancelCheck &cancel, int *sent)
{
    if (sent) *sent = 0;
    const int blocks = BlockCount(n);
    if (step) step(0, blocks);
    for (int j = 0; j < blocks; ++j) {
        if (cancel && cancel()) return WriteResult::Cancelled;
        if (!dut.WriteTarirLines(quint8(kBlockRecords * j))) return WriteResult::BlockFailed;
        if (sent) *sent = j + 1;
        if (step) step(j + 1, blocks);
    }
    if (cancel && cancel()) return WriteResult::Cancelled;
    return dut.WriteTarirCount(quint8(n)) ? WriteResult::Ok : WriteResult::CountRefused;
}

QString WriteStopText(int sent, int blocks)
{
    if (sent == 0) return msg_mfsc_tar_table_write_stopped_old();
    return msg_mfsc_tar_table_write_stopped_mixed().arg(sent).arg(blocks).arg(kBlockRecords * sent);
}

} // namespace Tarir
