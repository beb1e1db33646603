// The main program's switches, from the command line and the configuration
// file "pn.cfg" (the command line's switches are collected first and win).
#pragma once

#include <string>
#include <string_view>

namespace pn {

constexpr std::string_view kConfigFileName = "pn.cfg";

// The switches of the main program; each look-up reads the switch table.
bool MonochromeSwitch();    // "M": the monochrome colour set
bool ShadedPanelsSwitch();  // "VER": stacked panels as shaded blocks
bool SavingSwitch();        // "S": File > Save and Save As write model files
// The values of the full edition's switches; empty when absent.
std::string PrinterSwitch();          // "PF": the printer, LPT1, PRN or a file
std::string BackupDirectorySwitch();  // "B": where Backup copies models to

// Reads the file into the switch table (FALSE when it cannot be opened, which
// leaves the defaults), then selects the panel style and the colour sets.
bool ReadConfiguration(std::string_view fileName = kConfigFileName);

}  // namespace pn
