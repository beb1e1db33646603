// SETUP: the setup program. It writes the main program's pn.cfg on the
// distribution drive, lets the user choose the display and the target
// directories, copies the program, its help pages and the sample models from
// the distribution (PROG, PROG\hlp and DATA at the root of the drive it runs
// from) to the target drive, and shows README.TXT. All file work goes
// through the command interpreter (platform/command_interpreter.h).
#pragma once

#include <string_view>

#include "ui/strings.h"

namespace pn {

// What the setup keeps for its run; every run starts from the defaults.
struct SetupState {
  char startDrive = 'C';
  Text<65> startDirectory;  // with a leading backslash
  bool color = true;
  Text<1> driveLetter;        // the target drive
  Text<36> programDirectory;  // without a drive
  Text<36> dataDirectory;
  Text<65> programPath;  // drive, ":" and directory
  Text<65> dataPath;
  Text<9> colorText;  // "YES" or "NO " while the settings are edited
};
SetupState& SetupValues();

// The settings as the setup starts: colour, C:\PN and C:\PN\DATA.
void ResetSetupState();

// Writes \prog\pn.cfg on the current drive with ECHO commands: the colour or
// monochrome switch, the data directory, the printer port.
void writeConfiguration();
// The settings screen; the paths are rebuilt and pn.cfg written afterwards.
void editSettings();
// Make sure the target directory exists (program or data directory on the
// target drive) and, when show is set, copy the source directory's files
// into it (for the program also source\hlp into its hlp) and report in a box.
// True when the target drive and directories could be entered or made and,
// when show is set, every file was copied.
bool copyProgramFiles(std::string_view source, bool show);
bool copyDataFiles(std::string_view source, bool show);

// A path as the main screen shows it: 16 columns, a longer one cut to 15
// characters and ">".
Text<17> PathField(std::string_view path);

// The whole program on the started toolkit: start-up, the menu until Esc, the
// end (the screen cleared, the starting drive and directory current again).
void RunSetup();

}  // namespace pn
