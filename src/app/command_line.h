#pragma once
// The program's command line. The configurator itself needs no options; these serve
// virtual and bridged ports, and unattended runs (benchmarks, screenshots).
//
//   --port PATH       add PATH to the port list of the device search (repeatable); the
//                     first is the port the search preselects; a serial server is
//                     tcp://HOST:PORT or rfc2217://HOST:PORT
//   --connect PATH    after start, search PATH by broadcast and select the first sensor
//                     found, as a user would in "Выбор датчика"; prints "connected" or
//                     "not connected" on stdout
//   --report-shown    print "shown <ms>" on stdout once the main window is on screen
//   --data-log FILE   with --connect, once connected: choose FILE in the data log's file
//                     dialog and tick "Включить логирование", as a user would
//   --tick-ms MS      the exchange timer's period (default 1000): a long run compressed
//                     for soaks and benchmarks
//   --version         print "fls-configurator <version>" and end (no window is opened)
//   -h, --help        print the usage and end
// --version and --help end the parse: what follows them is not looked at.
#include <QString>
#include <QStringList>

struct CommandLine {
    QStringList ports;
    QString connectPort;
    QString dataLog;
    int tickMs = 0;  // 0: the default period
    bool reportShown = false;
    bool version = false;
    bool help = false;
    QString error;  // non-empty: the command line was not understood
};

CommandLine ParseCommandLine(const QStringList &args);

// The usage text --help prints.
QString CommandLineUsage();
