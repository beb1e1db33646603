#include "setup/setup.h"

#include <cstdint>
#include <string>

#include "platform/command_interpreter.h"
#include "platform/console.h"
#include "ui/directories.h"
#include "ui/entry_field.h"
#include "ui/input.h"
#include "ui/list_box.h"
#include "ui/screen.h"

namespace pn {

namespace {

constexpr std::string_view kConfigurationFile = "\\prog\\pn.cfg";
constexpr std::string_view kWaitText = "Please Wait : Copying Files";
constexpr int kPathColumns = 16;

// Blanks and the characters the command interpreter takes for redirection
// and pipes (the settings go into command lines).
void RemoveCommandCharacters(std::span<char> text) {
  RemoveSpaces(text);
  std::string kept;
  for (char c : TextOf(text))
    if (c != '<' && c != '>' && c != '|') kept += c;
  Assign(kept, text);
}

// A directory typed without its leading backslash names the one at the root
// of the drive (pn2 is \PN2): taken as it stands it would lie below whatever
// directory the last copy left current there (the help directory).
void RootAtDrive(Text<36>& directory) {
  const std::string_view typed = directory.view();
  if (typed.empty() || typed.front() == '\\' || typed.front() == '/') return;
  Prepend(directory, "\\");
}

// Only lengthens; longer text comes back whole. On screen the blanks wipe out what a longer
// earlier value left behind.
std::string Padded(std::string_view text, std::size_t width) {
  std::string padded(text);
  if (padded.size() < width) padded.resize(width, ' ');
  return padded;
}

void PaintMainScreen() {
  SetColors(kBlue, kCyan);
  ClearRegion(1, 1, kScreenColumns, kScreenRows);
  WriteAt(1, 1, "Pondera Setup Program");
  WriteAt(1, 25, "ESC to Exit Setup Program");

  SetColors(kYellow, kBlue);
  ClearRegion(40, 5, 79, 20);
  DrawFrame(40, 4, 79, 20);
  WriteAt(42, 5, "Help");
  WriteAt(42, 7, "Settings");
  WriteAt(42, 8, "    Set Monitor Type and Program and");
  WriteAt(42, 9, "    Data Directories");
  WriteAt(42, 11, "Install");
  WriteAt(42, 12, "    Copy Program to your Hard Drive");
  WriteAt(42, 14, "Sample Models");
  WriteAt(42, 15, "    Copy Sample Models to your Hard");
  WriteAt(42, 16, "    Drive");
  WriteAt(42, 18, "Read Me");
  WriteAt(42, 19, "    Information not in the manual");

  ClearRegion(2, 15, 36, 20);
  WriteAt(2, 16, " Current Settings");
  WriteAt(2, 17, "   Monitor      : ");
  WriteAt(2, 18, "   Program Path : ");
  WriteAt(2, 19, "   Data Path    : ");
}

// The first letters of the items must stay different, since RunSetup tells the choices apart by
// that letter alone.
void BuildMenu(ListBox& menu) {
  InitList(menu.rows);
  for (std::string_view item : {"Change Settings", "Install", "Sample Models", "Read Me File"})
    AddTextRow(menu.rows, Padded(item, 25));
  menu.values = menu.rows;  // one list: the row's text is its value
  DrawFrame(5, 3, 35, 9);
  InitListBox(menu, 6, 4, 34, 8);
  SetListColors(menu, kWhite, kBlue, kLightBlue, kLightGray);
}

void ShowCurrentSettings() {
  const SetupState& setup = SetupValues();
  SetColors(kWhite, kBlue);
  WriteAt(20, 17, setup.color ? "COLOR" : "MONO ");
  WriteAt(20, 18, PathField(setup.programPath).view());
  WriteAt(20, 19, PathField(setup.dataPath).view());
}

void ShowSettingValues() {
  const SetupState& setup = SetupValues();
  WriteAt(31, 13, Padded(setup.colorText.view(), setup.colorText.capacity()));
  WriteAt(31, 15, Padded(setup.driveLetter.view(), setup.driveLetter.capacity()));
  WriteAt(31, 16, Padded(setup.programDirectory.view(), setup.programDirectory.capacity()));
  WriteAt(31, 17, Padded(setup.dataDirectory.view(), setup.dataDirectory.capacity()));
}

// Edits one of the four settings; returns the key that left the field.
std::uint8_t EditSetting(int field) {
  SetupState& setup = SetupValues();
  switch (field) {
    // What is typed takes the place of the value shown, and what does not fit
    // is refused instead of going on into the next field. The colour field
    // shows all of YES or NO, so that "no" typed whole reads as it is typed.
    case 0: {
      const std::uint8_t key = TextField(setup.colorText, 3, 31, 13, TextEntry::Replace);
      setup.color = setup.colorText.chars[0] == 'Y';
      return key;
    }
    case 1: {
      const std::uint8_t key = TextField(setup.driveLetter, 1, 31, 15, TextEntry::Replace);
      RemoveCommandCharacters(setup.driveLetter);
      return key;
    }
    default: {
      Text<36>& directory = field == 2 ? setup.programDirectory : setup.dataDirectory;
      const std::uint8_t key = TextField(directory, 35, 31, field == 2 ? 16 : 17);
      RemoveCommandCharacters(directory);
      RootAtDrive(directory);
      return key;
    }
  }
}

void BuildPaths() {
  SetupState& setup = SetupValues();
  Concat(setup.driveLetter.view(), ":", setup.programPath);
  Append(setup.programPath, setup.programDirectory.view());
  Concat(setup.driveLetter.view(), ":", setup.dataPath);
  Append(setup.dataPath, setup.dataDirectory.view());
}

void ShowWait() {
  ClearRegion(1, 1, kScreenColumns, kScreenRows);
  WriteAt(1, 1, kWaitText);
  ActiveConsole().Present();
}

// Copies everything in d:\source\ into the current directory; false when
// a file could not be copied (or there was none), so no failure is reported
// as a successful installation.
bool CopyInto(char drive, std::string_view source) {
  ShowWait();
  // The target is ".", so the caller must already stand in the directory to fill. From drive A and
  // "PROG" the line is "COPY A:\PROG\*.* . ".
  return RunCommandLine(std::string("COPY ") + drive + ":\\" + std::string(source) + "\\*.* . ");
}

// A typed directory named on the target drive, so that one starting with "/"
// is a directory there and never a host path outside the drive. An empty one
// stays empty: it names no directory.
std::string OnTargetDrive(std::string_view directory) {
  if (directory.empty()) return {};
  return std::string(SetupValues().driveLetter.view()) + ":" + std::string(directory);
}

// Tries to enter first, so an existing directory is used as it is. On success the directory is the
// current one, which CopyInto relies on.
bool EnterOrMake(std::string_view directory) {
  bool ok = false;
  ChangeDir(directory, ok);
  if (ok) return true;
  MakeDir(directory, ok);
  if (ok) ChangeDir(directory, ok);
  return ok;
}

void ShowResult(bool ok, std::uint8_t successBackground, std::string_view successText) {
  SetColors(kWhite, ok ? successBackground : std::uint8_t{kRed});
  ClearRegion(20, 10, 60, 15);
  DrawFrame(20, 10, 60, 15);
  if (ok) {
    WriteAt(22, 12, successText);
    WriteAt(22, 13, "Press any key to continue");
  } else {
    WriteAt(22, 12, "ERROR : UNABLE TO COPY FILES");
    WriteAt(22, 13, "        check your setup directory");
  }
  ReadKey();
}

// With show off, source is not used: the job only enters or makes the directory.
struct CopyJob {
  std::string_view source;
  bool show = false;
  bool program = false;  // the program directory with its hlp, else the data directory
};

bool CopyFiles(const CopyJob& job) {
  SetupState& setup = SetupValues();
  const SavedScreen saved;
  ShowWait();
  const char drive = GetDrive();
  Text<65> directory;
  GetDir(drive, directory);
  if (directory.chars[0] != '\\') Prepend(directory, "\\");

  bool ok = false;
  SelectDrive(setup.driveLetter.chars[0], ok);
  if (ok)
    ok = EnterOrMake(
        OnTargetDrive(job.program ? setup.programDirectory.view() : setup.dataDirectory.view()));
  if (ok && job.show) {
    ok = CopyInto(drive, job.source);
    if (ok && job.program) {
      ok = EnterOrMake("hlp");
      if (ok) ok = CopyInto(drive, std::string(job.source) + "\\hlp");
    }
  }
  if (job.show) {
    if (job.program) ShowResult(ok, kBlue, " SUCCESSFUL INSTALLATION");
    else ShowResult(ok, kRed, "SUCCESSFUL INSTALLATION");
  }

  bool back = false;
  SelectDrive(drive, back);
  ChangeDir(directory, back);
  return ok;
}

void ShowReadMe() {
  RowList text;
  InitList(text);
  if (LoadList(text, "README.TXT")) ShowTextList("Read Me", text);
  FreeList(text);
}

}  // namespace

SetupState& SetupValues() {
  static SetupState state;
  return state;
}

// The joined paths are written out here and must match what BuildPaths makes of the parts.
// startDrive and startDirectory are left alone, as RunSetup fills them before this call.
void ResetSetupState() {
  SetupState& setup = SetupValues();
  setup.color = true;
  Assign("C", setup.driveLetter);
  Assign("\\PN", setup.programDirectory);
  Assign("\\PN\\DATA", setup.dataDirectory);
  Assign("C:\\PN", setup.programPath);
  Assign("C:\\PN\\DATA", setup.dataPath);
  Assign("YES", setup.colorText);
}

Text<17> PathField(std::string_view path) {
  Text<17> field;
  Assign(Padded(path.substr(0, kPathColumns), kPathColumns), field);
  // A path of exactly 16 characters is shown whole. "C:\PONDERA\MODELS\X" has 19 and shows as
  // "C:\PONDERA\MODE>".
  if (path.size() > kPathColumns) field.chars[kPathColumns - 1] = '>';
  return field;
}

void writeConfiguration() {
  const SetupState& setup = SetupValues();
  const std::string file(kConfigurationFile);
  const SavedScreen saved;
  RunCommandLine(std::string(setup.color ? "ECHO /C > " : "ECHO /M > ") + file);
  RunCommandLine("ECHO /D=" + std::string(setup.dataPath.view()) + " >> " + file);
  RunCommandLine("ECHO /PF=LPT1 >> " + file);
}

void editSettings() {
  SetupState& setup = SetupValues();
  {
    const SavedScreen saved;
    SetColors(kWhite, kCyan);
    ClearRegion(1, 25, 25, 25);
    SetColors(kWhite, kBlue);
    ClearRegion(10, 10, 70, 20);
    DrawFrame(10, 10, 70, 20);
    WriteAt(11, 11, " Pondera Settings");
    WriteAt(11, 13, " Colour (Yes/No)  : ");
    WriteAt(11, 15, " Drive Letter     : ");
    WriteAt(11, 16, " Program Path     : ");
    WriteAt(11, 17, " Data Path        : ");
    WriteAt(11, 19, " ESC to return to menu");

    const ScopedEntrySettings settings;
    Entry().uppercase = true;
    SetColors(kYellow, kCyan);
    for (int field = 0;;) {
      Assign(setup.color ? "YES" : "NO ", setup.colorText);
      ShowSettingValues();
      const std::uint8_t key = EditSetting(field);
      field = (field + 1) % 4;
      if (key == key::kEsc && !Input().extended) break;
    }

    BuildPaths();
  }
  writeConfiguration();
}

bool copyProgramFiles(std::string_view source, bool show) {
  return CopyFiles({source, show, true});
}

bool copyDataFiles(std::string_view source, bool show) { return CopyFiles({source, show, false}); }

void RunSetup() {
  SetupState& setup = SetupValues();
  setup.startDrive = GetDrive();
  GetDir(setup.startDrive, setup.startDirectory);
  if (setup.startDirectory.chars[0] != '\\') Prepend(setup.startDirectory, "\\");
  ResetSetupState();
  // Leaves a configuration with the defaults even when the user goes straight out with Esc.
  writeConfiguration();
  PaintMainScreen();
  ListBox menu;
  BuildMenu(menu);

  for (;;) {
    ShowCurrentSettings();
    char chosen[26] = {};
    const std::uint8_t key = RunListBox(menu, chosen, sizeof chosen);
    if (Input().extended) continue;
    if (key == key::kEsc) break;
    if (key != key::kEnter) continue;
    switch (chosen[0]) {
      case 'C': editSettings(); break;
      case 'I':
        // The order matters for the defaults: \PN is there before \PN\DATA is made below it. The
        // last call copies nothing; it makes the program directory the target directory entered
        // last.
        copyProgramFiles("PROG", true);
        copyDataFiles("DATA", false);
        copyProgramFiles("PROG", false);
        break;
      case 'S':
        copyProgramFiles("PROG", false);
        copyDataFiles("DATA", true);
        copyProgramFiles("PROG", false);
        break;
      case 'R': ShowReadMe(); break;
      default: break;
    }
  }

  // The values share this list, so it is freed once.
  FreeList(menu.rows);
  RunCommandLine("CLS");
  bool ok = false;
  SelectDrive(setup.startDrive, ok);
  ChangeDir(setup.startDirectory, ok);
}

}  // namespace pn
