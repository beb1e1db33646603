#include "model/model_history.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "model/model_file_writer.h"
#include "model/pncase.h"
#include "model/record_builder.h"
#include "platform/memory.h"
#include "support/sample_models.h"

namespace pn {
namespace {

// The whole of the open model as the history must bring it back: its file
// image, and how many values each choice holds (a file ties values to their
// choices by code, which a damaged model repeats).
std::vector<std::uint8_t> State() {
  std::vector<std::uint8_t> state;
  EXPECT_TRUE(EncodeModelFile(OpenModel(), OpenChoices(), state));
  for (const Choice* choice = OpenChoices().choices; choice != nullptr; choice = choice->next) {
    std::uint8_t cells = 0;
    for (const DataCell* cell = choice->cells; cell != nullptr; cell = cell->next) ++cells;
    state.push_back(cells);
  }
  return state;
}

void AddFactor(const char* code, const char* name, float importance) {
  FactorSettings settings;
  settings.code = code;
  settings.name = name;
  settings.importance = importance;
  ASSERT_NE(pn::AddFactor(OpenModel(), settings), nullptr);
}

Choice& AddChoice(const char* code, const char* name) {
  Choice* choice = pn::AddChoice(OpenChoices(), code, name);
  EXPECT_NE(choice, nullptr);
  return *choice;
}

class ModelHistoryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetOpenModel("CAR");
    SetField(OpenModel().title, "Choosing a car");
    RecordModelEdit();  // the first state
  }
  void TearDown() override {
    FreeModelHistory();
    ResetOpenModel("NEW");
  }
};

// Undo walks back over every edit to the first state, one at a time, and redo
// forward again; each state comes back whole.
TEST_F(ModelHistoryTest, UndoAndRedoWalkOverASequenceOfEdits) {
  std::vector<std::vector<std::uint8_t>> states = {State()};
  auto edit = [&states](auto change) {
    change();
    RecordModelEdit();
    states.push_back(State());
  };
  edit([] { SetField(OpenModel().title, "Choosing a family car"); });
  edit([] { AddFactor("  a", "Price", 80); });
  edit([] { AddFactor("  b", "Room", 50); });
  edit([] { OpenModel().factors->importance = 90; });
  edit([] { AddChoice("  A", "Estate"); });
  edit([] { AddCell(*OpenChoices().choices, "  a", 24000, 20000); });
  edit([] { OpenChoices().choices->cells->high = 23000; });
  edit([] { AddGoalLine(OpenModel(), "Room for four and a dog"); });
  edit([] { ReleaseFactors(OpenModel()); });  // every factor deleted
  ASSERT_EQ(UndoableEdits(), states.size() - 1);

  for (std::size_t i = states.size() - 1; i > 0; --i) {
    ASSERT_EQ(UndoModelEdit(), HistoryStep::Done) << i;
    EXPECT_EQ(State(), states[i - 1]) << "after undoing edit " << i;
  }
  EXPECT_EQ(UndoModelEdit(), HistoryStep::Nothing);
  EXPECT_EQ(State(), states.front());
  for (std::size_t i = 1; i < states.size(); ++i) {
    ASSERT_EQ(RedoModelEdit(), HistoryStep::Done) << i;
    EXPECT_EQ(State(), states[i]) << "after redoing edit " << i;
  }
  EXPECT_EQ(RedoModelEdit(), HistoryStep::Nothing);
}

// An edit made after an undo is the latest: what was undone is gone. An edit
// not yet recorded is taken back first.
TEST_F(ModelHistoryTest, AnEditAfterAnUndoDropsWhatCouldBeRedone) {
  const std::vector<std::uint8_t> start = State();
  AddFactor("  a", "Price", 80);
  RecordModelEdit();
  ASSERT_EQ(UndoModelEdit(), HistoryStep::Done);
  EXPECT_EQ(RedoableEdits(), 1u);
  AddFactor("  b", "Room", 50);
  const std::vector<std::uint8_t> withRoom = State();
  RecordModelEdit();
  EXPECT_EQ(RedoableEdits(), 0u);
  EXPECT_EQ(RedoModelEdit(), HistoryStep::Nothing);
  EXPECT_EQ(State(), withRoom);

  SetField(OpenModel().title, "not yet recorded");
  ASSERT_EQ(UndoModelEdit(), HistoryStep::Done);
  EXPECT_EQ(State(), withRoom);
  ASSERT_EQ(UndoModelEdit(), HistoryStep::Done);
  EXPECT_EQ(State(), start);
}

