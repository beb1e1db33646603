// The pages of a printout: plain text of at most 80 columns, a page break
// every 60 lines, the model's title and the page number at the top of each
// page. Texts are UTF-8, a column per glyph.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace pn {

constexpr std::size_t kPrintColumns = 80;
constexpr std::size_t kPageLines = 60;  // the heading and its blank line included

// The columns a UTF-8 text takes: one per glyph.
std::size_t columnsOf(std::string_view text);

// The lines, none wider than `columns`: a longer one breaks at the last blank
// that fits (or at the width when none does), and what follows goes on the
// next line indented as the line was, two more.
std::vector<std::string> fitLines(const std::vector<std::string>& lines,
                                  std::size_t columns = kPrintColumns);

// The printout: the lines fitted, in pages of kPageLines lines. Each page
// starts with the title and "Page n" at the right margin, then a blank line;
// a form feed (which makes a printer eject the page) starts every page but the
// first. Blank lines at the top of a page are dropped; every line ends "\n".
std::string paginate(std::string_view title, const std::vector<std::string>& lines);

}  // namespace pn
