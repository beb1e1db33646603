// An in-memory console with scripted input, for screen tests.
//
// Scripted events are delivered one by one as the program waits for input.
// TypeAhead puts events in front that count as typed before the wait.
// A scripted check runs when the program next waits, so a test can look at
// the screen between keys.
#pragma once

#include <deque>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/console.h"
#include "platform/signals.h"

namespace pn {

// Thrown when the program waits for input and the script has nothing left;
// it ends the screen under test instead of hanging the test.
struct ScriptExhausted : std::runtime_error {
  ScriptExhausted() : std::runtime_error("the input script is exhausted") {}
};

class MemoryConsole : public Console {
 public:
  using Check = std::function<void(const MemoryConsole&)>;

  MemoryConsole();

  // Script.
  MemoryConsole& Key(std::uint8_t code, bool extended = false);
  MemoryConsole& Text(std::string_view characters);   // one key per character
  MemoryConsole& Paste(std::string_view characters);  // as a terminal delivers a paste
  MemoryConsole& Click(int column, int row);          // button down and up on one cell
  MemoryConsole& ButtonDown(int column, int row);
  MemoryConsole& ButtonUp(int column, int row);
  MemoryConsole& EndRequested(EndRequest request);  // Ctrl+C, a hang-up, SIGTERM
  MemoryConsole& Then(Check check);                 // runs when the program next waits
  MemoryConsole& TypeAhead(std::uint8_t code, bool extended = false);
  bool ScriptDone() const { return script_.empty(); }

  void SetMouse(bool present) { mouse_ = present; }
  int Tones() const { return tones_; }
  int Waits() const { return waits_; }
  int Presents() const { return presents_; }

  // Reading the screen. Characters are the raw code page 437 bytes.
  std::string TextAt(int column, int row, int length) const;
  std::string RowText(int row) const;  // the whole 80-character row
  std::uint8_t Attribute(int column, int row) const { return CellAt(column, row).attribute; }
  std::uint8_t Foreground(int column, int row) const { return Attribute(column, row) & 0x0F; }
  std::uint8_t Background(int column, int row) const { return Attribute(column, row) >> 4; }
  std::string Dump() const;  // all 25 rows, for failure messages

  // A rectangle, corners included, as the screen shows it: each row's glyphs
  // in UTF-8, rows joined by '\n', so a test reads like the screen
  // (EXPECT_EQ(Region(1, 4, 80, 6), "╔═══…")).
  std::string Region(int x1, int y1, int x2, int y2) const;
  // The colours of the same rectangle in the same layout: one character per
  // cell, the one the legend gives its attribute (background * 16 +
  // foreground); '?' for an attribute the legend lacks.
  using Legend = std::vector<std::pair<std::uint8_t, char>>;
  std::string AttributeMap(int x1, int y1, int x2, int y2, const Legend& legend) const;

  // Console.
  bool EventWaiting() override;
  InputEvent WaitEvent() override;
  bool HasMouse() const override { return mouse_; }
  void Tone() override { ++tones_; }
  void Present() override { ++presents_; }

 private:
  // A step is a check when it holds one, otherwise an event.
  struct Step {
    InputEvent event;
    Check check;
  };
  std::deque<Step> script_;
  std::deque<InputEvent> typedAhead_;
  bool mouse_ = true;
  int tones_ = 0;
  int waits_ = 0;
  int presents_ = 0;
};

// Installs a fresh memory console for the lifetime of the object.
class ScopedMemoryConsole {
 public:
  ScopedMemoryConsole() { SetActiveConsole(&console_); }
  ~ScopedMemoryConsole() { SetActiveConsole(nullptr); }
  ScopedMemoryConsole(const ScopedMemoryConsole&) = delete;
  ScopedMemoryConsole& operator=(const ScopedMemoryConsole&) = delete;
  MemoryConsole& operator*() { return console_; }
  MemoryConsole* operator->() { return &console_; }

 private:
  MemoryConsole console_;
};

}  // namespace pn
