#include "platform/terminal_console.h"

#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/cp437.h"
#include "platform/signals.h"
#include "platform/terminal_colors.h"

namespace pn {

namespace {

// ---------------------------------------------------------------------------
// The terminal session. Signal handlers restore the terminal, so everything
// they touch lives here, in plain static storage, and is used only through
// async-signal-safe calls (write, tcsetattr, sigaction, raise).

struct Mode {
  const char* on;
  const char* off;
};

constexpr Mode kModes[] = {
    {"\x1b[?1049h", "\x1b[?1049l"},                        // alternate screen
    {"\x1b[?7l", "\x1b[?7h"},                              // no autowrap: writes stop at the edge
    {"\x1b[?25l", "\x1b[?25h"},                            // cursor hidden until a field shows it
    {"\x1b[?1000h\x1b[?1006h", "\x1b[?1006l\x1b[?1000l"},  // button press and release, SGR form
    {"\x1b[?2004h", "\x1b[?2004l"},                        // a paste marked as one
    // xterm: Alt+key as ESC and the key; the setting found is saved and put back.
    {"\x1b[?1036s\x1b[?1036h", "\x1b[?1036r"},
    {"", "\x1b[0m"},  // the user's colours back
};
constexpr int kModeCount = sizeof kModes / sizeof kModes[0];

// The console's own signals: SIGTSTP, SIGCONT and SIGWINCH. Those that would
// end the program are platform/signals.h's.
constexpr int kHandledSignalCount = 3;

// What the wake-up pipe carries from a signal handler to the wait.
constexpr char kResized = 'W';
constexpr char kResumed = 'R';
constexpr char kEndRequested = 'E';

struct Session {
  bool open = false;
  int input = STDIN_FILENO;
  int output = STDOUT_FILENO;
  termios saved{};
  termios raw{};
  int wakePipe[2] = {-1, -1};
  // The modes switched on, in order; restoring undoes them backwards.
  volatile sig_atomic_t rawInput = 0;
  volatile sig_atomic_t modesOn = 0;
  struct sigaction previous[kHandledSignalCount] {};
  int handled[kHandledSignalCount]{};
  int handledCount = 0;
  // The cursor shape the terminal reported at start ("\x1b[2 q"), put back
  // at the end. Empty when it did not say: the terminal's own shape then
  // stands for the insert cursor and only the overwrite underline is set,
  // so a run that never overwrites leaves the shape alone; `shapeChanged`
  // says the underline is set, and the end then puts the terminal's default
  // back. The Linux console has none of these shapes.
  char cursorShape[16] = {};
  bool cursorShapes = true;
  volatile sig_atomic_t shapeChanged = 0;
};

Session session;

void WriteAll(int fd, const char* bytes, std::size_t length) {
  while (length > 0) {
    const ssize_t written = ::write(fd, bytes, length);
    if (written < 0) {
      if (errno == EINTR) continue;
      if (errno == EAGAIN || errno == EWOULDBLOCK) {
        // Another program on this terminal made it non-blocking: wait for room.
        pollfd room = {fd, POLLOUT, 0};
        ::poll(&room, 1, -1);
        continue;
      }
      return;  // the terminal is gone; nothing more can be shown
    }
    bytes += written;
    length -= static_cast<std::size_t>(written);
  }
}

void WriteText(int fd, const char* text) { WriteAll(fd, text, std::strlen(text)); }

void EnterTerminal() {
  if (::tcsetattr(session.input, TCSAFLUSH, &session.raw) == 0) session.rawInput = 1;
  for (int i = session.modesOn; i < kModeCount; ++i) {
    WriteText(session.output, kModes[i].on);
    session.modesOn = i + 1;
  }
}

void RestoreTerminal() {
  if (session.modesOn > 0) {
    if (session.cursorShape[0] != '\0') WriteText(session.output, session.cursorShape);
    else if (session.shapeChanged) WriteText(session.output, "\x1b[0 q");
    session.shapeChanged = 0;
  }
  while (session.modesOn > 0) {
    session.modesOn = session.modesOn - 1;
    WriteText(session.output, kModes[session.modesOn].off);
  }
  if (session.rawInput) {
    ::tcsetattr(session.input, TCSANOW, &session.saved);
    session.rawInput = 0;
  }
}

void Wake(char reason) {
  if (session.wakePipe[1] >= 0) {
    const ssize_t ignored = ::write(session.wakePipe[1], &reason, 1);
    (void)ignored;  // a full pipe has a wake-up in it already
  }
}

void WakeForEndRequest() { Wake(kEndRequested); }

struct sigaction ActionOf(void (*handler)(int), int flags) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = flags;
  return action;
}

void InstallHandler(int signalNumber, void (*handler)(int), int flags) {
  const struct sigaction action = ActionOf(handler, flags);
  ::sigaction(signalNumber, &action, nullptr);
}

void OnSuspend(int) {
  const int savedErrno = errno;
  RestoreTerminal();
  InstallHandler(SIGTSTP, SIG_DFL, 0);
  sigset_t suspend;
  sigemptyset(&suspend);
  sigaddset(&suspend, SIGTSTP);
  ::sigprocmask(SIG_UNBLOCK, &suspend, nullptr);
  ::raise(SIGTSTP);  // stops here until continued
  InstallHandler(SIGTSTP, OnSuspend, SA_RESTART);
  EnterTerminal();
  Wake(kResumed);
  errno = savedErrno;
}

void OnContinue(int) {
  const int savedErrno = errno;
  Wake(kResumed);
  errno = savedErrno;
}

void OnResize(int) {
  const int savedErrno = errno;
  Wake(kResized);
  errno = savedErrno;
}

// Takes over a signal unless it was ignored when the program started (as
// under nohup), remembering the previous action for when the console closes.
void TakeOver(int signalNumber, const struct sigaction& action) {
  struct sigaction previous {};
  ::sigaction(signalNumber, nullptr, &previous);
  if (!(previous.sa_flags & SA_SIGINFO) && previous.sa_handler == SIG_IGN) return;
  session.handled[session.handledCount] = signalNumber;
  session.previous[session.handledCount] = previous;
  ++session.handledCount;
  ::sigaction(signalNumber, &action, nullptr);
}

void TakeOver(int signalNumber, void (*handler)(int), int flags) {
  TakeOver(signalNumber, ActionOf(handler, flags));
}

void InstallSignalHandlers() {
  CatchEndingSignals();
  AddEndCleanup(RestoreTerminal);
  SetEndRequestWake(WakeForEndRequest);
  session.handledCount = 0;
  TakeOver(SIGTSTP, OnSuspend, SA_RESTART);
  TakeOver(SIGCONT, OnContinue, SA_RESTART);
  TakeOver(SIGWINCH, OnResize, SA_RESTART);
}

void RemoveSignalHandlers() {
  SetEndRequestWake(nullptr);
  RemoveEndCleanup(RestoreTerminal);
  for (int i = 0; i < session.handledCount; ++i)
    ::sigaction(session.handled[i], &session.previous[i], nullptr);
  session.handledCount = 0;
}

void RestoreAtExit() { RestoreTerminal(); }

// Raw input: every key as it is pressed, no echo, no translation, 8-bit
// clean. Ctrl+C and Ctrl+Z keep their signals; Ctrl+\, Ctrl+S, Ctrl+Q and
// Ctrl+V become keys like the other Ctrl+letters.
termios RawMode(const termios& saved) {
  termios raw = saved;
  raw.c_iflag &= ~(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON | IXOFF);
  raw.c_oflag &= ~OPOST;
  raw.c_lflag &= ~(ECHO | ECHONL | ICANON | IEXTEN);
  raw.c_lflag |= ISIG;
  raw.c_cflag &= ~(CSIZE | PARENB);
  raw.c_cflag |= CS8;
  raw.c_cc[VQUIT] = _POSIX_VDISABLE;
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  return raw;
}

bool HasText(const char* text) { return text != nullptr && *text != '\0'; }

// Whether the user's locale says the terminal speaks UTF-8; the program's
// own locale is UTF-8 from now on either way. Numbers keep the C form, so
// that reading and writing them never depends on the user's locale.
bool SetUpUtf8Locale() {
  bool utf8 = false;
  if (std::setlocale(LC_ALL, "") != nullptr) {
    utf8 = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
  } else {
    // A locale that is not installed here still names the terminal's character set.
    utf8 = LocaleNameIsUtf8(std::getenv("LC_ALL")) ||
           (!HasText(std::getenv("LC_ALL")) && LocaleNameIsUtf8(std::getenv("LC_CTYPE"))) ||
           (!HasText(std::getenv("LC_ALL")) && !HasText(std::getenv("LC_CTYPE")) &&
            LocaleNameIsUtf8(std::getenv("LANG")));
  }
  if (!utf8) std::setlocale(LC_ALL, "C.UTF-8");
  std::setlocale(LC_NUMERIC, "C");
  return utf8;
}

// Asks the terminal for its cursor shape (DECRQSS), with a device attributes
// request behind it that every terminal answers, so the wait ends as soon as
// the answers are in. The answers stay in `input` for the decoder, which
// skips them; keys typed meanwhile stay too.
void AskCursorShape(std::string& input) {
  const char* term = std::getenv("TERM");
  if (term != nullptr && std::strncmp(term, "linux", 5) == 0) {
    session.cursorShapes = false;  // no such query there, nor the shapes
    return;
  }
  WriteText(session.output, "\x1bP$q q\x1b\\\x1b[c");
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds{300};
  for (;;) {
    const std::size_t attributes = input.find("\x1b[?");
    if (attributes != std::string::npos && input.find('c', attributes) != std::string::npos) break;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) break;
    pollfd ready = {session.input, POLLIN, 0};
    if (::poll(&ready, 1, static_cast<int>(left.count()) + 1) <= 0) continue;
    char bytes[256];
    const ssize_t got = ::read(session.input, bytes, sizeof bytes);
    if (got <= 0) break;
    input.append(bytes, static_cast<std::size_t>(got));
  }
  const int shape = CursorShapeInReply(input);
  if (shape >= 0)
    std::snprintf(session.cursorShape, sizeof session.cursorShape, "\x1b[%d q", shape);
}

