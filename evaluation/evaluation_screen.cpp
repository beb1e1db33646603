#include "evaluation/evaluation_screen.h"

#include <array>
#include <optional>
#include <string_view>

#include "advisor/advisor_window.h"
#include "evaluation/compare.h"
#include "model/pncase.h"
#include "shell/frame.h"
#include "shell/help.h"
#include "shell/hot_keys.h"
#include "shell/menus.h"
#include "shell/screen_protocol.h"
#include "ui/colors.h"
#include "ui/input.h"
#include "ui/list_box.h"
#include "ui/screen.h"
#include "ui/strings.h"

namespace pn {

namespace {

// Entry actions: the main loop's state numbers.
constexpr int kEntryRanking = 4;
constexpr int kEntryByFactor = 10;
constexpr int kEntryAdvisor = 13;

// What the screen ends with after a menu hot key in a breakdown: the next
// pass takes the hot key's letter.
constexpr std::uint8_t kAfterMenuHotKey = 0;

// What a breakdown view hands back to the loop over the views.
constexpr std::uint8_t kSwitchViews = 65;
constexpr std::uint8_t kPreviousSubject = 80;
constexpr std::uint8_t kNextSubject = 78;

// The screen lies on panel level 0.
constexpr int kLevel = 0;
constexpr int kPanelLeft = 1, kTitleRow = 5;
constexpr Color kEliminatedColor = kDarkGray;

// The list under the frame, and its row layout.
constexpr int kBoxLeft = 1, kBoxTop = 12, kBoxRight = 78, kBoxBottom = 25;
constexpr int kListLeft = 2, kListTop = 13, kListRight = 77, kListBottom = 24;
constexpr int kCodeWidth = static_cast<int>(Code::capacity());
constexpr int kNameColumn = 6, kNameWidth = 25;
constexpr int kScoreColumn = 37, kBarEnd = 76;

// Sort buttons, their marks and the advisor button.
constexpr int kSortLowColumn = 15, kSortLowRow = 6;
constexpr int kSortAverageColumn = 48, kSortAverageRow = 6;
constexpr int kSortHighColumn = 60, kSortHighRow = 8;
constexpr int kLowMarkColumn = 14, kAverageMarkColumn = 59, kHighMarkColumn = 71;

// The subject line of a breakdown: PREV and NEXT in a frame.
constexpr int kPrevColumn = 8, kNextColumn = 64, kSubjectRow = 8;
constexpr int kSubjectCodeColumn = 21, kSubjectNameColumn = 25;
constexpr int kHeadingScoreColumn = 44, kHeadingRow = 11;

constexpr char kSolidShade = '\xB1';
constexpr char kLightShade = '\xB0';
constexpr char kCheckMark = '\xFB';

std::uint8_t Background() { return Level(kLevel).background; }
void UseListText() { SetColors(Level(kLevel).textColor, Background()); }
void UseAccent() { SetColors(AccentColors().foreground, AccentColors().background); }
void UseLabel() { SetColors(kYellow, Background()); }

// Columns from..to of a row in one character; nothing when the range is empty.
void FillColumns(int from, int to, int row, char character) {
  if (to < from) return;
  GotoXY(from, row);
  WriteRepeated(character, to - from + 1);
}

// A whole number, rounded, right-justified in `width` columns and followed by
// blanks up to `room` columns, so that a wider number shown there before
// leaves nothing behind. A value that needs more than `room` columns (only a
// damaged file gives one) shows as "?".
void WriteWholeNumber(int column, int row, long double value, int width, int room) {
  Text<25> text;
  if (!RealToText(value, 0, static_cast<std::size_t>(width), text) ||
      text.view().size() > static_cast<std::size_t>(room)) {
    Assign("?", text);
    PadLeft(text, static_cast<std::size_t>(width));
  }
  PadRight(text, static_cast<std::size_t>(room));
  WriteAt(column, row, text.view());
}

long double ShownScore(float low, float high) {
  switch (currentSortMode()) {
    case SortMode::ByAverage: return (static_cast<long double>(high) + low) / 2;
    case SortMode::ByLow: return low;
    case SortMode::ByHigh: break;
  }
  return high;
}

// A score as a bar column: clipped to 0..100 (NaN counts as 0), then
// truncated toward zero.
float ClippedScore(float score) {
  if (score > 100.0f) return 100.0f;
  return score > 0.0f ? score : 0.0f;
}
int BarColumn(int x0, int width, float clippedScore) {
  return x0 + static_cast<int>(static_cast<long double>(width) * clippedScore / 100);
}

// A code or name field padded with blanks to its full width (a field from a
// file may end early with NULs).
template <std::size_t N>
Text<N + 1> Padded(const Text<N>& field) {
  Text<N + 1> text;
  Assign(field.view(), text);
  PadRight(text, N);
  return text;
}

// One row of the ranking or of a breakdown, from column 2: code, name and the
// score with its bar.
void DrawScoreRow(int row, const Code& code, const Name& name, bool eliminated, float low,
                  float high) {
  drawListRowName(row, code, name, eliminated, kScoreColumn - 1);
  drawScoreBar(kScoreColumn, kBarEnd, row, eliminated, low, high);
}

// Draw procedure of the ranking: each row holds a reference to its entry.
void DrawRankingRows(RowList& rows, int x1, int y1, int x2, int y2) {
  DrawReferenceRows<ScoreEntry>(rows, x1, y1, x2, y2, [](const ScoreEntry& entry, int, int y) {
    DrawScoreRow(y, entry.choice->code, entry.choice->name, entry.eliminated, entry.lowScore,
                 entry.highScore);
  });
}

// A row of a breakdown: the points one cell earns. `choice` is set in the
// view by factor only.
struct DetailRow {
  Factor* factor = nullptr;
  Choice* choice = nullptr;
  float highPoints = 0.0f;
  float lowPoints = 0.0f;
  bool eliminated = false;  // this cell alone eliminates the choice
};

void DrawDetailRows(RowList& rows, int x1, int y1, int x2, int y2) {
  DrawEachRow(rows, x1, y1, x2, y2, [](RowList& list, int y) {
    DetailRow detail;
    if (!GetValueRow(list, detail) || detail.factor == nullptr) return;
    const Code& code = detail.choice != nullptr ? detail.choice->code : detail.factor->code;
    const Name& name = detail.choice != nullptr ? detail.choice->name : detail.factor->name;
    DrawScoreRow(y, code, name, detail.eliminated, detail.lowPoints, detail.highPoints);
  });
}

void SetUpScoreList(ListBox& box, DrawProc draw) { setUpEvaluationList(box, std::move(draw)); }

// The rows of a list box whose values share its rows.
class ScopedRows {
 public:
  explicit ScopedRows(ListBox& box) : box_(box) {
    InitList(box_.rows);
    InitList(box_.values);
  }
  ~ScopedRows() { Free(); }
  ScopedRows(const ScopedRows&) = delete;
  ScopedRows& operator=(const ScopedRows&) = delete;
  void Free() {
    FreeList(box_.rows);
    InitList(box_.values);
    box_.count = 0;
  }

