/*
 * Reads text through a 255-byte buffer held in the TextFile and writes each line straight out as
 * one block. ReadLine takes one byte at a time and refills the buffer whenever position is 0, so a
 * line may span blocks. Opening resets that state, and closing drops the handle.
 */
#include "ui/text_file.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include "platform/dos.h"

namespace pn {

namespace {

constexpr std::uint8_t kLineFeed = 10;
constexpr std::uint8_t kCarriageReturn = 13;
constexpr std::uint8_t kEndOfFile = 26;  // ^Z

bool StartText(TextFile& file, std::optional<int> handle) {
  file.handle = handle.value_or(-1);
  file.position = 0;
  file.count = 0;
  file.lastBlock = false;
  return handle.has_value();
}

}  // namespace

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
  // Whether anything stood on the line, kept or not: an unterminated last
  // line counts only when it holds characters, wherever its block ends.
  bool lineStarted = false;
  for (;;) {
    if (file.position == 0) {
      std::size_t got = 0;
      // A failed read counts as the end of the data.
      if (!dos::ReadBlock(file.handle, std::as_writable_bytes(std::span(file.buffer)), got))
        got = 0;
      file.lastBlock = got < sizeof file.buffer;
      if (got == 0) return finish(lineStarted);
      // With 3 bytes read, count is 4: position runs 1, 2, 3 and on reaching 4 goes back to 0,
      // which asks for a refill.
      file.count = static_cast<std::uint16_t>(got + 1);
      file.position = 1;
    }
    const std::uint8_t byte = file.buffer[file.position - 1];
    ++file.position;
    bool dataEndsHere = false;
    if (file.position == file.count) {
      file.position = 0;
      dataEndsHere = file.lastBlock;
    }
    // LF ends a line, after a CR or alone (files written on Linux).
    if (byte == kLineFeed) return finish(true);
    if (byte == kEndOfFile) {
      length = 0;
      return finish(false);
    }
    if (byte != kCarriageReturn) {
      // Characters beyond the capacity are still consumed, so the next call starts on the next
      // line.
      if (length < line.size()) line[length++] = static_cast<char>(byte);
      lineStarted = true;
    }
    if (dataEndsHere) return finish(lineStarted);
  }
}

void WriteLine(TextFile& file, std::string_view text) {
  std::uint8_t block[256];
  // Two bytes stay free for CR and LF, so a text is cut after 254 characters.
  const std::size_t length = std::min<std::size_t>(text.size(), sizeof block - 2);
  std::memcpy(block, text.data(), length);
  block[length] = kCarriageReturn;
  block[length + 1] = kLineFeed;
  dos::WriteBlock(file.handle, std::as_bytes(std::span(block, length + 2)));
}

void CloseText(TextFile& file) {
  // After a failed open or an earlier close the handle is -1, and nothing is closed.
  if (file.handle >= 0) dos::CloseFile(file.handle);
  file.handle = -1;
  file.position = 0;
}

}  // namespace pn
