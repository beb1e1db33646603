// The switch table: "/KEY=value" switches from the command line and from
// switch files such as the configuration file.
#pragma once

#include <span>
#include <string_view>

namespace pn {

// Switches "/KEY=value": keys of up to 3 characters in capitals, "ON" when
// there is no value; the first occurrence of a key wins.
bool ReadSwitchFile(std::string_view fileName);
void ReadCommandSwitches();
void AddSwitch(std::string_view text);
bool GetSwitch(std::string_view key, std::span<char> value);
void FreeSwitches();

}  // namespace pn