 private:
  ListBox& box_;
};

std::uint8_t FoldLetter(std::uint8_t key) { return Input().extended ? key : AsciiUpper(key); }

// The keys clicks on the ranking stand for, first area first. COMPLETE takes
// the column before it too; the rest of the title row, "PND ADVISOR" at its
// left end, starts the advisor; a code opens its choice's breakdown.
constexpr std::array kRankingAreas = {
    MenuBarHelpArea(key::kF1),
    MenuBarArea(screen_result::kMenuBarClick),
    WidenedLeft(CompleteButtonArea(kPanelLeft, kTitleRow, screen_result::kComplete), 1),
    LabelArea(kSortLowColumn, kSortLowRow, " Sort Low ", std::uint8_t{'L'}),
    LabelArea(kSortAverageColumn, kSortAverageRow, " Sort Avg. ", std::uint8_t{'A'}),
    LabelArea(kSortHighColumn, kSortHighRow, " Sort High ", std::uint8_t{'H'}),
    ClickArea<std::uint8_t>{{1, kTitleRow, kScreenColumns, 1, "PND ADVISOR"}, 'V'},
    Area(kListLeft, kListTop, kCodeWidth, kListBottom - kListTop + 1, key::kEnter),
};

// And on a breakdown. COMPLETE leaves it as Esc does; a click from the box's
// top row down, a column right of the codes, opens the row's subject in the
// other view.
constexpr std::array kBreakdownAreas = {
    MenuBarHelpArea(key::kF1),
    MenuBarArea(screen_result::kMenuBarClick),
    CompleteButtonArea(kPanelLeft, kTitleRow, key::kEsc),
    ButtonArea(kPrevColumn, kSubjectRow, 'P', kPreviousSubject),
    ButtonArea(kNextColumn, kSubjectRow, 'N', kNextSubject),
    Area(kListLeft + 1, kBoxTop, kCodeWidth, kListBottom - kBoxTop + 1, key::kEnter),
};

// The key a click stands for; 0 for a click that does nothing.
std::uint8_t RankingClick() { return MeaningOfClick(kRankingAreas, 0); }
std::uint8_t BreakdownClick() { return MeaningOfClick(kBreakdownAreas, 0); }

// The breakdown of one subject: the points each factor gives a choice (by
// choice), or the points each choice gets on a factor (by factor). Returns
// kSwitchViews, kPreviousSubject, kNextSubject, Esc, F3, F10, 3 or a menu hot
// key; Esc at once when there is no subject to show.
class Breakdown {
 public:
  Breakdown(bool byFactor, Choice*& choice, Factor*& factor, float total)
      : byFactor_(byFactor), choice_(choice), factor_(factor), total_(total), rows_(box_) {}

