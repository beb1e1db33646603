// Screen output: cursor, colours, texts, boxes, pop-up windows, highlights and
// the saved-screen stack. Coordinates are 1-based and absolute, column first.
#pragma once

#include <cstdint>
#include <string_view>

namespace pn {

enum Color : std::uint8_t {
  kBlack,
  kBlue,
  kGreen,
  kCyan,
  kRed,
  kMagenta,
  kBrown,
  kLightGray,
  kDarkGray,
  kLightBlue,
  kLightGreen,
  kLightCyan,
  kLightRed,
  kLightMagenta,
  kYellow,
  kWhite
};

// Module start-up (start-up colours from the cell under the cursor, cursor
// off, empty saved-screen stack) and its exit action (cursor on, start-up
// colours), which the program runs when it ends.
void ScreenInit();
void ScreenExit();

void GotoXY(int column, int row);  // clamped: 0 -> 1, beyond the screen -> last
int WhereX();
int WhereY();
void SetColors(std::uint8_t foreground, std::uint8_t background);
void GetColors(std::uint8_t& foreground, std::uint8_t& background);
void WriteAt(int column, int row, std::string_view text);
void WriteRealAt(int column, int row, int decimals, int width, long double value);
void ClearRegion(int x1, int y1, int x2, int y2);
void DrawFrame(int x1, int y1, int x2, int y2);
void DrawDoubleFrame(int x1, int y1, int x2, int y2);
void DrawScrollFrame(int x1, int y1, int x2, int y2, int percent);
void OpenWindow(int x1, int y1, int x2, int y2, std::uint8_t frameColor, std::uint8_t titleColor,
                std::uint8_t textColor, std::uint8_t background, std::string_view title);
void RecolorCells(int column, int row, int count, std::uint8_t foreground, std::uint8_t background);
bool SaveScreen();  // false when there was no memory for it: nothing saved
void RestoreScreen();

// The current colours when it is made, set again when it goes, however the
// scope ends (an early return, an exception).
class SavedColors {
 public:
  SavedColors() { GetColors(foreground_, background_); }
  ~SavedColors() { SetColors(foreground_, background_); }
  SavedColors(const SavedColors&) = delete;
  SavedColors& operator=(const SavedColors&) = delete;

 private:
  std::uint8_t foreground_ = 0, background_ = 0;
};

// SaveScreen when it is made, RestoreScreen when it goes: a pop-up gives the
// screen back however it ends. A save refused for want of memory restores
// nothing, so an older pop-up's screen is not taken for its own.
class SavedScreen {
 public:
  SavedScreen() : saved_(SaveScreen()) {}
  ~SavedScreen() {
    if (saved_) RestoreScreen();
  }
  SavedScreen(const SavedScreen&) = delete;
  SavedScreen& operator=(const SavedScreen&) = delete;

 private:
  bool saved_;
};

// The console operations beneath.
void WriteRepeated(char character, int count);  // at the cursor, current colours; the cursor stays
void CursorOn();
void CursorOff();
void SetCursorShape(int startLine, int endLine);
void GetCursorShape(int& startLine, int& endLine);

}  // namespace pn
