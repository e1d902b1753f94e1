// Finding sensors on one port: a broadcast probe, or every address of a range, at
// each of the five speeds. The probe is the settings read, which is silent on failure.
#pragma once

#include <QString>
#include <QtGlobal>

#include <functional>
#include <vector>

class TDUT;

constexpr int kBroadcastAddress = 255;
constexpr int kMaxSearchResults = 8;

struct TSearchResult {
    quint8 Addr = 0;  // the address the sensor answered with
    qint32 Baud = 0;  // the speed it answered at
};

// One progress step per probe: five speeds times the number of addresses.
int SearchProgressMax(int first, int last);

// The caption of a result line: " 1. COM3 : 7 : 19200 " (framed by blanks).
QString SearchResultCaption(int number, const QString &portName, quint8 addr, qint32 baud);

struct TSearchHooks {
    std::function<void()> Probe;                                // before each probe
    std::function<void(int slot, const TSearchResult &)> Found;  // a new result
    std::function<bool()> Aborted;                              // asked between probes
};

enum class SearchOutcome { Finished, Aborted, PortFailed };

// Closes the port, opens portName at 9600, then probes first..last at every speed
// (speeds outer, addresses inner) with dut. Stops after kMaxSearchResults results or
// when Aborted() turns true after a probe. The port stays open at the last speed
// tried; on PortFailed it is closed. dut.Address is left at the last probed address.
SearchOutcome RunDeviceSearch(TDUT &dut, const QString &portName, int first, int last, const TSearchHooks &hooks,
                              std::vector<TSearchResult> *results);
