#include "model/model.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "evaluation/compare.h"
#include "model/model_file_writer.h"
#include "model/pncase.h"
#include "platform/dos.h"
#include "platform/memory_console.h"
#include "shell/frame.h"
#include "shell/goal_screen.h"
#include "support/program_directory_fixture.h"
#include "support/sample_models.h"
#include "support/screen_toolkit.h"
#include "support/temp_drive.h"
#include "ui/block_stack.h"
#include "ui/colors.h"
#include "ui/directories.h"
#include "ui/entry_field.h"
#include "ui/input.h"
#include "ui/screen.h"
#include "ui/switches.h"

namespace pn {
namespace {

namespace fs = std::filesystem;

// A model file with a name, a title and one goal line.
std::string ModelFile(std::string_view name, std::string_view title, std::string_view goal) {
  ModelFileHeader header;
  header.goalLineCount = 1;
  Model model;
  SetField(model.name, name);
  SetField(model.title, title);
  ChoiceSet choices;
  SetField(choices.name, name);
  GoalLine line;
  SetField(line.text, goal);

  std::uint8_t h[file_layout::kHeader], m[file_layout::kModel], c[file_layout::kChoiceSet],
      g[file_layout::kGoalLine];
  EncodeHeader(header, h);
  EncodeModel(model, m);
  EncodeChoiceSet(choices, c);
  EncodeGoalLine(line, g);
  std::string bytes;
  for (auto block : {std::span<const std::uint8_t>(h), std::span<const std::uint8_t>(m),
                     std::span<const std::uint8_t>(c), std::span<const std::uint8_t>(g)})
    bytes.append(reinterpret_cast<const char*>(block.data()), block.size());
  return bytes;
}

class ModelCommandsTest : public testing::ProgramDirectoryTest {
 protected:
  void SetUp() override {
    ProgramDirectoryTest::SetUp();
    drive.WriteFile("DATA/CAR.PNM", ModelFile("CAR", "Choosing a family car", "Room for four"));
    drive.WriteFile("DATA/holiday.pnm", ModelFile("HOLIDAY", "Where to go this summer", "Sun"));
    drive.WriteFile("DATA/SHORT.PNM", ModelFile("SHORT", "cut", "").substr(0, 94));
    drive.WriteFile("DATA/NOTES.TXT", "not a model");
  }

  static std::string Here() { return std::string(1, GetDrive()) + ":" + dos::CurrentDirectory(0); }
  static std::string Trimmed(std::string_view text) {
    std::string out(text);
    out.erase(out.find_last_not_of(' ') + 1);
    return out;
  }

