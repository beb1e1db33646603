#include "report/export.h"

#include <ostream>
#include <span>
#include <sstream>

#include "model/model.h"
#include "model/model_text.h"
#include "model/pncase.h"
#include "platform/dos.h"
#include "report/data_csv.h"
#include "report/report.h"
#include "shell/frame.h"
#include "shell/menus.h"
#include "shell/screen_protocol.h"

namespace pn {
namespace {

bool FileExists(std::string_view name) {
  dos::ScopedFile file(dos::OpenForReading(name));
  return file.IsOpen();
}

bool WriteWhole(std::string_view name, std::string_view bytes) {
  dos::ReplacementFile file(name);
  return file.IsOpen() && dos::WriteBlock(file.Handle(), std::as_bytes(std::span(bytes))) &&
         file.Commit();
}

}  // namespace

std::string_view ExtensionOf(ExportForm form) {
  switch (form) {
    case ExportForm::Text: return ".TXT";
    case ExportForm::Csv: return ".CSV";
    case ExportForm::Json: return ".JSON";
    default: return ".HTML";
  }
}

std::vector<std::string> WriteExport(ExportForm form, std::ostream& out) {
  switch (form) {
    case ExportForm::Text: return DumpModelText(OpenModel(), OpenChoices(), out);
    case ExportForm::Csv: writeDataCsv(OpenModel(), OpenChoices(), out); return {};
    case ExportForm::Json: WriteReport(ReportFormat::Json, out); return {};
    default: WriteReport(ReportFormat::Html, out); return {};
  }
}

void ExportModel() {
  ExportForm form = ExportForm::Text;
  switch (RunPullDownItem(menu_entries::kExportPullDown)) {
    case 'T': form = ExportForm::Text; break;
    case 'C': form = ExportForm::Csv; break;
    case 'J': form = ExportForm::Json; break;
    case 'W': form = ExportForm::Html; break;
    default: return;
  }
  const std::string_view extension = ExtensionOf(form);
  Text<9> name;
  SetField(name, OfferedBaseName());
  if (!AskForFileName("Export the model as", extension, "Enter writes, Esc does not", name)) return;

  RememberPlace();
  GoToDataDirectory();
  const std::string fileName = std::string(name.view()) + std::string(extension);
  if (!FileExists(fileName) || TypedYes(MessageBox("", "Replace " + fileName + " (Y/N)?", ""))) {
    std::ostringstream text;
    const std::vector<std::string> leftOut = WriteExport(form, text);
    if (!WriteWhole(fileName, text.str())) {
      MessageBox("The model could not be exported:", fileName + " is not written.", "Press a key");
    } else {
      std::string said = fileName + " written to " + CurrentDirectoryName();
      if (!leftOut.empty()) said += "; left out: " + leftOut.front();
      ShowPromptMessage(said);
    }
  }
  ReturnToRememberedPlace();
}

}  // namespace pn
