#include "URS232.h"
#include "serial_timing.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <algorithm>
#include <exception>

#include <sys/prctl.h>

bool PortOpen = false;
bool PortBusy = false;
quint8 PortState = stIdle;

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

TVCOMThread::TVCOMThread(const QString &portName, qint32 baud, SerialLineFactory factory, bool fixedPauses,
                         EchoMode echo)
    : portName_(portName), factory_(std::move(factory)), fixedPauses_(fixedPauses), baud_(baud), echoMode_(echo)
{
    echoSeen_ = echo == EchoMode::On;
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

void TVCOMThread::note(SerialReport &rep, const QString &text)
{
    rep.lines.append({QTime::currentTime(), text});
}

void TVCOMThread::release()
{
    if (serial_) {
        serial_->close();
        serial_.reset();
    }
    emit released();
}

int TVCOMThread::available()
{
    if (serial_->waitForBytes(0) == ISerialLine::WaitResult::Error) return -1;
    return serial_->bytesWaiting();
}

bool TVCOMThread::lineFailed(SerialReport &rep)
{
    rep.status = stError;
    rep.fault = LinkFault::Lost;
    rep.reason = serial_->errorString();
    note(rep, QStringLiteral("Порт потерян: ") + rep.reason);
    emit jobDone(rep);
    release();
    return false;
}

void TVCOMThread::run()
{
    // The waits of an exchange are a fraction of a millisecond: the default timer slack
    // of 50 us, paid on each of them, would be a visible share of it.
    prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);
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
    for (const QString &n : serial_->takeNotes()) log(stStarting, n);
    latencyUs_ = serial_->latencyUs();
    pieceGapUs_ = serial_->pieceGapUs();
    speedFixed_ = !serial_->canSetSpeed();
    // Bytes already waiting when the port opens cannot be an answer to this program:
    // a late answer left in the terminal by an earlier run, or noise at plug-in.
    if (!fixedPauses_) {
        const int n = available();
        if (n > 0) {
            serial_->read(n);
            log(stStarting, QStringLiteral("Отброшено байт, ожидавших в порту при открытии: ") + QString::number(n));
        }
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
        SerialReport rep;
        rep.id = job->id;
        bool alive = true;
        try {
            switch (job->kind) {
            case SerialJob::Kind::Send:
                alive = sendJob(*job, rep);
                lastTx_ = job->tx;
                break;
            case SerialJob::Kind::Receive:
                // Right after a send of its own, the receive knows what an echo would be.
                alive = receiveJob(*job, rep, lastTx_);
                break;
            case SerialJob::Kind::Config: alive = configJob(*job, rep); break;
            case SerialJob::Kind::Settle: alive = settleJob(rep); break;
            case SerialJob::Kind::Drain: alive = drainJob(*job, rep); break;
            case SerialJob::Kind::Exchange:
                alive = sendJob(*job, rep) && receiveJob(*job, rep, job->tx);
                break;
            }
        } catch (const std::exception &) {
            note(rep, QStringLiteral("При получении данных произошла ошибка!"));
            rep.status = stError;
            rep.fault = LinkFault::Lost;
            emit jobDone(rep);
            release();
            return;
        }
        if (job->kind != SerialJob::Kind::Send) lastTx_.clear();
        if (!alive) return;
        emit jobDone(rep);
    }

    release();
    log(stIdle, QStringLiteral("Поток завершен"));
}

bool TVCOMThread::dropStale(SerialReport &rep)
{
    using namespace SerialTiming;
    // Turnaround: the line must have been quiet for a character since the last answer.
    // A byte within it belongs to that answer, which was then longer than it should be.
    // A line that never goes quiet (another sender) is waited on no longer than an
    // answer is collected.
    const qint64 giveUpUs = monotonicUs() + qint64(kCollectLimitMs) * 1000;
    for (;;) {
        const qint64 quietUs = turnaroundUs(baud_) - (monotonicUs() - lastByteUs_);
        if (quietUs <= 0 || monotonicUs() >= giveUpUs) break;
        const auto r = serial_->waitForBytesUs(quietUs);
        if (r == ISerialLine::WaitResult::Error) return false;
        if (r == ISerialLine::WaitResult::Data) lastByteUs_ = monotonicUs();
    }
    int n = available();
    if (n < 0) return false;
    if (n == 0) {
        unguarded_ = false;
        return true;
    }
    // What waits now cannot be the answer to the request about to go out: the rest of
    // the previous answer, or the late answer of an exchange that gave up on it.
    int dropped = 0;
    while (n > 0) {
        dropped += int(serial_->read(n).size());
        n = serial_->bytesWaiting();
    }
    rep.stale = dropped;
    if (unguarded_) {
        rep.trailing = dropped;
        note(rep, QStringLiteral("Ответ был длиннее ожидаемого, отброшено байт: ") + QString::number(dropped));
    } else {
        note(rep, QStringLiteral("Отброшено байт, ожидавших до запроса: ") + QString::number(dropped));
    }
    unguarded_ = false;
    return true;
}

