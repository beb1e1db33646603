/*
 * Checks reading and writing text files line by line, above all where a line end meets the edge of
 * a 255-byte block. Most cases go through ReadLines, which writes the given bytes to a file, reads
 * them back until ReadLine returns FALSE and leaves the final buffer in lastLine. Each test has to
 * close what it opened, because the fixture counts open files at the end.
 */
#include "ui/text_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/dos.h"
#include "support/temp_drive.h"

namespace pn {
namespace {

using pn::testing::TempDrive;
using Lines = std::vector<std::string>;

// Without a NUL the search stops at the end, so a completely filled buffer comes back whole.
std::string TextBefore(const std::vector<char>& buffer) {
  return {buffer.data(),
          static_cast<std::size_t>(std::find(buffer.begin(), buffer.end(), '\0') - buffer.begin())};
}

class TextFileTest : public ::testing::Test {
 protected:
  void TearDown() override { EXPECT_EQ(dos::OpenFileCount(), 0); }

  // Every line ReadLine gives for the file's bytes, with a line buffer of lineSize.
  Lines ReadLines(const std::string& bytes, std::size_t lineSize) {
    // Written in small letters and opened in capitals, so each call also relies on file names
    // ignoring case.
    drive.WriteFile("lines.txt", bytes);
    TextFile file;
    EXPECT_TRUE(OpenText(file, "LINES.TXT"));
    Lines lines;
    // Starts full of x, so a line that was not ended by a NUL would come back with x's behind it.
    std::vector<char> line(lineSize, 'x');
    while (ReadLine(file, line)) lines.push_back(TextBefore(line));
    // The failing ReadLine has written to the buffer too; callers expect it to be empty then.
    lastLine = TextBefore(line);
    if (bytes.find('\x1A') == std::string::npos) {
      EXPECT_FALSE(ReadLine(file, line));  // stays at the end
    }
    CloseText(file);
    return lines;
  }

  TempDrive drive;
  std::string lastLine;  // what the buffer held after the FALSE
};

TEST_F(TextFileTest, ReadLineEndsLinesAtCrLfOrLf) {
  const std::string long300(300, 'a');
  // With its CR this makes 255 bytes, so the LF is the first byte of the next block.
  const std::string block254(254, 'b');
  struct Case {
    const char* what;
    std::string bytes;
    Lines lines;
  } cases[] = {
      {"last line without CR LF", "AB\r\nC", {"AB", "C"}},
      {"LF alone ends a line", "A\nB\r\n", {"A", "B"}},
      {"LF-only file", "first\n\nthird\n", {"first", "", "third"}},
      {"lone CR is dropped", "A\rB\r\n", {"AB"}},
      {"CR CR LF", "A\r\r\nB\r\n", {"A", "B"}},
      {"empty file", "", {}},
      {"empty lines", "\r\n\r\nX\r\n", {"", "", "X"}},
      {"^Z ends the file and eats its line",
       "AB\r\nCD\x1A"
       "EF\r\nGH\r\n",
       {"AB"}},
      {"^Z at a line start", "AB\r\n\x1A", {"AB"}},
      {"CR ends a full block, LF starts the next", block254 + "\r\nZ", {block254, "Z"}},
      {"exactly one full block", std::string(253, 'c') + "\r\n", {std::string(253, 'c')}},
      {"one full block without CR LF", std::string(255, 'd'), {std::string(255, 'd')}},
      {"a line over several blocks", long300 + long300 + "\r\nE", {long300 + long300, "E"}},
      {"LF ends a full block", std::string(254, 'e') + "\nF", {std::string(254, 'e'), "F"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // 1000 is more than the longest line here (600), so nothing is cut and a difference comes from
    // the line ends alone.
    EXPECT_EQ(ReadLines(c.bytes, 1000), c.lines);
    EXPECT_EQ(lastLine, "");
  }
}

// What stands after the last line end gives the same lines whether it falls
// in a short last block or just after a full one.
TEST_F(TextFileTest, ReadLineDoesNotDependOnTheFileLength) {
  const struct {
    const char* what;
    std::string tail;
    Lines lines;
  } tails[] = {
      {"line and LF", "AB\n", {"AB"}},
      {"CR LF then a lone LF", "AB\r\n\n", {"AB", ""}},
      {"CR LF then a lone CR", "AB\r\n\r", {"AB"}},
      {"no line end", "AB", {"AB"}},
  };
  for (const auto& t : tails) {
    SCOPED_TRACE(t.what);
    EXPECT_EQ(ReadLines(t.tail, 100), t.lines);
    // The same ending after lines that fill exactly one 255-byte block.
    const std::string filler = std::string(253, 'f') + "\r\n";
    // 253 characters, CR and LF make 255 bytes, so the tail starts a new block.
    Lines expected{std::string(253, 'f')};
    expected.insert(expected.end(), t.lines.begin(), t.lines.end());
    EXPECT_EQ(ReadLines(filler + t.tail, 300), expected);
    // And with the ending itself closing a full block.
    const std::string head(255 - t.tail.size() - 2, 'h');
    // For "AB\n" the head is 255 - 3 - 2 = 250 characters; with CR LF and the tail that is 255
    // again, and no bytes follow the full block.
    expected = {head};
    expected.insert(expected.end(), t.lines.begin(), t.lines.end());
    EXPECT_EQ(ReadLines(head + "\r\n" + t.tail, 300), expected);
  }
}

TEST_F(TextFileTest, ReadLineCutsLongLinesToTheBuffer) {
  const std::string line300(300, 'q');
  drive.WriteFile("long.txt", line300 + "\r\nnext\r\n");
  TextFile file;
  ASSERT_TRUE(OpenText(file, "long.txt"));
  char line[256];
  ASSERT_TRUE(ReadLine(file, line));
  // The other 44 characters are dropped, not given as a line of their own: the next read returns
  // "next".
  EXPECT_EQ(std::string(line, sizeof line), line300.substr(0, 256));  // full: no NUL
  ASSERT_TRUE(ReadLine(file, line));
  EXPECT_STREQ(line, "next");
  EXPECT_FALSE(ReadLine(file, line));
  CloseText(file);
}

TEST_F(TextFileTest, OpenAndCreateReportFailure) {
  TextFile file;
  EXPECT_FALSE(OpenText(file, "MISSING.TXT"));
  EXPECT_EQ(file.handle, -1);
  char line[10] = "junk";
  // Reading a file that failed to open behaves like reading at the end: FALSE and an emptied
  // buffer.
  EXPECT_FALSE(ReadLine(file, line));
  EXPECT_STREQ(line, "");
  EXPECT_FALSE(CreateText(file, "\\NO\\DIR.TXT"));
  CloseText(file);  // harmless on a file that never opened
}

TEST_F(TextFileTest, WriteLineAddsCrLfAndCutsAt254) {
  TextFile file;
  ASSERT_TRUE(CreateText(file, "OUT.TXT"));
  WriteLine(file, "first");
  WriteLine(file, "");
  // The cut counts the text alone; CR LF comes on top, so this line takes 256 bytes in the file.
  WriteLine(file, std::string(300, 'w'));
  CloseText(file);
  EXPECT_EQ(file.handle, -1);
  const std::string written = drive.ReadFile("OUT.TXT");
  EXPECT_EQ(written, "first\r\n\r\n" + std::string(254, 'w') + "\r\n");
  // Reads the written bytes back, so both directions must agree on where lines end.
  EXPECT_EQ(ReadLines(written, 300), (Lines{"first", "", std::string(254, 'w')}));
}

}  // namespace
}  // namespace pn
