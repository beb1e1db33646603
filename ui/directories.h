// The current drive and the current directory of each drive, as DOS letters
// and paths.
#pragma once

#include <span>
#include <string_view>

namespace pn {

char GetDrive();                         // a capital letter
void SelectDrive(char drive, bool& ok);  // ok only for a drive that exists
// "\" or "\PN\DATA"; a character that is no letter means the current drive;
// empty for a drive that does not exist.
void GetDir(char drive, std::span<char> path);
void ChangeDir(std::string_view path, bool& ok);
void MakeDir(std::string_view path, bool& ok);  // one level: the parent must exist

}  // namespace pn
