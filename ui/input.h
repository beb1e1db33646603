// Keyboard and mouse: ReadKey and the input state shared with every screen.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/key_codes.h"
#include "platform/signals.h"

namespace pn {

// Shared input state, read by callers right after ReadKey or RunListBox.
struct InputState {
  bool extended = false;    // the last code is a scan code (or a click)
  bool mouseClick = false;  // the last event was a left click
  int mouseColumn = 1;      // text cell of the last click
  int mouseRow = 1;
  bool mousePresent = false;
  bool pasted = false;  // the last key is a character of a paste
  // The last key was undo or redo (key::kUndo, key::kRedo), else 0.
  std::uint8_t historyKey = 0;
};
InputState& Input();

void InputInit();
void DetectMouse();
// Every key typed is kept, in order, also those typed while the program was
// busy. Pasted characters come only to an entry field (PasteTarget); anywhere
// else a paste is dropped, so it never runs commands.
std::uint8_t ReadKey();
void PushKey(std::uint8_t code, bool extended);
// For work that goes on while keys may come: a key (or click) typed so far,
// as ReadKey gives it, without waiting. FALSE when there is none yet.
bool PollKey(std::uint8_t& code);

// While one exists, ReadKey delivers the characters of a paste (with the
// pasted flag set) instead of dropping them.
class PasteTarget {
 public:
  PasteTarget();
  ~PasteTarget();
  PasteTarget(const PasteTarget&) = delete;
  PasteTarget& operator=(const PasteTarget&) = delete;
};
// Drops what is left of the paste being read (the field is full).
void EndPaste();

// Where the program keeps an edit history: Ctrl+U and Ctrl+R (typed, not
// pasted) come as the extended keys key::kUndo and key::kRedo. Off at start.
void UseHistoryKeys(bool on);

// Where an edit may have ended: the list box calls it before it hands a row to
// its key or edit procedure, and so do screens between their fields. It runs
// the check the program set (recording the edit), if any.
void SetEditCheckpoint(std::function<void()> checkpoint);
void EditCheckpoint();

// Runs once when the program next waits for a key, after whatever the screen
// drew before that wait (a note on the prompt line that its prompt would
// otherwise cover).
void AtNextWait(std::function<void()> action);

// Ctrl+C, a closed terminal and SIGTERM. While a handler is set they come to
// it where the program waits for a key, instead of ending the program at once
// wherever it is: the handler answers true to end the program as the request
// would have, false to go on reading keys. A request of the kind the handler
// is still busy with (Ctrl+C while its question is open) is dropped. Without
// a handler a request ends the program.
using EndRequestHandler = std::function<bool(EndRequest)>;
void SetEndRequestHandler(EndRequestHandler handler);

}  // namespace pn