  std::uint8_t Run() {
    if (byFactor_ ? factor_ == nullptr : choice_ == nullptr) return key::kEsc;
    DrawViewFrame();
    {
      const ScopedFactorIndex factors(OpenModel());  // each cell's factor found at once
      DrawSubject();
      if (byFactor_) {
        AddChoiceRows();
      } else {
        AddFactorRows();
      }
    }
    SetUpScoreList(box_, DrawDetailRows);
    for (;;) {
      DetailRow selected;
      std::uint8_t key = FoldLetter(RunListBoxFor(box_, selected));
      if (Input().mouseClick) {
        key = BreakdownClick();
        if (key == 0) continue;
      }
      switch (key) {
        case screen_result::kMenuBarClick:
        case key::kEsc:
        case key::kF3:
        case key::kF10: return key;
        case key::kEnter:
        case key::kF5: MakeCurrent(selected); return kSwitchViews;
        case key::kF1: ShowHelpBox(help_topic::kScoreBreakdown); break;
        case key::kF7:    // also A
        case key::kLeft:  // also K
        case 'P': return kPreviousSubject;
        case key::kF8:     // also B
        case key::kRight:  // also M
        case 'N': return kNextSubject;
        default:
          if (!MapMenuHotKey(key)) return key;
          break;
      }
    }
  }

 private:
  void DrawViewFrame() {
    UseListText();
    ClearRegion(1, 6, 80, 9);
    ClearRegion(1, kTitleRow, 11, kTitleRow);
    WriteAt(38, kHeadingRow, "Score             ");
    DrawAreaLabels(kBreakdownAreas);
    SetColors(kBlack, Background());
    DrawFrame(7, 7, 70, 9);
    UseLabel();
    WriteAt(2, kHeadingRow, byFactor_ ? "Choice" : "Factor");
    WriteAt(27, kTitleRow, byFactor_ ? "Evaluate Scores by Factor" : "Evaluate Scores by Choice");
    WriteAt(38, kHeadingRow, byFactor_ ? "Score              " : "Score    out of 100");
  }

