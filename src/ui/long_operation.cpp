// The status host and the shape of long operations; see long_operation.h.
#include "long_operation.h"

// Keeps the state of the running operation in file-level variables that scope objects change for
// their lifetime. Each run object copies the flag and name in force when it starts and puts them
// back when it ends, so nested runs must end in reverse order. Messages and progress go through
// one host pointer and are dropped while it is null.
bool OperationRunning = false;

namespace {
IStatusHost *g_host = nullptr;
QString g_operation;
void (*g_endedHook)() = nullptr;

// OperationRunning goes back to what it was; the hook hears of the last one's end.
void restore(bool was)
{
    // An inner run has was == true, so only the outermost end, true to false, calls the hook.
    const bool ended = OperationRunning && !was;
    OperationRunning = was;
    if (ended && g_endedHook) g_endedHook();
}
}  // namespace

void SetOperationEndedHook(void (*hook)()) { g_endedHook = hook; }

QString RunningOperation() { return g_operation; }

TOperationRun::TOperationRun(const QString &name) : wasRunning_(OperationRunning), wasName_(g_operation)
{
    OperationRunning = true;
    g_operation = name;
}

void TOperationRun::End()
{
    // The destructor calls this again after an explicit End(); a second restore could overwrite a
    // newer run's state.
    if (!active_) return;
    active_ = false;
    g_operation = wasName_;
    restore(wasRunning_);
}

IStatusHost *StatusHost() { return g_host; }
void SetStatusHost(IStatusHost *host) { g_host = host; }

void StatusMessage(int kind, const QString &text)
{
    if (g_host) g_host->StatMsg(kind, text);
}

namespace {
bool g_cancel = false;
int g_cancelScopes = 0;
bool g_cancelShown = false;
}

bool CancelRequested() { return g_cancel; }
void RequestCancel() { g_cancel = true; }

TCancelScope::TCancelScope(bool hostButton)
{
    // A nested scope (count 1 to 2) leaves here, keeping a cancel already requested.
    if (g_cancelScopes++ > 0) return;
    g_cancel = false;
    g_cancelShown = hostButton && g_host;
    if (g_cancelShown) g_host->ShowCancel(true);
}

TCancelScope::~TCancelScope()
{
    if (--g_cancelScopes > 0) return;
    g_cancel = false;
    if (g_cancelShown && g_host) g_host->ShowCancel(false);
    g_cancelShown = false;
}

TLongOperation::TLongOperation(int progressMax, Exclusive exclusive, const QString &name, bool cancellable)
    : locks_(exclusive == LockPages), wasRunning_(OperationRunning), named_(!name.isEmpty()), wasName_(g_operation)
{
    if (locks_) OperationRunning = true;
    if (named_) g_operation = name;
    if (g_host) g_host->ShowProgress(progressMax);
    if (cancellable) cancel_.emplace();
}

TLongOperation::~TLongOperation()
{
    // Reset by hand because members outlive this body: the request is cleared before restore() can
    // call the hook.
    cancel_.reset();
    if (g_host) g_host->HideProgress();
    if (named_) g_operation = wasName_;
    if (locks_) restore(wasRunning_);
}

void TLongOperation::Step(int n)
{
    if (g_host) g_host->SetProgress(g_host->Progress() + n);
}

void TLongOperation::SetPosition(int value)
{
    if (g_host) g_host->SetProgress(value);
}

int TLongOperation::Position() const { return g_host ? g_host->Progress() : 0; }
