#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <random>
#include <set>
#include <vector>

#include "platform/key_codes.h"
#include "platform/memory.h"
#include "platform/memory_console.h"

namespace pn {
namespace {

struct Record {
  int a = 0;
  double b = 0;
};

TEST(MemoryCheck, BudgetRefusesAndGivesBack) {
  // Room for exactly one record: even a single byte is refused until that record is given back.
  ScopedMemoryBudget budget(sizeof(Record));
  Record* first = NewRecord<Record>();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(NewRecord<Record>(), nullptr);  // nothing left
  EXPECT_EQ(AllocateBlock(1), nullptr);
  DeleteRecord(first);
  Record* again = NewRecord<Record>();
  EXPECT_NE(again, nullptr);
  DeleteRecord(again);
}

// Records of one size share slots: released ones are reused, and no two
// live records ever overlap, across many chunks.
TEST(MemoryCheck, ReusedRecordsNeverOverlap) {
  std::vector<Record*> records;
  for (int i = 0; i < 20000; ++i) {
    records.push_back(NewRecord<Record>(i, 0.5 * i));
    ASSERT_NE(records.back(), nullptr);
  }
  // Frees the even places, so the refill below lands between live odd ones.
  for (std::size_t i = 0; i < records.size(); i += 2) {
    DeleteRecord(records[i]);
    records[i] = nullptr;
  }
  for (std::size_t i = 0; i < records.size(); i += 2) records[i] = NewRecord<Record>(-1, -1.0);
  // A set drops duplicates, so an address handed out twice would make it smaller than the vector.
  std::set<Record*> distinct(records.begin(), records.end());
  EXPECT_EQ(distinct.size(), records.size());
  // The odd records must be untouched by the refill: records[3] still holds 3 and 1.5.
  for (std::size_t i = 1; i < records.size(); i += 2) {
    ASSERT_EQ(records[i]->a, static_cast<int>(i));
    ASSERT_EQ(records[i]->b, 0.5 * static_cast<double>(i));
  }
  for (Record* record : records) DeleteRecord(record);
  {
    ScopedMemoryBudget budget(2 * sizeof(Record));
    Record* first = NewRecord<Record>();
    Record* second = NewRecord<Record>();
    EXPECT_NE(first, nullptr);
    EXPECT_NE(second, nullptr);
    EXPECT_EQ(NewRecord<Record>(), nullptr);  // slots are free, the budget is not
    DeleteRecord(first);
    DeleteRecord(second);
  }
}

// Freed records are handed out again first freed, first taken: a list
// released whole comes back in its own order, one slot after the other as it
// was made, and the order holds while the queue of freed slots grows and is
// reused over many rounds.
TEST(MemoryCheck, FreedRecordsComeBackInTheOrderFreed) {
  if (!memory_detail::kPooledRecords) { GTEST_SKIP() << "records are allocated one by one here"; }
  struct Odd {
    char bytes[41];  // a size no other record has: its pool is this test's alone
  };
  std::vector<Odd*> list;
  for (int i = 0; i < 100; ++i) list.push_back(NewRecord<Odd>());
  for (Odd* record : list) DeleteRecord(record);
  for (std::size_t i = 0; i < list.size(); ++i) {
    Odd* again = NewRecord<Odd>();
    ASSERT_EQ(again, list[i]);
    if (i > 0) {
      EXPECT_EQ(reinterpret_cast<char*>(again) - reinterpret_cast<char*>(list[i - 1]), 41);
    }
  }

  std::deque<Odd*> waiting;  // what the pool holds, in the order freed
  std::mt19937 random(7);
  for (int round = 0; round < 20; ++round) {
    std::shuffle(list.begin(), list.end(), random);
    const std::size_t freed = list.size() / 2 + 1000;
    for (std::size_t i = 0; i < freed && !list.empty(); ++i) {
      DeleteRecord(list.back());
      waiting.push_back(list.back());
      list.pop_back();
    }
    for (int i = 0; i < 1500; ++i) {
      Odd* taken = NewRecord<Odd>();
      ASSERT_NE(taken, nullptr);
      if (!waiting.empty()) {
        ASSERT_EQ(taken, waiting.front()) << "round " << round << ", record " << i;
        waiting.pop_front();
      }
      list.push_back(taken);
    }
  }
  std::set<Odd*> distinct(list.begin(), list.end());
  EXPECT_EQ(distinct.size(), list.size());
  for (Odd* record : list) DeleteRecord(record);
}

TEST(MemoryCheck, UnlimitedWithoutBudget) {
  EXPECT_TRUE(MemoryAvailable(std::size_t{1} << 40));
  void* block = AllocateBlock(64);
  ASSERT_NE(block, nullptr);
  FreeBlock(block, 64);
  EXPECT_EQ(AllocateBlock(0), nullptr);
}

TEST(MemoryConsole, ScriptIsDeliveredOnWaitAndChecksRunBetween) {
  MemoryConsole console;
  bool checked = false;
  // The check expects "hi", which is written after 'a' arrives, so it has to run in the wait that
  // delivers F1.
  console.Key('a')
      .Then([&](const MemoryConsole& c) {
        checked = true;
        EXPECT_EQ(c.TextAt(1, 1, 2), "hi");
      })
      .Key(key::kF1, true);
  // Type-ahead is queued last here but delivered first.
  console.TypeAhead('z');
  EXPECT_TRUE(console.EventWaiting());
  EXPECT_EQ(console.WaitEvent().code, 'z');
  EXPECT_FALSE(console.EventWaiting());  // scripted keys are never type-ahead
  EXPECT_EQ(console.WaitEvent().code, 'a');
  Cell hi[2] = {{'h', 0x1F}, {'i', 0x1F}};
  console.WriteCells(1, 1, hi, 2);
  InputEvent f1 = console.WaitEvent();
  EXPECT_TRUE(checked);
  EXPECT_EQ(f1.code, key::kF1);
  EXPECT_TRUE(f1.extended);
  // Attribute 0x1F splits into background 1 and foreground 15.
  EXPECT_EQ(console.Background(2, 1), 1);
  EXPECT_EQ(console.Foreground(2, 1), 15);
  EXPECT_THROW(console.WaitEvent(), ScriptExhausted);
}

TEST(MemoryConsole, WritesAreClippedAtTheRightEdge) {
  MemoryConsole console;
  Cell run[5];
  for (auto& cell : run) cell = {'x', 0x07};
  // Columns 78 to 80 take three cells; the other two are dropped and do not wrap to row 3.
  console.WriteCells(78, 2, run, 5);
  EXPECT_EQ(console.TextAt(77, 2, 4), " xxx");
  EXPECT_EQ(console.TextAt(1, 3, 2), "  ");
}

}  // namespace
}  // namespace pn
