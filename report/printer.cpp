#include "report/printer.h"

#include <cstddef>

#include "model/pncase.h"
#include "platform/dos.h"
#include "platform/print_command.h"
#include "report/printout.h"
#include "shell/config.h"
#include "shell/frame.h"
#include "shell/menus.h"
#include "ui/strings.h"

namespace pn {
namespace {

bool IsPrinterDevice(std::string_view name) {
  if (!name.empty() && name.back() == ':') name.remove_suffix(1);
  std::string upper;
  for (const char c : name) upper += AsciiUpper(c);
  return upper == "PRN" ||
         (upper.size() == 4 && upper.starts_with("LPT") && upper[3] >= '1' && upper[3] <= '9');
}

// The file's bytes; empty for a file that is not there.
bool ReadWholeFile(std::string_view name, std::string& bytes) {
  dos::ScopedFile file(dos::OpenForReading(name));
  if (!file.IsOpen()) return dos::LastIoResult() == dos::IoResult::FileNotFound;
  std::byte block[4096];
  for (;;) {
    std::size_t got = 0;
    if (!dos::ReadBlock(file.Handle(), block, got)) return false;
    if (got == 0) return true;
    bytes.append(reinterpret_cast<const char*>(block), got);
  }
}

bool AppendToFile(const std::string& name, std::string_view printout) {
  std::string bytes;
  if (!ReadWholeFile(name, bytes)) return false;
  if (!bytes.empty()) bytes += '\f';  // the next job starts on a page of its own
  bytes += printout;
  dos::ReplacementFile file(name);
  return file.IsOpen() && dos::WriteBlock(file.Handle(), std::as_bytes(std::span(bytes))) &&
         file.Commit();
}

}  // namespace

PrinterTarget PrinterNamed(std::string_view switchValue) {
  if (switchValue.empty() || IsPrinterDevice(switchValue)) return {};
  return {false, std::string(switchValue)};
}

PrintOutcome SendToPrinter(const PrinterTarget& printer, std::string_view printout) {
  if (!printer.systemPrinter)
    return AppendToFile(printer.file, printout) ? PrintOutcome::Printed : PrintOutcome::Failed;
  switch (PipeToPrintCommand(printout)) {
    case PrintCommandResult::Queued: return PrintOutcome::Printed;
    case PrintCommandResult::NoPrintCommand: return PrintOutcome::NoPrinter;
    default: return PrintOutcome::Failed;
  }
}

void PrintLines(std::string_view what, const std::vector<std::string>& lines) {
  const PrinterTarget printer = PrinterNamed(PrinterSwitch());
  const std::string title(TrimTrailingBlanks(OpenModel().title.view()));
  const std::string printout = paginate(title, lines);
  const std::string where = printer.systemPrinter ? "the printer" : printer.file;
  switch (SendToPrinter(printer, printout)) {
    case PrintOutcome::Printed: {
      std::size_t pages = 1;
      for (const char c : printout) pages += c == '\f';
      ShowPromptMessage(std::string(what) + " printed to " + where + ": " + std::to_string(pages) +
                        (pages == 1 ? " page" : " pages"));
      break;
    }
    case PrintOutcome::NoPrinter:
      MessageBox("No printer is set up here. To print",
                 "to a file, name it in pn.cfg:", "/PF=PRINT.TXT   (press a key)");
      break;
    case PrintOutcome::Failed:
      MessageBox("Nothing was printed:", std::string(where).substr(0, 38) + " did not take it.",
                 "Press a key");
      break;
  }
}

}  // namespace pn