  ScopedMemoryConsole console;
};

TEST_F(ModelCommandsTest, PickerListsEveryReadableModelWithItsTitle) {
  std::vector<std::string> rows;
  std::string frame;
  console->Then([&](const MemoryConsole& c) {
    for (int row = 5; row <= 8; ++row) rows.push_back(Trimmed(c.TextAt(5, row, 60)));
    frame = c.TextAt(4, 4, 14);
    EXPECT_EQ(c.Foreground(5, 4), kYellow);
    EXPECT_EQ(c.TextAt(66, 5, 1), "\x1E");  // the scroll bar beside the frame
  });
  console->Key(key::kDown, true).Key(key::kEnter);
  Text<13> chosen;
  ASSERT_TRUE(PickModel("Load Model", chosen));
  EXPECT_EQ(chosen.view(), "HOLIDAY.PNM");
  EXPECT_EQ(rows, (std::vector<std::string>{"CAR      : Choosing a family car",
                                            "HOLIDAY  : Where to go this summer", "", ""}));
  EXPECT_EQ(frame, "\xDA[Load Model]\xC4");
  EXPECT_EQ(Here(), "C:\\PROG");
}

TEST_F(ModelCommandsTest, PickerLeftWithEscOrF3OrOnAnEmptyListChoosesNothing) {
  Text<13> chosen;
  console->Key(key::kEsc);
  EXPECT_FALSE(PickModel("Load Model", chosen));
  console->Key(key::kF3, true);
  EXPECT_FALSE(PickModel("Load Model", chosen));

  FreeSwitches();
  AddSwitch("/D=\\PROG");  // no model files there
  console->Key(key::kEnter);
  EXPECT_FALSE(PickModel("Load Model", chosen));
  EXPECT_EQ(Here(), "C:\\PROG");
}

TEST_F(ModelCommandsTest, PickerChoosesAModelRowThatIsClickedAndNothingElse) {
  Text<13> chosen;
  // Below the last model, on the scroll bar and outside the box nothing is
  // chosen; a click on the second row chooses it at once.
  console->Click(20, 9).Click(66, 12).Click(70, 3).Click(20, 6);
  EXPECT_TRUE(PickModel("Load Model", chosen));
  EXPECT_EQ(chosen.view(), "HOLIDAY.PNM");
  EXPECT_TRUE(console->ScriptDone());
}

TEST_F(ModelCommandsTest, LoadTakesOverTheChosenModelAndGivesBackScreenAndPlace) {
  SetColors(kWhite, kBlack);
  WriteAt(10, 10, "under the picker");
  console->Key(key::kEnter);
  EXPECT_TRUE(LoadModel());
  EXPECT_EQ(Trimmed(OpenModel().title.view()), "Choosing a family car");
  ASSERT_NE(OpenModel().goalLines, nullptr);
  EXPECT_EQ(Trimmed(OpenModel().goalLines->text.view()), "Room for four");
  EXPECT_EQ(console->TextAt(10, 10, 16), "under the picker");
  EXPECT_EQ(Here(), "C:\\PROG");

  console->Key(key::kEsc);
  EXPECT_FALSE(LoadModel());
  EXPECT_EQ(Trimmed(OpenModel().title.view()), "Choosing a family car");
}

TEST_F(ModelCommandsTest, DataSwitchWithADriveSelectsItFirstAndBothPlacesComeBack) {
  const fs::path other = fs::path(drive.root()) / "other";
  fs::create_directories(other / "MODELS");
  ASSERT_TRUE(dos::MapDrive('E', other));
  std::ofstream(other / "MODELS" / "job.pnm", std::ios::binary)
      << ModelFile("JOB", "Which offer to take", "Pay");
  FreeSwitches();
  AddSwitch("/D=e:\\models");
  std::string firstRow;
  console->Then([&](const MemoryConsole& c) { firstRow = Trimmed(c.TextAt(5, 5, 60)); })
      .Key(key::kEnter);
  EXPECT_TRUE(LoadModel());
  EXPECT_EQ(firstRow, "JOB      : Which offer to take");
  EXPECT_EQ(Trimmed(OpenModel().title.view()), "Which offer to take");
  EXPECT_EQ(Here(), "C:\\PROG");
}

TEST_F(ModelCommandsTest, DataSwitchMayNameAHostDirectoryOutsideEveryDrive) {
  const fs::path outside = drive.root().string() + "-outside";
  fs::create_directories(outside);
  std::ofstream(outside / "Site.pnm", std::ios::binary) << ModelFile("SITE", "A new site", "");
  FreeSwitches();
  AddSwitch("/D=" + outside.string());
  console->Key(key::kEnter);
  EXPECT_TRUE(LoadModel());
  EXPECT_EQ(Trimmed(OpenModel().title.view()), "A new site");
  EXPECT_EQ(Here(), "C:\\PROG");
  fs::remove_all(outside);
}

TEST_F(ModelCommandsTest, AMissingDataDirectoryListsTheCurrentOne) {
  FreeSwitches();
  AddSwitch("/D=\\NOWHERE");
  bool ok = false;
  ChangeDir("\\DATA", ok);
  console->Key(key::kEnter);
  EXPECT_TRUE(LoadModel());
  EXPECT_EQ(Trimmed(OpenModel().title.view()), "Choosing a family car");
  EXPECT_EQ(Here(), "C:\\DATA");
}

TEST_F(ModelCommandsTest, DeletingTheOpenModelsFileResetsTheModel) {
  console->Key(key::kEnter);
  ASSERT_TRUE(LoadModel());
  std::string question;
  console->Key(key::kEnter)
      .Then([&](const MemoryConsole& c) { question = c.TextAt(32, 13, 17); })
      .Text("y");
  DeleteModel();
  EXPECT_EQ(question, "Delete CAR (Y/N)?");
  EXPECT_FALSE(fs::exists(drive.root() / "DATA" / "CAR.PNM"));
  EXPECT_EQ(OpenModel().name.view(), "NEW");
  EXPECT_EQ(OpenModel().title.view(), "");
  EXPECT_EQ(OpenModel().goalLines, nullptr);
  EXPECT_EQ(Here(), "C:\\PROG");
}

TEST_F(ModelCommandsTest, DeletingAnotherFileLeavesTheOpenModelAlone) {
  console->Key(key::kEnter);
  ASSERT_TRUE(LoadModel());
  // A click inside the question's box confirms.
  console->Key(key::kDown, true).Key(key::kEnter).Click(25, 12);
  DeleteModel();
  EXPECT_FALSE(fs::exists(drive.root() / "DATA" / "holiday.pnm"));
  EXPECT_TRUE(fs::exists(drive.root() / "DATA" / "CAR.PNM"));
  EXPECT_EQ(Trimmed(OpenModel().title.view()), "Choosing a family car");
}

TEST_F(ModelCommandsTest, DeleteDoesNothingUnlessConfirmedOrWhenTheFileCannotGo) {
  console->Key(key::kEnter);
  ASSERT_TRUE(LoadModel());
  console->Key(key::kEnter).Text("n");
  DeleteModel();
  EXPECT_TRUE(fs::exists(drive.root() / "DATA" / "CAR.PNM"));

  fs::permissions(drive.root() / "DATA" / "CAR.PNM", fs::perms::owner_read);
  console->Key(key::kEnter).Text("Y");
  DeleteModel();
  EXPECT_TRUE(fs::exists(drive.root() / "DATA" / "CAR.PNM"));
  EXPECT_EQ(Trimmed(OpenModel().title.view()), "Choosing a family car");
  EXPECT_EQ(Here(), "C:\\PROG");

  console->Key(key::kEsc);
  DeleteModel();
  EXPECT_TRUE(fs::exists(drive.root() / "DATA" / "CAR.PNM"));
  EXPECT_TRUE(fs::exists(drive.root() / "DATA" / "holiday.pnm"));
}

TEST_F(ModelCommandsTest, NewModelResetsAndRunsTheGoalScreen) {
  console->Key(key::kEnter);
  ASSERT_TRUE(LoadModel());
  DrawGoalScreen();
  console->Text("Fresh").Key(key::kF10, true);
  EXPECT_EQ(NewModel(), 4);
  EXPECT_EQ(OpenModel().name.view(), "NEW");
  EXPECT_EQ(Trimmed(OpenModel().title.view()), "Fresh");
  EXPECT_EQ(OpenModel().goalLines, nullptr);
  EXPECT_EQ(Trimmed(console->TextAt(10, 14, 60)), "");
}

TEST_F(ModelCommandsTest, SaveWritesTheFileTheModelCameFromAndTracksChanges) {
  drive.WriteFile("DATA/CAR.PNM", testing::FileBytes(testing::SampleModelFile("CAR.PNM")));
  console->Key(key::kEnter);
  ASSERT_TRUE(LoadModel());
  EXPECT_FALSE(ModelChanged());
  prepareScores();  // the working ranges of an evaluation are no change
  freeScoreList();
  EXPECT_FALSE(ModelChanged());
  // Nor is the order the factor list sorts the factors into.
  Factor* first = OpenModel().factors;
  ASSERT_NE(first, nullptr);
  ASSERT_NE(first->next, nullptr);
  OpenModel().factors = first->next;
  first->next = first->next->next;
  OpenModel().factors->next = first;
  EXPECT_FALSE(ModelChanged());
  OpenModel().factors->importance += 1;
  EXPECT_TRUE(ModelChanged());
  OpenModel().factors->importance -= 1;

  SetField(OpenModel().title, "Choosing a car, revised");
  EXPECT_TRUE(ModelChanged());
  ASSERT_TRUE(SaveModel());
  EXPECT_FALSE(ModelChanged());
  EXPECT_EQ(Here(), "C:\\PROG");
  Model again;
  ChoiceSet againChoices;
  ASSERT_TRUE(LoadModelFile("C:\\DATA\\CAR.PNM", again, againChoices));
  EXPECT_EQ(Trimmed(again.title.view()), "Choosing a car, revised");
  std::vector<std::uint8_t> saved, open;
  ASSERT_TRUE(EncodeModelFile(again, againChoices, saved));
  ASSERT_TRUE(EncodeModelFile(OpenModel(), OpenChoices(), open));
  EXPECT_EQ(saved, open);
  ResetChoiceSet(againChoices, "");
  ResetModel(again, "");
}

TEST_F(ModelCommandsTest, SaveAsAsksForANameAndBeforeReplacingAFile) {
  console->Key(key::kEnter);
  ASSERT_TRUE(LoadModel());
  std::string box;
  console
      ->Then(
          [&](const MemoryConsole& c) { box = c.TextAt(21, 12, 39) + "|" + c.TextAt(21, 13, 39); })
      .Key(key::kBackspace)  // the name of the file it came from is offered
      .Key(key::kBackspace)
      .Key(key::kBackspace)
      .Text("mine")
      .Key(key::kEnter);
  ASSERT_TRUE(SaveModelAs());
  EXPECT_EQ(box, "           Save the model as           |               CAR     .PNM            ");
  EXPECT_EQ(drive.ReadFile("DATA/MINE.PNM").size(), ModelFile("MINE", "", "").size());
  EXPECT_EQ(OpenModel().name.view(), "MINE    ");

  // An existing name: "n" keeps the file, "y" replaces it; Esc saves nothing.
  const std::string holiday = drive.ReadFile("DATA/holiday.pnm");
  std::string question;
  const auto eraseMine = [&] {
    for (int i = 0; i < 4; ++i) console->Key(key::kBackspace);
  };
  eraseMine();
  console->Text("holiday")
      .Key(key::kEnter)
      .Then([&](const MemoryConsole& c) { question = Trimmed(c.TextAt(21, 13, 39)); })
      .Text("n");
  EXPECT_FALSE(SaveModelAs());
  EXPECT_EQ(question, "        Replace HOLIDAY (Y/N)?");
  EXPECT_EQ(drive.ReadFile("DATA/holiday.pnm"), holiday);
  eraseMine();
  console->Text("holiday").Key(key::kEnter).Text("y");
  EXPECT_TRUE(SaveModelAs());
  EXPECT_NE(drive.ReadFile("DATA/holiday.pnm"), holiday);
  EXPECT_EQ(Trimmed(OpenModel().name.view()), "HOLIDAY");
  console->Key(key::kEsc);
  EXPECT_FALSE(SaveModelAs());
  EXPECT_EQ(Here(), "C:\\PROG");

  // The first character typed replaces the offered name; a full name takes
  // no more and only Enter saves it.
  bool savedEarly = true;
  const int tones = console->Tones();
  console->Text("myholidays")
      .Then([&](const MemoryConsole& c) {
        savedEarly = fs::exists(drive.root() / "DATA" / "MYHOLIDA.PNM");
        EXPECT_EQ(c.TextAt(36, 13, 8), "MYHOLIDA");
        EXPECT_EQ(c.Tones() - tones, 2);  // "y" and "s" refused
      })
      .Key(key::kEnter);
  EXPECT_TRUE(SaveModelAs());
  EXPECT_FALSE(savedEarly);
  EXPECT_EQ(Trimmed(OpenModel().name.view()), "MYHOLIDA");

  // A refused name is mended where the cursor was.
  console->Text("my lap")
      .Key(key::kEnter)
      .Key(key::kLeft, true)
      .Key(key::kLeft, true)
      .Key(key::kLeft, true)
      .Key(key::kBackspace)
      .Key(key::kEnter);
  EXPECT_TRUE(SaveModelAs());
  EXPECT_EQ(Trimmed(OpenModel().name.view()), "MYLAP");

  // Moving first keeps the offered name to add to.
  console->Key(key::kEnd, true).Text("2").Key(key::kEnter);
  EXPECT_TRUE(SaveModelAs());
  EXPECT_EQ(Trimmed(OpenModel().name.view()), "MYLAP2");
}

TEST_F(ModelCommandsTest, ANameOfOtherCharactersIsRefusedAndAFailedSaveSaysSo) {
  console->Text("a.b").Key(key::kEnter).Then([&](const MemoryConsole& c) {
    EXPECT_EQ(Trimmed(c.TextAt(21, 12, 39)), "      1 to 8 letters or digits");
  });
  console->Key(key::kEsc);
  EXPECT_FALSE(SaveModelAs());

  console->Key(key::kEnter);
  ASSERT_TRUE(LoadModel());
  const std::string before = drive.ReadFile("DATA/CAR.PNM");
  fs::permissions(drive.root() / "DATA" / "CAR.PNM", fs::perms::owner_read);
  std::string message;
  console->Then([&](const MemoryConsole& c) { message = Trimmed(c.TextAt(21, 12, 39)); })
      .Key(key::kEnter);
  SetField(OpenModel().title, "changed");
  EXPECT_FALSE(SaveModel());
  EXPECT_EQ(message, "     The model could not be saved.");
  EXPECT_TRUE(ModelChanged());
  fs::permissions(drive.root() / "DATA" / "CAR.PNM", fs::perms::owner_all);
  EXPECT_EQ(drive.ReadFile("DATA/CAR.PNM"), before);
}

TEST_F(ModelCommandsTest, TheBlanksAFieldPadsATextWithAreNoChange) {
  DrawGoalScreen();
  console->Key(key::kEsc);
  NewModel();
  EXPECT_FALSE(ModelChanged());
  console->Key(key::kEnter);
  ASSERT_TRUE(LoadModel());
  PadRight(OpenModel().title, 50);
  PadRight(OpenModel().goalLines->text, 60);
  EXPECT_FALSE(ModelChanged());
  // Saved, the texts are what was typed.
  ASSERT_TRUE(SaveModel());
  EXPECT_EQ(OpenModel().title.view(), "Choosing a family car");
  EXPECT_EQ(drive.ReadFile("DATA/CAR.PNM"),
            ModelFile("CAR     ", "Choosing a family car", "Room for four"));
  OpenModel().goalLines->text.chars[0] = 'r';
  EXPECT_TRUE(ModelChanged());
}

TEST_F(ModelCommandsTest, SavingANewModelAsksForItsName) {
  DrawGoalScreen();
  console->Text("Fresh").Key(key::kF10, true);
  NewModel();
  SetField(OpenModel().title, "Fresh start");
  EXPECT_TRUE(ModelChanged());
  console->Text("FRESH").Key(key::kEnter);
  ASSERT_TRUE(SaveModel());
  EXPECT_TRUE(fs::exists(drive.root() / "DATA" / "FRESH.PNM"));
  SetField(OpenModel().title, "Fresh start, again");
  ASSERT_TRUE(SaveModel());  // now to its file, without a question
  EXPECT_TRUE(console->ScriptDone());
}

}  // namespace
}  // namespace pn
