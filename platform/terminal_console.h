// The console on a real terminal.
//
// The console holds the 80 x 25 cells; this backend only shows them: when the
// program waits for input it sends the cells that changed since the last
// wait, in one write. The screen sits at the top left of a larger terminal; a
// smaller one shows a message instead until it is made large enough.
//
// Opening it switches the terminal to raw input, the alternate screen and
// mouse reports; every mode switched on registers its undo, which runs when
// the console closes, at exit, and before any signal ends the program
// (platform/signals.h). Ctrl+C interrupts and Ctrl+Z suspends as in any
// terminal program; the screen comes back on resume. Where the program defers
// Ctrl+C, a hang-up and SIGTERM, each arrives as an EndRequest event, and so
// does the end of the terminal's input.
#pragma once

#include <chrono>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/console.h"
#include "platform/key_decoder.h"
#include "platform/terminal_render.h"

namespace pn {

class TerminalConsole : public Console {
 public:
  ~TerminalConsole() override;
  TerminalConsole(const TerminalConsole&) = delete;
  TerminalConsole& operator=(const TerminalConsole&) = delete;

  bool EventWaiting() override;
  InputEvent WaitEvent() override;
  bool HasMouse() const override { return true; }
  void Tone() override;

  // Sends the screen now (WaitEvent does this by itself before it blocks).
  void Present() override;

  ColorDepth Depth() const { return depth_; }

  // The program is ending: its last frames leave the cursor shape alone, and
  // the terminal gets back the shape it had.
  void LeaveCursorShape() { leavingCursorShape_ = true; }

 private:
  friend std::unique_ptr<TerminalConsole> OpenTerminalConsole(std::string& whyNot);
  TerminalConsole(ColorDepth depth, std::uint8_t backspaceByte);

  // Reads what the terminal has sent, waiting at most `timeout` (0: not at
  // all, negative: until something comes), and decodes it into events_.
  void ReadInput(std::chrono::milliseconds timeout);
  void Decode(bool moreMayCome);
  void InputGone();
  void HandleSignalsReported();
  void UpdateSize();
  void ShowTooSmall();
  void Send(const std::string& bytes);

  ColorDepth depth_;
  bool utf8_ = true;  // false: glyphs go out as ASCII stand-ins
  KeyDecoderOptions decoderOptions_;
  PasteProgress paste_;
  bool inputGone_ = false;
  std::string input_;  // bytes read but not yet decoded (the start of a sequence)
  std::chrono::steady_clock::time_point lastInput_{};
  std::deque<InputEvent> events_;
  TerminalImage shown_;
  bool shownValid_ = false;  // false: the terminal's contents are not known
  TerminalPen pen_;          // the cursor and colours the last frame left
  int terminalColumns_ = kScreenColumns;
  int terminalRows_ = kScreenRows;
  bool tooSmallShown_ = false;
  bool leavingCursorShape_ = false;
  std::string output_;
};

// Opens the console on the terminal of standard input and output and sets up
// a UTF-8 locale. Returns nullptr, with the reason in `whyNot`, when they are
// not a terminal or a console is open already.
std::unique_ptr<TerminalConsole> OpenTerminalConsole(std::string& whyNot);

// Why the terminal type cannot run a full-screen program (TERM unset,
// empty or "dumb"), or nullptr.
const char* TerminalTypeProblem(const char* term);

// Whether a locale name such as "de_DE.UTF-8" names the UTF-8 character set.
bool LocaleNameIsUtf8(const char* name);

// The cursor shape (DECSCUSR number) in a terminal's reply to the request for
// it, -1 when the bytes hold no such reply.
int CursorShapeInReply(std::string_view bytes);

// The text shown on a terminal smaller than 80 x 25 ...
std::string TooSmallMessage(int columns, int rows);
// ... word-wrapped to its width (a word longer than the width stands alone).
std::vector<std::string> TooSmallLines(int columns, int rows);

}  // namespace pn