ColorDepth DetectColorDepth(int fd) {
  if (TerminfoColorCount(fd) >= 16) return ColorDepth::Sixteen;
  const char* colorTerm = std::getenv("COLORTERM");
  if (colorTerm != nullptr && *colorTerm != '\0') return ColorDepth::Sixteen;
  return ColorDepth::Eight;
}

InputEvent EndRequestEvent(EndRequest request) {
  return InputEvent{InputEvent::Kind::EndRequest, static_cast<std::uint8_t>(request), false, 1, 1};
}

}  // namespace

bool LocaleNameIsUtf8(const char* name) {
  if (name == nullptr) return false;
  std::string lower;
  for (const char* c = name; *c != '\0'; ++c)
    if (*c != '-') lower += static_cast<char>(std::tolower(static_cast<unsigned char>(*c)));
  return lower.find(".utf8") != std::string::npos;
}

int CursorShapeInReply(std::string_view bytes) {
  const std::size_t start = bytes.find("\x1bP1$r");
  if (start == std::string_view::npos) return -1;
  std::size_t i = start + 5;
  int shape = 0;
  bool digits = false;
  while (i < bytes.size() && bytes[i] >= '0' && bytes[i] <= '9' && shape < 100) {
    shape = shape * 10 + (bytes[i++] - '0');
    digits = true;
  }
  if (!bytes.substr(i).starts_with(" q")) return -1;
  return digits ? shape : 0;
}

