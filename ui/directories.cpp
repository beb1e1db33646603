#include "ui/directories.h"

#include "platform/dos.h"
#include "ui/strings.h"

namespace pn {

namespace {}  // namespace

char GetDrive() {
  const int drive = dos::CurrentDrive();
  return drive >= 1 ? static_cast<char>('A' + drive - 1) : '\0';
}

void SelectDrive(char drive, bool& ok) {
  const char letter = AsciiUpper(drive);
  ok = false;
  if (letter < 'A' || letter > 'Z') return;
  const int number = letter - 'A' + 1;
  const int drives = dos::SelectDrive(number);
  // The count alone would call a gap in the drive letters a success.
  ok = number <= drives && dos::LastIoResult() == dos::IoResult::Ok;
}

void GetDir(char drive, std::span<char> path) {
  const char letter = AsciiUpper(drive);
  const int number = (letter >= 'A' && letter <= 'Z') ? letter - 'A' + 1 : 0;
  Assign(dos::CurrentDirectory(number), path);
}

void ChangeDir(std::string_view path, bool& ok) { ok = dos::ChangeDirectory(path); }

void MakeDir(std::string_view path, bool& ok) { ok = dos::MakeDirectory(path); }

}  // namespace pn
