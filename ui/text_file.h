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

bool OpenText(TextFile& file, std::string_view fileName);
bool CreateText(TextFile& file, std::string_view fileName);
bool ReadLine(TextFile& file, std::span<char> line);
void WriteLine(TextFile& file, std::string_view text);
void CloseText(TextFile& file);

bool ReadSwitchFile(std::string_view fileName);
void ReadCommandSwitches();
void AddSwitch(std::string_view text);
bool GetSwitch(std::string_view key, std::span<char> value);
void FreeSwitches();

char GetDrive();
void SelectDrive(char drive, bool& ok);
void GetDir(char drive, std::span<char> path);
void ChangeDir(std::string_view path, bool& ok);

}  // namespace pn
