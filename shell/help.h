// The help viewer: pages of the text files in "hlp" with links between them,
// a history to go back through and a jump to the index.
#pragma once

#include <cstdint>
#include <string_view>

#include "ui/list_box.h"
#include "ui/strings.h"

namespace pn {

constexpr std::string_view kHelpIndexFile = "hlp\\000INDEX.DOC";
constexpr std::string_view kHelpIndexTitle = "Help Index";

// The file of a help topic number (the index for numbers without a file).
std::string_view HelpTopicFile(int topic);

// One link of the open page, in text order. In a help file a link is written
// ^"link text",FILE.DOC followed by a blank; preparing a page leaves only the
// link text in the line.
struct HelpLink {
  Row* row = nullptr;        // the line that holds it
  std::uint16_t column = 0;  // 0-based position of the text in that line
  std::uint16_t length = 0;  // of the text in the line (the caption may be cut)
  Text<35> caption;          // the link text, also the title of its page
  Text<35> file;
  bool selected = false;
  HelpLink* next = nullptr;
};

// Removes the link markup from every line, cuts the lines to `width` and
// returns the links in text order (first one selected), allocated with the
// memory check; FreeHelpLinks releases them.
HelpLink* PrepareHelpLines(RowList& lines, int width);
void FreeHelpLinks(HelpLink*& links);

// Shows pages from `firstFile` until the user leaves; the screen is given
// back as it was found.
void RunHelpDialogue(int x1, int y1, int x2, int y2, std::string_view title,
                     std::uint8_t background, std::uint8_t foreground, std::string_view indexFile,
                     std::string_view firstFile);

// Result codes of one page besides Esc, Enter (a link was followed) and F1.
constexpr std::uint8_t kHelpBack = 1;

}  // namespace pn
