#include "evaluation/robustness_screen.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "evaluation/evaluation_screen.h"
#include "evaluation/robustness.h"
#include "model/pncase.h"
#include "platform/console.h"
#include "shell/frame.h"
#include "shell/hot_keys.h"
#include "shell/menus.h"
#include "shell/screen_protocol.h"
#include "ui/entry_field.h"
#include "ui/input.h"
#include "ui/list_box.h"
#include "ui/screen.h"
#include "ui/strings.h"

namespace pn {

namespace {

// The screen lies on panel level 0, as the evaluation screen does.
constexpr int kLevel = 0;
constexpr int kPanelLeft = 1, kTitleRow = 5;
constexpr int kSettingsRow = 6;
constexpr int kStatusRow = 7;
constexpr int kPairRow = 8;
constexpr int kDetailRow = 9;
constexpr int kUnitRow = 10;
constexpr int kHeadingRow = 11;
constexpr int kListTop = 13, kListBottom = 24;
constexpr int kTextLeft = 2, kTextRight = 78;

// A row: code and name, the bar of first place, then the shares of places
// 1 to 3 and of elimination in percent.
constexpr int kBarColumn = 32, kBarEnd = 51;
constexpr int kSharesColumn = 52;  // each share a blank and 5 columns
constexpr int kShareWidth = 5;
constexpr int kShownPlaces = 3;
constexpr int kRowEnd = 77;

constexpr int kSpreadButtonColumn = 70;  // " Spread ", on the settings row
constexpr int kSpreadWidth = 3;
constexpr int kProgressColumn = 13, kProgressEnd = 52;

constexpr char kPlusMinus = '\xF1';
constexpr char kSolidShade = '\xB1';
constexpr char kLightShade = '\xB0';

std::uint8_t Background() { return Level(kLevel).background; }
void UseListText() { SetColors(Level(kLevel).textColor, Background()); }
void UseLabel() { SetColors(kYellow, Background()); }

// A whole number with its thousands marked: 10,000.
std::string Grouped(std::uint64_t value) {
  std::string digits = std::to_string(value);
  for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3)
    digits.insert(static_cast<std::size_t>(at), ",");
  return digits;
}

// A share of 0..1 in percent with one decimal, right-justified in `width`.
std::string PercentText(double share, int width) {
  std::string text = percentText(share);
  if (static_cast<int>(text.size()) < width)
    text.insert(0, static_cast<std::size_t>(width) - text.size(), ' ');
  return text;
}

std::string NameOf(const Choice& choice) {
  Text<25> name;
  Assign(choice.name.view(), name);
  TrimTrailingBlanks(name);
  return std::string(name.view());
}

// A line of text from column 2 of a row, cut or blank-filled to the frame.
void WriteLine(int row, std::string text) {
  text.resize(static_cast<std::size_t>(kTextRight - kTextLeft + 1), ' ');
  WriteAt(kTextLeft, row, text);
}

std::uint8_t FoldLetter(std::uint8_t key) { return Input().extended ? key : AsciiUpper(key); }

// The keys clicks stand for; a code (drawn from the text's left column) shows
// its choice's shares.
constexpr std::array kRobustnessAreas = {
    MenuBarHelpArea(key::kF1),
    MenuBarArea(screen_result::kMenuBarClick),
    CompleteButtonArea(kPanelLeft, kTitleRow, screen_result::kComplete),
    LabelArea(kSpreadButtonColumn, kSettingsRow, " Spread ", std::uint8_t{'S'}),
    Area(kTextLeft, kListTop, static_cast<int>(Code::capacity()), kListBottom - kListTop + 1,
         key::kEnter),
};

// The key a click stands for; 0 for a click that does nothing.
std::uint8_t ClickKey() { return MeaningOfClick(kRobustnessAreas, 0); }

class RobustnessScreen {
 public:
  RobustnessScreen() {
    InitList(box_.rows);
    InitList(box_.values);
    ShowCompleteButton();
  }
  ~RobustnessScreen() {
    FreeRows();
    EraseCompleteButton();
  }
  RobustnessScreen(const RobustnessScreen&) = delete;
  RobustnessScreen& operator=(const RobustnessScreen&) = delete;

