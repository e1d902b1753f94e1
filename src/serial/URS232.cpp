#include "URS232.h"
#include "serial_timing.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <algorithm>
#include <exception>

bool PortOpen = false;
bool PortBusy = false;
quint8 PortState = stIdle;
QDateTime LastTxTime;
QDateTime LastRxTime;

namespace {

qint64 monotonicUs()
{
    static QElapsedTimer clock = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return clock.nsecsElapsed() / 1000;
}

QString hexBytes(const QByteArray &bytes)
{
    QString s;
    s.reserve(bytes.size() * 3);
    for (char c : bytes) s += QStringLiteral("%1 ").arg(quint8(c), 2, 16, QLatin1Char('0')).toUpper();
    return s;
}

bool isBlankOrControl(QChar c) { return c.unicode() <= 0x20; }

}  // namespace

bool TAnswerStart::Matches(const QByteArray &head) const
{
    if (head.size() < Bytes.size()) return false;
    for (int i = 0; i < Bytes.size(); ++i)
        if (i != AnyAt && head[i] != Bytes[i]) return false;
    return true;
}

// ---------------------------------------------------------------- worker thread

TVCOMThread::TVCOMThread(const QString &portName, qint32 baud, SerialLineFactory factory, bool fixedPauses)
    : PortName(portName), factory_(std::move(factory)), fixedPauses_(fixedPauses), Baud(baud)
{
}

TVCOMThread::~TVCOMThread()
{
    if (isRunning()) {
        AskTerminate();
        wait();
    }
}

void TVCOMThread::PostSend(quint64 job, const QByteArray &data, const QString &shown)
{
    QMutexLocker lock(&mutex_);
    job_ = job;
    TxData = data;
    txShown_ = shown;
    RequestSend = true;
    RequestReceive = false;
    wake_ = true;
    WakeEvent.wakeAll();
}

void TVCOMThread::PostReceive(quint64 job, quint16 waitMs, int expectedLen, const TAnswerStart &start)
{
    QMutexLocker lock(&mutex_);
    job_ = job;
    WaitMs = waitMs;
    expectedLen_ = expectedLen;
    expectedStart_ = start;
    RequestSend = false;
    RequestReceive = true;
    wake_ = true;
    WakeEvent.wakeAll();
}

void TVCOMThread::PostConfig(quint64 job, qint32 baud)
{
    QMutexLocker lock(&mutex_);
    job_ = job;
    newBaud_ = baud;
    RequestSend = false;
    RequestReceive = false;
    RequestConfig = true;
    wake_ = true;
    WakeEvent.wakeAll();
}

void TVCOMThread::AskTerminate()
{
    QMutexLocker lock(&mutex_);
    terminate_ = true;
    RequestSend = false;
    RequestReceive = false;
    wake_ = true;
    WakeEvent.wakeAll();
}

void TVCOMThread::Log(quint8 status, const QString &text)
{
    emit LogStatus(status, text, QTime::currentTime());
}

void TVCOMThread::Release()
{
    if (Serial) {
        Serial->close();
        Serial.reset();
    }
    emit Released();
}