const char* TerminalTypeProblem(const char* term) {
  if (term == nullptr || *term == '\0')
    return "this program needs a full-screen terminal, and TERM is not set";
  if (std::strcmp(term, "dumb") == 0)
    return "this program needs a full-screen terminal; this one (TERM=dumb) cannot show one";
  return nullptr;
}

namespace {

// The message in phrases; lines break between them where they can.
std::vector<std::string> TooSmallPhrases(int columns, int rows) {
  return {"The terminal must be at least 80 x 25 characters;",
          "it is " + std::to_string(columns) + " x " + std::to_string(rows) + ".",
          "Please make the window larger to go on."};
}

// Sizes ("80 x 25") hold together as one word.
constexpr char kGlue = '\x01';

std::string GlueSizes(std::string phrase) {
  for (std::size_t at = phrase.find(" x "); at != std::string::npos; at = phrase.find(" x ", at))
    phrase.replace(at, 3, std::string{kGlue, 'x', kGlue});
  return phrase;
}

}  // namespace

std::string TooSmallMessage(int columns, int rows) {
  std::string message;
  for (const std::string& phrase : TooSmallPhrases(columns, rows))
    message += (message.empty() ? "" : " ") + phrase;
  return message;
}

std::unique_ptr<TerminalConsole> OpenTerminalConsole(std::string& whyNot) {
  if (session.open) {
    whyNot = "the terminal is in use by another console";
    return nullptr;
  }
  if (!::isatty(STDIN_FILENO) || !::isatty(STDOUT_FILENO)) {
    whyNot = "this program needs a terminal: its input and output must not be redirected";
    return nullptr;
  }
  if (const char* problem = TerminalTypeProblem(std::getenv("TERM"))) {
    whyNot = problem;
    return nullptr;
  }
  const bool utf8 = SetUpUtf8Locale();
  session.input = STDIN_FILENO;
  session.output = STDOUT_FILENO;
  if (::tcgetattr(session.input, &session.saved) != 0) {
    whyNot = std::string("the terminal settings cannot be read: ") + std::strerror(errno);
    return nullptr;
  }
  if (::pipe2(session.wakePipe, O_CLOEXEC | O_NONBLOCK) != 0) {
    whyNot = std::string("cannot wait for terminal input: ") + std::strerror(errno);
    return nullptr;
  }
  session.raw = RawMode(session.saved);
  session.open = true;

  const std::uint8_t backspace = session.saved.c_cc[VERASE] == 0x08 ? 0x08 : 0x7F;
  std::unique_ptr<TerminalConsole> console(
      new TerminalConsole(DetectColorDepth(session.output), backspace));
  console->utf8_ = utf8;

  static bool exitActionRegistered = false;
  if (!exitActionRegistered) exitActionRegistered = std::atexit(RestoreAtExit) == 0;
  InstallSignalHandlers();
  session.cursorShape[0] = '\0';
  session.cursorShapes = true;
  session.shapeChanged = 0;
  EnterTerminal();
  AskCursorShape(console->input_);
  if (!console->input_.empty()) console->lastInput_ = std::chrono::steady_clock::now();
  console->UpdateSize();
  return console;
}

