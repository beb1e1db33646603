#include "platform/memory_console.h"

#include "platform/cp437.h"

namespace pn {

MemoryConsole::MemoryConsole() {
  for (auto& row : cells_)
    for (auto& cell : row) cell = Cell{' ', 0x07};
}

MemoryConsole& MemoryConsole::Key(std::uint8_t code, bool extended) {
  script_.push_back(Step{InputEvent{InputEvent::Kind::Key, code, extended, 1, 1}, {}});
  return *this;
}

MemoryConsole& MemoryConsole::Text(std::string_view characters) {
  for (char c : characters) Key(static_cast<std::uint8_t>(c));
  return *this;
}

MemoryConsole& MemoryConsole::Paste(std::string_view characters) {
  script_.push_back(Step{InputEvent{InputEvent::Kind::PasteStart, 0, false, 1, 1}, {}});
  Text(characters);
  script_.push_back(Step{InputEvent{InputEvent::Kind::PasteEnd, 0, false, 1, 1}, {}});
  return *this;
}

MemoryConsole& MemoryConsole::Click(int column, int row) {
  return ButtonDown(column, row).ButtonUp(column, row);
}

MemoryConsole& MemoryConsole::ButtonDown(int column, int row) {
  script_.push_back(Step{InputEvent{InputEvent::Kind::ButtonDown, 0, false, column, row}, {}});
  return *this;
}

MemoryConsole& MemoryConsole::ButtonUp(int column, int row) {
  script_.push_back(Step{InputEvent{InputEvent::Kind::ButtonUp, 0, false, column, row}, {}});
  return *this;
}

MemoryConsole& MemoryConsole::EndRequested(EndRequest request) {
  script_.push_back(Step{
      InputEvent{InputEvent::Kind::EndRequest, static_cast<std::uint8_t>(request), false, 1, 1},
      {}});
  return *this;
}

MemoryConsole& MemoryConsole::Then(Check check) {
  script_.push_back(Step{InputEvent{}, std::move(check)});
  return *this;
}

MemoryConsole& MemoryConsole::TypeAhead(std::uint8_t code, bool extended) {
  typedAhead_.push_back(InputEvent{InputEvent::Kind::Key, code, extended, 1, 1});
  return *this;
}

std::string MemoryConsole::TextAt(int column, int row, int length) const {
  std::string text;
  for (int i = 0; i < length; ++i) text += static_cast<char>(CellAt(column + i, row).character);
  return text;
}

std::string MemoryConsole::RowText(int row) const { return TextAt(1, row, kScreenColumns); }

std::string MemoryConsole::Dump() const {
  std::string all;
  for (int row = 1; row <= kScreenRows; ++row) all += RowText(row) + "\n";
  return all;
}

std::string MemoryConsole::Region(int x1, int y1, int x2, int y2) const {
  std::string text;
  for (int row = y1; row <= y2; ++row) {
    if (row > y1) text += '\n';
    for (int column = x1; column <= x2; ++column) text += Cp437Utf8(CellAt(column, row).character);
  }
  return text;
}

std::string MemoryConsole::AttributeMap(int x1, int y1, int x2, int y2,
                                        const Legend& legend) const {
  std::string map;
  for (int row = y1; row <= y2; ++row) {
    if (row > y1) map += '\n';
    for (int column = x1; column <= x2; ++column) {
      const std::uint8_t attribute = CellAt(column, row).attribute;
      char shown = '?';
      for (const auto& [named, letter] : legend)
        if (named == attribute) shown = letter;
      map += shown;
    }
  }
  return map;
}

bool MemoryConsole::EventWaiting() { return !typedAhead_.empty(); }

InputEvent MemoryConsole::WaitEvent() {
  ++waits_;
  if (!typedAhead_.empty()) {
    InputEvent event = typedAhead_.front();
    typedAhead_.pop_front();
    return event;
  }
  while (!script_.empty()) {
    Step step = std::move(script_.front());
    script_.pop_front();
    if (step.check) {
      step.check(*this);
      continue;
    }
    return step.event;
  }
  throw ScriptExhausted();
}

}  // namespace pn
