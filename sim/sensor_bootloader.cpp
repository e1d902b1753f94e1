// The sensor's bootloader commands (0x40 start, 0x41 block, 0x42 finish):
// receiving a firmware image block by block and starting it. Part of the
// sensor model (sensor_model.h); handle() lets only these and the settings
// read through while the sensor is in boot mode.

#include "sensor_commands.h"
#include "sensor_model.h"
#include "wire_commands.h"

#include <QFile>
#include <QString>

namespace flssim {

namespace {

constexpr int kBlockSize = 64; // image bytes in one 0x41 request

} // namespace

bool Sensor::executeBootloader(const Request &q, SensorReply &r)
{
    SensorState &s = m_state;
    switch (q.code) {
    case cmd::BootStart:
        s.bootMode = true;
        s.image.clear();
        s.blocksReceived = 0;
        r.answer = statusFrame(q.code, 0);
        break;
    case cmd::BootWriteBlock: {
        if (!s.bootMode) {
            r.answer = statusFrame(q.code, kNotInBootMode);
            r.note = "refused: not in boot mode";
            break;
        }
        const int block = q.data[0] | q.data[1] << 8;
        if (block != s.blocksReceived) {
            r.answer = statusFrame(q.code, kRefused);
            r.note = QString("refused: block %1, expected %2").arg(block).arg(s.blocksReceived);
        } else if (s.blocksReceived >= s.maxBlocks) {
            r.answer = statusFrame(q.code, kBadArgument);
            r.note = "refused: image too large";
        } else {
            s.image.insert(s.image.end(), q.data + 2, q.data + 2 + kBlockSize);
            ++s.blocksReceived;
            r.answer = statusFrame(q.code, 0);
        }
        break;
    }
    case cmd::BootFinish:
        if (!s.bootMode) {
            r.answer = statusFrame(q.code, kNotInBootMode);
            r.note = "refused: not in boot mode";
        } else if (q.data[0] != 0) {
            r.answer = statusFrame(q.code, kBadArgument);
            r.note = "refused: finish data byte is not 0";
        } else if (s.blocksReceived == 0) {
            r.answer = statusFrame(q.code, kRefused);
            r.note = "refused: no block received";
        } else {
            // The new firmware starts: boot mode ends and the sensor powers up again.
            s.bootMode = false;
            ++s.updatesCompleted;
            s.powerOnCount = (s.powerOnCount + 1) & 0xFFFF;
            if (s.firmwareAfterUpdate)
                s.firmware = *s.firmwareAfterUpdate;
            if (!s.imageFile.isEmpty()) {
                QFile out(s.imageFile);
                if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)
                    || out.write(reinterpret_cast<const char *>(s.image.data()), qint64(s.image.size()))
                        != qint64(s.image.size()))
                    r.note = "could not write the image file " + s.imageFile;
            }
            r.answer = statusFrame(q.code, 0);
        }
        break;
    default:
        return false;
    }
    return true;
}

} // namespace flssim
