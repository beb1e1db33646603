// What a re-flow must keep: the paragraphs (a blank row ends one and appears
// nowhere else), every word in order, words shorter than the width whole, and
// every row shorter than the width.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "tests/fuzz/fuzz_support.h"
#include "ui/row_list.h"
#include "ui/strings.h"

namespace pn::fuzz {

using Rows = std::vector<std::string>;

inline Rows RowTexts(const RowList& list) {
  Rows rows;
  for (const Row* row = list.head; row != nullptr; row = row->next) {
    const char* text = reinterpret_cast<const char*>(row->data);
    rows.emplace_back(text == nullptr ? std::string_view() : TextOf({text, row->length}));
  }
  return rows;
}

// Links both ways, head and tail, and a current row that is in the list.
inline void CheckListWellFormed(const RowList& list) {
  const Row* previous = nullptr;
  bool currentSeen = list.current == nullptr;
  std::size_t count = 0;
  for (const Row* row = list.head; row != nullptr; row = row->next) {
    Check(row->prev == previous, "row list: a prev link does not point back");
    Check(++count < 1000000, "row list: a cycle");
    currentSeen = currentSeen || row == list.current;
    previous = row;
  }
  Check(list.tail == previous, "row list: the tail is not the last row");
  Check(currentSeen, "row list: the current row is not in the list");
}

inline bool Blank(std::string_view row) {
  return row.find_first_not_of(' ') == std::string_view::npos;
}

// The words of each paragraph, and how many blank rows there are.
inline std::vector<Rows> Paragraphs(const Rows& rows, std::size_t& blankRows) {
  std::vector<Rows> paragraphs(1);
  blankRows = 0;
  for (const std::string& row : rows) {
    if (Blank(row)) {
      ++blankRows;
      paragraphs.emplace_back();
      continue;
    }
    std::size_t at = 0;
    while ((at = row.find_first_not_of(' ', at)) != std::string::npos) {
      const std::size_t end = std::min(row.find(' ', at), row.size());
      paragraphs.back().push_back(row.substr(at, end - at));
      at = end;
    }
  }
  return paragraphs;
}

inline std::string Listed(const Rows& rows) {
  std::string text;
  for (const std::string& row : rows) text += "[" + Escaped(row) + "]\n";
  return text;
}

// `before` are the rows as given (each at most 160 characters), `after` the
// re-flowed rows at `width` (2 to 160).
inline void CheckReflow(const Rows& before, const Rows& after, std::size_t width) {
  // The rows are listed only when a property fails: building them each time
  // would cost more than the re-flow.
  const auto check = [&](bool holds, std::string_view what) {
    if (holds) return;
    Fail(what, "before:\n" + Listed(before) + "after:\n" + Listed(after) + "width " +
                   std::to_string(width));
  };
  std::size_t blankBefore = 0, blankAfter = 0;
  const std::vector<Rows> in = Paragraphs(before, blankBefore);
  const std::vector<Rows> out = Paragraphs(after, blankAfter);
  check(blankBefore == blankAfter, "re-flow: blank rows added or lost");
  for (std::size_t i = 0; i < after.size(); ++i) {
    check(after[i].size() < width, "re-flow: a row is not shorter than the width");
    // Only an empty row marks a paragraph's end; a row of blanks is a fault.
    check(after[i].empty() || !Blank(after[i]), "re-flow: a row of blanks");
  }
  for (std::size_t p = 0; p < in.size(); ++p) {
    const Rows& words = in[p];
    const Rows& got = out[p];
    std::size_t j = 0;
    for (const std::string& word : words) {
      if (word.size() < width) {
        check(j < got.size() && got[j] == word, "re-flow: a word lost, changed or moved");
        ++j;
        continue;
      }
      // A word too long for any row is cut into pieces on consecutive rows.
      std::string joined;
      while (joined.size() < word.size() && j < got.size()) joined += got[j++];
      check(joined == word, "re-flow: a long word not cut into whole pieces");
    }
    check(j == got.size(), "re-flow: words added");
  }
}

}  // namespace pn::fuzz