  std::uint8_t Run() {
    Analyse();
    for (;;) {
      std::uint8_t key = 0;
      if (box_.count == 0) {
        key = FoldLetter(ReadKey());
      } else {
        ChoiceRobustness* entry = nullptr;
        key = FoldLetter(RunListBoxFor(box_, entry));
        selected_ = entry;
      }
      if (Input().mouseClick) {
        key = ClickKey();
        if (key == screen_result::kMenuBarClick || key == screen_result::kComplete) return key;
      }
      switch (key) {
        case key::kEsc:
        case key::kF3: return key;
        case 'D':  // also F10
          return screen_result::kComplete;
        case 'S':
          if (EnterSpread()) Analyse();
          break;
        case key::kEnter: ShowDetails(); break;
        case key::kF1: ShowHelpBox(help_topic::kRobustness); break;
        case 0: break;  // a click that does nothing
        default:
          if (!MapMenuHotKey(key)) return key;
          break;
      }
    }
  }

 private:
  // The analysis with its progress bar; keys other than Esc typed meanwhile
  // are kept for after it.
  void Analyse() {
    FreeRows();
    selected_ = nullptr;
    DrawSettings();
    UseListText();
    for (int row = kPairRow; row <= kDetailRow; ++row) WriteLine(row, "");
    DrawProgress(RobustnessPhase::Drawing, 0, 1);
    std::vector<std::pair<std::uint8_t, bool>> kept;
    const bool done = runRobustness(
        options_, result_, [&](RobustnessPhase phase, std::uint64_t count, std::uint64_t total) {
          DrawProgress(phase, count, total);
          std::uint8_t key = 0;
          while (PollKey(key)) {
            const InputState& input = Input();
            if (input.mouseClick) continue;
            if (key == key::kEsc && !input.extended) return false;
            kept.emplace_back(key, input.extended);
          }
          return true;
        });
    for (const auto& [code, extended] : kept) PushKey(code, extended);
    memoryShort_ = !done;
    DrawStatus();
    DrawPair();
    for (ChoiceRobustness& entry : result_.choices)
      if (!AddReferenceRow(box_.rows, &entry)) break;
    setUpEvaluationList(box_, [this](RowList& rows, int x1, int y1, int x2, int y2) {
      DrawReferenceRows<ChoiceRobustness>(
          rows, x1, y1, x2, y2,
          [this](const ChoiceRobustness& entry, int, int y) { DrawRow(entry, y); });
    });
    box_.highlight = [this](int column, int width, int y1, int cursor, std::uint8_t foreground,
                            std::uint8_t background) {
      DefaultHighlight(column, width, y1, cursor, foreground, background);
      const SavedColors colors;
      DrawDetail(ReferenceOfRow<ChoiceRobustness>(box_.rows));
    };
    if (box_.count == 0) {
      UseListText();
      ClearRegion(kTextLeft, kListTop, kRowEnd, kListBottom);
    }
  }

  void FreeRows() {
    FreeList(box_.rows);
    InitList(box_.values);
    box_.count = 0;
  }

  std::string SettingsText() const {
    return "Draws " + Grouped(result_.options.draws) + "   Seed " + std::to_string(options_.seed) +
           "   Importance spread " + kPlusMinus;
  }
  int SpreadColumn() const { return kTextLeft + static_cast<int>(SettingsText().size()); }

  void DrawSettings() {
    result_.options = options_;
    UseListText();
    Text<8> spread;
    LongToText(static_cast<std::int32_t>(options_.spread), 0, spread);
    WriteLine(kSettingsRow, SettingsText() + std::string(spread.view()) + " points");
    DrawAreaLabels(kRobustnessAreas);
  }

  void DrawProgress(RobustnessPhase phase, std::uint64_t done, std::uint64_t total) {
    UseListText();
    WriteAt(kTextLeft, kStatusRow,
            phase == RobustnessPhase::Drawing ? "Drawing    " : "Confidence ");
    const int width = kProgressEnd - kProgressColumn + 1;
    const int filled =
        total == 0 ? 0 : static_cast<int>(static_cast<long double>(width) * done / total);
    SetColors(kLightGreen, kGreen);
    GotoXY(kProgressColumn, kStatusRow);
    WriteRepeated(kSolidShade, filled);
    WriteRepeated(kLightShade, width - filled);
    UseListText();
    const int percent = total == 0 ? 0 : static_cast<int>(100 * done / total);
    std::string after = " " + std::to_string(percent) + " %   Esc stops";
    after.resize(static_cast<std::size_t>(kTextRight - kProgressEnd), ' ');
    WriteAt(kProgressEnd + 1, kStatusRow, after);
    ActiveConsole().Present();
  }

