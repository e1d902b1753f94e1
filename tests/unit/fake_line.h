// A scripted serial line for the tests: it records what the worker writes and,
// for each request, lets the next scripted answer arrive after its delay.
#pragma once
#include "serial_line.h"

#include <QByteArray>
#include <QList>
#include <QMutex>
#include <QWaitCondition>

#include <memory>

struct FakeAnswer {
    QByteArray bytes;  // empty: the sensor stays silent
    int delayMs = 1;
    QByteArray then;   // more bytes that arrive thenMs after the first ones
    int thenMs = 0;
};

class FakeWire {
public:
    // What the next requests get, in order; a request with no script left gets silence.
    void Script(const QList<FakeAnswer> &answers);
    void Add(const QByteArray &bytes, int delayMs = 1);
    void Add(const FakeAnswer &answer);
    // Puts bytes on the line now, as if they came late from an earlier answer.
    void Inject(const QByteArray &bytes);
    QList<QByteArray> Written() const;
    void ClearWritten();
    int Opens() const;

    // What the line does.
    bool failOpen = false;
    bool failConfigure = false;
    bool failWrite = false;
    bool failRead = false;
    // While set, a write blocks: the worker stops answering.
    void SetHang(bool on);
    QList<qint32> configured;

    std::unique_ptr<ISerialLine> MakeLine();

private:
    friend class FakeLine;
    mutable QMutex m_;
    QWaitCondition arrived_;
    QList<FakeAnswer> script_;
    QList<QByteArray> written_;
    QList<QPair<qint64, QByteArray>> pending_;  // bytes that will arrive, and when
    QByteArray queue_;       // bytes arrived and not read
    int opens_ = 0;
    bool hang_ = false;
};
