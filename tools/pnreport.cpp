// pnreport: the decision record of a model file, as plain text, Markdown,
// JSON or a web page, on standard output.
//
//   pnreport [--format text|md|json|html] [--draws N] [--seed S] [--spread P] MODEL.PNM
//
// --draws, --seed and --spread set the robustness analysis: 1 to 1,000,000
// draws (10,000), a seed from 0 to 2^53 - 1 (1), an importance spread of 0
// to 100 points (0).
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <iostream>
#include <string>
#include <string_view>

#include "model/pncase.h"
#include "platform/rounding.h"
#include "report/report.h"
#include "tools/model_writer.h"

namespace {

constexpr std::uint64_t kHighestSeed = (std::uint64_t{1} << 53) - 1;  // exact in any JSON reader

// A whole number from `low` to `high`, the whole text.
bool WholeNumber(std::string_view text, std::uint64_t low, std::uint64_t high,
                 std::uint64_t& value) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size() && value >= low && value <= high;
}

}  // namespace

int main(int argc, char** argv) {
  pn::UseTruncatingArithmetic();
  pn::ReportFormat format = pn::ReportFormat::Text;
  pn::RobustnessOptions robustness;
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
    } else if ((argument == "--draws" || argument == "--seed" || argument == "--spread") &&
               i + 1 < argc) {
      std::uint64_t value = 0;
      const std::string_view text = argv[++i];
      if (argument == "--draws" && WholeNumber(text, 1, pn::kMostRobustnessDraws, value)) {
        robustness.draws = static_cast<std::uint32_t>(value);
      } else if (argument == "--seed" && WholeNumber(text, 0, kHighestSeed, value)) {
        robustness.seed = value;
      } else if (argument == "--spread" && WholeNumber(text, 0, 100, value)) {
        robustness.spread = static_cast<float>(value);
      } else {
        std::fprintf(stderr, "pnreport: %s takes a whole number %s, not %s\n", argv[i - 1],
                     argument == "--draws"  ? "from 1 to 1000000"
                     : argument == "--seed" ? "from 0 to 9007199254740991"
                                            : "from 0 to 100",
                     argv[i]);
        return 2;
      }
    } else if (file.empty() && !argument.starts_with("-")) {
      file = argument;
    } else {
      usage = true;
    }
  }
  if (usage || file.empty()) {
    std::fputs(
        "usage: pnreport [--format text|md|json|html] [--draws N] [--seed S] [--spread P] "
        "MODEL.PNM\n",
        stderr);
    return 2;
  }
  pn::ResetOpenModel("");
  int status = 0;
  if (!pn::ReadModelFile(file, pn::OpenModel(), pn::OpenChoices())) {
    std::fprintf(stderr, "pnreport: %s is not a model file\n", file.c_str());
    status = 1;
  } else {
    pn::WriteReport(format, std::cout, robustness);
    std::cout.flush();
    if (!std::cout) status = 1;
  }
  pn::ResetOpenModel("");
  return status;
}