TerminalConsole::TerminalConsole(ColorDepth depth, std::uint8_t backspaceByte) : depth_(depth) {
  decoderOptions_.backspaceByte = backspaceByte;
  for (auto& row : cells_)
    for (auto& cell : row) cell = Cell{' ', 0x07};
}

TerminalConsole::~TerminalConsole() {
  RestoreTerminal();
  RemoveSignalHandlers();
  for (int& fd : session.wakePipe) {
    if (fd >= 0) ::close(fd);
    fd = -1;
  }
  session.open = false;
}

void TerminalConsole::Send(const std::string& bytes) {
  WriteAll(session.output, bytes.data(), bytes.size());
}

void TerminalConsole::Tone() { Send("\a"); }

void TerminalConsole::UpdateSize() {
  winsize size{};
  if (::ioctl(session.output, TIOCGWINSZ, &size) == 0 && size.ws_col > 0 && size.ws_row > 0) {
    terminalColumns_ = size.ws_col;
    terminalRows_ = size.ws_row;
  }
  // Whatever was on the terminal may have moved or gone: draw it all again.
  shownValid_ = false;
  tooSmallShown_ = false;
}

std::vector<std::string> TooSmallLines(int columns, int rows) {
  std::vector<std::string> lines;
  std::string line;
  const auto add = [&](const std::string& piece) {
    if (!line.empty() && static_cast<int>(line.size() + 1 + piece.size()) > columns) {
      lines.push_back(line);
      line.clear();
    }
    line += (line.empty() ? "" : " ") + piece;
  };
  for (const std::string& phrase : TooSmallPhrases(columns, rows)) {
    if (static_cast<int>(phrase.size()) <= columns) {
      add(phrase);
      continue;
    }
    // Too long for a line of its own: word by word.
    const std::string glued = GlueSizes(phrase);
    std::size_t start = 0;
    while (start < glued.size()) {
      std::size_t end = glued.find(' ', start);
      if (end == std::string::npos) end = glued.size();
      add(glued.substr(start, end - start));
      start = end + 1;
    }
  }
  if (!line.empty()) lines.push_back(line);
  for (std::string& text : lines) std::replace(text.begin(), text.end(), kGlue, ' ');
  return lines;
}

