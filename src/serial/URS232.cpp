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
    : portName_(portName), factory_(std::move(factory)), fixedPauses_(fixedPauses), baud_(baud)
{
}

TVCOMThread::~TVCOMThread()
{
    if (isRunning()) {
        askTerminate();
        wait();
    }
}

void TVCOMThread::post(SerialJob job)
{
    QMutexLocker lock(&mutex_);
    pending_ = std::move(job);
    wake_ = true;
    wakeEvent_.wakeAll();
}

void TVCOMThread::askTerminate()
{
    QMutexLocker lock(&mutex_);
    terminate_ = true;
    pending_.reset();
    wake_ = true;
    wakeEvent_.wakeAll();
}

void TVCOMThread::log(quint8 status, const QString &text)
{
    emit LogStatus(status, text, QTime::currentTime());
}

void TVCOMThread::release()
{
    if (serial_) {
        serial_->close();
        serial_.reset();
    }
    emit released();
}

void TVCOMThread::run()
{
    log(stStarting, QStringLiteral("Инициализация порта ввода\\вывода ") + portName_ + QStringLiteral("..."));
    try {
        serial_ = factory_ ? factory_() : nullptr;
        if (!serial_ || !serial_->open(portName_)) {
            emit openFailed(serial_ ? serial_->openFailure() : TPortOpenFailure::Other(QString()));
            log(stError, QStringLiteral("1 Ошибка инициализация порта ввода/вывода ") + portName_);
            release();
            return;
        }
    } catch (const std::exception &e) {
        emit openFailed(TPortOpenFailure::Other(QString::fromLocal8Bit(e.what())));
        log(stError, QStringLiteral("2 Ошибка инициализация порта ввода/вывода ") + portName_);
        release();
        return;
    }
    log(stStarting, QStringLiteral("Инициализация ") + portName_ + QStringLiteral(" - успех!"));
    log(stStarting, QStringLiteral("Подключение к ") + portName_ + QStringLiteral(" на ") + QString::number(baud_)
                        + QStringLiteral("..."));
    bool configured = false;
    try {
        configured = serial_->configure(baud_);
    } catch (const std::exception &) {
        configured = false;
    }
    if (!configured) {
        emit openFailed(TPortOpenFailure::Other(serial_->errorString()));
        log(stError, QStringLiteral("Ошибка подключения к ") + portName_);
        release();
        return;
    }
    emit opened();
    log(stIdle, QStringLiteral("Подключение к ") + portName_ + QStringLiteral(" - успех!"));

    for (;;) {
        std::optional<SerialJob> job;
        {
            QMutexLocker lock(&mutex_);
            if (!wake_ && !terminate_ && !pending_) wakeEvent_.wait(&mutex_, SerialTiming::kWorkerIdleWaitMs);
            wake_ = false;
            if (terminate_) break;
            job.swap(pending_);
        }
        if (!job) continue;
        bool alive = true;
        switch (job->kind) {
        case SerialJob::Kind::Send: alive = sendJob(*job); break;
        case SerialJob::Kind::Receive: alive = receiveJob(*job); break;
        case SerialJob::Kind::Config: alive = configJob(*job); break;
        }
        if (!alive) return;
    }

    release();
    log(stIdle, QStringLiteral("Поток завершен"));
}

bool TVCOMThread::sendJob(const SerialJob &job)
{
    emit ShowTx();
    log(stSending, QStringLiteral("Send(") + QString::number(job.tx.size()) + QStringLiteral("): ") + job.txShown);

    if (!fixedPauses_) {
        // Turnaround: the line must have been quiet for the guard since the last answer.
        const qint64 quietUs = SerialTiming::guardUs(baud_) - (monotonicUs() - lastByteUs_);
        if (quietUs > 0) QThread::usleep(quint64(quietUs));
    }
    bool ok = false;
    try {
        // Bytes that came in since the last receive cannot be the answer to this
        // request: they are what is left of a late answer. The next receive then
        // takes them and the answer together (see ReceiveJob).
        staleInput_ = serial_->bytesWaiting() > 0 || serial_->waitForBytes(0) == ISerialLine::WaitResult::Data;
        ok = serial_->write(job.tx);
    } catch (const std::exception &) {
        ok = false;
    }
    if (!ok) {
        log(stError, QStringLiteral("При отправке произошла ошибка!"));
        emit jobDone(job.id, stError, {});
        release();
        return false;
    }
    if (fixedPauses_) QThread::msleep(SerialTiming::fixedPostSendPauseMs(job.tx.size()));
    emit jobDone(job.id, stIdle, {});  // mirrors status 0; no log line
    return true;
}

