// pnreport: the decision record of a model file, as plain text, Markdown,
// JSON or a web page, on standard output.
//
//   pnreport [--format text|md|json|html] MODEL.PNM
#include <cstdio>
#include <iostream>
#include <string>
#include <string_view>

#include "model/pncase.h"
#include "platform/rounding.h"
#include "tools/model_writer.h"
#include "tools/report.h"

int main(int argc, char** argv) {
  pn::UseTruncatingArithmetic();
  pn::ReportFormat format = pn::ReportFormat::Text;
  std::string file;
  bool usage = false;
  for (int i = 1; i < argc && !usage; ++i) {
    const std::string_view argument = argv[i];
    if (argument == "--format" && i + 1 < argc) {
      const std::string_view name = argv[++i];
      if (name == "text") {
        format = pn::ReportFormat::Text;
      } else if (name == "md") {
        format = pn::ReportFormat::Markdown;
      } else if (name == "json") {
        format = pn::ReportFormat::Json;
      } else if (name == "html") {
        format = pn::ReportFormat::Html;
      } else {
        usage = true;
      }
    } else if (file.empty() && !argument.starts_with("-")) {
      file = argument;
    } else {
      usage = true;
    }
  }
  if (usage || file.empty()) {
    std::fputs("usage: pnreport [--format text|md|json|html] MODEL.PNM\n", stderr);
    return 2;
  }
  pn::ResetOpenModel("");
  int status = 0;
  if (!pn::ReadModelFile(file, pn::OpenModel(), pn::OpenChoices())) {
    std::fprintf(stderr, "pnreport: %s is not a model file\n", file.c_str());
    status = 1;
  } else {
    pn::WriteReport(format, std::cout);
    std::cout.flush();
    if (!std::cout) status = 1;
  }
  pn::ResetOpenModel("");
  return status;
}
