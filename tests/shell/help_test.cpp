#include "shell/help.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "platform/dos.h"
#include "shell/screen_protocol.h"

#include "platform/memory_console.h"
#include "support/screen_toolkit.h"
#include "support/temp_drive.h"
#include "ui/block_stack.h"
#include "ui/input.h"
#include "ui/screen.h"

namespace pn {
namespace {

using testing::Crlf;

std::vector<std::string> RowTexts(const RowList& list) {
  std::vector<std::string> texts;
  for (const Row* row = list.head; row != nullptr; row = row->next)
    texts.emplace_back(TextOf({reinterpret_cast<const char*>(row->data), row->length}));
  return texts;
}

struct LinkSeen {
  int line;
  int column;
  std::string caption;
  std::string file;
};

TEST(HelpLines, LinksAreReducedToTheirTextAndListedInTextOrder) {
  struct Case {
    std::string line;
    int width;
    std::string shown;
    std::vector<LinkSeen> links;
  };
  // clang-format off
  const std::vector<Case> cases = {
      {"See ^\"the goal\",hlp\\51000.DOC now", 60, "See the goal now", {{0, 4, "the goal", "hlp\\51000.DOC"}}},
      {"^\"One\",A.DOC and ^\"Two\",B.DOC", 60, "One and Two", {{0, 0, "One", "A.DOC"}, {0, 8, "Two", "B.DOC"}}},
      // A caret and quote that open no link stay as written; a later link still counts.
      // The text runs to the first quote and comma.
      {"odd ^\"open and ^\"ok\",C.DOC", 60, "odd open and ^\"ok",
       {{0, 4, "open and ^\"ok", "C.DOC"}}},
      {"broken ^\"no close", 60, "broken ^\"no close", {}},
      {"empty ^\"\",X.DOC here", 60, "empty ^\"\",X.DOC here", {}},
      // Cut to the width after the links are gone.
      {"abc ^\"link\",L.DOC defghij", 10, "abc link d", {{0, 4, "link", "L.DOC"}}},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    RowList lines;
    InitList(lines);
    AddTextRow(lines, c.line);
    HelpLink* links = PrepareHelpLines(lines, c.width);
    EXPECT_EQ(RowTexts(lines), std::vector<std::string>{c.shown});
    std::vector<LinkSeen> seen;
    for (const HelpLink* link = links; link != nullptr; link = link->next)
      seen.push_back(
          {0, link->column, std::string(link->caption.view()), std::string(link->file.view())});
    ASSERT_EQ(seen.size(), c.links.size());
    for (std::size_t i = 0; i < seen.size(); ++i) {
      EXPECT_EQ(seen[i].column, c.links[i].column);
      EXPECT_EQ(seen[i].caption, c.links[i].caption);
      EXPECT_EQ(seen[i].file, c.links[i].file);
    }
    if (links != nullptr) {
      EXPECT_TRUE(links->selected);
      for (const HelpLink* link = links->next; link != nullptr; link = link->next)
        EXPECT_FALSE(link->selected);
    }
    FreeHelpLinks(links);
    FreeList(lines);
  }
}

TEST(HelpLines, LongLinkTextKeepsItsLengthInTheLineAndACutCaption) {
  RowList lines;
  InitList(lines);
  const std::string text(40, 'x');
  AddTextRow(lines, "^\"" + text + "\",LONG.DOC");
  HelpLink* links = PrepareHelpLines(lines, 60);
  ASSERT_NE(links, nullptr);
  EXPECT_EQ(links->length, 40);
  EXPECT_EQ(links->caption.view(), std::string(35, 'x'));
  EXPECT_EQ(RowTexts(lines), std::vector<std::string>{text});
  FreeHelpLinks(links);
  FreeList(lines);
}

TEST(HelpLines, TopicNumbersNameTheirFiles) {
  EXPECT_EQ(HelpTopicFile(0), "hlp\\000INDEX.DOC");
  EXPECT_EQ(HelpTopicFile(2), "hlp\\51000.DOC");
  EXPECT_EQ(HelpTopicFile(6), HelpTopicFile(7));
  EXPECT_EQ(HelpTopicFile(8), "hlp\\52000.DOC");
  EXPECT_EQ(HelpTopicFile(9), "hlp\\ADVISOR.DOC");
  EXPECT_EQ(HelpTopicFile(10), "hlp\\000INDEX.DOC");
  EXPECT_EQ(HelpTopicFile(help_topic::kPairwise), "hlp\\PAIRWISE.DOC");
  EXPECT_EQ(HelpTopicFile(-1), "hlp\\000INDEX.DOC");
}

// The shipped pages: CR LF lines, every topic and every link target there,
// each page reachable from the index, and no line wider than the help box.
TEST(ShippedHelp, PagesLinkUpAndFitTheHelpBox) {
  namespace fs = std::filesystem;
  const fs::path data = fs::path(PONDERA_SOURCE_DIR) / "data";
  dos::UnmapAllDrives();
  ASSERT_TRUE(dos::MapDrive('C', data));
  dos::SelectDrive(3);

  std::set<std::string> seen;
  std::vector<std::string> toRead = {std::string(kHelpIndexFile)};
  for (int topic = 0; topic <= 9; ++topic) toRead.emplace_back(HelpTopicFile(topic));
  toRead.emplace_back(HelpTopicFile(help_topic::kPairwise));
  while (!toRead.empty()) {
    const std::string file = toRead.back();
    toRead.pop_back();
    std::string upper = file;
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (!seen.insert(upper).second) continue;
    SCOPED_TRACE(file);
    RowList lines;
    InitList(lines);
    ASSERT_TRUE(LoadList(lines, file));
    HelpLink* links = PrepareHelpLines(lines, 200);
    for (const std::string& text : RowTexts(lines)) EXPECT_LE(text.size(), 59u) << text;
    for (const HelpLink* link = links; link != nullptr; link = link->next)
      toRead.emplace_back(link->file.view());
    FreeHelpLinks(links);
    FreeList(lines);

    const auto host = dos::HostPath(file);
    ASSERT_TRUE(host.has_value());
    std::ifstream in(*host, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (std::size_t i = 0; i < bytes.size(); ++i) {
      if (bytes[i] == '\n') { ASSERT_TRUE(i > 0 && bytes[i - 1] == '\r') << "bare LF at " << i; }
    }

    // The same page with Linux line ends reads alike.
    std::string lfOnly = bytes;
    std::erase(lfOnly, '\r');
    const fs::path lfCopy =
        fs::temp_directory_path() / ("pn_help_lf_" + std::to_string(::getpid()));
    std::ofstream(lfCopy, std::ios::binary) << lfOnly;
    RowList asShipped, withLf;
    InitList(asShipped);
    InitList(withLf);
    ASSERT_TRUE(LoadList(asShipped, file));
    ASSERT_TRUE(LoadList(withLf, lfCopy.string()));
    EXPECT_EQ(RowTexts(withLf), RowTexts(asShipped));
    FreeList(asShipped);
    FreeList(withLf);
    fs::remove(lfCopy);
  }
  std::size_t shipped = 0;
  for (const auto& entry : fs::directory_iterator(data / "hlp")) {
    ++shipped;
    std::string name = "HLP\\" + entry.path().filename().string();
    for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    EXPECT_TRUE(seen.count(name)) << name << " is reached by no link";
  }
  EXPECT_EQ(seen.size(), shipped);
  dos::InitialiseDrives();
}

// The help box's window: (19, 11) to (79, 24), yellow on brown; the list of
// lines runs from (20, 12) to (78, 23).
constexpr int kX1 = 19, kY1 = 11, kX2 = 79, kY2 = 24;

class HelpViewerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::StartScreenToolkit();
    drive.WriteFile("hlp/INDEX.DOC",
                    Crlf("Index page\n"
                         "  ^\"First topic\",hlp\\A.DOC  ^\"Second topic\",hlp\\B.DOC \n"
                         "  ^\"Missing\",hlp\\NONE.DOC \n"));
    drive.WriteFile("hlp/A.DOC", Crlf("Page A\nsee ^\"deeper\",hlp\\C.DOC \n"));
    drive.WriteFile("hlp/B.DOC", Crlf("Page B\n"));
    drive.WriteFile("hlp/C.DOC", Crlf("Page C\n"));
    std::string longPage;
    for (int i = 1; i <= 30; ++i) {
      longPage += "line " + std::to_string(i);
      if (i == 2) longPage += " ^\"top link\",hlp\\A.DOC";
      if (i == 20) longPage += " ^\"low link\",hlp\\B.DOC";
      longPage += "\n";
    }
    drive.WriteFile("hlp/LONG.DOC", Crlf(longPage));
  }
  void TearDown() override { FreeBlocks(); }

