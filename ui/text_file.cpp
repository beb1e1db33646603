#include "ui/text_file.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include "platform/command_line.h"
#include "platform/dos.h"
#include "platform/memory.h"
#include "ui/strings.h"

namespace pn {

namespace {

constexpr std::uint8_t kLineFeed = 10;
constexpr std::uint8_t kCarriageReturn = 13;
constexpr std::uint8_t kEndOfFile = 26;  // ^Z
constexpr std::size_t kSwitchLine = 81;
constexpr std::size_t kArgumentLength = 80;

struct Switch {
  char key[3] = {};  // upper case; a shorter key ends with a NUL inside the field
  char* value = nullptr;
  std::uint16_t valueLength = 0;
  Switch* next = nullptr;
};

Switch* firstSwitch = nullptr;
Switch* lastSwitch = nullptr;

char Upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// The key's first 3 characters in capitals; returns how many there are.
std::size_t UpperKey(std::string_view key, char (&out)[3]) {
  const std::size_t length = std::min<std::size_t>(key.size(), 3);
  for (std::size_t i = 0; i < length; ++i) out[i] = Upper(key[i]);
  return length;
}

std::string_view KeyOf(const Switch& entry) {
  return {entry.key, static_cast<std::size_t>(std::find(entry.key, entry.key + 3, '\0') - entry.key)};
}

// The switch whose stored key equals `key` (already in capitals) as a whole.
Switch* FindSwitch(std::string_view key) {
  for (Switch* entry = firstSwitch; entry != nullptr; entry = entry->next)
    if (KeyOf(*entry) == key) return entry;
  return nullptr;
}

bool StartText(TextFile& file, std::optional<int> handle) {
  file.handle = handle.value_or(-1);
  file.position = 0;
  file.count = 0;
  file.lastBlock = false;
  return handle.has_value();
}

}  // namespace

// --- Text files.

bool OpenText(TextFile& file, std::string_view fileName) {
  return StartText(file, dos::OpenForReading(fileName));
}

bool CreateText(TextFile& file, std::string_view fileName) {
  return StartText(file, dos::CreateFile(fileName));
}

bool ReadLine(TextFile& file, std::span<char> line) {
  std::size_t length = 0;
  const auto finish = [&](bool result) {
    if (length < line.size()) line[length] = '\0';
    return result;
  };
  bool crSeen = false;
  for (;;) {
    if (file.position == 0) {
      std::size_t got = 0;
      if (!dos::ReadBlock(file.handle, std::as_writable_bytes(std::span(file.buffer)), got)) got = 0;
      file.lastBlock = got < sizeof file.buffer;
      if (got == 0) return finish(length > 0);
      file.count = static_cast<std::uint16_t>(got + 1);
      file.position = 1;
    }
    const std::uint8_t byte = file.buffer[file.position - 1];
    ++file.position;
    bool lineEndsHere = false;
    if (file.position == file.count) {
      file.position = 0;
      lineEndsHere = file.lastBlock;
    }
    if (byte == kLineFeed) {
      if (crSeen) return finish(true);
    } else if (byte == kCarriageReturn) {
      crSeen = true;
    } else if (byte == kEndOfFile) {
      length = 0;
      return finish(false);
    } else {
      if (length < line.size()) line[length++] = static_cast<char>(byte);
      crSeen = false;
    }
    if (lineEndsHere) return finish(true);
  }
}

void WriteLine(TextFile& file, std::string_view text) {
  std::uint8_t block[256];
  const std::size_t length = std::min<std::size_t>(text.size(), sizeof block - 2);
  std::memcpy(block, text.data(), length);
  block[length] = kCarriageReturn;
  block[length + 1] = kLineFeed;
  dos::WriteBlock(file.handle, std::as_bytes(std::span(block, length + 2)));
}

void CloseText(TextFile& file) {
  if (file.handle >= 0) dos::CloseFile(file.handle);
  file.handle = -1;
  file.position = 0;
}

// --- Switches.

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
    Assign(Argument(i).substr(0, kArgumentLength), argument);
    AddSwitch(TextOf(argument));
  }
}

void AddSwitch(std::string_view text) {
  if (!MemoryAvailable(text.size() + 13)) return;
  if (text.size() < 2 || text[0] != '/' || text[1] == ' ') return;
  const std::string_view rest = text.substr(1);
  const std::size_t equals = rest.find('=');
  const std::string_view keyText = rest.substr(0, std::min<std::size_t>(equals, 3));
  std::string_view value = equals == std::string_view::npos ? std::string_view{} : rest.substr(equals + 1);
  if (value.empty()) value = "ON";
  value = value.substr(0, UINT16_MAX);

  char key[3] = {};
  const std::size_t keyLength = UpperKey(keyText, key);
  if (FindSwitch({key, keyLength}) != nullptr) return;

  Switch* entry = NewRecord<Switch>();
  if (entry == nullptr) return;
  entry->value = static_cast<char*>(AllocateBlock(value.size()));
  if (entry->value == nullptr) {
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
  lastSwitch = nullptr;
}

// --- Drives and directories.

char GetDrive() {
  const int drive = dos::CurrentDrive();
  return drive >= 1 ? static_cast<char>('A' + drive - 1) : '\0';
}

void SelectDrive(char drive, bool& ok) {
  const char letter = Upper(drive);
  ok = false;
  if (letter < 'A' || letter > 'Z') return;
  const int number = letter - 'A' + 1;
  const int drives = dos::SelectDrive(number);
  // The count alone would call a gap in the drive letters a success.
  ok = number <= drives && dos::LastIoResult() == dos::IoResult::Ok;
}

void GetDir(char drive, std::span<char> path) {
  const char letter = Upper(drive);
  const int number = (letter >= 'A' && letter <= 'Z') ? letter - 'A' + 1 : 0;
  Assign(dos::CurrentDirectory(number), path);
}

void ChangeDir(std::string_view path, bool& ok) { ok = dos::ChangeDirectory(path); }

void MakeDir(std::string_view path, bool& ok) { ok = dos::MakeDirectory(path); }

}  // namespace pn
