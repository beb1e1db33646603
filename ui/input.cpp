#include "ui/input.h"

#include <algorithm>
#include <string>

#include "platform/console.h"

namespace pn {

namespace {

struct PushedKey {
  std::uint8_t code = 0;
  bool extended = false;
};

constexpr int kQueueSize = 15;

struct KeyQueue {
  PushedKey keys[kQueueSize];
  int read = 0;
  int write = 0;
  bool full = false;
  bool Empty() const { return read == write && !full; }
};

InputState state;
KeyQueue queue;
// The left button as the last mouse event left it; a press that began before
// a wait still clicks when it is released during the wait.
bool buttonHeld = false;

void NoteMouse(const InputEvent& event) {
  if (event.kind == InputEvent::Kind::ButtonDown) buttonHeld = true;
  if (event.kind == InputEvent::Kind::ButtonUp) buttonHeld = false;
}

// Keys typed before the call are dropped; mouse events only update the button.
void DiscardTypeAhead(Console& console) {
  while (console.EventWaiting()) NoteMouse(console.WaitEvent());
}

// The next key, or a left click (code 0, extended, with its cell) when a
// mouse is present: a release after a press seen in this wait. A key that
// arrives while the button is held cancels the click.
std::uint8_t AwaitEvent(Console& console) {
  if (state.mousePresent) state.mouseClick = false;
  bool pressedSeen = buttonHeld;
  for (;;) {
    const InputEvent event = console.WaitEvent();
    if (event.kind == InputEvent::Kind::Key) {
      state.extended = event.extended;
      return event.code;
    }
    NoteMouse(event);
    if (!state.mousePresent) continue;
    if (event.kind == InputEvent::Kind::ButtonDown) {
      pressedSeen = true;
    } else if (pressedSeen) {
      state.mouseColumn = std::clamp(event.column, 1, kScreenColumns);
      state.mouseRow = std::clamp(event.row, 1, kScreenRows);
      state.mouseClick = true;
      state.extended = true;
      return key::kMouseClick;
    }
  }
}

}  // namespace

InputState& Input() { return state; }

void InputInit() {
  state = InputState{};
  queue = KeyQueue{};
  buttonHeld = false;
}

void DetectMouse() { state.mousePresent = ActiveConsole().HasMouse(); }

std::uint8_t ReadKey() {
  Console& console = ActiveConsole();
  DiscardTypeAhead(console);
  if (!queue.Empty()) {
    const PushedKey pushed = queue.keys[queue.read];
    queue.read = (queue.read + 1) % kQueueSize;
    queue.full = false;
    state.extended = pushed.extended;
    return pushed.code;
  }
  state.extended = false;
  const std::uint8_t code = AwaitEvent(console);
  if (code == 30 && !state.extended) return key::kEnter;  // Ctrl+^
  return code;
}

void PushKey(std::uint8_t code, bool extended) {
  if (queue.full) return;
  queue.keys[queue.write] = PushedKey{code, extended};
  queue.write = (queue.write + 1) % kQueueSize;
  queue.full = queue.write == queue.read;
}

}  // namespace pn