bool TVCOMThread::receiveJob(const SerialJob &job)
{
    using namespace SerialTiming;
    const TAnswerStart &start = job.start;
    int expectedLen = job.expectedLen;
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
        int n = serial_->bytesWaiting();
        // Wait for the first byte.
        if (n == 0) {
            QElapsedTimer first;
            first.start();
            const int limit = firstByteWaitMs(job.waitMs);
            while (n == 0) {
                // Past the limit the line is looked at once more without waiting: a
                // thread that ran late has not yet seen bytes that came within it.
                const int rest = limit - int(first.elapsed());
                if (serial_->waitForBytes(std::max(rest, 0)) == ISerialLine::WaitResult::Error) {
                    release();  // a read error ends the worker without a message
                    return false;
                }
                n = serial_->bytesWaiting();
                if (rest <= 0) break;
            }
        }
        // Collect until the line goes quiet.
        if (n > 0) {
            lastByteUs_ = monotonicUs();
            QElapsedTimer collect;
            collect.start();
            for (;;) {
                if (!startOk && expectedLen > 0 && n >= int(start.Bytes.size())) {
                    head = serial_->read(int(start.Bytes.size()));
                    startOk = start.Matches(head);
                    if (!startOk) expectedLen = 0;
                }
                const bool complete = expectedLen > 0 && n >= expectedLen && startOk;
                const qint64 quietUs = complete ? guardUs(baud_) : qint64(kSilenceMs) * 1000;
                const qint64 leftUs = quietUs - (monotonicUs() - lastByteUs_);
                if (leftUs <= 0) {
                    // The silence counts from the last byte seen: bytes that came while
                    // this thread waited to run are no silence. One look without waiting.
                    if (serial_->waitForBytes(0) == ISerialLine::WaitResult::Error) {
                        release();
                        return false;
                    }
                    const int m = int(head.size()) + serial_->bytesWaiting();
                    if (m <= n) break;
                    n = m;
                    lastByteUs_ = monotonicUs();
                    continue;
                }
                const int leftCollect = kCollectLimitMs - int(collect.elapsed());
                if (leftCollect <= 0) break;
                int waitFor = int(std::min<qint64>((leftUs + 999) / 1000, leftCollect));
                if (expectedLen > n) {
                    // The rest of a known answer cannot come sooner than its wire time:
                    // sleep through it instead of waking for every byte, then take all.
                    const qint64 dueUs = lastByteUs_ + qint64(expectedLen - n - 1) * charUs(baud_);
                    const qint64 sleepUs = std::min<qint64>(dueUs - monotonicUs(), qint64(leftCollect) * 1000);
                    if (sleepUs > 0) {
                        QThread::usleep(quint64(sleepUs));
                        waitFor = 0;
                    }
                }
                if (serial_->waitForBytes(waitFor) == ISerialLine::WaitResult::Error) {
                    release();
                    return false;
                }
                const int m = int(head.size()) + serial_->bytesWaiting();
                if (m > n) {
                    n = m;
                    lastByteUs_ = monotonicUs();
                }
            }
            rx = head + serial_->read(std::min(n, kMaxAnswer) - int(head.size()));
        }
        if (fixedPauses_) QThread::msleep(kFixedPostReceivePauseMs);
        if (!rx.isEmpty()) {
            log(stIdle, QStringLiteral("Recv(") + QString::number(rx.size()) + QStringLiteral("): ") + hexBytes(rx));
            emit ShowRx();
        } else {
            log(stIdle, QStringLiteral("Ответа не дождались"));
        }
    } catch (const std::exception &) {
        log(stError, QStringLiteral("При получении данных произошла ошибка!"));
        emit jobDone(job.id, stError, {});
        release();
        return false;
    }
    emit jobDone(job.id, stIdle, rx);
    return true;
}

