// The screen frame of the main program: the title bar, the stacked panels of
// the five decision steps, screen titles and click buttons, and the shell's
// pop-up boxes.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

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