  void DrawSubject() {
    const Code& code = byFactor_ ? factor_->code : choice_->code;
    const Name& name = byFactor_ ? factor_->name : choice_->name;
    SetColors(kWhite, kBlue);
    WriteAt(kSubjectCodeColumn, kSubjectRow, Padded(code).view());
    UseLabel();
    WriteAt(kSubjectNameColumn, kSubjectRow, Padded(name).view());
    if (byFactor_) return;
    float high = 0.0f, low = 0.0f;
    scoreChoice(*choice_, total_, high, low);
    // Two columns; a score of 100 takes a third and touches "out of 100".
    WriteWholeNumber(kHeadingScoreColumn, kHeadingRow, high, 2, 3);
  }

  // By choice: a row per cell of the choice whose factor exists, while there
  // is memory for rows.
  void AddFactorRows() {
    for (const DataCell* cell = choice_->cells; cell != nullptr; cell = cell->next) {
      Factor* factor = findFactorByCode(cell->factorCode);
      if (factor == nullptr) continue;
      if (!AddDetailRow(Scored(factor, nullptr, *cell))) return;
    }
  }

  // By factor: a row per choice with a cell for the factor; a choice without
  // memory for its row is left out.
  void AddChoiceRows() {
    for (Choice* choice = OpenChoices().choices; choice != nullptr; choice = choice->next) {
      const DataCell* cell = FindCell(*choice, factor_->code);
      if (cell != nullptr) AddDetailRow(Scored(factor_, choice, *cell));
    }
  }

  DetailRow Scored(Factor* factor, Choice* choice, const DataCell& cell) const {
    DetailRow row{factor, choice};
    row.eliminated = cellPoints(factor, cell, total_, row.highPoints, row.lowPoints);
    return row;
  }

  bool AddDetailRow(const DetailRow& row) { return AddValueRow(box_.rows, row); }

  // The selected row's factor (by choice) or choice (by factor) becomes the
  // subject of the other view.
  void MakeCurrent(const DetailRow& selected) {
    if (byFactor_) {
      if (selected.choice != nullptr) choice_ = selected.choice;
    } else if (selected.factor != nullptr) {
      factor_ = selected.factor;
    }
  }

  bool byFactor_;
  Choice*& choice_;
  Factor*& factor_;
  float total_;
  ListBox box_;
  ScopedRows rows_;
};

class EvaluationScreen {
 public:
  explicit EvaluationScreen(int entryAction)
      : advisorRequested_(entryAction == kEntryAdvisor),
        breakdownPending_(entryAction != kEntryRanking && entryAction != kEntryAdvisor),
        entryByFactor_(entryAction == kEntryByFactor),
        rows_(ranking_) {
    ShowCompleteButton();
    currentSortMode() = SortMode::ByHigh;
    currentFactor_ = OpenModel().factors;
    computeFactorRanges();
    evaluationTotal() = totalImportance();
  }
  ~EvaluationScreen() {
    freeScoreList();
    rows_.Free();
    EraseCompleteButton();
  }
  EvaluationScreen(const EvaluationScreen&) = delete;
  EvaluationScreen& operator=(const EvaluationScreen&) = delete;

  std::uint8_t Run() {
    for (;;) {
      MarkSortMode();
      if (rebuild_) Rebuild();
      if (advisorRequested_) {
        advisorRequested_ = false;
        runAdvisor();  // frees the score list
        rebuild_ = true;
        continue;
      }
      std::uint8_t key = 0;
      if (breakdownPending_) {
        breakdownPending_ = false;
        currentChoice_ = OpenChoices().choices;
        byFactor_ = entryByFactor_;
        key = key::kF5;
      } else {
        key = FoldLetter(ReadRankingKey());
        if (Input().mouseClick) {
          key = RankingClick();
          if (key == screen_result::kMenuBarClick || key == screen_result::kComplete) return key;
        }
      }
      if (std::optional<std::uint8_t> exit = ActOn(key)) return *exit;
    }
  }

 private:
  std::uint8_t ReadRankingKey() {
    if (ranking_.count == 0) {
      currentChoice_ = nullptr;
      return ReadKey();
    }
    ScoreEntry* entry = nullptr;
    const std::uint8_t key = RunListBoxFor(ranking_, entry);
    currentChoice_ = entry != nullptr ? entry->choice : nullptr;
    return key;
  }