  void DrawStatus() {
    UseListText();
    const RobustnessResult& r = result_;
    std::string text;
    if (memoryShort_) {
      text = "Not enough memory for the analysis.";
    } else if (r.choices.empty()) {
      text = "No choices to rank.";
    } else if (r.exact) {
      text = "No ranges and no spread: every draw ranks as the evaluation does.";
    } else if (r.stopped && r.drawsDone < r.options.draws) {
      text = "Stopped after " + Grouped(r.drawsDone) + " of " + Grouped(r.options.draws) +
             " draws: the shares so far.";
    } else if (r.stopped) {
      text = "Shares of all " + Grouped(r.drawsDone) + " draws; confidence stopped.";
    } else {
      text = "Shares of " + Grouped(r.drawsDone) + " draws.";
    }
    WriteLine(kStatusRow, text);
  }

  void DrawPair() {
    UseListText();
    const RobustnessResult& r = result_;
    if (r.choices.empty() || r.drawsDone == 0) return WriteLine(kPairRow, "");
    if (r.runnerUp < 0) return WriteLine(kPairRow, "The ranking has no runner-up to compare.");
    const ChoiceRobustness& leader = r.choices[static_cast<std::size_t>(r.leader)];
    const ChoiceRobustness& runnerUp = r.choices[static_cast<std::size_t>(r.runnerUp)];
    WriteLine(kPairRow, "Runner-up " + NameOf(*runnerUp.choice) + " ranks above " +
                            NameOf(*leader.choice) + " in " +
                            PercentText(r.share(r.runnerUpAboveCount), 0) + " % of draws");
  }

  // The highlighted choice's first place with its interval and confidence.
  void DrawDetail(const ChoiceRobustness* entry) {
    UseListText();
    if (entry == nullptr || result_.drawsDone == 0) return WriteLine(kDetailRow, "");
    const RobustnessResult& r = result_;
    const std::uint32_t first = entry->rankCounts.empty() ? 0 : entry->rankCounts[0];
    const ShareInterval interval = r.interval(first);
    std::string text = NameOf(*entry->choice) + ": ";
    if (entry->eliminatedCount == r.drawsDone) {
      text += "eliminated in every draw";
    } else if (first == 0) {
      text += "never first";
    } else if (r.exact) {
      text += "first in " + PercentText(r.share(first), 0) + " % of draws";
    } else {
      text += "first in " + PercentText(interval.low, 0) + " to " + PercentText(interval.high, 0) +
              " % of draws (95 %)";
    }
    if (entry->hasConfidence)
      text += ", confidence " + PercentText(r.share(entry->confidenceCount), 0) + " %";
    WriteLine(kDetailRow, text);
  }

  void DrawRow(const ChoiceRobustness& entry, int y) const {
    const RobustnessResult& r = result_;
    const bool neverRanked = r.drawsDone != 0 && entry.eliminatedCount == r.drawsDone;
    drawListRowName(y, entry.choice->code, entry.choice->name, neverRanked, kBarColumn - 1);
    const std::uint32_t first = entry.rankCounts.empty() ? 0 : entry.rankCounts[0];
    const ShareInterval interval = r.interval(first);
    drawRangeBar(kBarColumn, kBarEnd, y, false, static_cast<float>(interval.low * 100),
                 first == 0 ? 0.0f : static_cast<float>(interval.high * 100));
    std::string shares;
    for (int place = 0; place < kShownPlaces; ++place) {
      shares += ' ';
      shares +=
          place < static_cast<int>(entry.rankCounts.size())
              ? PercentText(r.share(entry.rankCounts[static_cast<std::size_t>(place)]), kShareWidth)
              : std::string(kShareWidth, ' ');
    }
    shares += ' ' + PercentText(r.share(entry.eliminatedCount), kShareWidth);
    shares.resize(static_cast<std::size_t>(kRowEnd - kSharesColumn + 1), ' ');
    UseListText();
    WriteAt(kSharesColumn, y, shares);
  }