// What holds the same data is no edit: padding blanks, the factor order a
// sort leaves, an evaluation's working ranges, and the name a save gives the
// model; an undo keeps the name, which belongs to the file.
TEST_F(ModelHistoryTest, ChangesThatAreNoEditsMakeNoStep) {
  AddFactor("  a", "Price", 80);
  AddFactor("  b", "Room", 50);
  RecordModelEdit();
  const std::size_t steps = UndoableEdits();
  SetField(OpenModel().title, "Choosing a car    ");
  Factor* first = OpenModel().factors;
  OpenModel().factors = first->next;
  OpenModel().factors->next = first;
  first->next = nullptr;
  first->maxLimit = 120;  // unlimited: a working range
  SetField(OpenModel().name, "MYCAR");
  SetField(OpenChoices().name, "MYCAR");
  RecordModelEdit();
  EXPECT_EQ(UndoableEdits(), steps);
  ASSERT_EQ(UndoModelEdit(), HistoryStep::Done);
  EXPECT_EQ(OpenModel().factors, nullptr);
  EXPECT_EQ(OpenModel().name.view(), "MYCAR");
  EXPECT_EQ(OpenChoices().name.view(), "MYCAR");
}

// Steps next to a change that is no edit come back as they should: the
// factor list sorting the factors between an undo and a redo.
TEST_F(ModelHistoryTest, StepsComeBackAcrossAChangeThatIsNoEdit) {
  auto data = [] { return ComparableModelImage(OpenModel(), OpenChoices()); };
  AddFactor("  a", "Price", 50);
  AddFactor("  b", "Room", 80);
  RecordModelEdit();
  const std::vector<std::uint8_t> two = data();
  SetField(OpenModel().title, "Choosing a family car");
  RecordModelEdit();
  const std::vector<std::uint8_t> retitled = data();
  auto sortFactors = [] {
    Factor* first = OpenModel().factors;
    OpenModel().factors = first->next;
    first->next = OpenModel().factors->next;
    OpenModel().factors->next = first;
  };
  sortFactors();
  RecordModelEdit();
  ASSERT_EQ(UndoModelEdit(), HistoryStep::Done);
  EXPECT_EQ(data(), two);
  sortFactors();
  RecordModelEdit();
  ASSERT_EQ(RedoModelEdit(), HistoryStep::Done);
  EXPECT_EQ(data(), retitled);
  ASSERT_EQ(UndoModelEdit(), HistoryStep::Done);
  EXPECT_EQ(data(), two);
  EXPECT_EQ(UndoableEdits(), 1u);
}

// Values stay with the choice they belong to, even where a damaged model
// gives two choices one code.
TEST_F(ModelHistoryTest, ValuesComeBackWithTheirChoice) {
  AddCell(AddChoice("  A", "First"), "  a", 2, 1);
  AddCell(AddChoice("  A", "Second"), "  a", 4, 3);
  RecordModelEdit();
  const std::vector<std::uint8_t> before = State();
  ReleaseChoices(OpenChoices());
  RecordModelEdit();
  ASSERT_EQ(UndoModelEdit(), HistoryStep::Done);
  EXPECT_EQ(State(), before);
  ASSERT_NE(OpenChoices().choices->next, nullptr);
  EXPECT_EQ(OpenChoices().choices->next->cells->high, 4);
}

