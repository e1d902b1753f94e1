// Moving the tarir table between the PC and the sensor, block by block, for the Tarir
// page, fls-cli and the benchmark. The sensor object reports its own failures (no
// answer, a bad answer, a refused password) through its host; these routines only say
// how far they came.
#pragma once

#include "tarir_table.h"

#include <functional>

class TDUT;

namespace Tarir {

// Called once the number of blocks is known (done 0) and after each block with the
// blocks done so far and their total; the Tarir page shows and moves its progress bar
// and lets the interface run there.
using TBlockStep = std::function<void(int done, int total)>;

enum class TReadResult {
    Ok,
    StateFailed,  // the record count could not be read
    NoTable,      // the sensor holds no table (count 0): nothing else was read
    BlockFailed,  // a block got no valid answer: the rows keep what came before it
};
// Reads the record count, then every block that holds those records into
// dut.TarirTable, applying each block to `rows` as it arrives (ApplyReadBlock): the
// rows end with exactly as many entries as the index of the last used record + 1.
TReadResult ReadTable(TDUT &dut, TRows &rows, const TBlockStep &step = {});

enum class TWriteResult {
    Ok,
    BlockFailed,   // a block was not acknowledged: the sensor's committed table is unchanged
    CountRefused,  // all blocks went, the count was refused (password, range, no answer)
};
// Sends records 0..n-1 of dut.TarirTable (filled by CheckRows) in blocks of four, the
// last block padded with the unused records after them, then commits the count n.
TWriteResult WriteTable(TDUT &dut, int n, const TBlockStep &step = {});

} // namespace Tarir
