#include "report/print_menu.h"

#include <string_view>

#include "report/printer.h"
#include "report/printout.h"
#include "report/report.h"

namespace pn {
namespace {

struct PrintItem {
  char letter;
  ReportPart part;
  std::string_view what;  // as the prompt line names it
};
constexpr PrintItem kPrintItems[] = {
    {'Q', ReportPart::Quick, "The quick report"},
    {'E', ReportPart::Evaluation, "The evaluation"},
    {'T', ReportPart::DataTable, "The table of data"},
    {'D', ReportPart::DataByChoice, "The data"},
    {'A', ReportPart::Advice, "The advice"},
    {'C', ReportPart::Choices, "The choices"},
    {'F', ReportPart::Factors, "The factors"},
};

}  // namespace

void PrintReport(char item) {
  for (const PrintItem& printItem : kPrintItems) {
    if (printItem.letter == item) {
      PrintLines(printItem.what, reportPartLines(printItem.part, kPrintColumns));
      return;
    }
  }
}

}  // namespace pn