bool TVCOMThread::sendJob(const SerialJob &job, SerialReport &rep)
{
    rep.txLit = true;
    if (!fixedPauses_ && !dropStale(rep)) return lineFailed(rep);
    note(rep, QStringLiteral("Send(") + QString::number(job.tx.size()) + QStringLiteral("): ") + job.txShown);
    bool ok = false;
    try {
        ok = serial_->write(job.tx);
    } catch (const std::exception &) {
        ok = false;
    }
    if (!ok) {
        note(rep, QStringLiteral("При отправке произошла ошибка!"));
        rep.status = stError;
        rep.fault = LinkFault::Lost;
        rep.reason = serial_->errorString();
        emit jobDone(rep);
        release();
        return false;
    }
    if (fixedPauses_) QThread::msleep(SerialTiming::fixedPostSendPauseMs(job.tx.size()));
    return true;
}

// The original timing, literally: the first byte awaited in 10 ms pauses, then 20 ms
// pauses until the count stops growing, then a read and a 15 ms pause. Kept so that the
// benchmark can set it beside the event-driven timing.
bool TVCOMThread::receiveFixed(const SerialJob &job, SerialReport &rep)
{
    using namespace SerialTiming;
    int n = available();
    if (n < 0) return lineFailed(rep);
    for (int i = 0; n == 0 && i < job.waitMs / 10 + 2; ++i) {
        QThread::msleep(kFixedFirstBytePauseMs);
        if ((n = available()) < 0) return lineFailed(rep);
    }
    if (n > 0) {
        for (int i = 0; i < kFixedSilencePolls; ++i) {
            QThread::msleep(kSilenceMs);
            const int m = available();
            if (m < 0) return lineFailed(rep);
            if (m <= n) break;
            n = m;
        }
        rep.rx = serial_->read(std::min(n, kMaxAnswer));
    }
    QThread::msleep(kFixedPostReceivePauseMs);
    return true;
}

