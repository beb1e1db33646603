// Paints a double frame, a scroll frame with a list box and an entry field
// through the terminal console, and reports every key it reads on the bottom
// row ("#3 key 59 ext 1"), for the real-terminal test.
//
//   Tab     runs the list box (Enter chooses, Esc leaves)
//   F2      edits the name field
//   Ctrl+W  works for some seconds, presenting a count without reading keys
//   Ctrl+Q  ends the demo
//
// An optional argument names a file to write the process id into.
#include <unistd.h>

#include <cstdio>
#include <string>

#include "platform/console.h"
#include "platform/terminal_console.h"
#include "ui/entry_field.h"
#include "ui/input.h"
#include "ui/list_box.h"
#include "ui/screen.h"
#include "ui/toolkit.h"

namespace pn {
namespace {

constexpr std::uint8_t kCtrlQ = 17;
constexpr std::uint8_t kCtrlW = 23;

int keysRead = 0;

void WriteLine(int row, std::uint8_t foreground, std::uint8_t background, const std::string& text) {
  std::uint8_t oldForeground, oldBackground;
  GetColors(oldForeground, oldBackground);
  SetColors(foreground, background);
  ClearRegion(2, row, 79, row);
  WriteAt(3, row, text);
  SetColors(oldForeground, oldBackground);
}

std::uint8_t ReadAndReport() {
  const std::uint8_t code = ReadKey();
  const InputState& input = Input();
  std::string text = "#" + std::to_string(++keysRead) + " key " + std::to_string(code) + " ext " +
                     (input.extended ? "1" : "0");
  if (input.extended && code == key::kMouseClick && input.mouseClick)
    text += " at " + std::to_string(input.mouseColumn) + "," + std::to_string(input.mouseRow);
  std::uint8_t oldForeground, oldBackground;
  GetColors(oldForeground, oldBackground);
  SetColors(kYellow, kBlue);
  ClearRegion(1, 25, 80, 25);
  WriteAt(2, 25, text);
  SetColors(oldForeground, oldBackground);
  return code;
}

void PaintScreen() {
  OpenWindow(1, 1, 80, 24, kWhite, kYellow, kWhite, kBlue, "Console demo");
  WriteAt(4, 3, "Choices");
  SetColors(kLightCyan, kBlue);
  DrawScrollFrame(3, 4, 30, 15, 0);
  SetColors(kWhite, kBlue);
  WriteAt(36, 5, "Name:");
  SetColors(kBlack, kLightGray);
  WriteAt(42, 5, std::string(20, ' '));
  SetColors(kLightGreen, kBlue);
  WriteAt(36, 8, "Tab: list   F2: name   Ctrl+Q: quit");
  WriteAt(36, 10,
          "Glyphs: \xDA\xC4\xBF\xB3\xC0\xD9 \xC9\xCD\xBB\xBA\xC8\xBC \xB0\xB1\xB2\xDB "
          "\x18\x19\x1A\x1B\x1E\x1F\x10\x11 \xFB");
  SetColors(kWhite, kBlue);
}

void RunChoices(ListBox& box) {
  for (;;) {
    char value[32] = {};
    const std::uint8_t code = RunListBox(box, value, sizeof value);
    if (Input().extended) continue;
    if (code == key::kEnter) WriteLine(22, kWhite, kBlue, std::string("Chosen: ") + value);
    if (code == key::kEnter || code == key::kEsc || code == key::kTab) return;
  }
}

void EditName(Text<21>& name) {
  SetColors(kBlack, kLightGray);
  const std::uint8_t code = TextField(name, 20, 42, 5);
  SetColors(kWhite, kBlue);
  std::string typed(name.view());
  typed.erase(typed.find_last_not_of(' ') + 1);
  WriteLine(23, kWhite, kBlue, "Name: " + typed + " (ended by " + std::to_string(code) + ")");
}

// Like a long run of the program: frames presented while no key is waited for.
void Work() {
  for (int step = 1; step <= 500; ++step) {
    WriteLine(22, kWhite, kBlue, "Working " + std::to_string(step));
    ActiveConsole().Present();
    ::usleep(20000);
  }
  WriteLine(22, kWhite, kBlue, "Work done");
}

int RunDemo() {
  StartToolkit();
  DetectMouse();
  PaintScreen();

  ListBox box;
  InitList(box.rows);
  for (int i = 1; i <= 20; ++i) {
    char text[16];
    std::snprintf(text, sizeof text, "Choice %02d", i);
    AddTextRow(box.rows, text);
  }
  box.values = box.rows;
  InitListBox(box, 4, 5, 29, 14);
  box.showThumb = true;
  SetListColors(box, kWhite, kBlue, kBlack, kLightGray);
  SetListProcs(
      box, DefaultDrawRows, [](ListBox&, int, int) { return ReadAndReport(); }, box.edit);

  Text<21> name{};
  for (;;) {
    const std::uint8_t code = ReadAndReport();
    const bool extended = Input().extended;
    if (!extended && code == kCtrlQ) break;
    if (!extended && code == key::kTab) RunChoices(box);
    if (extended && code == key::kF2) EditName(name);
    if (!extended && code == kCtrlW) Work();
  }
  FreeList(box.rows);
  StopToolkit();
  return 0;
}

}  // namespace
}  // namespace pn

int main(int argc, char** argv) {
  std::string whyNot;
  std::unique_ptr<pn::TerminalConsole> console = pn::OpenTerminalConsole(whyNot);
  if (!console) {
    std::fprintf(stderr, "console_demo: %s\n", whyNot.c_str());
    return 1;
  }
  if (argc > 1) {
    if (std::FILE* file = std::fopen(argv[1], "w")) {
      std::fprintf(file, "%d\n", static_cast<int>(::getpid()));
      std::fclose(file);
    }
  }
  pn::SetActiveConsole(console.get());
  const int status = pn::RunDemo();
  pn::SetActiveConsole(nullptr);
  console.reset();
  std::printf("console demo ended\n");
  return status;
}
