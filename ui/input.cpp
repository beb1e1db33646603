#include "ui/input.h"

#include <algorithm>
#include <optional>
#include <string>
#include <utility>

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

// The paste being read, if any, and whether its characters still go to the
// entry field that takes them.
struct PasteState {
  bool open = false;
  bool dropped = false;
};
PasteState paste;
int pasteTargets = 0;

bool historyKeys = false;
std::function<void()> editCheckpoint;
std::function<void()> atNextWait;

EndRequestHandler endRequestHandler;
EndRequest requestBeingHandled = EndRequest::None;

// Hands a request to the handler, which may end the program; without one it ends.
void TakeUpEndRequest(EndRequest request) {
  if (!endRequestHandler) EndAsRequested(request);
  if (request == requestBeingHandled) return;
  const EndRequest outer = requestBeingHandled;
  requestBeingHandled = request;
  const EndRequestHandler handler = endRequestHandler;  // it may set another one
  const bool end = handler(request);
  requestBeingHandled = outer;
  if (end) EndAsRequested(request);
}

// What one event gives: a key, or a left click (code 0, extended, with its
// cell) when a mouse is present and a press was seen before this release;
// nothing for paste marks, dropped pasted characters, presses and end
// requests (which go to their handler). A key that arrives while the button
// is held cancels the click.
std::optional<std::uint8_t> TakeEvent(const InputEvent& event, bool& pressedSeen) {
  switch (event.kind) {
    case InputEvent::Kind::PasteStart: paste = PasteState{true, pasteTargets == 0}; break;
    case InputEvent::Kind::PasteEnd: paste = PasteState{}; break;
    case InputEvent::Kind::Key:
      if (paste.open) {
        paste.dropped = paste.dropped || pasteTargets == 0;
        if (paste.dropped) break;
        state.pasted = true;
      }
      pressedSeen = false;
      state.extended = event.extended;
      if (event.code == 30 && !event.extended) return key::kEnter;  // Ctrl+^
      if (historyKeys && !event.extended && !state.pasted &&
          (event.code == key::kCtrlU || event.code == key::kCtrlR)) {
        state.extended = true;
        return event.code == key::kCtrlU ? key::kUndo : key::kRedo;
      }
      return event.code;
    case InputEvent::Kind::EndRequest:
      TakeUpEndRequest(static_cast<EndRequest>(event.code));
      // The handler may have read keys and clicks of its own.
      if (state.mousePresent) state.mouseClick = false;
      pressedSeen = false;
      break;
    case InputEvent::Kind::ButtonDown: pressedSeen = state.mousePresent; break;
    case InputEvent::Kind::ButtonUp:
      if (!pressedSeen) break;
      pressedSeen = false;
      state.mouseColumn = std::clamp(event.column, 1, kScreenColumns);
      state.mouseRow = std::clamp(event.row, 1, kScreenRows);
      state.mouseClick = true;
      state.extended = true;
      return key::kMouseClick;
  }
  return std::nullopt;
}

// The next key or click; a wait that begins with the button already down
// gives no click for its release.
std::uint8_t AwaitEvent(Console& console) {
  if (state.mousePresent) state.mouseClick = false;
  bool pressedSeen = false;
  if (atNextWait) std::exchange(atNextWait, nullptr)();
  for (;;) {
    if (std::optional<std::uint8_t> code = TakeEvent(console.WaitEvent(), pressedSeen))
      return *code;
  }
}

// A press seen by PollKey whose release has not come yet.
bool polledPress = false;

}  // namespace

InputState& Input() { return state; }

void InputInit() {
  state = InputState{};
  queue = KeyQueue{};
  paste = PasteState{};
}

void DetectMouse() { state.mousePresent = ActiveConsole().HasMouse(); }

namespace {

// A key as read, with the mark of an undo or redo key.
std::uint8_t Noted(std::uint8_t code) {
  state.historyKey = state.extended && (code == key::kUndo || code == key::kRedo) ? code : 0;
  return code;
}

}  // namespace

std::uint8_t ReadKey() {
  state.pasted = false;
  if (!queue.Empty()) {
    const PushedKey pushed = queue.keys[queue.read];
    queue.read = (queue.read + 1) % kQueueSize;
    queue.full = false;
    state.extended = pushed.extended;
    return Noted(pushed.code);
  }
  state.extended = false;
  polledPress = false;
  return Noted(AwaitEvent(ActiveConsole()));
}

bool PollKey(std::uint8_t& code) {
  if (!queue.Empty()) {
    code = ReadKey();
    return true;
  }
  Console& console = ActiveConsole();
  while (console.EventWaiting()) {
    state.pasted = false;
    state.extended = false;
    if (state.mousePresent) state.mouseClick = false;
    if (std::optional<std::uint8_t> taken = TakeEvent(console.WaitEvent(), polledPress)) {
      code = Noted(*taken);
      return true;
    }
  }
  return false;
}

void PushKey(std::uint8_t code, bool extended) {
  if (queue.full) return;
  queue.keys[queue.write] = PushedKey{code, extended};
  queue.write = (queue.write + 1) % kQueueSize;
  queue.full = queue.write == queue.read;
}

PasteTarget::PasteTarget() { ++pasteTargets; }
PasteTarget::~PasteTarget() { --pasteTargets; }

void UseHistoryKeys(bool on) { historyKeys = on; }

void SetEditCheckpoint(std::function<void()> checkpoint) { editCheckpoint = std::move(checkpoint); }

void EditCheckpoint() {
  if (editCheckpoint) editCheckpoint();
}

void AtNextWait(std::function<void()> action) { atNextWait = std::move(action); }

void SetEndRequestHandler(EndRequestHandler handler) {
  endRequestHandler = std::move(handler);
  DeferEndRequests(static_cast<bool>(endRequestHandler));
}

void EndPaste() {
  if (paste.open) paste.dropped = true;
}

}  // namespace pn
