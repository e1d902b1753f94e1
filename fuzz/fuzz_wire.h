// The serial line the protocol targets answer through: the unit tests' scripted
// FakeWire behind the real serial layer (worker thread, blocking calls, the
// receive rules), opened once at 115200 bit/s and kept open across inputs, so that
// an input costs its exchanges and not a port opening.
#pragma once

#include "fake_line.h"

#include <QByteArray>
#include <QtGlobal>

// The wire of the open port. Opens the port on first use, and again should an
// input have closed it; the record of written requests is cleared each time.
FakeWire &FuzzWire();

// An answer frame as the sensor sends it: start byte, address, echo, data, CRC.
QByteArray AnswerFrame(quint8 address, quint8 command, const QByteArray &data);
