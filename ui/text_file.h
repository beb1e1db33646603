// Text files read and written line by line. File names are DOS names,
// resolved by the platform's drive layer.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace pn {

struct TextFile {
  int handle = -1;
  std::uint16_t position = 0;  // next unread byte, from 1; 0: refill first
  std::uint16_t count = 0;     // valid bytes in the buffer plus one
  std::uint8_t buffer[255] = {};
  bool lastBlock = false;
};

// Lines end with LF, alone or after CR; a lone CR is dropped, ^Z ends the file (its
// line is lost), a line longer than the buffer loses its end. The line is
// NUL-terminated unless it fills the buffer.
bool OpenText(TextFile& file, std::string_view fileName);
bool CreateText(TextFile& file, std::string_view fileName);
bool ReadLine(TextFile& file, std::span<char> line);
void WriteLine(TextFile& file, std::string_view text);
void CloseText(TextFile& file);

}  // namespace pn
