#include "editing/pairwise_screen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editing/factor_fixture.h"
#include "evaluation/pairwise.h"
#include "model/model_history.h"
#include "shell/hot_keys.h"
#include "shell/screen_protocol.h"
#include "ui/strings.h"

namespace pn {
namespace {

class PairwiseScreenTest : public testing::FactorScreenTest {
 protected:
  void AddThreeFactors() {
    AddFactor("  a", "Price", 100);
    AddFactor("  b", "Safety", 80);
    AddFactor("  c", "Comfort", 50);
  }
  // Moves the scale `steps` to the left (negative: to the right) and answers.
  void Answer(int steps) {
    for (int i = 0; i < std::abs(steps); ++i)
      console->Key(steps > 0 ? key::kLeft : key::kRight, true);
    console->Key(key::kEnter);
  }
  static std::vector<float> Importances() {
    std::vector<float> importances;
    for (const Factor* f = OpenModel().factors; f != nullptr; f = f->next)
      importances.push_back(f->importance);
    return importances;
  }
  static std::vector<float> Typed(const std::vector<std::string>& texts) {
    std::vector<float> values;
    for (const std::string& text : texts) TextToReal(text, values.emplace_back());
    return values;
  }
  // The panel's text rows 7 to 22, each without its trailing blanks.
  static std::string Panel(const MemoryConsole& c) {
    std::string text;
    for (int row = 7; row <= 22; ++row) {
      std::string line = c.Region(7, row, 74, row);
      line.erase(line.find_last_not_of(' ') + 1);
      text += line + "\n";
    }
    return text;
  }
};

TEST_F(PairwiseScreenTest, ThreeFactorsAnsweredInTurnSetTheImportancesFromTheWeights) {
  AddThreeFactors();
  std::string asked, weights, scale;
  Answer(4);  // Price strongly more than Safety
  console->Then([&](const MemoryConsole& c) {
    asked = Panel(c);
    scale = testing::AttributeLetters(c, 15, 13, 51);
  });
  Answer(6);  // Price very strongly more than Comfort
  Answer(2);  // Safety moderately more than Comfort
  console->Then([&](const MemoryConsole& c) { weights = Panel(c); }).Key(key::kEnter);
  EXPECT_EQ(PairwiseImportanceScreen(), screen_result::kComplete);

  EXPECT_EQ(asked,
            "Pair 2 of 3: which matters more, and how much?            1 answered\n"
            "██████████████████████░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░\n"
            "\n"
            "\n"
            "        Price                                       Comfort\n"
            "        ◄ matters more         equal         matters more ►\n"
            "         9  8  7  6  5  4  3  2  1  2  3  4  5  6  7  8  9\n"
            "               Price and Comfort matter equally (1)\n"
            "  1 equal  3 moderately  5 strongly  7 very strongly  9 extremely\n"
            "Answers so far\n"
            " 1  Price                     ◄ 5 more  Safety\n"
            " 2  Price                         ?     Comfort\n"
            " 3  Safety                        ?     Comfort\n"
            "\n"
            "\n"
            "\n");
  // The new pair starts at "equal"; the list highlights it.
  EXPECT_EQ(scale, std::string(24, 't') + "hhh" + std::string(24, 't'));

  // Worked out apart: weights 73.1, 18.8 and 8.1 %, consistency ratio 0.056.
  EXPECT_EQ(weights,
            "Weights from your 3 answers; Enter sets them\n"
            "Consistency ratio 0.056: 0.10 or less, the answers agree well enough\n"
            "\n"
            "Factor                    Weight   New                         Was\n"
            "Price                      73.1% 100.0 ░░░░░░░░░░░░░░░░░░░░  100.0\n"
            "Safety                     18.8%  25.8 ░░░░░                  80.0\n"
            "Comfort                     8.1%  11.1 ░░                     50.0\n" +
                std::string(9, '\n'));
  EXPECT_EQ(Importances(), Typed({"100", "25.8", "11.1"}));
  // Undo takes the comparison back as one step.
  EXPECT_EQ(UndoModelEdit(), HistoryStep::Done);
  EXPECT_EQ(Importances(), Typed({"100", "80", "50"}));
  EXPECT_EQ(RedoModelEdit(), HistoryStep::Done);
  EXPECT_EQ(Importances(), Typed({"100", "25.8", "11.1"}));
}

TEST_F(PairwiseScreenTest, AnswersStayWithTheirPairsWhenTheUserMovesBackAndForth) {
  AddThreeFactors();
  std::vector<std::string> seen;
  auto sentence = [&](const MemoryConsole& c) {
    const std::string row = Trimmed(c.TextAt(7, 14, 68));
    seen.push_back(row.substr(row.find_first_not_of(' ')));
  };
  Answer(-3);  // Safety moderately to strongly more than Price
  console->Key(key::kUp, true).Then(sentence);
  // A move along the scale without Enter changes no answer.
  console->Key(key::kRight, true)
      .Key(key::kDown, true)
      .Then(sentence)
      .Then([&](const MemoryConsole& c) { seen.push_back(Trimmed(c.Region(7, 17, 74, 17))); });
  console->Key(key::kEsc).Text("y");
  EXPECT_EQ(PairwiseImportanceScreen(), screen_result::kEscape);
  EXPECT_EQ(seen,
            (std::vector<std::string>{"Safety matters moderately to strongly more than Price (4)",
                                      "Price and Comfort matter equally (1)",
                                      " 1  Price                      more 4 ► Safety"}));
  EXPECT_EQ(Importances(), Typed({"100", "80", "50"}));
}

TEST_F(PairwiseScreenTest, LeavingWithAnswersAsksAndKeepsTheImportancesUnlessTheUserStays) {
  AddThreeFactors();
  // Nothing answered: Esc leaves at once.
  console->Key(key::kEsc);
  EXPECT_EQ(PairwiseImportanceScreen(), screen_result::kEscape);
  EXPECT_TRUE(console->ScriptDone());

  // Answered: asked; N (or a click in the box) stays, Y leaves.
  std::string question;
  Answer(1);
  console->Key(key::kEsc).Then([&](const MemoryConsole& c) { question = c.TextAt(28, 14, 25); });
  console->Text("n").Key(key::kEsc).Click(40, 13).Key(key::kF3, true).Text("y");
  EXPECT_EQ(PairwiseImportanceScreen(), key::kF3);
  EXPECT_EQ(question, "Leave the comparison Y/N?");
  EXPECT_TRUE(console->ScriptDone());
  EXPECT_EQ(Importances(), Typed({"100", "80", "50"}));

  // An Alt menu key asks too, and ends the screen for the menu on Y.
  Answer(1);
  console->Key(AltScanCode('E'), true).Text("y");
  EXPECT_EQ(PairwiseImportanceScreen(), AltScanCode('E'));
  EXPECT_TRUE(HotKeys().lastKeyWasMenuHotKey);
  EXPECT_EQ(HotKeys().lastMenuKey, 'E');
}

TEST_F(PairwiseScreenTest, ContradictoryAnswersNameTheComparisonThatStraysMostAndUpGoesBackToIt) {
  AddThreeFactors();
  std::string warning, ratio, asked;
  Answer(4);   // Price 5 times Safety
  Answer(-2);  // Comfort 3 times Price
  Answer(6);   // Safety 7 times Comfort: a circle
  console->Then([&](const MemoryConsole& c) {
    ratio = Trimmed(c.TextAt(7, 8, 68));
    warning = Trimmed(c.TextAt(7, 9, 68));
    EXPECT_EQ(ColorsAt(c, 7, 9), "15/4");
  });
  console->Key(key::kUp, true).Then([&](const MemoryConsole& c) {
    asked = Trimmed(c.TextAt(7, 7, 40));
  });
  console->Key(key::kEsc).Text("y");
  EXPECT_EQ(PairwiseImportanceScreen(), screen_result::kEscape);
  // Worked out apart: ratio 2.526; Safety against Comfort strays most, the
  // weights giving 36.6 % against 24.7 %.
  EXPECT_EQ(ratio, "Consistency ratio 2.526: above 0.10, some answers contradict others");
  EXPECT_EQ(warning, "Most at odds: Safety over Comfort (7), the weights say 1.5");
  EXPECT_EQ(asked, "Pair 3 of 3: which matters more, and how");
}

TEST_F(PairwiseScreenTest, TheScaleAndTheListTakeClicksAndCompleteWaitsForEveryAnswer) {
  AddThreeFactors();
  std::string firstRow;
  console->Click(16, 13);  // the left end: Price extremely more than Safety
  console->Click(70, 6);   // COMPLETE with a pair open: a tone, and on to it
  console->Click(20, 17).Then(
      [&](const MemoryConsole& c) { firstRow = Trimmed(c.Region(7, 17, 74, 17)); });
  console->Key(key::kF10, true);         // the same
  console->Click(64, 13).Click(40, 13);  // Comfort 9 times Price; Safety and Comfort equal
  console->Click(70, 6);                 // the weights are up: COMPLETE sets them
  EXPECT_EQ(PairwiseImportanceScreen(), screen_result::kComplete);
  EXPECT_EQ(console->Tones(), 2);
  EXPECT_EQ(firstRow, " 1  Price                     ◄ 9 more  Safety");
  const std::vector<float> importances = Importances();
  EXPECT_EQ(importances[2], Typed({"100"})[0]);
  EXPECT_LT(importances[1], importances[0]);
}

TEST_F(PairwiseScreenTest, MoreThanTwelveFactorsCompareTheTwelveMostImportantAndSaySo) {
  for (int i = 0; i < 14; ++i) {
    const std::string code = "  " + std::string(1, static_cast<char>('a' + i));
    AddFactor(code, "Factor " + std::string(1, static_cast<char>('A' + i)),
              static_cast<float>(i == 3 || i == 9 ? 10 : 50));
  }
  const std::vector<Factor*> compared = FactorsToCompare();
  ASSERT_EQ(compared.size(), kMaxPairwiseFactors);
  for (const Factor* factor : compared) EXPECT_NE(factor->importance, 10.0f);

  std::string note, progress;
  console->Then([&](const MemoryConsole& c) {
    note = Trimmed(c.TextAt(7, 9, 68));
    progress = Trimmed(c.TextAt(7, 7, 68));
  });
  for (std::size_t k = 0; k < pairsOf(kMaxPairwiseFactors).size(); ++k) console->Key(key::kEnter);
  console->Key(key::kEnter);
  EXPECT_EQ(PairwiseImportanceScreen(), screen_result::kComplete);
  EXPECT_EQ(note, "Only the 12 most important of 14 factors are compared.");
  EXPECT_EQ(progress.substr(0, 14), "Pair 1 of 66: ");
  // All equal: every factor compared at 100, the two left out as they were.
  std::vector<float> expected(14, 100.0f);
  expected[3] = expected[9] = 10.0f;
  EXPECT_EQ(Importances(), expected);
}

TEST_F(PairwiseScreenTest, FewerThanTwoFactorsHaveNothingToCompare) {
  AddFactor("  a", "Price", 40);
  std::string box;
  console->Then([&](const MemoryConsole& c) { box = Trimmed(c.TextAt(21, 13, 39)); })
      .Key(key::kEnter);
  EXPECT_EQ(PairwiseImportanceScreen(), screen_result::kEscape);
  EXPECT_EQ(box.substr(box.find_first_not_of(' ')), "needs at least two factors.");
  EXPECT_EQ(Importances(), Typed({"40"}));
}

}  // namespace
}  // namespace pn
