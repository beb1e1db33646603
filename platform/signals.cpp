#include "platform/signals.h"

#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>

namespace pn {
namespace {

// Everything a handler touches lives here, in plain static storage, and is
// used only through async-signal-safe calls (sigaction, raise, write).

constexpr int kRequestSignals[] = {SIGINT, SIGHUP, SIGTERM};
constexpr int kEndingSignals[] = {SIGQUIT,   SIGABRT, SIGUSR1, SIGUSR2, SIGPIPE,   SIGALRM,
                                  SIGVTALRM, SIGPROF, SIGIO,   SIGPWR,  SIGSTKFLT, SIGXCPU};
constexpr int kCrashSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGTRAP, SIGSYS};

constexpr int kMaxCleanups = 8;
void (*volatile cleanups[kMaxCleanups])() = {};

volatile sig_atomic_t deferring = 0;
void (*volatile wake)() = nullptr;
volatile sig_atomic_t pendingRequest = 0;  // an EndRequest
volatile sig_atomic_t pendingCount = 0;
constexpr int kRequestsBeforeForce = 2;

bool caught = false;
struct sigaction previous[NSIG] {};
sigset_t requestSignals;

void RunCleanups() {
  for (int i = kMaxCleanups - 1; i >= 0; --i)
    if (void (*cleanup)() = cleanups[i]) cleanup();
}

void SetDefault(int signalNumber) {
  struct sigaction action {};
  action.sa_handler = SIG_DFL;
  sigemptyset(&action.sa_mask);
  ::sigaction(signalNumber, &action, nullptr);
}

EndRequest RequestOf(int signalNumber) {
  switch (signalNumber) {
    case SIGINT: return EndRequest::Interrupt;
    case SIGHUP: return EndRequest::Hangup;
    case SIGTERM: return EndRequest::Terminate;
    default: return EndRequest::None;
  }
}

int SignalOf(EndRequest request) {
  switch (request) {
    case EndRequest::Interrupt: return SIGINT;
    case EndRequest::Hangup: return SIGHUP;
    case EndRequest::Terminate: return SIGTERM;
    default: return 0;
  }
}

// A hang-up or SIGTERM leaves no time to ask, so it goes before Ctrl+C.
int Weight(EndRequest request) {
  return request == EndRequest::Interrupt ? 1 : request == EndRequest::None ? 0 : 2;
}

void OnEndingSignal(int signalNumber) {
  const int savedErrno = errno;
  const EndRequest request = RequestOf(signalNumber);
  if (request != EndRequest::None && deferring && pendingCount < kRequestsBeforeForce) {
    if (Weight(request) >= Weight(static_cast<EndRequest>(pendingRequest)))
      pendingRequest = static_cast<sig_atomic_t>(request);
    pendingCount = pendingCount + 1;
    if (void (*wakeUp)() = wake) wakeUp();
    errno = savedErrno;
    return;
  }
  RunCleanups();
  // Blocked while this handler runs, the signal comes again as it returns,
  // and then ends the program as it would have without us.
  SetDefault(signalNumber);
  ::raise(signalNumber);
  errno = savedErrno;
}

// A fault repeats when the handler returns, now to the one who had it before;
// a crash signal sent by kill is sent again.
void OnCrash(int signalNumber, siginfo_t* info, void*) {
  RunCleanups();
  ::sigaction(signalNumber, &previous[signalNumber], nullptr);
  if (info == nullptr || info->si_code <= 0) ::raise(signalNumber);
}

void TakeOver(int signalNumber, const struct sigaction& action) {
  struct sigaction found {};
  ::sigaction(signalNumber, nullptr, &found);
  if (!(found.sa_flags & SA_SIGINFO) && found.sa_handler == SIG_IGN) return;
  previous[signalNumber] = found;
  ::sigaction(signalNumber, &action, nullptr);
}

}  // namespace

void CatchEndingSignals() {
  if (caught) return;
  caught = true;
  sigemptyset(&requestSignals);
  for (int signalNumber : kRequestSignals) sigaddset(&requestSignals, signalNumber);

  // One ending at a time: the cleanups never run over each other.
  struct sigaction ending {};
  ending.sa_handler = OnEndingSignal;
  sigemptyset(&ending.sa_mask);
  for (int signalNumber : kRequestSignals) sigaddset(&ending.sa_mask, signalNumber);
  for (int signalNumber : kEndingSignals) sigaddset(&ending.sa_mask, signalNumber);
  ending.sa_flags = SA_RESTART;
  for (int signalNumber : kRequestSignals) TakeOver(signalNumber, ending);
  for (int signalNumber : kEndingSignals) TakeOver(signalNumber, ending);
  for (int signalNumber = SIGRTMIN; signalNumber <= SIGRTMAX; ++signalNumber)
    TakeOver(signalNumber, ending);

  struct sigaction crash {};
  crash.sa_sigaction = OnCrash;
  sigemptyset(&crash.sa_mask);
  crash.sa_flags = SA_SIGINFO | SA_NODEFER;
  for (int signalNumber : kCrashSignals) TakeOver(signalNumber, crash);

  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  ::sigaction(SIGXFSZ, &ignore, nullptr);
}

void AddEndCleanup(void (*cleanup)()) {
  for (auto& slot : cleanups)
    if (slot == cleanup) return;
  for (auto& slot : cleanups) {
    if (slot == nullptr) {
      slot = cleanup;
      return;
    }
  }
}

void RemoveEndCleanup(void (*cleanup)()) {
  for (auto& slot : cleanups)
    if (slot == cleanup) slot = nullptr;
}

void DeferEndRequests(bool defer) { deferring = defer ? 1 : 0; }

void SetEndRequestWake(void (*wakeUp)()) { wake = wakeUp; }

EndRequest TakeEndRequest() {
  if (pendingCount == 0) return EndRequest::None;
  sigset_t old;
  ::sigprocmask(SIG_BLOCK, &requestSignals, &old);
  const auto request = static_cast<EndRequest>(pendingRequest);
  pendingRequest = 0;
  pendingCount = 0;
  ::sigprocmask(SIG_SETMASK, &old, nullptr);
  return request;
}

void EndAsRequested(EndRequest request) {
  RunCleanups();
  const int signalNumber = SignalOf(request);
  if (signalNumber == 0) std::exit(EXIT_FAILURE);
  SetDefault(signalNumber);
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, signalNumber);
  ::sigprocmask(SIG_UNBLOCK, &only, nullptr);
  ::raise(signalNumber);
  ::_exit(128 + signalNumber);
}

}  // namespace pn