void TVCOMThread::run()
{
    Log(stStarting, QStringLiteral("Инициализация порта ввода\\вывода ") + PortName + QStringLiteral("..."));
    try {
        Serial = factory_ ? factory_() : nullptr;
        if (!Serial || !Serial->open(PortName)) {
            emit OpenFailed(Serial ? Serial->openFailure() : TPortOpenFailure::Other(QString()));
            Log(stError, QStringLiteral("1 Ошибка инициализация порта ввода/вывода ") + PortName);
            Release();
            return;
        }
    } catch (const std::exception &e) {
        emit OpenFailed(TPortOpenFailure::Other(QString::fromLocal8Bit(e.what())));
        Log(stError, QStringLiteral("2 Ошибка инициализация порта ввода/вывода ") + PortName);
        Release();
        return;
    }
    Log(stStarting, QStringLiteral("Инициализация ") + PortName + QStringLiteral(" - успех!"));
    Log(stStarting, QStringLiteral("Подключение к ") + PortName + QStringLiteral(" на ") + QString::number(Baud)
                        + QStringLiteral("..."));
    bool configured = false;
    try {
        configured = Serial->configure(Baud);
    } catch (const std::exception &) {
        configured = false;
    }
    if (!configured) {
        emit OpenFailed(TPortOpenFailure::Other(Serial->errorString()));
        Log(stError, QStringLiteral("Ошибка подключения к ") + PortName);
        Release();
        return;
    }
    emit Opened();
    Log(stIdle, QStringLiteral("Подключение к ") + PortName + QStringLiteral(" - успех!"));

    for (;;) {
        bool doSend = false, doReceive = false, doConfig = false;
        quint64 job = 0;
        QByteArray tx;
        QString shown;
        quint16 waitMs = 0;
        int expected = 0;
        TAnswerStart start;
        qint32 baud = 0;
        {
            QMutexLocker lock(&mutex_);
            if (!wake_ && !terminate_ && !RequestSend && !RequestReceive && !RequestConfig)
                WakeEvent.wait(&mutex_, SerialTiming::kWorkerIdleWaitMs);
            wake_ = false;
            if (terminate_) break;
            doSend = RequestSend;
            doReceive = RequestReceive;
            doConfig = RequestConfig;
            RequestSend = RequestReceive = RequestConfig = false;
            job = job_;
            tx = TxData;
            shown = txShown_;
            waitMs = WaitMs;
            expected = expectedLen_;
            start = expectedStart_;
            baud = newBaud_;
        }
        if (doSend && !SendJob(job, tx, shown)) return;
        if (doReceive && !ReceiveJob(job, waitMs, expected, start)) return;
        if (doConfig && !ConfigJob(job, baud)) return;
    }

    if (Serial) {
        Serial->close();
        Serial.reset();
    }
    emit Released();
    Log(stIdle, QStringLiteral("Поток завершен"));
}

bool TVCOMThread::SendJob(quint64 job, const QByteArray &data, const QString &shown)
{
    emit ShowTx();
    Log(stSending, QStringLiteral("Send(") + QString::number(data.size()) + QStringLiteral("): ") + shown);

    if (!fixedPauses_) {
        // Turnaround: the line must have been quiet for the guard since the last answer.
        const qint64 quietUs = SerialTiming::guardUs(Baud) - (monotonicUs() - lastByteUs_);
        if (quietUs > 0) QThread::usleep(quint64(quietUs));
    }
    bool ok = false;
    try {
        // Bytes that came in since the last receive cannot be the answer to this
        // request: they are what is left of a late answer. The next receive then
        // takes them and the answer together (see ReceiveJob).
        staleInput_ = Serial->bytesWaiting() > 0 || Serial->waitForBytes(0) == ISerialLine::WaitResult::Data;
        ok = Serial->write(data);
    } catch (const std::exception &) {
        ok = false;
    }
    if (!ok) {
        Log(stError, QStringLiteral("При отправке произошла ошибка!"));
        emit JobDone(job, stError, {});
        Release();
        return false;
    }
    if (fixedPauses_) QThread::msleep(SerialTiming::fixedPostSendPauseMs(data.size()));
    emit JobDone(job, stIdle, {});  // mirrors status 0; no log line
    return true;
}

