#include <gtest/gtest.h>

#include "platform/terminal_console.h"

namespace pn {
namespace {

TEST(TerminalConsole, TooSmallMessageWrapsToTheWidth) {
  for (int columns : {79, 40, 20, 12}) {
    const std::vector<std::string> lines = TooSmallLines(columns, 10);
    std::string joined;
    for (const std::string& line : lines) {
      EXPECT_LE(static_cast<int>(line.size()), columns) << line;
      EXPECT_FALSE(line.empty());
      joined += (joined.empty() ? "" : " ") + line;
    }
    EXPECT_EQ(joined, TooSmallMessage(columns, 10)) << "nothing lost or doubled at " << columns;
  }
  EXPECT_EQ(TooSmallLines(79, 24).size(), 2u);
  EXPECT_NE(TooSmallMessage(79, 24).find("it is 79 x 24"), std::string::npos);
}

// Lines break between phrases, and a size never breaks apart.
TEST(TerminalConsole, TooSmallMessageBreaksBetweenPhrases) {
  EXPECT_EQ(TooSmallLines(60, 20),
            (std::vector<std::string>{"The terminal must be at least 80 x 25 characters;",
                                      "it is 60 x 20. Please make the window larger to go on."}));
  for (int columns : {40, 30, 20, 12}) {
    for (const std::string& line : TooSmallLines(columns, 10)) {
      EXPECT_NE(line.back(), 'x') << columns << ": " << line;
      EXPECT_FALSE(line.starts_with("x ")) << columns << ": " << line;
    }
  }
}

TEST(TerminalConsole, TerminalTypesWithoutAFullScreenAreRefused) {
  EXPECT_NE(TerminalTypeProblem(nullptr), nullptr);
  EXPECT_NE(TerminalTypeProblem(""), nullptr);
  EXPECT_NE(TerminalTypeProblem("dumb"), nullptr);
  for (const char* term : {"xterm", "xterm-256color", "screen", "tmux-256color", "linux", "vt220"})
    EXPECT_EQ(TerminalTypeProblem(term), nullptr) << term;
}

TEST(TerminalConsole, LocaleNamesOfUtf8) {
  for (const char* name : {"C.UTF-8", "en_US.utf8", "de_DE.UTF-8@euro", "ja_JP.Utf-8"})
    EXPECT_TRUE(LocaleNameIsUtf8(name)) << name;
  for (const char* name : {"C", "POSIX", "de_DE.ISO-8859-1", "en_US", "", "utf8"})
    EXPECT_FALSE(LocaleNameIsUtf8(name)) << name;
  EXPECT_FALSE(LocaleNameIsUtf8(nullptr));
}

TEST(TerminalConsole, CursorShapeFromTheTerminalsReply) {
  EXPECT_EQ(CursorShapeInReply("\x1bP1$r2 q\x1b\\\x1b[?62;22c"), 2);
  EXPECT_EQ(CursorShapeInReply("typed\x1bP1$r q\x1b\\"), 0);  // no number: the default
  EXPECT_EQ(CursorShapeInReply("\x1bP1$r6 q"), 6);
  EXPECT_EQ(CursorShapeInReply("\x1bP0$r\x1b\\\x1b[?1;2c"), -1);  // not supported
  EXPECT_EQ(CursorShapeInReply("\x1b[?1;2c"), -1);
  EXPECT_EQ(CursorShapeInReply("\x1bP1$r2m\x1b\\"), -1);  // another setting's reply
}

}  // namespace
}  // namespace pn
