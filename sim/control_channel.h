// The control channel: one command per line, one answer line per command,
// "ok", "ok <data>" or "error: <text>". The simulator reads it from stdin;
// tests may call execute() directly.
#pragma once

#include <QString>

namespace flssim {

class SensorBus;
class PtyServer;

class ControlChannel
{
public:
    ControlChannel(SensorBus &bus, PtyServer *server) : m_bus(bus), m_server(server) {}

    // Executes one line and returns the answer line (without newline).
    // Sets *quit for the `quit` command.
    QString execute(const QString &line, bool *quit = nullptr);

private:
    SensorBus &m_bus;
    PtyServer *m_server;
};

} // namespace flssim
