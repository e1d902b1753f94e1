// The tarir table transfers (see tarir_transfer.h).
#include "tarir_transfer.h"

#include "UDUTCmd.h"

namespace Tarir {

TReadResult ReadTable(TDUT &dut, TRows &rows, const TBlockStep &step)
{
    if (!dut.ReadCalibState()) return TReadResult::StateFailed;
    if (dut.TarirCount == 0) return TReadResult::NoTable;
    // The sensor may report up to 255; only 128 records exist.
    const int blocks = BlockCount(qMin(int(dut.TarirCount), kMaxRows));
    if (step) step(0, blocks);
    for (int j = 0; j < blocks; ++j) {
        const int start = kBlockRecords * j;
        if (!dut.ReadTarirLines(quint8(start))) return TReadResult::BlockFailed;
        ApplyReadBlock(rows, dut.TarirTable, start);
        if (step) step(j + 1, blocks);
    }
    return TReadResult::Ok;
}

TWriteResult WriteTable(TDUT &dut, int n, const TBlockStep &step)
{
    const int blocks = BlockCount(n);
    if (step) step(0, blocks);
    for (int j = 0; j < blocks; ++j) {
        if (!dut.WriteTarirLines(quint8(kBlockRecords * j))) return TWriteResult::BlockFailed;
        if (step) step(j + 1, blocks);
    }
    return dut.WriteTarirCount(quint8(n)) ? TWriteResult::Ok : TWriteResult::CountRefused;
}

} // namespace Tarir
