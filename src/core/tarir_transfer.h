// Moving the tarir table between the PC and the sensor, block by block, for the Tarir
// page, fls-cli and the benchmark. The sensor object keeps its own failures (no
// answer, a bad answer, a refused password) in its last result, with the message
// the caller shows; these routines only say how far they came.
#pragma once

#include "tarir_table.h"

#include <QString>

#include <functional>

class TDUT;

namespace Tarir {

// Called once the number of blocks is known (done 0) and after each block with the
// blocks done so far and their total; the Tarir page shows and moves its progress bar
// and lets the interface run there.
using BlockStep = std::function<void(int done, int total)>;
// Asked between blocks (fls-cli: Ctrl+C); true stops the transfer there. Empty: never.
using CancelCheck = std::function<bool()>;

enum class ReadResult {
    Ok,
    StateFailed,    // the record count could not be read
    NoTable,        // the sensor holds no table (count 0): nothing else was read
    BlockFailed,    // a block got no valid answer
    NoRows,         // the count is not 0, but no record read back is a used one
    CountMismatch,  // the used records read back are not the count's first records
    Cancelled,      // `cancel` said so before a block: the sensor is as it was
};
// Reads the record count, then every block that holds those records into
// dut.TarirTable, and turns the blocks into rows (ApplyReadBlock). `rows` changes only
// when the whole table came and its used records are exactly the first `TarirCount`
// ones; on any other result it keeps what it held. `found` (if given) receives the
// number of used records read back. `cancel` is asked before each block.
ReadResult ReadTable(TDUT &dut, TableRows &rows, const BlockStep &step = {}, int *found = nullptr,
                      const CancelCheck &cancel = {});

enum class WriteResult {
    Ok,
    BlockFailed,   // a block was not acknowledged; the count is not written (see below)
    CountRefused,  // all blocks went, the count was refused (password, range, no answer)
    Cancelled,     // `cancel` said so before a block or before the count (see below)
};
// Sends records 0..n-1 of dut.TarirTable (filled by CheckRows) in blocks of four, the
// last block padded with the unused records after them, then commits the count n.
// `cancel` is asked before each block and before the count; `sent` (if given)
// receives the blocks the sensor took. The sensor stores each block's records where
// they go at once, and only the count comes last: a write that ends before the count
// leaves the sensor's old count over records of which the first 4 * sent are already
// the new ones (WriteStopText says so). Only a stop before the first block leaves the
// old table whole.
WriteResult WriteTable(TDUT &dut, int n, const BlockStep &step = {}, const CancelCheck &cancel = {},
                        int *sent = nullptr);

// What the sensor holds after a write stopped with `sent` of `blocks` blocks taken.
QString WriteStopText(int sent, int blocks);

} // namespace Tarir