void TerminalConsole::ShowTooSmall() {
  if (tooSmallShown_) return;
  const std::vector<std::string> lines = TooSmallLines(terminalColumns_, terminalRows_);
  output_ = "\x1b[0m\x1b[?25l\x1b[H\x1b[2J";
  const int top = std::max(1, (terminalRows_ - static_cast<int>(lines.size())) / 2 + 1);
  for (std::size_t i = 0; i < lines.size() && top + static_cast<int>(i) <= terminalRows_; ++i) {
    const int left = std::max(1, (terminalColumns_ - static_cast<int>(lines[i].size())) / 2 + 1);
    output_ += "\x1b[" + std::to_string(top + i) + ";" + std::to_string(left) + "H" + lines[i];
  }
  Send(output_);
  tooSmallShown_ = true;
  shownValid_ = false;
}

void TerminalConsole::Present() {
  // A resume or resize while the program works without reading keys must not
  // wait for the next read: this frame would build on a screen that is gone.
  HandleSignalsReported();
  if (terminalColumns_ < kScreenColumns || terminalRows_ < kScreenRows) {
    ShowTooSmall();
    return;
  }
  TerminalImage wanted = ImageOf(*this);
  const bool reported = session.cursorShape[0] != '\0';
  wanted.ownBlock = !reported;
  wanted.cursorShaped = session.cursorShapes && !leavingCursorShape_ &&
                        (reported || session.shapeChanged || !wanted.cursorBlock);
  if (!utf8_)
    for (auto& line : wanted.cells)
      for (Cell& cell : line) cell.character = Cp437Ascii(cell.character);
  output_.clear();
  if (!shownValid_) pen_ = TerminalPen{};
  RenderFrame(shownValid_ ? &shown_ : nullptr, wanted, depth_, output_, pen_);
  if (!output_.empty()) Send(output_);
  if (!reported && wanted.cursorShaped && wanted.cursorVisible)
    session.shapeChanged = !wanted.cursorBlock;
  shown_ = wanted;
  shownValid_ = true;
}

void TerminalConsole::HandleSignalsReported() {
  char reasons[64];
  ssize_t got;
  bool resized = false;
  while ((got = ::read(session.wakePipe[0], reasons, sizeof reasons)) > 0)
    for (ssize_t i = 0; i < got; ++i)
      resized = resized || reasons[i] == kResized || reasons[i] == kResumed;
  if (resized) UpdateSize();
}

