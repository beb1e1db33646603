#include "shell/recovery.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "model/model.h"
#include "model/model_file_writer.h"
#include "model/pncase.h"
#include "platform/key_codes.h"
#include "platform/memory_console.h"
#include "support/program_directory_fixture.h"
#include "support/sample_models.h"
#include "support/screen_toolkit.h"
#include "support/temp_drive.h"
#include "ui/block_stack.h"
#include "ui/directories.h"
#include "ui/switches.h"

namespace pn {
namespace {

namespace fs = std::filesystem;

class RecoveryTest : public testing::ProgramDirectoryTest {
 protected:
  void SetUp() override {
    ProgramDirectoryTest::SetUp();
    drive.WriteFile("DATA/CAR.PNM", testing::FileBytes(testing::SampleModelFile("CAR.PNM")));
  }

  // The open model's file image.
  static std::vector<std::uint8_t> Image() {
    std::vector<std::uint8_t> image;
    EXPECT_TRUE(EncodeModelFile(OpenModel(), OpenChoices(), image));
    return image;
  }
  // Opens CAR and changes its title.
  void OpenChangedCar() {
    console->Key(key::kEnter);  // the picker's first row
    ASSERT_TRUE(LoadModel());
    SetField(OpenModel().title, "Choosing a car, half done");
  }
  // The boxes the offer shows, each by its first two lines.
  std::vector<std::string> Offer(std::string keys) {
    std::vector<std::string> boxes;
    for (char typed : keys)
      console
          ->Then([&boxes](const MemoryConsole& c) {
            boxes.push_back(c.TextAt(21, 12, 39) + c.TextAt(21, 13, 39));
          })
          .Key(static_cast<std::uint8_t>(typed));
    opened = OfferRecoveredModels();
    EXPECT_TRUE(console->ScriptDone());
    return boxes;
  }
  bool Exists(const std::string& file) const { return fs::exists(drive.root() / "DATA" / file); }

  ScopedMemoryConsole console;
  bool opened = false;
};

TEST_F(RecoveryTest, TheRecoveryFileOfAModelFileStandsBesideIt) {
  EXPECT_EQ(RecoveryFileFor("C:\\PN\\DATA\\CAR.PNM"), "C:\\PN\\DATA\\CAR.PNR");
  EXPECT_EQ(RecoveryFileFor("C:\\PN.X\\DATA\\CAR"), "C:\\PN.X\\DATA\\CAR.PNR");
  EXPECT_EQ(RecoveryFileFor("CAR.PNM"), "CAR.PNR");
}

// Written, offered and opened, the model is what it was, field for field; it
// belongs to its model file and counts as changed; the recovery file is gone.
TEST_F(RecoveryTest, ARecoveredModelOpensAsItWasWhenTheProgramEnded) {
  OpenChangedCar();
  const std::vector<std::uint8_t> before = Image();
  ASSERT_TRUE(WriteRecoveryFile());
  EXPECT_TRUE(Exists("CAR.PNR"));
  EXPECT_EQ(GetDrive(), 'C');

  ResetOpenModel("NEW");
  const std::vector<std::string> boxes = Offer("o");
  EXPECT_TRUE(opened);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_NE(boxes[0].find("Unsaved changes to CAR were kept"), std::string::npos) << boxes[0];
  EXPECT_EQ(Image(), before);
  EXPECT_TRUE(ModelChanged());
  EXPECT_EQ(ModelFileName(), "C:\\DATA\\CAR.PNM");
  EXPECT_FALSE(Exists("CAR.PNR"));
  EXPECT_TRUE(Exists("CAR.PNM"));
}

// A model never saved is kept in the data directory and opens without a file.
TEST_F(RecoveryTest, AModelNeverSavedIsKeptInTheDataDirectory) {
  console->Key(key::kEsc);  // its goal screen
  NewModel();
  SetField(OpenModel().title, "Something new");
  ASSERT_TRUE(WriteRecoveryFile());
  EXPECT_TRUE(Exists("~NEW.PNR"));
  ResetOpenModel("NEW");
  const std::vector<std::string> boxes = Offer("O");
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_NE(boxes[0].find("A new model, never saved, was kept"), std::string::npos) << boxes[0];
  EXPECT_TRUE(opened);
  EXPECT_EQ(OpenModel().title.view(), "Something new");
  EXPECT_EQ(ModelFileName(), "");
  EXPECT_FALSE(Exists("~NEW.PNR"));
}

// Any other key keeps a recovery file for the next start, and so does a
// discard not confirmed; D and a typed Y discard it.
TEST_F(RecoveryTest, ARecoveryFileStaysUntilOpenedOrSurelyDiscarded) {
  OpenChangedCar();
  ASSERT_TRUE(WriteRecoveryFile());
  ResetOpenModel("NEW");
  for (const char* keys : {"\x1b", "x", "dn"}) {
    Offer(keys);
    EXPECT_FALSE(opened) << keys;
    EXPECT_TRUE(Exists("CAR.PNR")) << keys;
    EXPECT_EQ(OpenModel().factors, nullptr);
  }
  console->Click(40, 13);  // a click inside the box answers nothing
  EXPECT_FALSE(OfferRecoveredModels());
  EXPECT_TRUE(Exists("CAR.PNR"));
  const std::vector<std::string> boxes = Offer("dy");
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_NE(boxes[1].find("Discard them for good Y/N?"), std::string::npos) << boxes[1];
  EXPECT_FALSE(opened);
  EXPECT_FALSE(Exists("CAR.PNR"));
  EXPECT_TRUE(Exists("CAR.PNM"));
}

}  // namespace
}  // namespace pn