  // The exit code when the key ends the screen.
  std::optional<std::uint8_t> ActOn(std::uint8_t key) {
    switch (key) {
      case 'H': Sort(SortMode::ByHigh); break;
      case 'A': Sort(SortMode::ByAverage); break;  // also F7
      case 'L': Sort(SortMode::ByLow); break;
      case 'C':  // also F9
        SortFromMenu();
        break;
      case 'V': advisorRequested_ = true; break;
      case key::kEnter:
      case key::kF5: return RunBreakdowns();
      case key::kF1: ShowHelpBox(help_topic::kEvaluation); break;
      case key::kEsc:
      case key::kF3: return key;
      case 'D':  // also F10
        return screen_result::kComplete;
      case 0:  // a click that does nothing
        break;
      default:
        if (!MapMenuHotKey(key)) return key;
        break;
    }
    return std::nullopt;
  }

  void Sort(SortMode mode) {
    currentSortMode() = mode;
    rebuild_ = true;
  }

  void SortFromMenu() {
    SetPullDownPosition(menu_entries::kSortPullDownPosition);
    const std::uint8_t answer = RunPullDownItem(menu_entries::kSortPullDown);
    if (answer == 'H') currentSortMode() = SortMode::ByHigh;
    if (answer == 'A') currentSortMode() = SortMode::ByAverage;
    if (answer == 'L') currentSortMode() = SortMode::ByLow;
    rebuild_ = true;
  }

  void MarkSortMode() {
    UseListText();
    WriteAt(kLowMarkColumn, kSortLowRow, " ");
    WriteAt(kAverageMarkColumn, kSortAverageRow, " ");
    WriteAt(kHighMarkColumn, kSortHighRow, " ");
    const char mark[] = {kCheckMark, '\0'};
    switch (currentSortMode()) {
      case SortMode::ByLow: WriteAt(kLowMarkColumn, kSortLowRow, mark); break;
      case SortMode::ByAverage: WriteAt(kAverageMarkColumn, kSortAverageRow, mark); break;
      case SortMode::ByHigh: WriteAt(kHighMarkColumn, kSortHighRow, mark); break;
    }
  }

  void Rebuild() {
    freeScoreList();
    buildScoreList(evaluationTotal());
    sortScoreList(currentSortMode());
    rows_.Free();
    for (ScoreEntry* entry = scoreList(); entry != nullptr; entry = entry->next) {
      if (!AddReferenceRow(ranking_.rows, entry)) break;
    }
    SetUpScoreList(ranking_, DrawRankingRows);
    rebuild_ = false;
  }

  // The breakdown views, one subject after the other, until the user leaves
  // them. The exit code when leaving them ends the screen.
  std::optional<std::uint8_t> RunBreakdowns() {
    std::uint8_t code = 0;
    {
      SavedScreen saved;
      for (;;) {
        code = Breakdown(byFactor_, currentChoice_, currentFactor_, evaluationTotal()).Run();
        if (code == kSwitchViews) {
          byFactor_ = !byFactor_;
        } else if (code == kPreviousSubject) {
          if (byFactor_) {
            currentFactor_ = PreviousFactor(currentFactor_);
          } else {
            currentChoice_ = PreviousChoice(currentChoice_);
          }
        } else if (code == kNextSubject) {
          if (byFactor_) {
            currentFactor_ = NextFactor(currentFactor_);
          } else {
            currentChoice_ = NextChoice(currentChoice_);
          }
        } else {
          break;
        }
      }
    }
    if (code == screen_result::kMenuBarClick) return screen_result::kMenuBarClick;
    const bool leftOnMenuHotKey = code != key::kEsc && code != key::kF3 && code != key::kF10;
    if (leftOnMenuHotKey) return kAfterMenuHotKey;
    return std::nullopt;
  }

