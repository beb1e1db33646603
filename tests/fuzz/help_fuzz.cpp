// Help pages on any bytes: preparing a page leaves every line within the
// width and each link's text where the link says it is, in text order; the
// viewer, driven through the links and pages, shows nothing but help pages
// (a file outside the help directory never appears), leaves with Esc, gives
// back the screen it found and takes off the block stack what it put there.
#include <cstring>
#include <string>

#include "platform/memory_console.h"
#include "shell/help.h"
#include "tests/fuzz/fuzz_support.h"
#include "ui/block_stack.h"
#include "ui/input.h"
#include "ui/list_box.h"
#include "ui/screen.h"

namespace pn {
namespace {

constexpr std::string_view kSecret = "SECRET-MARKER";
constexpr int kWidth = 79 - 19 + 1;

void CheckPrepared(const std::string& file) {
  RowList lines;
  InitList(lines);
  if (!LoadList(lines, file)) return;
  HelpLink* links = PrepareHelpLines(lines, kWidth);
  const Row* row = lines.head;
  std::size_t lastColumn = 0;
  for (const HelpLink* link = links; link != nullptr; link = link->next) {
    fuzz::Check(link->selected == (link == links), "not exactly the first link selected");
    while (row != nullptr && row != link->row) {
      row = row->next;
      lastColumn = 0;
    }
    fuzz::Check(row != nullptr, "links out of text order, or on no line");
    fuzz::Check(link->column >= lastColumn, "links of a line out of order");
    lastColumn = link->column + link->length;
    const std::string_view text = TextOf({reinterpret_cast<const char*>(row->data), row->length});
    if (link->column >= text.size()) continue;  // cut off by the width
    const std::size_t shown = std::min<std::size_t>(
        {link->length, text.size() - link->column, link->caption.view().size()});
    fuzz::Check(text.substr(link->column, shown) == link->caption.view().substr(0, shown),
                "a link's text is not where the link says", fuzz::Escaped(text));
  }
  for (const Row* r = lines.head; r != nullptr; r = r->next) {
    const std::string_view text = TextOf({reinterpret_cast<const char*>(r->data), r->length});
    fuzz::Check(text.size() <= static_cast<std::size_t>(kWidth),
                "a prepared line beyond the width");
  }
  FreeHelpLinks(links);
  FreeList(lines);
}

// The marker is looked for by a hash of every window of its length: comparing
// the text itself would teach the fuzzer to write the marker into its pages.
std::uint64_t WindowHash(std::string_view text) {
  std::uint64_t hash = 1469598103934665603ull;
  for (unsigned char c : text) hash = (hash ^ c) * 1099511628211ull;
  return hash;
}

void NoSecretOnScreen(const MemoryConsole& console) {
  static const std::uint64_t secret = WindowHash(kSecret);
  for (int row = 1; row <= kScreenRows; ++row) {
    const std::string text = console.RowText(row);
    for (std::size_t at = 0; at + kSecret.size() <= text.size(); ++at)
      if (WindowHash(std::string_view(text).substr(at, kSecret.size())) == secret)
        fuzz::Fail("the viewer showed a file from outside the help directory", console.Dump());
  }
}

}  // namespace
}  // namespace pn

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace pn;
  fuzz::SetUp();
  static bool filesWritten = false;
  if (!filesWritten) {
    filesWritten = true;
    fuzz::WriteFile("hlp/000INDEX.DOC",
                    "Index\r\n^\"Fuzzed page\",hlp\\FUZZ.DOC and ^\"other\",hlp\\OTHER.DOC \r\n");
    fuzz::WriteFile("hlp/OTHER.DOC", "Another page ^\"back\",hlp\\FUZZ.DOC \r\n");
    // Files that are no help topics, each naming itself on its first line.
    fuzz::WriteFile("SECRET.DOC", std::string(kSecret) + "\r\n");
    fuzz::WriteFile("hlp/sub/SECRET.DOC", std::string(kSecret) + "\r\n");
    fuzz::WriteFile("SECRET", std::string(kSecret) + "\r\n");
  }
  fuzz::WriteFile("hlp/FUZZ.DOC", std::string_view(reinterpret_cast<const char*>(data), size));
  CheckPrepared("hlp\\FUZZ.DOC");

  MemoryConsole& console = fuzz::NewConsole();
  const fuzz::Screen before = fuzz::Snapshot();
  const std::uint8_t steps[][2] = {{key::kTab, 0},   {key::kDown, 1},  {key::kEnd, 1},
                                   {key::kPgDn, 1},  {key::kEnter, 0}, {key::kTab, 0},
                                   {key::kEnter, 0}, {key::kHome, 1},  {key::kEnter, 0},
                                   {key::kPgUp, 1},  {key::kF1, 1},    {key::kEsc, 0}};
  for (const auto& step : steps) console.Then(NoSecretOnScreen).Key(step[0], step[1] != 0);

  const char sentinel[] = "sentinel";
  PushBlock(sentinel, sizeof sentinel);
  RunHelpDialogue(19, 11, 79, 24, "Help", kBrown, kYellow, kHelpIndexFile, "hlp\\FUZZ.DOC");
  char back[sizeof sentinel] = {};
  PopBlock(back, sizeof back);
  fuzz::Check(std::memcmp(back, sentinel, sizeof back) == 0, "the viewer left blocks on the stack");
  if (!(fuzz::Snapshot() == before))
    fuzz::Fail("the viewer did not restore the screen", fuzz::Difference(before, fuzz::Snapshot()));
  return 0;
}
