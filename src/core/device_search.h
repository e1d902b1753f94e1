// Finding sensors on one port: a broadcast probe, or every address of a range, at
// each of the five speeds. The probe is the settings read, which is silent on failure.
// Serves the configurator's device search and the search command of fls-cli.
#pragma once

#include "serial_access.h"
#include "serial_line.h"

#include <QString>
#include <QtGlobal>

#include <functional>
#include <vector>

class TDUT;

constexpr int kBroadcastAddress = 255;
constexpr int kMaxSearchResults = 8;

struct SearchResult {
    quint8 Addr = 0;  // the address the sensor answered with
    qint32 Baud = 0;  // the speed it answered at
};

// One progress step per probe: five speeds times the number of addresses.
int SearchProgressMax(int first, int last);

// The text of a result: "1. COM3 : 7 : 19200".
QString SearchResultText(int number, const QString &portName, quint8 addr, qint32 baud);
// The caption of a result line: the text framed by blanks, " 1. COM3 : 7 : 19200 ".
QString SearchResultCaption(int number, const QString &portName, quint8 addr, qint32 baud);

struct SearchHooks {
    std::function<void()> Probe;                                // before each probe
    std::function<void(int slot, const SearchResult &)> Found;  // a new result
    std::function<bool()> Aborted;  // asked before the first probe and after each probe
    // Switches the line to the next speed before its probes; false ends the search
    // with PortFailed, the port left as it is. Unset: ConfigPort(baud), and a speed
    // change that fails ends the search with PortFailed.
    std::function<bool(qint32 baud)> Speed;
};

enum class SearchOutcome { Finished, Aborted, PortFailed };

// Closes the port, opens portName at 9600, then searches as SearchOnOpenPort does.
// On a port that does not open the outcome is PortFailed and the port is closed.
SearchOutcome RunDeviceSearch(TDUT &dut, const QString &portName, int first, int last, const SearchHooks &hooks,
                              std::vector<SearchResult> *results);

// The speeds a search on dut's open port tries: the five, or on a port whose speed is
// set on its server (raw TCP) only the one it has, dut.Baud when that is one of the five.
std::vector<qint32> SearchSpeeds(const TDUT &dut);

// Probes first..last at every speed of SearchSpeeds (speeds outer, addresses inner) with dut on the
// port as it is open now. Stops after kMaxSearchResults results, when Aborted()
// turns true, or with PortFailed when Speed() fails or the port closes under a probe
// (the worker gave it up: an adapter pulled out, a line error). Otherwise the port
// stays open at the last speed tried.
// dut.Address is left at the last probed address.
SearchOutcome SearchOnOpenPort(TDUT &dut, int first, int last, const SearchHooks &hooks,
                               std::vector<SearchResult> *results);

// Where the package puts its udev rule for USB serial adapters (inactive there), and
// the one command that turns it on.
inline constexpr char kUdevRuleFile[] = "/usr/share/fls-configurator/70-fls-configurator.rules";
QString UdevRuleCommand();

// The status text for a port that did not open (LastOpenError), naming the port and
// what fixes it: the group to join or the udev rule, the program holding it, brltty or
// ModemManager and how to keep them off the adapter.
QString PortOpenFailureText(const QString &portName, const TPortOpenFailure &why);
// The text of the window's notice at start; empty when there is nothing to tell.
QString SerialAccessNoticeText(const SerialAccessNotice &notice);