  ListBox ranking_;
  Choice* currentChoice_ = nullptr;
  Factor* currentFactor_ = nullptr;
  bool byFactor_ = false;
  bool rebuild_ = true;
  bool advisorRequested_;
  bool breakdownPending_;
  bool entryByFactor_;
  ScopedRows rows_;
};

}  // namespace

void showEvaluationFrame() {
  currentSortMode() = SortMode::ByHigh;
  DrawStackedPanels(kLevel);
  DrawScreenTitle(kPanelLeft, kTitleRow, "Evaluate", kLevel);
  SetColors(kWhite, kBlack);
  ClearRegion(1, 4, 80, 4);
  DrawAreaLabels(kRankingAreas);

  UseListText();
  DrawScrollFrame(kBoxLeft, kBoxTop, kBoxRight, kBoxBottom, 0);

  // The legend: a sample bar with pointers to what its parts mean.
  drawScoreBar(10, 50, 8, false, 60, 80);
  UseListText();
  WriteAt(26, 6, "\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xBF");
  WriteAt(35, 7, "\x1F");
  WriteAt(39, 6, "\xDA\xC4\xC4\xC4\xC4\xC4\xC4\xC4");
  WriteAt(39, 7, "\x1F");
  WriteAt(44, 8, "\x11\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4");
  WriteAt(28, 9, " \xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC1\xC4\xC4\xC4\xC4\xC4\xD9");
  UseLabel();
  WriteAt(17, 9, "Uncertainty");
  WriteAt(2, 8, "Sample");
  WriteAt(2, 11, "Choice");
  WriteAt(38, 11, "Score (out of 100)");
}

std::uint8_t runEvaluation(int entryAction) { return EvaluationScreen(entryAction).Run(); }

void drawListRowName(int row, const Code& code, const Name& name, bool eliminated, int blanksTo) {
  UseAccent();
  WriteAt(kListLeft, row, Padded(code).view());
  UseLabel();
  WriteAt(kListLeft + 3, row, " ");
  SetColors(eliminated ? kEliminatedColor : kYellow, Background());
  WriteAt(kNameColumn, row, Padded(name).view());
  FillColumns(kNameColumn + kNameWidth, blanksTo, row, ' ');
}

void setUpEvaluationList(ListBox& box, DrawProc draw) {
  box.values = box.rows;
  InitListBox(box, kListLeft, kListTop, kListRight, kListBottom);
  SetListProcs(box, std::move(draw), DefaultReadKey, box.edit);
  SetListColors(box, Level(kLevel).textColor, Background(), kWhite, kBlack);
  SetHighlightSpans(box, kNameColumn, kNameWidth, 0, 0);
  box.showThumb = true;
  UseListText();
  DrawScrollFrame(kBoxLeft, kBoxTop, kBoxRight, kBoxBottom, 0);
}

void drawScoreBar(int x0, int x1, int y, bool eliminated, float low, float high) {
  const SavedColors saved;
  UseListText();
  WriteWholeNumber(x0, y, ShownScore(low, high), 3, 4);
  drawRangeBar(x0 + 4, x1, y, eliminated, low, high);
}

void drawRangeBar(int x0, int x1, int y, bool eliminated, float low, float high) {
  const SavedColors saved;
  UseListText();
  if (!(high > 0.0f)) {  // also NaN
    FillColumns(x0, x1, y, ' ');
    return;
  }
  const float clippedLow = ClippedScore(low);
  const float clippedHigh = ClippedScore(high);
  const int width = x1 - x0;
  int lowEnd = BarColumn(x0, width, clippedLow);
  const int highEnd = BarColumn(x0, width, clippedHigh);
  // A range always shows at least one light column.
  if (clippedLow != clippedHigh && lowEnd == highEnd) --lowEnd;
  if (eliminated) {
    SetColors(kEliminatedColor, kLightGray);
  } else {
    SetColors(kLightGreen, kGreen);
  }
  FillColumns(x0, lowEnd, y, kSolidShade);
  FillColumns(lowEnd + 1, highEnd, y, kLightShade);
  UseListText();
  FillColumns(highEnd + 1, x1, y, ' ');
}

}  // namespace pn