bool TVCOMThread::ReceiveJob(quint64 job, quint16 waitMs, int expectedLen, const TAnswerStart &start)
{
    using namespace SerialTiming;
    QByteArray rx;
    // After a late answer the known length says nothing about where this answer
    // ends: the silence rule decides, so that the late bytes and the answer fail
    // their checks once together and the exchange after them is clean. The fixed
    // timing always waits for the silence.
    if (staleInput_ || fixedPauses_) expectedLen = 0;
    staleInput_ = false;
    // Bytes that do not start as the expected answer does are what is left of a
    // late answer, still arriving, with this answer behind it: the known length
    // would cut between the two, so the silence rule takes over for them too.
    QByteArray head;  // the first bytes, taken off the line to check the start
    bool startOk = start.Bytes.isEmpty();
    try {
        int n = Serial->bytesWaiting();
        // Wait for the first byte.
        if (n == 0) {
            QElapsedTimer first;
            first.start();
            const int limit = firstByteWaitMs(waitMs);
            while (n == 0) {
                const int rest = limit - int(first.elapsed());
                if (rest <= 0) break;
                if (Serial->waitForBytes(rest) == ISerialLine::WaitResult::Error) {
                    Release();  // a read error ends the worker without a message
                    return false;
                }
                n = Serial->bytesWaiting();
            }
        }
        // Collect until the line goes quiet.
        if (n > 0) {
            lastByteUs_ = monotonicUs();
            QElapsedTimer collect;
            collect.start();
            for (;;) {
                if (!startOk && expectedLen > 0 && n >= int(start.Bytes.size())) {
                    head = Serial->read(int(start.Bytes.size()));
                    startOk = start.Matches(head);
                    if (!startOk) expectedLen = 0;
                }
                const bool complete = expectedLen > 0 && n >= expectedLen && startOk;
                const qint64 quietUs = complete ? guardUs(Baud) : qint64(kSilenceMs) * 1000;
                const qint64 leftUs = quietUs - (monotonicUs() - lastByteUs_);
                if (leftUs <= 0) break;
                const int leftCollect = kCollectLimitMs - int(collect.elapsed());
                if (leftCollect <= 0) break;
                int waitFor = int(std::min<qint64>((leftUs + 999) / 1000, leftCollect));
                if (expectedLen > n) {
                    // The rest of a known answer cannot come sooner than its wire time:
                    // sleep through it instead of waking for every byte, then take all.
                    const qint64 dueUs = lastByteUs_ + qint64(expectedLen - n - 1) * charUs(Baud);
                    const qint64 sleepUs = std::min<qint64>(dueUs - monotonicUs(), qint64(leftCollect) * 1000);
                    if (sleepUs > 0) {
                        QThread::usleep(quint64(sleepUs));
                        waitFor = 0;
                    }
                }
                if (Serial->waitForBytes(waitFor) == ISerialLine::WaitResult::Error) {
                    Release();
                    return false;
                }
                const int m = int(head.size()) + Serial->bytesWaiting();
                if (m > n) {
                    n = m;
                    lastByteUs_ = monotonicUs();
                }
            }
            rx = head + Serial->read(std::min(n, kMaxAnswer) - int(head.size()));
        }
        if (fixedPauses_) QThread::msleep(kFixedPostReceivePauseMs);
        if (!rx.isEmpty()) {
            Log(stIdle, QStringLiteral("Recv(") + QString::number(rx.size()) + QStringLiteral("): ") + hexBytes(rx));
            emit ShowRx();
        } else {
            Log(stIdle, QStringLiteral("Ответа не дождались"));
        }
    } catch (const std::exception &) {
        Log(stError, QStringLiteral("При получении данных произошла ошибка!"));
        emit JobDone(job, stError, {});
        Release();
        return false;
    }
    emit JobDone(job, stIdle, rx);
    return true;
}

bool TVCOMThread::ConfigJob(quint64 job, qint32 baud)
{
    Log(stReceiving, QStringLiteral("Conf: speed ") + QString::number(baud));
    bool ok = false;
    try {
        ok = Serial->configure(baud);
    } catch (const std::exception &) {
        ok = false;
    }
    if (!ok) {
        Log(stError, QStringLiteral("ser.config error!"));
        emit JobDone(job, stError, {});
        Release();
        return false;
    }
    Baud = baud;
    emit JobDone(job, stIdle, {});  // mirrors status 0; no log line
    return true;
}

// ---------------------------------------------------------------- link object

TRS232 &TRS232::Instance()
{
    static TRS232 *link = new TRS232;  // lives to the end of the process
    return *link;
}

void TRS232::SetLineFactory(SerialLineFactory factory)
{
    factory_ = factory ? std::move(factory) : SerialLineFactory(makeQSerialPortLine);
}

QString TRS232::FormatLogLine(const QTime &at, const QString &text)
{
    QString t = text.size() >= 300 ? text.left(30) : text;
    int b = 0, e = int(t.size());
    while (b < e && isBlankOrControl(t[b])) ++b;
    while (e > b && isBlankOrControl(t[e - 1])) --e;
    return at.toString(QStringLiteral("hh:mm:ss")) + QLatin1Char('.')
           + QStringLiteral("%1").arg(at.msec(), 3, 10, QLatin1Char('0')) + QLatin1Char(' ') + t.mid(b, e - b);
}

void TRS232::AppendLog(const QString &text)
{
    emit LogLine(FormatLogLine(QTime::currentTime(), text));
}