bool TVCOMThread::receiveJob(const SerialJob &job, SerialReport &rep, const QByteArray &echoOf)
{
    using namespace SerialTiming;
    if (fixedPauses_) {
        if (!receiveFixed(job, rep)) return false;
    } else {
        const TAnswerStart &start = job.start;
        const qint64 charT = charUs(baud_);
        QByteArray got;  // taken off the line so far
        auto take = [&]() -> int {
            if (got.size() >= kMaxAnswer) return 0;  // more than 255 bytes stay queued
            const int n = available();
            if (n < 0) return -1;
            if (n > 0) {
                got += serial_->read(std::min<int>(n, kMaxAnswer - int(got.size())));
                lastByteUs_ = monotonicUs();
            }
            return n;
        };
        // Waits for more bytes until the deadline (monotonic µs); -1 on a line error,
        // 0 when nothing came, else the count taken.
        auto waitUntil = [&](qint64 deadlineUs) -> int {
            for (;;) {
                const int n = take();
                if (n != 0) return n;
                const qint64 left = deadlineUs - monotonicUs();
                if (left <= 0) return 0;
                if (serial_->waitForBytesUs(left) == ISerialLine::WaitResult::Error) return -1;
            }
        };
        const qint64 t0 = monotonicUs();
        qint64 firstDeadline = t0 + qint64(firstByteWaitMs(job.waitMs)) * 1000 + latencyUs_;
        if (waitUntil(firstDeadline) < 0) return lineFailed(rep);

        // The adapter's echo: the request's own bytes come back before the answer.
        bool echoNow = echoSeen_;
        if (!echoOf.isEmpty() && echoMode_ != EchoMode::Off && !got.isEmpty()
            && (echoNow || (echoMode_ == EchoMode::Auto && got[0] == echoOf[0]))) {
            const qint64 echoDeadline =
                monotonicUs() + qint64(echoOf.size()) * charT + kAdapterAllowanceMs * 1000LL + latencyUs_;
            while (got.size() < echoOf.size()) {
                const int r = waitUntil(echoDeadline);
                if (r < 0) return lineFailed(rep);
                if (r == 0) break;
            }
            const QByteArray echo = got.left(echoOf.size());
            if (echo == echoOf) {
                got.remove(0, echoOf.size());
                rep.echo = true;
                if (!echoSeen_) {
                    echoSeen_ = true;
                    note(rep, QStringLiteral("Адаптер возвращает отправленные байты (эхо): эхо отбрасывается"));
                }
                // The answer's own wait starts when the request has come back.
                firstDeadline = monotonicUs() + qint64(firstByteWaitMs(job.waitMs)) * 1000 + latencyUs_;
                if (got.isEmpty() && waitUntil(firstDeadline) < 0) return lineFailed(rep);
            } else if (echoNow) {
                // The line carried something else while the request went out.
                rep.fault = LinkFault::Collision;
                note(rep, QStringLiteral("Коллизия на линии: эхо запроса не совпало с отправленным"));
            }
        }

        int expectedLen = rep.fault == LinkFault::Collision ? 0 : job.expectedLen;
        if (!got.isEmpty()) {
            const qint64 answerDeadline =
                firstDeadline + qint64(std::max(expectedLen, 1)) * charT + kAdapterAllowanceMs * 1000LL + latencyUs_
                + pieceGapUs_;
            const qint64 collectEnd = monotonicUs() + qint64(kCollectLimitMs) * 1000;
            bool startOk = start.Bytes.isEmpty();
            for (;;) {
                if (!startOk && expectedLen > 0 && got.size() >= start.Bytes.size()) {
                    startOk = start.Matches(got);
                    // Bytes that do not start as the expected answer does: the known
                    // length says nothing about where they end; the silence rule decides.
                    if (!startOk) expectedLen = 0;
                }
                if (expectedLen > 0 && startOk && got.size() >= expectedLen) {
                    if (got.size() > expectedLen) {
                        expectedLen = 0;  // over-long: the rest is collected by silence
                        continue;
                    }
                    if (!job.guard) {
                        unguarded_ = true;
                        break;
                    }
                    // The guard, to the microsecond: a byte within it means the
                    // answer is longer than it should be.
                    const int r = waitUntil(lastByteUs_ + guardUs(baud_));
                    if (r < 0) return lineFailed(rep);
                    if (r == 0) break;
                    expectedLen = 0;
                    continue;
                }
                if (expectedLen > 0) {
                    // An answer of known length still coming: the rest cannot come
                    // sooner than its wire time, so sleep through that instead of
                    // waking for every byte, then wait up to the answer's deadline.
                    const qint64 dueUs = lastByteUs_ + qint64(expectedLen - got.size() - 1) * charT;
                    const qint64 sleepUs = std::min(dueUs, answerDeadline) - monotonicUs();
                    if (sleepUs > 0) QThread::usleep(quint64(sleepUs));
                    const int r = waitUntil(answerDeadline);
                    if (r < 0) return lineFailed(rep);
                    if (r == 0) break;  // short at its deadline: the caller sees a bad frame
                    continue;
                }
                // No known length: complete after the silence, and in any case at the limit.
                // Bytes that were to be an answer of known length (but start otherwise,
                // or run longer) are collected at least to that answer's deadline: a
                // line that hands them over in pieces would otherwise leave the rest to
                // spoil the next exchange.
                const qint64 notBefore = job.expectedLen > 0 ? answerDeadline : 0;
                const qint64 silenceEnd =
                    std::min(std::max(lastByteUs_ + qint64(kSilenceMs) * 1000, notBefore), collectEnd);
                const int r = waitUntil(silenceEnd);
                if (r < 0) return lineFailed(rep);
                if (r == 0) break;
                if (monotonicUs() >= collectEnd || got.size() >= kMaxAnswer) break;
            }
        }
        rep.rx = got;
    }
    if (!rep.rx.isEmpty()) {
        note(rep, QStringLiteral("Recv(") + QString::number(rep.rx.size()) + QStringLiteral("): ") + hexBytes(rep.rx));
        rep.rxLit = true;
    } else {
        note(rep, QStringLiteral("Ответа не дождались"));
    }
    return true;
}

