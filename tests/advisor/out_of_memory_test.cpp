// Every sample model with each memory check refused in turn: loading,
// scoring, the advisor (its advice, then its whole run on screen) and the
// re-flow of its advice end without a crash or a leak, leave well-formed lists, keep every value in
// its choice and the model as the advisor found it, and give every byte back to the budget.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "advisor/advisor_window.h"
#include "advisor/analysis.h"
#include "evaluation/compare.h"
#include "model/model_file_writer.h"
#include "model/pncase.h"
#include "platform/memory.h"
#include "platform/memory_console.h"
#include "support/screen_toolkit.h"
#include "tests/support/sample_models.h"
#include "ui/input.h"
#include "ui/row_list.h"
#include "ui/strings.h"

namespace pn {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t kBudget = std::size_t{1} << 30;

template <class Node>
std::size_t Length(const Node* head) {
  std::set<const Node*> seen;
  for (; head != nullptr; head = head->next)
    if (!seen.insert(head).second) return SIZE_MAX;  // a cycle
  return seen.size();
}

void ExpectModelWellFormed(const Model& model, const ChoiceSet& choices) {
  EXPECT_NE(Length(model.factors), SIZE_MAX);
  EXPECT_NE(Length(model.goalLines), SIZE_MAX);
  ASSERT_NE(Length(choices.choices), SIZE_MAX);
  for (const Choice* choice = choices.choices; choice != nullptr; choice = choice->next) {
    ASSERT_NE(Length(choice->cells), SIZE_MAX);
    for (const DataCell* cell = choice->cells; cell != nullptr; cell = cell->next)
      EXPECT_EQ(CodeKey(cell->choiceCode), CodeKey(choice->code)) << "a value outside its choice";
  }
}

void ExpectScoresWellFormed(const ChoiceSet& choices) {
  std::set<const Choice*> scored;
  for (const ScoreEntry* entry = scoreList(); entry != nullptr; entry = entry->next) {
    ASSERT_TRUE(scored.insert(entry->choice).second) << "a choice scored twice, or a cycle";
    bool known = false;
    for (const Choice* c = choices.choices; c != nullptr; c = c->next)
      known = known || c == entry->choice;
    EXPECT_TRUE(known) << "a score for no choice";
  }
}

void ExpectRowsWellFormed(const RowList& list) {
  const Row* previous = nullptr;
  bool currentSeen = list.current == nullptr;
  std::size_t count = 0;
  for (const Row* row = list.head; row != nullptr && count < 1000000; row = row->next, ++count) {
    ASSERT_EQ(row->prev, previous);
    currentSeen = currentSeen || row == list.current;
    previous = row;
  }
  EXPECT_EQ(list.tail, previous);
  EXPECT_TRUE(currentSeen);
}

std::vector<std::string> Texts(const RowList& list) {
  std::vector<std::string> rows;
  for (const Row* row = list.head; row != nullptr; row = row->next) {
    const char* text = reinterpret_cast<const char*>(row->data);
    rows.emplace_back(text == nullptr ? std::string_view() : TextOf({text, row->length}));
  }
  return rows;
}

// The words of the rows, with "|" for each paragraph's end.
std::vector<std::string> Words(const std::vector<std::string>& rows) {
  std::vector<std::string> words;
  for (const std::string& row : rows) {
    if (row.find_first_not_of(' ') == std::string::npos) words.push_back("|");
    std::size_t at = 0;
    while ((at = row.find_first_not_of(' ', at)) != std::string::npos) {
      const std::size_t end = std::min(row.find(' ', at), row.size());
      words.push_back(row.substr(at, end - at));
      at = end;
    }
  }
  return words;
}

std::vector<std::uint8_t> Image(const Model& model, const ChoiceSet& choices) {
  std::vector<std::uint8_t> image;
  EncodeModelFile(model, choices, image);
  return image;
}

// One run with the n-th check refused (0: none); whether it reached it.
bool RunRefusing(const fs::path& file, std::size_t n, ScopedMemoryConsole& console) {
  ResetOpenModel("NEW");
  bool reached = false;
  {
    ScopedMemoryBudget budget(kBudget);
    ScopedRefusal refusal(n == 0 ? SIZE_MAX : n);
    LoadModelFile(file.string());
    ExpectModelWellFormed(OpenModel(), OpenChoices());
    prepareScores();
    ExpectScoresWellFormed(OpenChoices());
    freeScoreList();

    const std::vector<std::uint8_t> before = Image(OpenModel(), OpenChoices());
    RowList advice;
    InitList(advice);
    writeAdvice(advice);
    freeScoreList();
    EXPECT_EQ(Image(OpenModel(), OpenChoices()), before) << "the advisor changed the model";
    ExpectRowsWellFormed(advice);
    const std::vector<std::string> lines = Texts(advice);
    WrapList(advice, kAdviceWrapWidth);
    ExpectRowsWellFormed(advice);
    EXPECT_EQ(Words(Texts(advice)), Words(lines)) << "the re-flow lost or moved words";

    FreeList(advice);

    // The whole run on screen: wait box, re-flow, window, Esc.
    console->Key(key::kEsc);
    runAdvisor();
    EXPECT_TRUE(console->ScriptDone());
    EXPECT_EQ(Image(OpenModel(), OpenChoices()), before) << "the advisor's run changed the model";
    ResetOpenModel("NEW");
    EXPECT_EQ(budget.Left(), kBudget) << "memory not given back";
    reached = refusal.Refused();
  }
  return reached;
}

TEST(OutOfMemory, EverySampleModelWithEachCheckRefusedInTurn) {
  const std::vector<fs::path> files = testing::SampleModelFiles();
  ASSERT_FALSE(files.empty());
  ScopedMemoryConsole console;
  testing::StartScreenToolkit();
  for (const fs::path& file : files) {
    SCOPED_TRACE(file.filename().string());
    RunRefusing(file, 0, console);
    std::size_t n = 1;
    for (; RunRefusing(file, n, console); ++n) {
      if (::testing::Test::HasFailure()) {
        ADD_FAILURE() << "with check " << n << " refused";
        return;
      }
    }
    EXPECT_GT(n, 10u) << "the run asks hardly any memory: is the refusal counted?";
  }
}

}  // namespace
}  // namespace pn
