#include "report/printout.h"

#include <algorithm>

#include "ui/strings.h"

namespace pn {
namespace {

bool IsContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// The byte offset after the first `columns` glyphs of the text.
std::size_t OffsetOfColumn(std::string_view text, std::size_t columns) {
  std::size_t offset = 0;
  for (std::size_t column = 0; offset < text.size(); ++offset) {
    if (IsContinuationByte(text[offset])) continue;
    if (column++ == columns) break;
  }
  return offset;
}

}  // namespace

std::size_t columnsOf(std::string_view text) {
  return static_cast<std::size_t>(
      std::count_if(text.begin(), text.end(), [](char c) { return !IsContinuationByte(c); }));
}

std::vector<std::string> fitLines(const std::vector<std::string>& lines, std::size_t columns) {
  std::vector<std::string> fitted;
  for (const std::string& whole : lines) {
    std::string_view line = whole;
    const std::size_t indent = std::min(line.find_first_not_of(' '), columns / 2) + 2;
    std::string prefix;
    while (columnsOf(prefix) + columnsOf(line) > columns) {
      const std::size_t room = columns - columnsOf(prefix);
      const std::size_t end = OffsetOfColumn(line, room);
      std::size_t cut = line.substr(0, end + 1).find_last_of(' ');
      if (cut == std::string_view::npos || cut == 0 || IsBlank(line.substr(0, cut))) cut = end;
      std::string piece(line.substr(0, cut));
      piece.erase(piece.find_last_not_of(' ') + 1);
      fitted.push_back(prefix + piece);
      line.remove_prefix(cut);
      line.remove_prefix(std::min(line.size(), line.find_first_not_of(' ')));
      prefix.assign(indent, ' ');
    }
    fitted.push_back(prefix + std::string(line));
  }
  return fitted;
}

std::string paginate(std::string_view title, const std::vector<std::string>& lines) {
  const std::vector<std::string> body = fitLines(lines);
  constexpr std::size_t kBodyLines = kPageLines - 2;
  std::string text;
  std::size_t next = 0;
  for (int page = 1; next < body.size() || page == 1; ++page) {
    while (next < body.size() && IsBlank(body[next])) ++next;
    if (next == body.size() && page > 1) break;
    const std::string number = "Page " + std::to_string(page);
    std::string heading(title.substr(0, OffsetOfColumn(title, kPrintColumns - number.size() - 2)));
    heading.append(kPrintColumns - columnsOf(heading) - number.size(), ' ');
    if (page > 1) text += '\f';
    text += heading + number + "\n\n";
    for (std::size_t row = 0; row < kBodyLines && next < body.size(); ++row)
      text += body[next++] + "\n";
  }
  return text;
}

}  // namespace pn
