// Sending a checked firmware file to the sensor's bootloader, for the firmware dialog,
// fls-cli and the benchmark: the start (up to ten attempts, then a 250 ms pause), the
// image blocks one by one, and the finish, through the sensor object's bootloader
// commands; each answer is accepted only as 5 bytes with status 0.
#pragma once

#include "firmware_image.h"

#include <QLocale>

#include <functional>

class TDUT;

namespace Firmware {

constexpr int kStartAttempts = 10;
constexpr int kStartPauseMs = 250;

enum class TransferResult {
    Ok,
    StartFailed,   // no accepted answer in ten attempts: nothing else was sent
    BlockFailed,   // FailedBlock (counted from 1) was not accepted; the rest was not sent
    FinishFailed,  // every block went, the finish was not accepted
    Cancelled,     // `cancel` said so before a block: the bootloader waits for a new start
};
struct TransferOutcome {
    TransferResult Result = TransferResult::StartFailed;
    int StartAttempts = 0;  // start requests sent
    int FailedBlock = 0;    // counted from 1, as the message names it; 0 when none failed
    int BlocksSent = 0;     // blocks the bootloader accepted
    int Blocks = 0;         // blocks of the image
    bool ok() const { return Result == TransferResult::Ok; }
};

// Called before the first block (done 0) and after each accepted block.
using StepFn = std::function<void(int done, int total)>;
// The pause after the start; the default lets Qt events run while it waits.
using PauseFn = std::function<void(int ms)>;

// Asked before each block (fls-cli: Ctrl+C); true stops the transfer there, the sensor
// staying in its bootloader until an update is started again. Empty: never.
using CancelCheck = std::function<bool()>;

TransferOutcome Transfer(TDUT &dut, const FirmwareImage &file, const StepFn &step = {}, const PauseFn &pause = {},
                  const CancelCheck &cancel = {});

// "Обновление ПО: блок 5/637 : 0,78%": the blocks done of the total and their share
// with two decimals and the decimal separator of `locale` (the system's by default).
QString ProgressText(int done, int total, const QLocale &locale = QLocale::system());

// The message of a failed transfer; empty for a success.
QString OutcomeText(const TransferOutcome &o);

}  // namespace Firmware
