// The screen frame of the main program: the title bar, the stacked panels of
// the five decision steps, screen titles and click buttons, and the shell's
// pop-up boxes.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "platform/console.h"
#include "shell/menus.h"
#include "ui/entry_field.h"

namespace pn {

// The five levels, outermost first: 0 evaluation, 1 data, 2 factors,
// 3 choices, 4 goal. Level i covers columns 2i+1..80-2i, rows i+4..25-i.
constexpr int kLevelCount = 5;

struct LevelScheme {
  std::uint8_t background = 0;
  std::uint8_t frameColor = 0;
  std::uint8_t textColor = 15;
  std::string_view name;
};
const LevelScheme& Level(int level);

enum class PanelStyle : std::uint8_t { Framed, Shaded };

// Start-up: the panel style (switch "VER" asks for the shaded one) and whether
// the monochrome shade characters are used.
void UsePanelStyle(bool shaded, bool monochrome);

void DrawTitleBar();
// Levels 0..level-1 as frames, `level` filled.
void DrawStackedPanels(int level);
// Records the current panel (left column, top row, level) and writes the
// title centred on its top row.
void DrawScreenTitle(int leftColumn, int topRow, std::string_view title, int level);

// --- Labelled areas ----------------------------------------------------------
//
// A screen keeps its labelled areas (buttons, accented labels, the columns of
// its list rows, the menu bar's ends) in one table. It draws the labels from
// the table and maps a click through it, and its row painters draw from the
// same constants, so an area moved in the table takes its click along.

// Where an area lies and what is drawn there.
struct AreaCells {
  int column = 0, row = 0;    // its first cell
  int width = 1, height = 1;  // in columns and rows
  // Drawn in the accent colours at (column, row); empty for an area the
  // screen draws itself (a list column) or the frame draws (COMPLETE).
  std::string_view label;

  constexpr int LastColumn() const { return column + width - 1; }
  constexpr int LastRow() const { return row + height - 1; }
  constexpr bool Holds(int x, int y) const {
    return x >= column && x <= LastColumn() && y >= row && y <= LastRow();
  }
};

// An area and what a click there stands for: the key it is taken as, or a
// screen's own action.
template <class Meaning>
struct ClickArea : AreaCells {
  using MeaningType = Meaning;
  Meaning meaning{};
};

// The label a button kind ('P' PREV, 'N' NEXT, 'C' COMPLETE, 'I' INDEX) shows.
constexpr std::string_view ButtonLabel(char kind) {
  switch (kind) {
    case 'P': return "\x11 PREV";
    case 'N': return "NEXT \x10";
    case 'C': return "COMPLETE";
    case 'I': return "INDEX";
    default: return "";
  }
}

// Cells the screen draws itself.
template <class Meaning>
constexpr ClickArea<Meaning> Area(int column, int row, int width, int height, Meaning meaning) {
  return {{column, row, width, height, {}}, meaning};
}
// An accented label; its click covers what it shows.
template <class Meaning>
constexpr ClickArea<Meaning> LabelArea(int column, int row, std::string_view label,
                                       Meaning meaning) {
  return {{column, row, static_cast<int>(label.size()), 1, label}, meaning};
}
template <class Meaning>
constexpr ClickArea<Meaning> ButtonArea(int column, int row, char kind, Meaning meaning) {
  return LabelArea(column, row, ButtonLabel(kind), meaning);
}
// The COMPLETE button of a panel: column 74 minus the panel's left column, on
// its top row. ShowCompleteButton draws it on the current panel.
template <class Meaning>
constexpr ClickArea<Meaning> CompleteButtonArea(int panelLeft, int panelTop, Meaning meaning) {
  return Area(74 - panelLeft, panelTop, static_cast<int>(ButtonLabel('C').size()), 1, meaning);
}
// An unlabelled area whose click reaches further left than it lies.
template <class Meaning>
constexpr ClickArea<Meaning> WidenedLeft(ClickArea<Meaning> area, int columns) {
  area.column -= columns;
  area.width += columns;
  return area;
}

// The menu bar row of a working screen: from column 71 it stands for help
// (F1), the rest of it for the menu bar.
constexpr int kMenuBarHelpColumn = 71;
template <class Meaning>
constexpr ClickArea<Meaning> MenuBarHelpArea(Meaning meaning) {
  return Area(kMenuBarHelpColumn, kMenuBarRow, kScreenColumns - kMenuBarHelpColumn + 1, 1, meaning);
}
template <class Meaning>
constexpr ClickArea<Meaning> MenuBarArea(Meaning meaning) {
  return Area(1, kMenuBarRow, kScreenColumns, 1, meaning);
}

// The logo at the left end of the title bar.
constexpr AreaCells kLogoArea{1, 1, 3, 1, "PND"};

// Whether the last click lay in the area.
bool ClickedOn(const AreaCells& area);
// The label in the accent colours.
void DrawAreaLabel(const AreaCells& area);

// The first area of a table that holds the last click; none when none does.
template <class Areas>
const typename Areas::value_type* ClickedArea(const Areas& areas) {
  for (const auto& area : areas)
    if (ClickedOn(area)) return &area;
  return nullptr;
}
// What the first area that holds the last click stands for, else `otherwise`.
template <class Areas>
auto MeaningOfClick(const Areas& areas, typename Areas::value_type::MeaningType otherwise) {
  const auto* area = ClickedArea(areas);
  return area != nullptr ? area->meaning : otherwise;
}
// Every label of a table, in its order.
template <class Areas>
void DrawAreaLabels(const Areas& areas) {
  for (const auto& area : areas)
    if (!area.label.empty()) DrawAreaLabel(area);
}

// Button kinds: 'P' PREV, 'N' NEXT, 'C' COMPLETE, 'I' INDEX.
void DrawButton(int column, int row, char kind);
void ShowCompleteButton();  // on the current panel
void EraseCompleteButton();
// True when the last mouse click hit the COMPLETE button of the current panel.
bool ClickedCompleteButton();

void DrawDropShadow(int x1, int y1, int x2, int y2);

// Pop-ups. Each saves the screen and gives it back as it found it.
void ShowHelpBox(int topic);
// A text field in which F1 shows the help box of `topic` and then editing
// goes on where it was, with what was typed so far.
std::uint8_t TextFieldWithHelp(std::span<char> buffer, int width, int column, int row, int topic,
                               TextEntry textEntry = TextEntry::Keep);
std::uint8_t MessageBox(std::string_view line1, std::string_view line2, std::string_view line3);
// The box's answer as a yes typed: a click inside the box, which it reports as
// "Y", confirms nothing that would lose the user's work.
bool TypedYes(std::uint8_t answer);
void ShowNotAvailable();
void ShowAboutBox();

}  // namespace pn
