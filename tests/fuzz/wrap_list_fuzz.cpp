// WrapList on any rows and widths: see wrap_properties.h for what a re-flow
// must keep.
#include <string>

#include "tests/fuzz/fuzz_support.h"
#include "tests/fuzz/wrap_properties.h"
#include "ui/row_list.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace pn;
  fuzz::InputReader input(data, size);
  const std::size_t width = 2 + input.Byte() % 119;
  // Rows are separated by LF and hold at most 160 characters, as advice lines do.
  fuzz::Rows rows;
  std::string_view rest = input.Rest();
  while (!rest.empty() || rows.empty()) {
    const std::size_t end = std::min(rest.find('\n'), rest.size());
    std::string row(rest.substr(0, std::min<std::size_t>(end, 160)));
    for (char& c : row) c = c == '\0' ? ' ' : c;  // a row's text ends at its NUL
    rows.push_back(row);
    rest.remove_prefix(end < rest.size() ? end + 1 : end);
    if (rest.empty()) break;
  }
  RowList list;
  InitList(list);
  for (const std::string& row : rows) fuzz::Check(AddTextRow(list, row), "no row made");
  WrapList(list, static_cast<int>(width));
  fuzz::CheckListWellFormed(list);
  fuzz::CheckReflow(rows, fuzz::RowTexts(list), width);
  FreeList(list);
  return 0;
}
