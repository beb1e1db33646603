#include "shell/help.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "platform/memory.h"
#include "shell/screen_protocol.h"
#include "ui/block_stack.h"
#include "ui/input.h"
#include "ui/screen.h"

namespace pn {

std::string_view HelpTopicFile(int topic) {
  switch (topic) {
    case help_topic::kUnused: return "hlp\\53210.DOC";
    case help_topic::kGoal: return "hlp\\51000.DOC";
    case help_topic::kFactorDetails: return "hlp\\53300.DOC";
    case help_topic::kFactorList: return "hlp\\53000.DOC";
    case help_topic::kData: return "hlp\\54000.DOC";
    case help_topic::kScoreBreakdown:
    case help_topic::kEvaluation: return "hlp\\55000.DOC";
    case help_topic::kChoiceList: return "hlp\\52000.DOC";
    case help_topic::kPairwise: return "hlp\\PAIRWISE.DOC";
    case help_topic::kAdvisor: return "hlp\\ADVISOR.DOC";
    case help_topic::kRobustness: return "hlp\\ROBUST.DOC";
    default: return kHelpIndexFile;
  }
}

// ---------------------------------------------------------------------------
// Preparing a page

namespace {

constexpr std::string_view kLinkOpen = "^\"";
constexpr std::string_view kLinkClose = "\",";
constexpr std::size_t kMaxLinkText = 130;

std::string_view RowString(const Row& row) {
  return TextOf({reinterpret_cast<const char*>(row.data), row.length});
}

void AppendLink(HelpLink*& head, HelpLink*& tail, Row* row, std::size_t column,
                std::string_view caption, std::string_view file) {
  HelpLink* link = NewRecord<HelpLink>();
  if (link == nullptr) return;  // no room: the text stays, the link is lost
  link->row = row;
  link->column = static_cast<std::uint16_t>(column);
  link->length = static_cast<std::uint16_t>(caption.size());
  Assign(caption, link->caption);
  Assign(file, link->file);
  (tail != nullptr ? tail->next : head) = link;
  tail = link;
}

// Reduces one line's links to their texts; a caret and quote that open no
// well-formed link stay in the line as written.
std::string ReduceLinks(std::string_view line, Row* row, HelpLink*& head, HelpLink*& tail) {
  std::string out;
  std::size_t pos = 0;
  while (pos < line.size()) {
    const std::size_t open = line.find(kLinkOpen, pos);
    if (open == std::string_view::npos) break;
    const std::size_t textStart = open + kLinkOpen.size();
    const std::size_t close = line.find(kLinkClose, textStart);
    if (close == std::string_view::npos) break;
    const std::size_t textLength = close - textStart;
    if (textLength < 1 || textLength > kMaxLinkText) {
      out.append(line.substr(pos, textStart - pos));
      pos = textStart;
      continue;
    }
    const std::size_t fileStart = close + kLinkClose.size();
    const std::size_t fileEnd = std::min(line.find(' ', fileStart), line.size());
    out.append(line.substr(pos, open - pos));
    AppendLink(head, tail, row, out.size(), line.substr(textStart, textLength),
               line.substr(fileStart, fileEnd - fileStart));
    out.append(line.substr(textStart, textLength));
    pos = fileEnd;
  }
  if (pos < line.size()) out.append(line.substr(pos));
  return out;
}

}  // namespace

HelpLink* PrepareHelpLines(RowList& lines, int width) {
  HelpLink* head = nullptr;
  HelpLink* tail = nullptr;
  const std::size_t cut = static_cast<std::size_t>(std::max(width, 0));
  for (Row* row = lines.head; row != nullptr; row = row->next) {
    std::string text = ReduceLinks(RowString(*row), row, head, tail);
    if (text.size() > cut) text.resize(cut);
    SetCurrent(lines, row);
    SetRow(lines, text.c_str(), static_cast<std::uint16_t>(text.size() + 1));
  }
  if (head != nullptr) head->selected = true;
  lines.current = lines.head;
  return head;
}

void FreeHelpLinks(HelpLink*& links) {
  while (links != nullptr) {
    HelpLink* next = links->next;
    DeleteRecord(links);
    links = next;
  }
}

// ---------------------------------------------------------------------------
// One page

namespace {

constexpr std::uint8_t kWhite = 15;
constexpr std::uint8_t kLightGrey = 7;
constexpr std::string_view kMorePagesFooter = "[PGUP : Previous Page    PGDN : Next Page]";
// A click on the bottom frame row is the footer's PGUP up to here from the
// window's left column, its PGDN from here on.
constexpr int kFooterPageDownOffset = 25;
constexpr std::string_view kLastPageFooter =
    "[PGUP : Previous Page ]\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD"
    "\xCD\xCD\xCD\xCD";

struct HelpEntry {
  Text<35> file;
  Text<35> title;
};

struct LinkHit {
  int column = 0, row = 0, length = 0;
  HelpLink* link = nullptr;
};

struct HelpPage {
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // the window, frame included
  std::uint8_t foreground = 0, background = 0;
  ListBox box;
  HelpLink* links = nullptr;
  std::vector<LinkHit> hits;