// A model made new or opened has a history of its own.
TEST_F(ModelHistoryTest, AReplacedModelStartsAHistoryOfItsOwn) {
  AddFactor("  a", "Price", 80);
  RecordModelEdit();
  ASSERT_EQ(UndoableEdits(), 1u);
  ResetOpenModel("NEW");
  EXPECT_EQ(UndoableEdits(), 0u);
  EXPECT_EQ(UndoModelEdit(), HistoryStep::Nothing);
  EXPECT_EQ(OpenModel().title.view(), "");

  ASSERT_TRUE(LoadModelFile(testing::SampleModelFile("CAR.PNM").string()));
  const std::vector<std::uint8_t> loaded = State();
  EXPECT_EQ(UndoModelEdit(), HistoryStep::Nothing);
  EXPECT_EQ(State(), loaded);
}

// The oldest edits give way to the newest beyond the limit.
TEST_F(ModelHistoryTest, TheHistoryKeepsItsLimitOfEdits) {
  for (std::size_t i = 0; i < kMaxHistorySteps + 5; ++i) {
    SetField(OpenModel().title, "Title " + std::to_string(i));
    RecordModelEdit();
  }
  EXPECT_EQ(UndoableEdits(), kMaxHistorySteps);
  while (UndoModelEdit() == HistoryStep::Done) {}
  EXPECT_EQ(OpenModel().title.view(), "Title 4");
}

// Every sample model, an edit, a sort and the edit's undo and redo with each
// memory check refused in turn: the edit always stands; where the history had no memory to
// keep it, undo says so and changes nothing; an undo or redo without memory
// leaves the model as it was; otherwise the states come back whole. Every
// byte goes back to the budget.
constexpr std::size_t kBudget = std::size_t{1} << 30;

bool EditUndoRedoRefusing(const std::filesystem::path& file, std::size_t n) {
  FreeModelHistory();
  ResetOpenModel("NEW");
  bool reached = false;
  {
    ScopedMemoryBudget budget(kBudget);
    EXPECT_TRUE(LoadModelFile(file.string()));
    const std::vector<std::uint8_t> loaded = State();
    ScopedRefusal refusal(n == 0 ? SIZE_MAX : n);
    RecordModelEdit();
    OpenModel().factors->importance += 7;
    ReleaseCells(*OpenChoices().choices);
    RecordModelEdit();
    // A sort after it: no step, but the step before it starts from other bytes.
    Factor* first = OpenModel().factors;
    OpenModel().factors = first->next;
    first->next = OpenModel().factors->next;
    OpenModel().factors->next = first;
    RecordModelEdit();
    const std::vector<std::uint8_t> edited = State();
    EXPECT_NE(edited, loaded) << "the edit did not stand";

    const HistoryStep undo = UndoModelEdit();
    if (undo == HistoryStep::Done) {
      EXPECT_EQ(State(), loaded);
      const HistoryStep redo = RedoModelEdit();
      EXPECT_TRUE(redo == HistoryStep::Done || redo == HistoryStep::NoMemory);
      EXPECT_EQ(State(), redo == HistoryStep::Done ? edited : loaded);
    } else {
      EXPECT_TRUE(undo == HistoryStep::Lost || undo == HistoryStep::NoMemory) << int(undo);
      EXPECT_EQ(State(), edited);
    }
    reached = refusal.Refused();
    FreeModelHistory();
    ResetOpenModel("NEW");
    EXPECT_EQ(budget.Left(), kBudget) << "memory not given back";
  }
  return reached;
}

TEST(ModelHistoryOutOfMemory, EverySampleModelWithEachCheckRefusedInTurn) {
  const std::vector<std::filesystem::path> files = testing::SampleModelFiles();
  ASSERT_FALSE(files.empty());
  for (const std::filesystem::path& file : files) {
    SCOPED_TRACE(file.filename().string());
    EditUndoRedoRefusing(file, 0);
    std::size_t n = 1;
    for (; EditUndoRedoRefusing(file, n); ++n) {
      if (::testing::Test::HasFailure()) {
        ADD_FAILURE() << "with check " << n << " refused";
        return;
      }
    }
    EXPECT_GT(n, 20u) << "the history asks hardly any memory: is the refusal counted?";
  }
}

}  // namespace
}  // namespace pn