bool TVCOMThread::settleJob(SerialReport &rep)
{
    if (fixedPauses_ || !unguarded_) return true;
    // The rest of the guard after the last answer; what comes within it (or came
    // already) belongs to that answer.
    const qint64 end = lastByteUs_ + SerialTiming::guardUs(baud_);
    for (;;) {
        const qint64 left = end - monotonicUs();
        if (left <= 0) break;
        const auto r = serial_->waitForBytesUs(left);
        if (r == ISerialLine::WaitResult::Error) return lineFailed(rep);
        if (r == ISerialLine::WaitResult::Data) break;
    }
    const int n = available();
    if (n < 0) return lineFailed(rep);
    if (n > 0) {
        lastByteUs_ = monotonicUs();
        return dropStale(rep);  // counted as the rest of the answer (unguarded_ is set)
    }
    unguarded_ = false;
    return true;
}

bool TVCOMThread::drainJob(const SerialJob &job, SerialReport &rep)
{
    if (fixedPauses_) return true;
    const qint64 end = monotonicUs() + qint64(SerialTiming::kCollectLimitMs) * 1000;
    int dropped = 0;
    for (;;) {
        const auto r = serial_->waitForBytesUs(qint64(job.quietMs) * 1000);
        if (r == ISerialLine::WaitResult::Error) return lineFailed(rep);
        const int n = serial_->bytesWaiting();
        if (n > 0) {
            dropped += int(serial_->read(n).size());
            lastByteUs_ = monotonicUs();
        } else if (r == ISerialLine::WaitResult::Timeout) {
            break;
        }
        if (monotonicUs() >= end) break;
    }
    if (dropped > 0) {
        rep.stale = dropped;
        note(rep, QStringLiteral("Отброшено байт после искаженного ответа: ") + QString::number(dropped));
    }
    unguarded_ = false;
    return true;
}

bool TVCOMThread::configJob(const SerialJob &job, SerialReport &rep)
{
    note(rep, QStringLiteral("Conf: speed ") + QString::number(job.baud));
    bool ok = false;
    try {
        ok = serial_->configure(job.baud);
    } catch (const std::exception &) {
        ok = false;
    }
    if (!ok) {
        note(rep, QStringLiteral("ser.config error!"));
        rep.status = stError;
        rep.fault = LinkFault::Lost;
        emit jobDone(rep);
        release();
        return false;
    }
    baud_ = job.baud;
    return true;
}

// ---------------------------------------------------------------- link object

TRS232::TRS232() : open_(&ownOpen_), busy_(&ownBusy_), state_(&ownState_)
{
    qRegisterMetaType<SerialReport>();
}

TRS232::TRS232(bool *open, bool *busy, quint8 *state) : open_(open), busy_(busy), state_(state)
{
    qRegisterMetaType<SerialReport>();
}

TRS232::~TRS232()
{
    if (worker_) {
        TVCOMThread *w = worker_;
        disconnect(w, nullptr, this, nullptr);
        w->askTerminate();
        w->wait(2000);
        if (!w->isRunning()) delete w;
    }
}

TRS232 &TRS232::Instance()
{
    // The window's link, whose state is the unit globals; lives to the end of the process.
    static TRS232 *link = new TRS232(&PortOpen, &PortBusy, &PortState);
    return *link;
}

