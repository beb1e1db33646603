// The printer of the Print commands: the switch "PF" names it. LPT1 to LPT9
// and PRN (either case, a colon after them allowed) stand for the system's
// printer, reached through its print command; anything else is a file, a DOS
// name or a host path, that printouts are appended to page after page. Without
// the switch the printer is LPT1.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace pn {

struct PrinterTarget {
  bool systemPrinter = true;
  std::string file;  // when it is not the system's printer
};
PrinterTarget PrinterNamed(std::string_view switchValue);

enum class PrintOutcome { Printed, NoPrinter, Failed };

// Adds the printout to the file (starting on a new page when the file holds
// one already; the file is replaced whole only once the longer one is written,
// so a failure leaves it as it was) or hands it to the print command.
PrintOutcome SendToPrinter(const PrinterTarget& printer, std::string_view printout);

// Prints the lines under the open model's title, to the printer the switch
// names; says on the prompt line what went where, or in a box why nothing did.
void PrintLines(std::string_view what, const std::vector<std::string>& lines);

}  // namespace pn
