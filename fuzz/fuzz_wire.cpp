// The scripted line of the protocol targets, on the real serial layer.
#include "fuzz_wire.h"

#include "fuzz_support.h"

#include "UDUTCmd.h"
#include "URS232.h"

FakeWire &FuzzWire()
{
    EnsureCoreApp();
    static FakeWire *wire = [] {
        auto *w = new FakeWire;  // lives to the end of the process, as the port does
        TRS232::Instance().SetLineFactory([w] { return w->MakeLine(); });
        return w;
    }();
    if (!PortOpen) FUZZ_CHECK(OpenPort(QStringLiteral("/dev/fls-fuzz"), 115200) == 0);
    wire->ClearWritten();
    return *wire;
}

QByteArray AnswerFrame(quint8 address, quint8 command, const QByteArray &data)
{
    QByteArray f;
    f.append(char(0x3E)).append(char(address)).append(char(command)).append(data);
    f.append(char(Crc8(reinterpret_cast<const quint8 *>(f.constData()), int(f.size()))));
    return f;
}
