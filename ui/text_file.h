// Text files read and written line by line, the switch table and the drive
// and directory operations. File names are DOS names, resolved by the
// platform's drive layer.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>


namespace pn {

struct TextFile {
  int handle = -1;
  std::uint16_t position = 0;  // next unread byte, from 1; 0: refill first
  std::uint16_t count = 0;     // valid bytes in the buffer plus one
  std::uint8_t buffer[255] = {};
  bool lastBlock = false;
};

// Lines end with CR LF; a lone CR or LF is dropped, ^Z ends the file (its
// line is lost), a line longer than the buffer loses its end. The line is
// NUL-terminated unless it fills the buffer.
bool OpenText(TextFile& file, std::string_view fileName);
bool CreateText(TextFile& file, std::string_view fileName);
bool ReadLine(TextFile& file, std::span<char> line);
void WriteLine(TextFile& file, std::string_view text);
void CloseText(TextFile& file);

// Switches "/KEY=value": keys of up to 3 characters in capitals, "ON" when
// there is no value; the first occurrence of a key wins.
bool ReadSwitchFile(std::string_view fileName);
void ReadCommandSwitches();
void AddSwitch(std::string_view text);
bool GetSwitch(std::string_view key, std::span<char> value);
void FreeSwitches();

char GetDrive();  // a capital letter
void SelectDrive(char drive, bool& ok);  // ok only for a drive that exists
// "\" or "\PN\DATA"; a character that is no letter means the current drive;
// empty for a drive that does not exist.
void GetDir(char drive, std::span<char> path);
void ChangeDir(std::string_view path, bool& ok);
void MakeDir(std::string_view path, bool& ok);  // one level: the parent must exist

}  // namespace pn
