/*
 * Pushes blocks of bytes on a stack kept outside the fixture and pops them into buffers of other
 * sizes, with a memory budget to make a push fail or to show what is still held. The stack
 * outlives a test, so the fixture empties it after each one.
 */
#include "ui/block_stack.h"

#include <gtest/gtest.h>

#include <cstring>

#include "platform/memory.h"

namespace pn {
namespace {

class BlockStack : public ::testing::Test {
 protected:
  void TearDown() override { FreeBlocks(); }
};

TEST_F(BlockStack, PopsInReverseOrderAndFillsOnlyTheGivenBuffer) {
  const char first[] = "first block";
  const char second[] = "second";
  PushBlock(first, sizeof first);
  PushBlock(second, sizeof second);

  char small[4];
  std::memset(small, '#', sizeof small);
  // Only 3 of the 7 bytes are taken, yet the whole block leaves the stack, so the next pop gets
  // the first block.
  PopBlock(small, 3);
  EXPECT_EQ(std::string(small, 4), "sec#");

  char whole[32] = {};
  PopBlock(whole, sizeof whole);
  EXPECT_STREQ(whole, "first block");

  char untouched[4] = {'a', 'b', 'c', 'd'};
  PopBlock(untouched, sizeof untouched);  // empty stack
  EXPECT_EQ(std::string(untouched, 4), "abcd");
}

TEST_F(BlockStack, APushWithoutMemoryLeavesTheMatchingPopTheOlderBlock) {
  int older = 7;
  PushBlock(&older, sizeof older);
  {
    ScopedMemoryBudget budget(sizeof(int));  // too little for block and entry
    int newer = 9;
    PushBlock(&newer, sizeof newer);
  }
  int value = 0;
  PopBlock(&value, sizeof value);
  EXPECT_EQ(value, 7);
  value = 0;
  PopBlock(&value, sizeof value);
  EXPECT_EQ(value, 0);
}

TEST_F(BlockStack, FreeBlocksGivesAllMemoryBack) {
  ScopedMemoryBudget budget(4096);
  char block[100] = {};
  // Ten blocks take at least 1000 of the 4096 bytes.
  for (int i = 0; i < 10; ++i) PushBlock(block, sizeof block);
  EXPECT_FALSE(MemoryAvailable(4096));
  FreeBlocks();
  EXPECT_TRUE(MemoryAvailable(4096));
  PopBlock(block, sizeof block);  // nothing left to pop
}

}  // namespace
}  // namespace pn
