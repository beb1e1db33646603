#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/dos.h"
#include "platform/memory.h"
#include "support/temp_drive.h"
#include "ui/row_list.h"

namespace pn {
namespace {

using Texts = std::vector<std::string>;

std::string TextOfRow(const Row* row) {
  if (row == nullptr) return "<none>";
  auto* chars = reinterpret_cast<const char*>(row->data);
  return std::string(chars, strnlen(chars, row->length));
}

// The texts from head to tail; the links backwards must give the same rows.
Texts TextsOf(const RowList& list) {
  Texts forward, backward;
  for (const Row* row = list.head; row != nullptr; row = row->next)
    forward.push_back(TextOfRow(row));
  for (const Row* row = list.tail; row != nullptr; row = row->prev)
    backward.insert(backward.begin(), TextOfRow(row));
  EXPECT_EQ(forward, backward) << "prev links disagree with next links";
  return forward;
}

struct RowListTest : ::testing::Test {
  RowList list;
  void Fill(const Texts& texts) {
    for (const auto& text : texts) ASSERT_TRUE(AddTextRow(list, text));
  }
  void TearDown() override { FreeList(list); }
};

TEST_F(RowListTest, AddRowAppendsACopyAndMakesItCurrent) {
  char data[] = "alpha";
  ASSERT_TRUE(AddRow(list, data, sizeof data));
  data[0] = 'X';
  Fill({"beta"});
  EXPECT_EQ(TextsOf(list), (Texts{"alpha", "beta"}));
  EXPECT_EQ(TextOfRow(list.current), "beta");
  EXPECT_EQ(list.tail->length, 5u);  // text + NUL
  EXPECT_EQ(CountRows(list), 2);
}

TEST_F(RowListTest, MoveCurrentCountsFromWhereItIsAndFallsOffTheEnds) {
  Fill({"0", "1", "2", "3"});
  MoveCurrent(list, 0);
  EXPECT_EQ(TextOfRow(list.current), "0");
  MoveCurrent(list, 2);
  EXPECT_EQ(TextOfRow(list.current), "2");
  MoveCurrent(list, -1);
  EXPECT_EQ(TextOfRow(list.current), "1");
  MoveCurrent(list, 3);
  EXPECT_EQ(list.current, nullptr);
  MoveCurrent(list, -1);  // nowhere to come back from
  EXPECT_EQ(list.current, nullptr);
  MoveCurrent(list, 0);
  MoveCurrent(list, -1);
  EXPECT_EQ(list.current, nullptr);
  SetCurrent(list, list.tail);
  EXPECT_EQ(TextOfRow(list.current), "3");
}

TEST_F(RowListTest, GetRowCopiesAtMostTheBufferAndNoTerminator) {
  const char ten[10] = {'0', '1', '2', '3', '4', '5', '6', '7', '8', '9'};
  ASSERT_TRUE(AddRow(list, ten, sizeof ten));
  char buffer[6] = {'#', '#', '#', '#', '#', '#'};
  ASSERT_TRUE(GetRow(list, buffer, 4));
  EXPECT_EQ(std::string(buffer, 6), "0123##");
  EXPECT_EQ(TextOfRow(list.current), "0123456789");  // the current row stays

  InsertRow(list, false);  // an empty row fills the whole buffer with zeros
  char zeros[5] = {'#', '#', '#', '#', '#'};
  ASSERT_TRUE(GetRow(list, zeros, sizeof zeros));
  EXPECT_EQ(std::string(zeros, 5), std::string(5, '\0'));

  MoveCurrent(list, 1);
  EXPECT_FALSE(GetRow(list, buffer, sizeof buffer));
  RowList empty;
  EXPECT_FALSE(GetRow(empty, buffer, sizeof buffer));
}

TEST_F(RowListTest, InsertRowLinksAnEmptyRowBeforeOrAfterTheCurrentOne) {
  Fill({"a", "b"});
  MoveCurrent(list, 0);
  InsertRow(list, true);  // new head
  SetRow(list, "h", 2);
  SetCurrent(list, list.tail);
  InsertRow(list, false);  // new tail
  EXPECT_EQ(list.current->length, 0u);
  EXPECT_EQ(list.current->data, nullptr);
  SetRow(list, "t", 2);
  MoveCurrent(list, 0);
  MoveCurrent(list, 1);
  InsertRow(list, false);  // between a and b
  SetRow(list, "ab", 3);
  EXPECT_EQ(TextsOf(list), (Texts{"h", "a", "ab", "b", "t"}));

  RowList none;
  InsertRow(none, true);  // no current row: nothing
  EXPECT_EQ(none.head, nullptr);
}

TEST_F(RowListTest, SetRowStoresExactlyTheGivenSize) {
  Fill({"a long first text"});
  char buffer[8] = {'s', 'h', 'o', 'r', 't', 0, 'z', 'z'};
  SetRow(list, buffer, sizeof buffer);
  EXPECT_EQ(list.current->length, 8u);
  EXPECT_EQ(std::memcmp(list.current->data, buffer, 8), 0);
  SetRow(list, buffer, 0);
  EXPECT_EQ(list.current->length, 0u);

  RowList none;
  SetRow(none, buffer, sizeof buffer);  // no current row: nothing
  EXPECT_EQ(none.head, nullptr);
}

TEST_F(RowListTest, WithoutMemoryNothingChangesAndFreeListGivesEverythingBack) {
  Fill({"kept"});
  const std::size_t oneRow = sizeof(Row) + 6;
  {
    ScopedMemoryBudget budget(oneRow + sizeof(Row) - 1);
    EXPECT_TRUE(AddTextRow(list, "fits!"));
    EXPECT_FALSE(AddTextRow(list, "fits!"));  // row and data no longer fit
    EXPECT_EQ(TextOfRow(list.current), "fits!");
    InsertRow(list, true);  // not even a row
    EXPECT_EQ(TextsOf(list), (Texts{"kept", "fits!"}));

    FreeList(list);
    EXPECT_EQ(list.head, nullptr);
    EXPECT_EQ(list.tail, nullptr);
    EXPECT_EQ(list.current, nullptr);
    EXPECT_TRUE(AddTextRow(list, "again"));  // the budget is back
  }
}

TEST_F(RowListTest, SaveListCutsTrailingSpacesEndsWithCtrlZAndEmptiesTheList) {
  pn::testing::TempDrive drive;
  Fill({"abc  ", "x"});
  char unterminated[3] = {'y', 'z', ' '};  // a row without NUL is text to its end
  ASSERT_TRUE(AddRow(list, unterminated, sizeof unterminated));
  EXPECT_TRUE(SaveList(list, "OUT.TXT"));
  EXPECT_EQ(drive.ReadFile("OUT.TXT"), "abc\r\nx\r\nyz\r\n\x1A\r\n");
  EXPECT_EQ(list.head, nullptr);
  EXPECT_EQ(dos::OpenFileCount(), 0);

  Fill({"lost"});
  EXPECT_FALSE(SaveList(list, "NOSUCH\\OUT.TXT"));  // cannot be created
  EXPECT_EQ(list.head, nullptr);
}

TEST_F(RowListTest, LoadListReadsLinesAndStopsQuietlyWhenMemoryRunsOut) {
  pn::testing::TempDrive drive;
  drive.WriteFile("IN.TXT", "first\r\n\r\n" + std::string(300, 'w') + "\r\nlast");
  ASSERT_TRUE(LoadList(list, "IN.TXT"));
  EXPECT_EQ(TextsOf(list), (Texts{"first", "", std::string(255, 'w'), "last"}));
  EXPECT_EQ(list.head->length, 6u);
  EXPECT_EQ(TextOfRow(list.current), "last");
  EXPECT_EQ(dos::OpenFileCount(), 0);
  FreeList(list);

  {
    ScopedMemoryBudget budget(2 * sizeof(Row) + 6 + 1);  // "first" and the blank line
    EXPECT_TRUE(LoadList(list, "IN.TXT"));
    EXPECT_EQ(TextsOf(list), (Texts{"first", ""}));
    FreeList(list);
  }
  EXPECT_EQ(dos::OpenFileCount(), 0);

  EXPECT_FALSE(LoadList(list, "MISSING.TXT"));
  EXPECT_EQ(list.head, nullptr);
}

}  // namespace
}  // namespace pn
