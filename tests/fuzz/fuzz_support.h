// What every fuzz target shares: the program's arithmetic, an in-memory
// console, a scratch drive C: to put the input on, and a check that stops the
// run with a message when a property fails.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace pn {
class MemoryConsole;
}

namespace pn::fuzz {

// Once per process: truncating arithmetic, the in-memory console with the
// toolkit started on it, and the scratch drive as the current drive C:.
void SetUp();

// A console with an empty script and a blank screen, made the active one.
MemoryConsole& NewConsole();

// The scratch drive's host root; files written below it ("hlp/X.DOC").
const std::filesystem::path& DriveRoot();
void WriteFile(const std::string& relativePath, std::string_view bytes);

// The drive table back to the scratch drive alone, current at its root.
void ResetDrives();

// Reports the failed property and aborts, which libFuzzer records as a crash.
[[noreturn]] void Fail(std::string_view what, std::string_view detail = {});
inline void Check(bool holds, std::string_view what, std::string_view detail = {}) {
  if (!holds) Fail(what, detail);
}

// Printable form of bytes for failure messages.
std::string Escaped(std::string_view bytes);

// Takes bytes from the front of the input, for targets that need a few
// parameters before the data itself.
class InputReader {
 public:
  InputReader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  std::uint8_t Byte() { return position_ < size_ ? data_[position_++] : 0; }
  std::string_view Rest() const {
    return {reinterpret_cast<const char*>(data_) + position_, size_ - position_};
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t position_ = 0;
};

}  // namespace pn::fuzz

#include <array>

#include "platform/console.h"

namespace pn::fuzz {

using Screen = std::array<Cell, kScreenColumns * kScreenRows>;

// Every cell of the active console.
inline Screen Snapshot() {
  Screen screen;
  for (int row = 1; row <= kScreenRows; ++row)
    for (int column = 1; column <= kScreenColumns; ++column)
      screen[(row - 1) * kScreenColumns + column - 1] = ActiveConsole().CellAt(column, row);
  return screen;
}

// The first cell outside the rectangle (1-based, inclusive) in which two
// screens differ, as "column,row"; empty when there is none.
inline std::string DifferenceOutside(const Screen& a, const Screen& b, int x1, int y1, int x2,
                                     int y2) {
  for (int row = 1; row <= kScreenRows; ++row)
    for (int column = 1; column <= kScreenColumns; ++column) {
      if (column >= x1 && column <= x2 && row >= y1 && row <= y2) continue;
      const int i = (row - 1) * kScreenColumns + column - 1;
      if (!(a[i] == b[i])) return std::to_string(column) + "," + std::to_string(row);
    }
  return {};
}
inline std::string Difference(const Screen& a, const Screen& b) {
  return DifferenceOutside(a, b, 0, 0, -1, -1);
}

}  // namespace pn::fuzz
