// Saving a model: the reader's layouts written back, and a save that fails
// part-way leaves the old file as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "model/model_file_writer.h"
#include "platform/dos.h"
#include "tests/support/model_records.h"
#include "tests/support/sample_models.h"
#include "tests/support/temp_drive.h"
#include "tools/model_writer.h"

namespace pn {
namespace {

namespace fs = std::filesystem;

// Counts the directory entries by walking the iterator to its default-constructed end. Names are
// not looked at, so a leftover temporary file shows up under whatever name it was given.
std::size_t EntriesIn(const fs::path& directory) {
  return static_cast<std::size_t>(
      std::distance(fs::directory_iterator(directory), fs::directory_iterator()));
}

TEST(SaveModelFile, EverySampleSavesToTheSameBytesAndLoadsBackEqual) {
  testing::TempDrive drive;
  const auto files = testing::SampleModelFiles();
  ASSERT_FALSE(files.empty());
  // Each pass saves under the same name, so from the second sample on, the save also has to
  // replace an existing file.
  for (const fs::path& file : files) {
    SCOPED_TRACE(file.filename().string());
    testing::ModelRecords loaded;
    ASSERT_TRUE(LoadModelFile(file.string(), loaded.model, loaded.choices));
    ASSERT_TRUE(SaveModelFile("C:\\SAVED.PNM", loaded.model, loaded.choices));
    EXPECT_EQ(testing::FileBytes(drive.root() / "SAVED.PNM"), testing::FileBytes(file));

    testing::ModelRecords again;
    ASSERT_TRUE(LoadModelFile("C:\\SAVED.PNM", again.model, again.choices));
    // The records are linked lists and can't be compared by address, so both are encoded and the
    // bytes compared instead.
    std::vector<std::uint8_t> first, second;
    ASSERT_TRUE(EncodeModelFile(loaded.model, loaded.choices, first));
    ASSERT_TRUE(EncodeModelFile(again.model, again.choices, second));
    EXPECT_EQ(first, second);
  }
  EXPECT_EQ(EntriesIn(drive.root()), 1u);  // no hidden file left behind
}

TEST(SaveModelFile, ASaveInterruptedAtAnyWriteLeavesTheOldFileAndNoOtherFile) {
  testing::TempDrive drive;
  const fs::path sample = testing::SampleModelFile("CAR.PNM");
  testing::ModelRecords loaded;
  ASSERT_TRUE(LoadModelFile(sample.string(), loaded.model, loaded.choices));
  drive.WriteFile("CAR.PNM", "the old file");

  std::vector<std::uint8_t> image;
  ASSERT_TRUE(EncodeModelFile(loaded.model, loaded.choices, image));
  int writes = 0;
  // Each pass allows one more write than the last, starting from none, until a save gets through.
  // A save that succeeds with 25 writes allowed leaves the counter at 26, since it still steps
  // once more.
  for (bool saved = false; !saved; ++writes) {
    dos::FailWritesAfter(writes);
    saved = SaveModelFile("CAR.PNM", loaded.model, loaded.choices);
    // The limit is lifted before the assertions: one that fails returns at once and would leave
    // later tests with failing writes.
    dos::FailWritesAfter(-1);
    if (!saved) {
      ASSERT_EQ(drive.ReadFile("CAR.PNM"), "the old file") << "after " << writes << " writes";
      ASSERT_EQ(EntriesIn(drive.root()), 1u);
    }
    // Bounds the loop should the save never succeed.
    ASSERT_LT(writes, 1000);
  }
  EXPECT_GT(writes, 20);  // one write a block: it was interrupted at each of them
  EXPECT_EQ(testing::FileBytes(drive.root() / "CAR.PNM"), testing::FileBytes(sample));
  EXPECT_EQ(dos::OpenFileCount(), 0);
}

TEST(SaveModelFile, AReadOnlyFileIsRefusedAndKept) {
  testing::TempDrive drive;
  testing::ModelRecords records;
  // Nothing else is filled in: the save has to be refused whatever the model holds.
  SetField(records.model.name, "LOCKED  ");
  drive.WriteFile("LOCKED.PNM", "kept");
  fs::permissions(drive.root() / "LOCKED.PNM", fs::perms::owner_read);
  EXPECT_FALSE(SaveModelFile("LOCKED.PNM", records.model, records.choices));
  // Checked straight after the save, before another file operation can change the last result.
  EXPECT_EQ(dos::LastIoResult(), dos::IoResult::AccessDenied);
  fs::permissions(drive.root() / "LOCKED.PNM", fs::perms::owner_all);
  EXPECT_EQ(drive.ReadFile("LOCKED.PNM"), "kept");
}

}  // namespace
}  // namespace pn