bool TVCOMThread::configJob(const SerialJob &job)
{
    log(stReceiving, QStringLiteral("Conf: speed ") + QString::number(job.baud));
    bool ok = false;
    try {
        ok = serial_->configure(job.baud);
    } catch (const std::exception &) {
        ok = false;
    }
    if (!ok) {
        log(stError, QStringLiteral("ser.config error!"));
        emit jobDone(job.id, stError, {});
        release();
        return false;
    }
    baud_ = job.baud;
    emit jobDone(job.id, stIdle, {});  // mirrors status 0; no log line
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

bool TRS232::gone(const QPointer<TVCOMThread> &w)
{
    return !w || w->property("gone").toBool();
}

void TRS232::adopt(TVCOMThread *w)
{
    // Signals of a worker that is no longer the current one still reach the log,
    // but change no state.
    connect(w, &TVCOMThread::LogStatus, this, [this, w](quint8 status, const QString &text, const QTime &at) {
        if (w == worker_) PortState = status;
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
    connect(w, &TVCOMThread::opened, this, [this, w] {
        if (w == worker_) PortOpen = true;
    });
    connect(w, &TVCOMThread::openFailed, this, [this, w](const TPortOpenFailure &why) {
        if (w == worker_) lastOpenError_ = why;
    });
    connect(w, &TVCOMThread::released, this, [this, w] {
        if (w == worker_) PortOpen = false;
        emit StateReport();
    });
    connect(w, &TVCOMThread::jobDone, this, [this, w](quint64 job, quint8 status, const QByteArray &rx) {
        if (w != worker_) return;
        PortState = status;
        doneJob_ = job;
        doneStatus_ = status;
        doneRx_ = rx;
        emit StateReport();
    });
    connect(w, &QThread::finished, this, [this, w] {
        // Delivered after every report the worker sent before it ended.
        w->setProperty("gone", true);
        if (w == worker_) PortOpen = false;
        emit StateReport();
    });
    connect(w, &QThread::finished, w, &QObject::deleteLater);
}

bool TRS232::waitFor(const std::function<bool()> &done, int guardMs)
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

const QString kPortBusyText = QStringLiteral("rs232: запрос отклонен, порт занят другим обменом.");

}  // namespace

void WaitWithPortBusy(int ms)
{
    const bool was = PortBusy;
    PortBusy = true;
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
    PortBusy = was;
}

quint8 TRS232::runJob(SerialJob job, QByteArray *rx, bool settle)
{
    if (PortBusy || !worker_) {
        AppendLog(kPortBusyText);
        return stError;
    }
    PortBusy = true;
    job.id = nextJob_++;
    const quint64 id = job.id;
    QPointer<TVCOMThread> w = worker_;
    w->post(std::move(job));
    waitFor([&] { return doneJob_ == id || gone(w) || w != worker_; }, SerialTiming::kJobGuardMs);
    // A receive lets pending events run once more before it returns; the port stays
    // busy meanwhile, so a click or a timer tick that runs now defers itself instead
    // of starting an exchange inside this one.
    if (settle) QCoreApplication::processEvents();
    PortBusy = false;
    if (doneJob_ != id) return stError;
    if (rx) *rx = doneRx_;
    return doneStatus_;
}

quint8 TRS232::OpenPort(const QString &portName, qint32 baud)
{
    lastOpenError_ = {};
    if (PortOpen) return 0;
    if (PortBusy) {
        AppendLog(kPortBusyText);
        lastOpenError_.Kind = PortOpenError::Other;
        return 255;
    }
    // Busy while the port opens: events run during the wait, and a handler that runs
    // then must defer itself rather than send on a port that is not ready.
    BusyScope busy;
    PortState = stStarting;
    auto *w = new TVCOMThread(portName, baud, factory_, fixedPauses_);
    worker_ = w;
    adopt(w);
    QCoreApplication::processEvents();
    w->start();
    QPointer<TVCOMThread> guard = w;
    waitFor([&] { return PortState == stIdle || PortState == stError || gone(guard); }, SerialTiming::kOpenGuardMs);
    if (PortState == stIdle && PortOpen) return 0;
    if (lastOpenError_.Kind == PortOpenError::None) lastOpenError_.Kind = PortOpenError::Other;
    return 255;
}

void TRS232::ClosePort()
{
    if (!PortOpen || !worker_) {
        AppendLog(QStringLiteral("Ошибка close232(). Поток не существует."));
        return;
    }
    if (PortBusy) {
        AppendLog(kPortBusyText);
        return;
    }
    BusyScope busy;  // as in OpenPort: no exchange may start while the port closes
    QPointer<TVCOMThread> w = worker_;
    w->askTerminate();
    PortState = stStarting;
    waitFor([&] { return PortState != stStarting || gone(w); }, SerialTiming::kOpenGuardMs);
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
    SerialJob job;
    job.kind = SerialJob::Kind::Config;
    job.baud = baud;
    return runJob(std::move(job), nullptr) == stIdle ? 0 : 255;
}

quint8 TRS232::SendBytes(const quint8 *data, quint8 count, int secretFrom, int secretLen)
{
    if (!PortOpen) {
        AppendLog(QStringLiteral("rs232send: ошибка, порт не открыт."));
        return 255;
    }
    SerialJob job;
    job.kind = SerialJob::Kind::Send;
    job.tx = QByteArray(reinterpret_cast<const char *>(data), count);
    job.txShown.reserve(count * 3);
    for (int i = 0; i < count; ++i) {
        if (i >= secretFrom && i < secretFrom + secretLen)
            job.txShown += QStringLiteral("** ");
        else
            job.txShown += QStringLiteral("%1 ").arg(data[i], 2, 16, QLatin1Char('0')).toUpper();
    }
    PortState = stSending;
    return runJob(std::move(job), nullptr) == stIdle ? 0 : 255;
}

qint16 TRS232::ReceiveBytes(quint8 *data, quint16 waitMs, int expectedLen, const TAnswerStart &start)
{
    if (!PortOpen) {
        AppendLog(QStringLiteral("rs232rd: ошибка, порт не открыт."));
        return -1;
    }
    PortState = stReceiving;
    SerialJob job;
    job.kind = SerialJob::Kind::Receive;
    job.waitMs = waitMs;
    job.expectedLen = expectedLen;
    job.start = start;
    QByteArray rx;
    if (runJob(std::move(job), &rx, true) != stIdle) return -1;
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
