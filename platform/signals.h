// What becomes of the program when a signal would end it.
//
// Every signal whose default action ends the process is caught (a signal
// ignored at start, as under nohup, stays ignored). Before one ends the
// program the cleanups run (the terminal put back, unfinished files removed);
// then the signal takes its default course, so the program ends with the
// status it would have had. The crash signals (SIGSEGV, SIGBUS, SIGFPE,
// SIGILL, SIGTRAP, SIGSYS) go on to whoever had them before, such as a
// sanitizer's report. SIGXFSZ is ignored: a write past the file-size limit
// fails (EFBIG) as on a full disk, instead of killing the program mid-save.
//
// The end requests (Ctrl+C, a closed terminal, SIGTERM) can be deferred to
// the program, which then takes them up where it waits for input: it may ask
// before it ends, or keep the user's work first.
#pragma once

#include <cstdint>

namespace pn {

enum class EndRequest : std::uint8_t {
  None = 0,
  Interrupt,     // SIGINT: Ctrl+C
  Hangup,        // SIGHUP: the terminal was closed
  Terminate,     // SIGTERM: a shutdown, or kill
  TerminalGone,  // the terminal's input ended or failed
};

// Installs the handlers; once is enough, a second call does nothing.
void CatchEndingSignals();

// A cleanup runs before a signal ends the program and before EndAsRequested;
// it must be async-signal-safe and may run more than once. Up to 8.
void AddEndCleanup(void (*cleanup)());
void RemoveEndCleanup(void (*cleanup)());

// While deferred, SIGINT, SIGHUP and SIGTERM no longer end the program: each
// leaves a request for TakeEndRequest and calls the wake-up (async-signal-safe),
// so that a wait for input ends. A third request that comes before the
// program took up the first ends it at once: a program that no longer waits
// for input can still be stopped.
void DeferEndRequests(bool defer);
void SetEndRequestWake(void (*wake)());
// The request waiting (a hang-up or SIGTERM before Ctrl+C), which is then gone;
// None when there is none.
EndRequest TakeEndRequest();

// Ends the program as the request would have: the cleanups, then the
// signal's default action (a gone terminal ends with status 1).
[[noreturn]] void EndAsRequested(EndRequest request);

}  // namespace pn