  // The spread typed over the one shown: a whole number of points, 0 to 100.
  // TRUE when it changed.
  bool EnterSpread() {
    Text<8> text;
    LongToText(static_cast<std::int32_t>(options_.spread), kSpreadWidth, text);
    NumberRules rules;
    rules.refused = [](std::string_view why) { ShowPromptNote(why); };
    rules.check = [](float value) {
      const bool whole = value >= 0.0f && value <= kMostImportanceSpread &&
                         value == static_cast<float>(static_cast<int>(value));
      return whole ? std::string() : std::string("The spread is a whole number, 0 to 100");
    };
    // The field takes the number's place, three columns wide.
    UseListText();
    WriteAt(SpreadColumn(), kSettingsRow, std::string(text.view()) + " points ");
    SetColors(kBlack, kLightGray);
    const NumberEntry entry = EnterNumber(text, kSpreadWidth, SpreadColumn(), kSettingsRow, rules);
    RestorePrompt();
    const bool taken = entry.read && !Input().mouseClick && entry.value != options_.spread;
    if (taken) options_.spread = entry.value;
    DrawSettings();
    return taken;
  }

  // Every place's share, the interval, confidence and central importances
  // of the selected choice, in the text viewer.
  void ShowDetails() {
    if (selected_ == nullptr || result_.drawsDone == 0) return;
    const RobustnessResult& r = result_;
    const ChoiceRobustness& entry = *selected_;
    RowList lines;
    InitList(lines);
    auto add = [&lines](const std::string& line) { AddTextRow(lines, line); };
    add("Shares of " + Grouped(r.drawsDone) + " draws" +
        (r.stopped && r.drawsDone < r.options.draws ? " (stopped: the shares so far)" : ""));
    add("");
    const ShareInterval interval = r.interval(entry.rankCounts.empty() ? 0 : entry.rankCounts[0]);
    for (std::size_t place = 0; place < entry.rankCounts.size(); ++place) {
      std::string line = "Place " + std::to_string(place + 1);
      line.resize(16, ' ');
      line += PercentText(r.share(entry.rankCounts[place]), kShareWidth) + " %";
      if (place == 0 && !r.exact)
        line += "   95 % interval " + PercentText(interval.low, 0) + " to " +
                PercentText(interval.high, 0) + " %";
      add(line);
    }
    std::string eliminated = "Eliminated";
    eliminated.resize(16, ' ');
    add(eliminated + PercentText(r.share(entry.eliminatedCount), kShareWidth) + " %");
    if (entry.hasConfidence) {
      std::string confidence = "Confidence";
      confidence.resize(16, ' ');
      add(confidence + PercentText(r.share(entry.confidenceCount), kShareWidth) +
          " %   first under its central importances");
    }
    if (!entry.centralImportances.empty()) {
      add("");
      add("Central importances (the mean of the draws it comes first in):");
      std::size_t f = 0;
      for (const Factor* factor = OpenModel().factors;
           factor != nullptr && f < entry.centralImportances.size(); factor = factor->next, ++f) {
        Text<25> name;
        Assign(factor->name.view(), name);
        TrimTrailingBlanks(name);
        std::string line = "  " + std::string(name.view());
        line.resize(30, ' ');
        Text<16> value;
        RealToText(entry.centralImportances[f], 1, 6, value);
        Text<16> own;
        RealToText(factor->importance, 0, 0, own);
        add(line + std::string(value.view()) + "   (importance " + std::string(own.view()) + ")");
      }
    }
    ShowTextList(NameOf(*entry.choice), lines);
    FreeList(lines);
  }

  RobustnessOptions options_;
  RobustnessResult result_;
  bool memoryShort_ = false;
  ListBox box_;
  ChoiceRobustness* selected_ = nullptr;
};

}  // namespace

void showRobustnessFrame() {
  DrawStackedPanels(kLevel);
  DrawScreenTitle(kPanelLeft, kTitleRow, "Robustness", kLevel);
  SetColors(kWhite, kBlack);
  ClearRegion(1, 4, 80, 4);
  UseListText();
  DrawScrollFrame(1, 12, 78, 25, 0);
  UseLabel();
  WriteAt(kSharesColumn + 1, kUnitRow, "Share of draws, %");
  WriteAt(2, kHeadingRow, "Choice");
  WriteAt(kBarColumn, kHeadingRow, "First place");
  WriteAt(kSharesColumn, kHeadingRow, "   1st   2nd   3rd Elim.");
}

std::uint8_t runRobustnessScreen() { return RobustnessScreen().Run(); }

}  // namespace pn