void TerminalConsole::Decode(bool moreMayCome) {
  const DecodedBatch batch = DecodeAll(input_, moreMayCome, decoderOptions_, &paste_);
  input_.erase(0, batch.consumed);
  // While the screen cannot be shown, input is not for it: keys and clicks
  // would act on a screen the user cannot see. A paste's bounds still go
  // through, so that no paste is left open.
  const bool hidden = terminalColumns_ < kScreenColumns || terminalRows_ < kScreenRows;
  for (const InputEvent& event : batch.events) {
    const bool mouse =
        event.kind == InputEvent::Kind::ButtonDown || event.kind == InputEvent::Kind::ButtonUp;
    const bool pasteBound =
        event.kind == InputEvent::Kind::PasteStart || event.kind == InputEvent::Kind::PasteEnd;
    const bool onScreen = !mouse || (event.column >= 1 && event.column <= kScreenColumns &&
                                     event.row >= 1 && event.row <= kScreenRows);
    if (pasteBound || (!hidden && onScreen)) events_.push_back(event);
  }
}

// The terminal's input ended (closed) or failed: the program is told once,
// and from then on every wait ends with it.
void TerminalConsole::InputGone() {
  if (inputGone_) return;
  inputGone_ = true;
  events_.push_front(EndRequestEvent(EndRequest::TerminalGone));
}

void TerminalConsole::ReadInput(std::chrono::milliseconds timeout) {
  // poll skips a negative descriptor: a gone input is not asked again.
  pollfd fds[2] = {{inputGone_ ? -1 : session.input, POLLIN, 0}, {session.wakePipe[0], POLLIN, 0}};
  const int ready = ::poll(fds, 2, static_cast<int>(timeout.count()));
  if (ready < 0 && errno != EINTR) InputGone();
  if (ready > 0 && (fds[1].revents & POLLIN)) HandleSignalsReported();
  if (ready > 0 && (fds[0].revents & (POLLIN | POLLHUP | POLLERR))) {
    char bytes[4096];
    const ssize_t got = ::read(session.input, bytes, sizeof bytes);
    if (got > 0) {
      input_.append(bytes, static_cast<std::size_t>(got));
      lastInput_ = std::chrono::steady_clock::now();
    } else if (got == 0 || (errno != EINTR && errno != EAGAIN)) {
      InputGone();
    }
  }
  // Ctrl+C, a hang-up or SIGTERM goes before the keys typed ahead.
  const EndRequest request = TakeEndRequest();
  if (request != EndRequest::None) events_.push_front(EndRequestEvent(request));
  const auto quiet = std::chrono::steady_clock::now() - lastInput_;
  if (!input_.empty()) Decode(quiet < TimeoutFor(input_, paste_.open));
  if (paste_.open && input_.empty() && quiet >= kPasteQuietTimeout) {
    events_.push_back(InputEvent{InputEvent::Kind::PasteEnd, 0, false, 1, 1});
    paste_ = PasteProgress{};
  }
}

bool TerminalConsole::EventWaiting() {
  ReadInput(std::chrono::milliseconds{0});
  return !events_.empty();
}

InputEvent TerminalConsole::WaitEvent() {
  for (;;) {
    if (events_.empty() && inputGone_) return EndRequestEvent(EndRequest::TerminalGone);
    if (!events_.empty()) {
      const InputEvent event = events_.front();
      events_.pop_front();
      return event;
    }
    Present();
    // With the start of a sequence in hand, wait only until the escape
    // timeout has passed; it then decodes as whatever it is on its own. An
    // open paste waits only until its quiet time is up.
    std::chrono::milliseconds timeout{-1};
    if (!input_.empty() || paste_.open) {
      const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(
          std::chrono::steady_clock::now() - lastInput_);
      const auto limit = input_.empty() ? kPasteQuietTimeout : TimeoutFor(input_, paste_.open);
      timeout =
          std::max(std::chrono::milliseconds{1}, limit - elapsed + std::chrono::milliseconds{1});
    }
    ReadInput(timeout);
  }
}

}  // namespace pn