  HelpLink* Selected() const {
    for (HelpLink* link = links; link != nullptr; link = link->next)
      if (link->selected) return link;
    return nullptr;
  }
  void Select(HelpLink* link) {
    if (link == nullptr) return;
    for (HelpLink* other = links; other != nullptr; other = other->next) other->selected = false;
    link->selected = true;
  }
  // Index of a row in the list, counted from 0.
  int IndexOf(const Row* row) const {
    int index = 0;
    for (const Row* r = box.rows.head; r != nullptr && r != row; r = r->next) ++index;
    return index;
  }
  bool OnPage(const HelpLink& link) const {
    const int index = IndexOf(link.row);
    return index >= box.top && index < box.top + box.pageRows;
  }
};

HelpLink* PreviousLink(HelpLink* links, const HelpLink* link) {
  HelpLink* previous = nullptr;
  for (HelpLink* l = links; l != nullptr && l != link; l = l->next) previous = l;
  return previous;
}

HelpLink* LastLink(HelpLink* links) {
  while (links != nullptr && links->next != nullptr) links = links->next;
  return links;
}

void DrawPageLines(HelpPage& page, RowList& rows, int x1, int y1, int x2, int y2) {
  SetColors(page.foreground, page.background);
  Row* row = rows.current;
  for (int y = y1; y <= y2; ++y) {
    ClearRegion(x1, y, x2, y);
    if (row == nullptr) continue;
    std::string_view text = RowString(*row);
    WriteAt(x1, y, text.substr(0, static_cast<std::size_t>(x2 - x1 + 1)));
    row = row->next;
  }

  HelpLink* selected = page.Selected();
  if (selected != nullptr && !page.OnPage(*selected)) {
    for (HelpLink* link = page.links; link != nullptr; link = link->next) {
      if (page.OnPage(*link)) {
        page.Select(link);
        break;
      }
    }
  }

  page.hits.clear();
  for (HelpLink* link = page.links; link != nullptr; link = link->next) {
    if (!page.OnPage(*link)) continue;
    const int column = x1 + link->column;
    const int visible = std::min<int>(link->length, x2 - column + 1);
    if (visible <= 0) continue;
    const int y = y1 + page.IndexOf(link->row) - page.box.top;
    if (link->selected) SetColors(page.background, kLightGrey);
    else SetColors(kWhite, page.background);
    const std::string_view lineText = RowString(*link->row);
    WriteAt(column, y,
            lineText.substr(std::min<std::size_t>(link->column, lineText.size()),
                            static_cast<std::size_t>(visible)));
    page.hits.push_back({column, y, visible, link});
  }

  SetColors(kWhite, page.background);
  const bool more = page.box.top + page.box.pageRows < page.box.count;
  WriteAt(page.x1 + 1, page.y2, more ? kMorePagesFooter : kLastPageFooter);
  SetColors(page.foreground, page.background);
}

void RedrawPage(HelpPage& page) {
  MoveCurrent(page.box.rows, 0);
  MoveCurrent(page.box.rows, page.box.top);
  DrawPageLines(page, page.box.rows, page.box.x1, page.box.y1, page.box.x2, page.box.y2);
}

// Ends the list box run with a character code.
std::uint8_t EndWith(std::uint8_t code) {
  Input().extended = false;
  return code;
}

// Turns a click into the key it stands for; 0 when the click means nothing.
std::uint8_t KeyOfClick(HelpPage& page) {
  InputState& input = Input();
  input.mouseClick = false;
  const int column = input.mouseColumn;
  const int row = input.mouseRow;
  if (row == page.y1 - 1) {
    input.extended = column < (page.x1 + page.x2) / 2;
    return input.extended ? key::kF1 : key::kEsc;
  }
  if (row == page.y2) {
    input.extended = true;
    return column < page.x1 + kFooterPageDownOffset ? key::kPgUp : key::kPgDn;
  }
  for (const LinkHit& hit : page.hits) {
    if (row == hit.row && column >= hit.column && column <= hit.column + hit.length) {
      page.Select(hit.link);
      input.extended = false;
      return key::kEnter;
    }
  }
  return 0;
}

// The page's key procedure: link movement is handled here, everything else
// goes back to the list box. Keys are told apart by the extended flag: a
// typed D is no F10, a typed M no Right.
std::uint8_t ReadPageKey(HelpPage& page) {
  for (;;) {
    std::uint8_t code = ReadKey();
    if (Input().mouseClick) {
      code = KeyOfClick(page);
      if (code == 0) continue;
    }
    HelpLink* selected = page.Selected();
    HelpLink* target = nullptr;
    if (Input().extended) {
      switch (code) {
        case key::kF10: return EndWith(key::kEsc);
        case key::kHome: target = page.links; break;
        case key::kEnd: target = LastLink(page.links); break;
        case key::kRight:
        case key::kDown: target = selected != nullptr ? selected->next : nullptr; break;
        case key::kUp:
        case key::kLeft: target = PreviousLink(page.links, selected); break;
        case key::kPgUp:
          if (page.box.top == 0) return EndWith(kHelpBack);
          return code;
        default: return code;
      }
    } else {
      switch (code) {
        case kHelpBack: continue;  // Ctrl+A would read as "back"
        case key::kEnter:
          if (selected != nullptr) return EndWith(key::kEnter);
          continue;
        case key::kTab: target = selected != nullptr ? selected->next : nullptr; break;
        case key::kBackspace: target = PreviousLink(page.links, selected); break;
        default: return code;
      }
    }
    if (target != nullptr) {
      page.Select(target);
      RedrawPage(page);
    }
  }
}

// Help pages come from the help directory only: a link names "hlp\FILE"
// (either separator, any case), never a drive, another directory or a host
// path, so a page cannot open other files in the help window.
bool IsHelpTopicFile(std::string_view file) {
  constexpr std::string_view kHelpDirectory = "hlp";
  if (file.size() <= kHelpDirectory.size() + 1) return false;
  for (std::size_t i = 0; i < kHelpDirectory.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(file[i])) != kHelpDirectory[i]) return false;
  if (file[kHelpDirectory.size()] != '\\' && file[kHelpDirectory.size()] != '/') return false;
  const std::string_view name = file.substr(kHelpDirectory.size() + 1);
  return name != "." && name != ".." && name.find_first_of("\\/:") == std::string_view::npos;
}

// Shows one file; returns Esc, Enter (followed: `next` holds the link's file
// and caption), F1 or kHelpBack.
std::uint8_t ShowHelpPage(int x1, int y1, int x2, int y2, std::string_view title,
                          std::uint8_t background, std::uint8_t foreground, std::string_view file,
                          HelpEntry& next) {
  HelpPage page;
  page.x1 = x1, page.y1 = y1, page.x2 = x2, page.y2 = y2;
  page.foreground = foreground;
  page.background = background;
  InitList(page.box.rows);
  InitList(page.box.values);
  if (!IsHelpTopicFile(file) || !LoadList(page.box.rows, file)) return kHelpBack;
  page.links = PrepareHelpLines(page.box.rows, x2 - x1 + 1);

  OpenWindow(x1, y1, x2, y2, kWhite, kWhite, foreground, background, title);
  InitListBox(page.box, x1 + 1, y1 + 1, x2 - 1, y2 - 1);
  SetListColors(page.box, foreground, background, foreground, background);
  SetHighlightSpans(page.box, x1 + 1, 0, 0, 0);  // no cursor bar on a help page
  SetListProcs(
      page.box,
      [&page](RowList& rows, int a, int b, int c, int d) { DrawPageLines(page, rows, a, b, c, d); },
      [&page](ListBox&, int, int) { return ReadPageKey(page); }, page.box.edit);

  std::uint8_t result = 0;
  while (result == 0) {
    const std::uint8_t code = RunListBox(page.box);
    const bool extended = Input().extended;
    if ((!extended && (code == key::kEsc || code == kHelpBack)) || (extended && code == key::kF1)) {
      result = code;
    } else if (!extended && code == key::kEnter) {
      if (const HelpLink* link = page.Selected()) {
        Assign(link->file, next.file);
        Assign(link->caption, next.title);
        result = code;
      }
    }
  }
  FreeHelpLinks(page.links);
  FreeList(page.box.rows);
  return result;
}

}  // namespace

void RunHelpDialogue(int x1, int y1, int x2, int y2, std::string_view title,
                     std::uint8_t background, std::uint8_t foreground, std::string_view indexFile,
                     std::string_view firstFile) {
  const SavedScreen saved;
  HelpEntry current;
  Assign(firstFile, current.file);
  Assign(title, current.title);
  int depth = 0;
  for (;;) {
    PushBlock(&current, sizeof current);
    ++depth;
    HelpEntry next;
    const std::uint8_t result =
        ShowHelpPage(x1, y1, x2, y2, current.title, background, foreground, current.file, next);
    if (result == kHelpBack) {
      PopBlock(&current, sizeof current);  // the page that went back
      if (--depth == 0) break;
      PopBlock(&current, sizeof current);
      --depth;
    } else if (result == key::kF1) {
      Assign(indexFile, current.file);
      Assign(kHelpIndexTitle, current.title);
    } else if (result == key::kEnter) {
      current = next;
    } else {
      break;
    }
  }
  for (; depth > 0; --depth) PopBlock(&current, sizeof current);
}

}  // namespace pn