bool TRS232::Gone(const QPointer<TVCOMThread> &w)
{
    return !w || w->property("gone").toBool();
}

void TRS232::Adopt(TVCOMThread *w)
{
    // Signals of a worker that is no longer the current one still reach the log,
    // but change no state.
    connect(w, &TVCOMThread::LogStatus, this, [this, w](quint8 status, const QString &text, const QTime &at) {
        if (w == Worker) PortState = status;
        if (!text.isEmpty()) emit LogLine(FormatLogLine(at, text));
        emit StateReport();
    });
    connect(w, &TVCOMThread::ShowTx, this, [this] {
        LastTxTime = QDateTime::currentDateTime();
        emit TxActivity();
    });
    connect(w, &TVCOMThread::ShowRx, this, [this] {
        LastRxTime = QDateTime::currentDateTime();
        emit RxActivity();
    });
    connect(w, &TVCOMThread::Opened, this, [this, w] {
        if (w == Worker) PortOpen = true;
    });
    connect(w, &TVCOMThread::OpenFailed, this, [this, w](const TPortOpenFailure &why) {
        if (w == Worker) lastOpenError_ = why;
    });
    connect(w, &TVCOMThread::Released, this, [this, w] {
        if (w == Worker) PortOpen = false;
        emit StateReport();
    });
    connect(w, &TVCOMThread::JobDone, this, [this, w](quint64 job, quint8 status, const QByteArray &rx) {
        if (w != Worker) return;
        PortState = status;
        doneJob_ = job;
        doneStatus_ = status;
        doneRx_ = rx;
        emit StateReport();
    });
    connect(w, &QThread::finished, this, [this, w] {
        // Delivered after every report the worker sent before it ended.
        w->setProperty("gone", true);
        if (w == Worker) PortOpen = false;
        emit StateReport();
    });
    connect(w, &QThread::finished, w, &QObject::deleteLater);
}

bool TRS232::WaitFor(const std::function<bool()> &done, int guardMs)
{
    if (done()) return true;
    QEventLoop loop;
    QTimer guard;
    guard.setSingleShot(true);
    connect(&guard, &QTimer::timeout, &loop, &QEventLoop::quit);
    // Every report of the worker is checked as soon as it has been applied.
    auto check = [&] {
        if (done()) loop.quit();
    };
    const auto c = connect(this, &TRS232::StateReport, &loop, check);
    guard.start(guardMs);
    if (!done()) loop.exec();
    disconnect(c);
    return done();
}

namespace {

// PortBusy for the length of a wait that lets events run.
struct BusyScope {
    BusyScope() { PortBusy = true; }
    ~BusyScope() { PortBusy = false; }
};

}  // namespace

quint8 TRS232::RunJob(const std::function<void(quint64)> &post, QByteArray *rx, bool settle)
{
    if (PortBusy || !Worker) {
        AppendLog(QStringLiteral("rs232: запрос отклонен, порт занят другим обменом."));
        return stError;
    }
    PortBusy = true;
    const quint64 job = nextJob_++;
    QPointer<TVCOMThread> w = Worker;
    post(job);
    WaitFor([&] { return doneJob_ == job || Gone(w) || w != Worker; },
            SerialTiming::kJobGuardMs);
    // A receive lets pending events run once more before it returns; the port stays
    // busy meanwhile, so a click or a timer tick that runs now defers itself instead
    // of starting an exchange inside this one.
    if (settle) QCoreApplication::processEvents();
    PortBusy = false;
    if (doneJob_ != job) return stError;
    if (rx) *rx = doneRx_;
    return doneStatus_;
}

quint8 TRS232::OpenPort(const QString &portName, qint32 baud)
{
    lastOpenError_ = {};
    if (PortOpen) return 0;
    if (PortBusy) {
        AppendLog(QStringLiteral("rs232: запрос отклонен, порт занят другим обменом."));
        lastOpenError_.Kind = PortOpenError::Other;
        return 255;
    }
    // Busy while the port opens: events run during the wait, and a handler that runs
    // then must defer itself rather than send on a port that is not ready.
    BusyScope busy;
    PortState = stStarting;
    auto *w = new TVCOMThread(portName, baud, factory_, fixedPauses_);
    Worker = w;
    Adopt(w);
    QCoreApplication::processEvents();
    w->start();
    QPointer<TVCOMThread> guard = w;
    WaitFor([&] { return PortState == stIdle || PortState == stError || Gone(guard); },
            SerialTiming::kOpenGuardMs);
    if (PortState == stIdle && PortOpen) return 0;
    if (lastOpenError_.Kind == PortOpenError::None) lastOpenError_.Kind = PortOpenError::Other;
    return 255;
}