  void Run(std::string_view first = "hlp\\INDEX.DOC", std::string_view title = "Help") {
    RunHelpDialogue(kX1, kY1, kX2, kY2, title, kBrown, kYellow, "hlp\\INDEX.DOC", first);
  }
  // The text of the list's first line.
  static std::string FirstLine(const MemoryConsole& c) { return c.TextAt(20, 12, 10); }

  testing::TempDrive drive;
  ScopedMemoryConsole console;
};

TEST_F(HelpViewerTest, PageShowsLinesLinksAndFooterInTheirColours) {
  bool checked = false;
  console->Then([&](const MemoryConsole& c) {
    checked = true;
    EXPECT_EQ(c.TextAt(19, 11, 1), "\xC9");
    EXPECT_EQ(c.TextAt(20, 11, 8), "[ Help ]");
    EXPECT_EQ(c.Foreground(20, 11), kWhite);
    EXPECT_EQ(c.TextAt(20, 12, 10), "Index page");
    EXPECT_EQ(c.Foreground(20, 12), kYellow);
    EXPECT_EQ(c.Background(20, 12), kBrown);
    // Two links on one line: the first selected (brown on light grey), the other white on brown.
    EXPECT_EQ(c.TextAt(22, 13, 11), "First topic");
    EXPECT_EQ(c.Foreground(22, 13), kBrown);
    EXPECT_EQ(c.Background(22, 13), kLightGray);
    EXPECT_EQ(c.TextAt(35, 13, 12), "Second topic");
    EXPECT_EQ(c.Foreground(35, 13), kWhite);
    EXPECT_EQ(c.Background(35, 13), kBrown);
    EXPECT_EQ(c.TextAt(20, 24, 43), "[PGUP : Previous Page ]" + std::string(20, '\xCD'));
    EXPECT_EQ(c.Foreground(20, 24), kWhite);
  });
  console->Key(key::kEsc);
  SetColors(kWhite, kBlack);
  ClearRegion(1, 1, 80, 25);
  Run();
  EXPECT_TRUE(checked);
  EXPECT_EQ(console->TextAt(19, 11, 5), "     ");  // the screen is given back
}

TEST_F(HelpViewerTest, FollowingLinksAndGoingBackWalksTheHistory) {
  std::vector<std::string> pages;
  auto page = [&](const MemoryConsole& c) {
    pages.push_back(c.TextAt(20, 11, 16) + "|" + FirstLine(c));
  };
  console->Then(page)
      .Key(key::kEnter)  // First topic -> A
      .Then(page)
      .Key(key::kEnter)  // deeper -> C
      .Then(page)
      .Key(key::kPgUp, true)  // back to A
      .Then(page)
      .Key(key::kPgUp, true)  // back to the index
      .Then(page)
      .Key(key::kTab, false)  // the second link
      .Key(key::kEnter)
      .Then(page)
      .Key(key::kF1, true)  // the index wanted
      .Then(page)
      .Key(key::kPgUp, true)  // back to B
      .Then(page)
      .Key(key::kPgUp, true)   // back to the index
      .Key(key::kPgUp, true);  // out of help
  Run();
  EXPECT_EQ(
      pages,
      (std::vector<std::string>{
          "[ Help ]\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD|Index page", "[ First topic ]\xCD|Page A    ",
          "[ deeper ]\xCD\xCD\xCD\xCD\xCD\xCD|Page C    ", "[ First topic ]\xCD|Page A    ",
          "[ Help ]\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD|Index page", "[ Second topic ]|Page B    ",
          "[ Help Index ]\xCD\xCD|Index page", "[ Second topic ]|Page B    "}));
  EXPECT_TRUE(console->ScriptDone());
}

TEST_F(HelpViewerTest, AMissingTargetGoesBackToThePageThatLinkedIt) {
  std::vector<std::string> pages;
  console
      ->Key(key::kEnd, true)  // the last link: Missing
      .Key(key::kEnter)
      .Then([&](const MemoryConsole& c) { pages.push_back(FirstLine(c)); })
      .Key(key::kEsc);
  Run();
  EXPECT_EQ(pages, std::vector<std::string>{"Index page"});
}

// A page's links open help pages only: a host path, a file outside the help
// directory or a drive name is not followed, as if the file were missing.
TEST_F(HelpViewerTest, LinksToFilesOutsideTheHelpDirectoryAreNotFollowed) {
  drive.WriteFile("SECRET.DOC", Crlf("Secret\n"));
  drive.WriteFile("hlp/sub/SECRET.DOC", Crlf("Secret\n"));
  drive.WriteFile("hlp/BAD.DOC", Crlf("Bad page\n"
                                      "^\"Open me\",/etc/passwd \n"
                                      "^\"root\",SECRET.DOC \n"
                                      "^\"up\",hlp\\..\\SECRET.DOC \n"
                                      "^\"drive\",C:\\SECRET.DOC \n"
                                      "^\"deeper\",hlp\\sub\\SECRET.DOC \n"
                                      "^\"fine\",hlp/c.doc \n"));
  std::vector<std::string> pages;
  auto page = [&](const MemoryConsole& c) { pages.push_back(FirstLine(c)); };
  for (int link = 0; link < 6; ++link) {
    console->Key(key::kHome, true);
    for (int i = 0; i < link; ++i) console->Key(key::kTab);
    console->Key(key::kEnter).Then(page);
  }
  console->Key(key::kEsc);
  Run("hlp\\BAD.DOC");
  EXPECT_EQ(pages, (std::vector<std::string>{"Bad page  ", "Bad page  ", "Bad page  ", "Bad page  ",
                                             "Bad page  ", "Page C    "}));
}

TEST_F(HelpViewerTest, AMissingFirstFileLeavesAtOnce) {
  Run("hlp\\NONE.DOC");
  EXPECT_EQ(console->Waits(), 0);
}

// Characters that share a code with an extended key (D and F10, M and Right,
// P and Down, I and PgUp, ; and F1) are no keys of the viewer: typing them
// neither closes help nor moves. B has no links, so Enter stays.
TEST_F(HelpViewerTest, LinkKeysAreExtendedKeysAndEnterWithoutLinksDoesNothing) {
  std::vector<std::string> pages;
  auto page = [&](const MemoryConsole& c) { pages.push_back(FirstLine(c)); };
  console->Text("DMPI;OG")
      .Then(page)
      .Key(key::kRight, true)
      .Key(key::kEnter)  // the second link: B
      .Key(key::kEnter)
      .Then(page)
      .Text("D")
      .Then(page)
      .Key(key::kF10, true);
  Run();
  EXPECT_EQ(pages, (std::vector<std::string>{"Index page", "Page B    ", "Page B    "}));
  EXPECT_TRUE(console->ScriptDone());
}

TEST_F(HelpViewerTest, MovingToALinkBelowThePageSelectsTheFirstLinkOnThePageAgain) {
  // Twelve lines show at once: "low link" on line 20 lies below the first page.
  std::uint8_t topLinkColour = 0;
  std::string footer;
  console->Key(key::kDown, true)
      .Then([&](const MemoryConsole& c) {
        topLinkColour = c.Background(27, 13);  // "top link" on line 2
        footer = c.TextAt(20, 24, 42);
      })
      .Key(key::kEsc);
  Run("hlp\\LONG.DOC");
  EXPECT_EQ(topLinkColour, kLightGray);
  EXPECT_EQ(footer, "[PGUP : Previous Page    PGDN : Next Page]");
}

TEST_F(HelpViewerTest, MouseFollowsLinksPagesAndReachesIndexAndExit) {
  std::vector<std::string> seen;
  auto look = [&](const MemoryConsole& c) { seen.push_back(FirstLine(c)); };
  console
      ->Click(37, 13)  // "Second topic"
      .Then(look)
      .Click(30, 10)  // left of the middle above the window: the index
      .Then(look)
      .Click(70, 10);  // right of it: leave
  Run();
  EXPECT_EQ(seen, (std::vector<std::string>{"Page B    ", "Index page"}));
  EXPECT_TRUE(console->ScriptDone());

  std::vector<std::string> lines;
  console
      ->Click(60, 24)  // the bottom frame, right part: next page
      .Then([&](const MemoryConsole& c) { lines.push_back(FirstLine(c)); })
      .Click(30, 24)  // left part: previous page
      .Then([&](const MemoryConsole& c) { lines.push_back(FirstLine(c)); })
      .Key(key::kEsc);
  Run("hlp\\LONG.DOC");
  EXPECT_EQ(lines, (std::vector<std::string>{"line 13   ", "line 1    "}));
}

}  // namespace
}  // namespace pn
