/*
 * Keeps the switches in a linked list in order of arrival, each with its own allocated copy of the
 * value. Command line and switch files both feed AddSwitch, which ignores malformed texts and
 * repeated keys, so the source read first wins. GetSwitch copies a value out, and FreeSwitches
 * empties the list so that it can be filled again.
 */
#include "ui/switches.h"

#include <algorithm>
#include <cstring>

#include "platform/command_line.h"
#include "platform/memory.h"
#include "ui/strings.h"
#include "ui/text_file.h"

namespace pn {

namespace {

constexpr std::size_t kSwitchLine = 81;
constexpr std::size_t kArgumentLength = 80;

struct Switch {
  char key[3] = {};  // upper case; a shorter key ends with a NUL inside the field
  // Not NUL-terminated: valueLength bounds the text and is also the size handed to FreeBlock.
  char* value = nullptr;
  std::uint16_t valueLength = 0;
  Switch* next = nullptr;
};

Switch* firstSwitch = nullptr;
Switch* lastSwitch = nullptr;

// The key's first 3 characters in capitals; returns how many there are.
std::size_t UpperKey(std::string_view key, char (&out)[3]) {
  const std::size_t length = std::min<std::size_t>(key.size(), 3);
  for (std::size_t i = 0; i < length; ++i) out[i] = AsciiUpper(key[i]);
  return length;
}

// A key of 3 characters has no NUL; the search then stops at the end of the field and gives length
// 3.
std::string_view KeyOf(const Switch& entry) {
  return {entry.key,
          static_cast<std::size_t>(std::find(entry.key, entry.key + 3, '\0') - entry.key)};
}

// The switch whose stored key equals `key` (already in capitals) as a whole.
Switch* FindSwitch(std::string_view key) {
  for (Switch* entry = firstSwitch; entry != nullptr; entry = entry->next)
    if (KeyOf(*entry) == key) return entry;
  return nullptr;
}

}  // namespace

bool ReadSwitchFile(std::string_view fileName) {
  TextFile file;
  if (!OpenText(file, fileName)) return false;
  char line[kSwitchLine];
  while (ReadLine(file, line)) AddSwitch(TextOf(line));
  CloseText(file);
  return true;
}

void ReadCommandSwitches() {
  for (int i = 1; i <= ArgumentCount(); ++i) {
    char argument[kSwitchLine];
    // At most 80 characters go into the 81, which leaves room for the NUL.
    Assign(Argument(i).substr(0, kArgumentLength), argument);
    AddSwitch(TextOf(argument));
  }
}

void AddSwitch(std::string_view text) {
  if (!MemoryAvailable(text.size() + 13)) return;
  if (text.size() < 2 || text[0] != '/' || text[1] == ' ') return;
  const std::string_view rest = text.substr(1);
  const std::size_t equals = rest.find('=');
  // Without "=", equals is npos and the minimum is 3. "/path=C:\X" gives the key text "pat" and
  // the value "C:\X"; "/q" and "/q=" both give "ON".
  const std::string_view keyText = rest.substr(0, std::min<std::size_t>(equals, 3));
  std::string_view value =
      equals == std::string_view::npos ? std::string_view{} : rest.substr(equals + 1);
  if (value.empty()) value = "ON";
  value = value.substr(0, UINT16_MAX);

  char key[3] = {};
  const std::size_t keyLength = UpperKey(keyText, key);
  // Keys are compared after the cut, so "/PATH" and "/PATTERN" count as the same switch, PAT.
  if (FindSwitch({key, keyLength}) != nullptr) return;

  Switch* entry = NewRecord<Switch>();
  if (entry == nullptr) return;
  entry->value = static_cast<char*>(AllocateBlock(value.size()));
  if (entry->value == nullptr) {
    // The record is not linked yet, so the list stays as it was.
    DeleteRecord(entry);
    return;
  }
  std::copy(key, key + 3, entry->key);
  std::memcpy(entry->value, value.data(), value.size());
  entry->valueLength = static_cast<std::uint16_t>(value.size());
  (lastSwitch != nullptr ? lastSwitch->next : firstSwitch) = entry;
  lastSwitch = entry;
}

bool GetSwitch(std::string_view key, std::span<char> value) {
  if (!value.empty()) value[0] = '\0';
  if (key.size() > 3) return false;  // stored keys have at most 3 characters
  char upper[3] = {};
  const Switch* entry = FindSwitch({upper, UpperKey(key, upper)});
  if (entry == nullptr) return false;
  Assign({entry->value, entry->valueLength}, value);
  return true;
}

void FreeSwitches() {
  while (firstSwitch != nullptr) {
    Switch* next = firstSwitch->next;
    FreeBlock(firstSwitch->value, firstSwitch->valueLength);
    DeleteRecord(firstSwitch);
    firstSwitch = next;
  }
  // Left as it was, it would make the next AddSwitch link its entry to a freed record.
  lastSwitch = nullptr;
}

}  // namespace pn