void TRS232::ClosePort()
{
    if (!PortOpen || !Worker) {
        AppendLog(QStringLiteral("Ошибка close232(). Поток не существует."));
        return;
    }
    if (PortBusy) {
        AppendLog(QStringLiteral("rs232: запрос отклонен, порт занят другим обменом."));
        return;
    }
    BusyScope busy;  // as in OpenPort: no exchange may start while the port closes
    QPointer<TVCOMThread> w = Worker;
    w->AskTerminate();
    PortState = stStarting;
    WaitFor([&] { return PortState != stStarting || Gone(w); }, SerialTiming::kOpenGuardMs);
    if (w && w->isRunning()) w->wait(50);
    if (fixedPauses_) {
        QElapsedTimer tail;
        tail.start();
        while (tail.elapsed() < SerialTiming::kCloseTailMs) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    } else {
        QCoreApplication::processEvents();
    }
    PortOpen = false;
}

quint8 TRS232::ConfigPort(qint32 baud)
{
    if (!PortOpen) {
        AppendLog(QStringLiteral("rs232conf: ошибка, порт не открыт."));
        return 255;
    }
    PortState = stReceiving;
    QPointer<TVCOMThread> w = Worker;
    const quint8 st = RunJob([&](quint64 job) { w->PostConfig(job, baud); }, nullptr);
    return st == stIdle ? 0 : 255;
}

quint8 TRS232::SendBytes(const quint8 *data, quint8 count, int secretFrom, int secretLen)
{
    if (!PortOpen) {
        AppendLog(QStringLiteral("rs232send: ошибка, порт не открыт."));
        return 255;
    }
    const QByteArray bytes(reinterpret_cast<const char *>(data), count);
    QString shown;
    shown.reserve(count * 3);
    for (int i = 0; i < count; ++i) {
        if (i >= secretFrom && i < secretFrom + secretLen)
            shown += QStringLiteral("** ");
        else
            shown += QStringLiteral("%1 ").arg(data[i], 2, 16, QLatin1Char('0')).toUpper();
    }
    PortState = stSending;
    QPointer<TVCOMThread> w = Worker;
    const quint8 st = RunJob([&](quint64 job) { w->PostSend(job, bytes, shown); }, nullptr);
    return st == stIdle ? 0 : 255;
}

qint16 TRS232::ReceiveBytes(quint8 *data, quint16 waitMs, int expectedLen, const TAnswerStart &start)
{
    if (!PortOpen) {
        AppendLog(QStringLiteral("rs232rd: ошибка, порт не открыт."));
        return -1;
    }
    PortState = stReceiving;
    QPointer<TVCOMThread> w = Worker;
    QByteArray rx;
    const quint8 st = RunJob([&](quint64 job) { w->PostReceive(job, waitMs, expectedLen, start); }, &rx, true);
    if (st != stIdle) return -1;
    const int n = std::min<int>(int(rx.size()), SerialTiming::kMaxAnswer);
    std::copy(rx.constBegin(), rx.constBegin() + n, data);
    return qint16(n);
}

quint8 OpenPort(const QString &portName, qint32 baud) { return TRS232::Instance().OpenPort(portName, baud); }
void ClosePort() { TRS232::Instance().ClosePort(); }
quint8 ConfigPort(qint32 baud) { return TRS232::Instance().ConfigPort(baud); }
quint8 SendBytes(const quint8 *data, quint8 count, int secretFrom, int secretLen)
{
    return TRS232::Instance().SendBytes(data, count, secretFrom, secretLen);
}
qint16 ReceiveBytes(quint8 *data, quint16 waitMs, int expectedLen, const TAnswerStart &start)
{
    return TRS232::Instance().ReceiveBytes(data, waitMs, expectedLen, start);
}
TPortOpenFailure LastOpenError() { return TRS232::Instance().LastOpenError(); }