void TRS232::SetLineFactory(SerialLineFactory factory)
{
    factory_ = factory ? std::move(factory) : SerialLineFactory(makePortLine);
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
        if (w == worker_) *state_ = status;
        if (!text.isEmpty()) emit LogLine(FormatLogLine(at, text));
        emit StateReport();
    });
    connect(w, &TVCOMThread::opened, this, [this, w] {
        if (w != worker_) return;
        *open_ = true;
        speedFixed_ = w->speedFixed();
    });
    connect(w, &TVCOMThread::openFailed, this, [this, w](const TPortOpenFailure &why) {
        if (w == worker_) lastOpenError_ = why;
    });
    connect(w, &TVCOMThread::released, this, [this, w] {
        if (w == worker_) *open_ = false;
        emit StateReport();
    });
    connect(w, &TVCOMThread::jobDone, this, [this, w](const SerialReport &rep) {
        // The job's log lines and lamps ride on its one report.
        for (const auto &l : rep.lines) emit LogLine(FormatLogLine(l.first, l.second));
        if (rep.txLit) emit TxActivity();
        if (rep.rxLit) emit RxActivity();
        if (w != worker_) return;
        *state_ = rep.status;
        if (rep.fault == LinkFault::Lost) {
            lost_ = true;
            lostReason_ = rep.reason;
        }
        done_ = rep;
        emit StateReport();
    });
    connect(w, &QThread::finished, this, [this, w] {
        // Delivered after every report the worker sent before it ended.
        w->setProperty("gone", true);
        if (w == worker_) *open_ = false;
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

// Busy for the length of a wait that lets events run.
struct BusyScope {
    explicit BusyScope(bool *flag) : flag_(flag) { *flag_ = true; }
    ~BusyScope() { *flag_ = false; }
    bool *flag_;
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

quint8 TRS232::runJob(SerialJob job, QByteArray *rx, bool settle, int guardMs)
{
    if (*busy_ || !worker_) {
        AppendLog(kPortBusyText);
        lastFault_ = *busy_ ? LinkFault::Busy : LinkFault::NotOpen;
        return stError;
    }
    setBusy(true);
    job.id = nextJob_++;
    const quint64 id = job.id;
    QPointer<TVCOMThread> w = worker_;
    w->post(std::move(job));
    waitFor([&] { return done_.id == id || gone(w) || w != worker_; }, guardMs > 0 ? guardMs : SerialTiming::kJobGuardMs);
    // A receive lets pending events run once more before it returns; the port stays
    // busy meanwhile, so a click or a timer tick that runs now defers itself instead
    // of starting an exchange inside this one.
    if (settle) QCoreApplication::processEvents();
    setBusy(false);
    if (done_.id != id) {
        // The worker ended under the call (the line failed), or never answered.
        lastFault_ = (gone(w) || lost_) ? LinkFault::Lost : LinkFault::None;
        return stError;
    }
    lastFault_ = done_.fault;
    lastStale_ = done_.stale;
    lastTrailing_ = done_.trailing;
    if (rx) *rx = done_.rx;
    return done_.status;
}

quint8 TRS232::OpenPort(const QString &portName, qint32 baud)
{
    lastOpenError_ = {};
    if (*open_) return 0;
    if (*busy_) {
        AppendLog(kPortBusyText);
        lastOpenError_.Kind = PortOpenError::Other;
        return 255;
    }
    // Busy while the port opens: events run during the wait, and a handler that runs
    // then must defer itself rather than send on a port that is not ready.
    BusyScope busy(busy_);
    *state_ = stStarting;
    // The line options travel with the factory: the line takes them before it opens.
    SerialLineFactory factory = [f = factory_, o = lineOptions_] {
        std::unique_ptr<ISerialLine> line = f ? f() : nullptr;
        if (line) line->setOptions(o);
        return line;
    };
    auto *w = new TVCOMThread(portName, baud, std::move(factory), fixedPauses_, echoMode_);
    worker_ = w;
    portName_ = portName;
    baud_ = baud;
    lost_ = false;
    speedFixed_ = false;
    lostReason_.clear();
    adopt(w);
    QCoreApplication::processEvents();
    w->start();
    QPointer<TVCOMThread> guard = w;
    waitFor([&] { return *state_ == stIdle || *state_ == stError || gone(guard); }, SerialTiming::kOpenGuardMs);
    if (*state_ == stIdle && *open_) return 0;
    if (lastOpenError_.Kind == PortOpenError::None) lastOpenError_.Kind = PortOpenError::Other;
    return 255;
}

void TRS232::ClosePort()
{
    if (!*open_ || !worker_) {
        AppendLog(QStringLiteral("Ошибка close232(). Поток не существует."));
        return;
    }
    if (*busy_) {
        AppendLog(kPortBusyText);
        return;
    }
    BusyScope busy(busy_);  // as in OpenPort: no exchange may start while the port closes
    QPointer<TVCOMThread> w = worker_;
    w->askTerminate();
    *state_ = stStarting;
    waitFor([&] { return *state_ != stStarting || gone(w); }, SerialTiming::kOpenGuardMs);
    if (w && w->isRunning()) w->wait(50);
    if (fixedPauses_) {
        QElapsedTimer tail;
        tail.start();
        while (tail.elapsed() < SerialTiming::kCloseTailMs) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    } else {
        QCoreApplication::processEvents();
    }
    *open_ = false;
    lost_ = false;
}

quint8 TRS232::ConfigPort(qint32 baud)
{
    if (!*open_) {
        AppendLog(QStringLiteral("rs232conf: ошибка, порт не открыт."));
        lastFault_ = lost_ ? LinkFault::Lost : LinkFault::NotOpen;
        return 255;
    }
    *state_ = stReceiving;
    SerialJob job;
    job.kind = SerialJob::Kind::Config;
    job.baud = baud;
    const bool ok = runJob(std::move(job), nullptr) == stIdle;
    if (ok) baud_ = baud;
    return ok ? 0 : 255;
}

QString TRS232::shown(const quint8 *data, quint8 count, int secretFrom, int secretLen) const
{
    QString s;
    s.reserve(count * 3);
    for (int i = 0; i < count; ++i) {
        if (i >= secretFrom && i < secretFrom + secretLen)
            s += QStringLiteral("** ");
        else
            s += QStringLiteral("%1 ").arg(data[i], 2, 16, QLatin1Char('0')).toUpper();
    }
    return s;
}

quint8 TRS232::SendBytes(const quint8 *data, quint8 count, int secretFrom, int secretLen)
{
    if (!*open_) {
        AppendLog(QStringLiteral("rs232send: ошибка, порт не открыт."));
        lastFault_ = lost_ ? LinkFault::Lost : LinkFault::NotOpen;
        return 255;
    }
    SerialJob job;
    job.kind = SerialJob::Kind::Send;
    job.tx = QByteArray(reinterpret_cast<const char *>(data), count);
    job.txShown = shown(data, count, secretFrom, secretLen);
    *state_ = stSending;
    return runJob(std::move(job), nullptr) == stIdle ? 0 : 255;
}

qint16 TRS232::ReceiveBytes(quint8 *data, quint16 waitMs, int expectedLen, const TAnswerStart &start)
{
    if (!*open_) {
        AppendLog(QStringLiteral("rs232rd: ошибка, порт не открыт."));
        lastFault_ = lost_ ? LinkFault::Lost : LinkFault::NotOpen;
        return -1;
    }
    *state_ = stReceiving;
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

qint16 TRS232::Transact(const quint8 *tx, quint8 count, quint8 *rx, quint16 waitMs, int expectedLen,
                        const TAnswerStart &start, bool guard, int secretFrom, int secretLen)
{
    if (!*open_) {
        AppendLog(QStringLiteral("rs232send: ошибка, порт не открыт."));
        lastFault_ = lost_ ? LinkFault::Lost : LinkFault::NotOpen;
        return -1;
    }
    SerialJob job;
    job.kind = SerialJob::Kind::Exchange;
    job.tx = QByteArray(reinterpret_cast<const char *>(tx), count);
    job.txShown = shown(tx, count, secretFrom, secretLen);
    job.waitMs = waitMs;
    job.expectedLen = expectedLen;
    job.start = start;
    job.guard = guard;
    *state_ = stReceiving;
    QByteArray got;
    // The guard of the blocking call covers the send and the receive of the one job.
    const quint8 st = runJob(std::move(job), &got, true, SerialTiming::kJobGuardMs * 2);
    if (st != stIdle) return -1;
    if (lastFault_ == LinkFault::Collision) return -1;
    const int n = std::min<int>(int(got.size()), SerialTiming::kMaxAnswer);
    std::copy(got.constBegin(), got.constBegin() + n, rx);
    return qint16(n);
}

bool TRS232::Settle()
{
    // Only after an answer that was taken without its guard.
    if (!*open_ || !worker_ || *busy_) return true;
    SerialJob job;
    job.kind = SerialJob::Kind::Settle;
    if (runJob(std::move(job), nullptr) != stIdle) return false;
    return lastTrailing_ == 0;
}

void TRS232::Drain(int quietMs)
{
    if (!*open_ || !worker_ || *busy_) return;
    SerialJob job;
    job.kind = SerialJob::Kind::Drain;
    job.quietMs = quietMs;
    runJob(std::move(job), nullptr);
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
