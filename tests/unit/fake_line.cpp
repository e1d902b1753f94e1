/*
 * Simulates a serial port whose lines share the state of one FakeWire under its mutex, so a test
 * can script and inspect the wire while another thread uses the line. A write takes the next
 * scripted answer and files its pieces in pending_ with their due times. bytesWaiting() and
 * waitForBytes() move due pieces to queue_, from which read() takes them; read() itself moves
 * none. A line holds a plain pointer to its wire, so the wire must outlive it.
 */
#include "fake_line.h"

#include <QDateTime>
#include <QElapsedTimer>

namespace {
qint64 nowMs() { return QDateTime::currentMSecsSinceEpoch(); }
}  // namespace

class FakeLine final : public ISerialLine {
public:
    explicit FakeLine(FakeWire *w) : w_(w) {}
    bool open(const QString &) override
    {
        QMutexLocker l(&w_->m_);
        ++w_->opens_;
        return !w_->failOpen;
    }
    bool configure(qint32 baud) override
    {
        QMutexLocker l(&w_->m_);
        w_->configured.append(baud);
        return !w_->failConfigure;
    }
    bool write(const QByteArray &data) override
    {
        QMutexLocker l(&w_->m_);
        while (w_->hang_) w_->arrived_.wait(&w_->m_);
        // A failed write is not recorded and uses up no scripted answer.
        if (w_->failWrite) return false;
        w_->written_.append(data);
        if (!w_->script_.isEmpty()) {
            const FakeAnswer a = w_->script_.takeFirst();
            // With delayMs 10 and thenMs 5, a write at 1000 makes the pieces due at 1010 and 1015.
            const qint64 at = nowMs() + a.delayMs;
            if (!a.bytes.isEmpty()) w_->pending_.append({at, a.bytes});
            if (!a.then.isEmpty()) w_->pending_.append({at + a.thenMs, a.then});
        }
        return true;
    }
    int bytesWaiting() override
    {
        QMutexLocker l(&w_->m_);
        arrive();
        return int(w_->queue_.size());
    }
    WaitResult waitForBytes(int ms) override
    {
        QMutexLocker l(&w_->m_);
        if (w_->failRead) return WaitResult::Error;
        const qint64 deadline = nowMs() + ms;
        // Only growth counts as Data: with 3 bytes already queued, the wait ends at the fourth or
        // times out.
        const int before = int(w_->queue_.size());
        for (;;) {
            arrive();
            if (w_->queue_.size() > before) return WaitResult::Data;
            const qint64 now = nowMs();
            if (now >= deadline) return WaitResult::Timeout;
            qint64 until = deadline;
            // Nothing signals a pending piece coming due, so the sleep ends at the earliest due
            // time; Inject() can wake it sooner.
            for (const auto &p : w_->pending_) until = std::min(until, p.first);
            w_->arrived_.wait(&w_->m_, quint64(std::max<qint64>(1, until - now)));
        }
    }
    QByteArray read(int max) override
    {
        QMutexLocker l(&w_->m_);
        const QByteArray out = w_->queue_.left(max);
        w_->queue_.remove(0, out.size());
        return out;
    }
    QString errorString() const override { return QStringLiteral("fake"); }
    void close() override {}

private:
    // The caller holds m_.
    void arrive()
    {
        const qint64 now = nowMs();
        for (auto it = w_->pending_.begin(); it != w_->pending_.end();) {
            if (now < it->first) {
                ++it;
                continue;
            }
            w_->queue_ += it->second;
            it = w_->pending_.erase(it);
        }
    }
    FakeWire *w_;
};

void FakeWire::Script(const QList<FakeAnswer> &answers)
{
    QMutexLocker l(&m_);
    // Replaces the answers left over; pieces already pending still arrive.
    script_ = answers;
}

void FakeWire::Add(const QByteArray &bytes, int delayMs) { Add(FakeAnswer{bytes, delayMs}); }

void FakeWire::Add(const FakeAnswer &answer)
{
    QMutexLocker l(&m_);
    script_.append(answer);
}

void FakeWire::Inject(const QByteArray &bytes)
{
    QMutexLocker l(&m_);
    queue_ += bytes;
    arrived_.wakeAll();
}

void FakeWire::SetHang(bool on)
{
    QMutexLocker l(&m_);
    hang_ = on;
    // Without this a write blocked on hang_ would sleep on after the flag is cleared.
    arrived_.wakeAll();
}

QList<QByteArray> FakeWire::Written() const
{
    QMutexLocker l(&m_);
    return written_;
}

void FakeWire::ClearWritten()
{
    QMutexLocker l(&m_);
    written_.clear();
}

int FakeWire::Opens() const
{
    QMutexLocker l(&m_);
    return opens_;
}

std::unique_ptr<ISerialLine> FakeWire::MakeLine() { return std::make_unique<FakeLine>(this); }
