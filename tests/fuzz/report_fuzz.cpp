// pnreport on whatever the model file reader makes of any bytes: the JSON
// record parses, and every number, name and finding in it is the one the
// plain-text record shows (tests/tools/report_properties.h); and on models
// small enough to ask the engine at every importance, each factor's weight
// sensitivity is what the engine ranks.
#include <cstring>
#include <sstream>

#include "evaluation/weight_sensitivity.h"
#include "model/pncase.h"
#include "report/report.h"
#include "tests/evaluation/sensitivity_reference.h"
#include "tests/fuzz/bytes_source.h"
#include "tests/fuzz/fuzz_support.h"
#include "tests/tools/report_properties.h"

namespace {

std::string Report(pn::ReportFormat format) {
  std::ostringstream out;
  pn::WriteReport(format, out);
  return out.str();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace pn;
  fuzz::SetUp();
  ResetOpenModel("NEW");
  fuzz::BytesSource source(data, size);
  if (!LoadModel(source, OpenModel(), OpenChoices())) return 0;
  const std::string text = Report(ReportFormat::Text);
  const std::string json = Report(ReportFormat::Json);
  const std::string disagreement = test::ReportAgreement::Check(json, text);
  fuzz::Check(disagreement.empty(), "the JSON record disagrees with the text",
              disagreement + "\n" + json.substr(0, 4000));

  std::size_t factors = 0, cells = 0;
  for (const Factor* f = OpenModel().factors; f != nullptr; f = f->next) ++factors;
  for (const Choice* c = OpenChoices().choices; c != nullptr; c = c->next)
    for (const DataCell* cell = c->cells; cell != nullptr; cell = cell->next) ++cells;
  if (factors <= 12 && cells <= 200) {
    const std::vector<WeightSensitivity> found = weightSensitivities();
    std::size_t k = 0;
    for (Factor* f = OpenModel().factors; f != nullptr; f = f->next, ++k) {
      const std::string search = test::Shown(found[k]);
      const std::string engine = test::Shown(test::SensitivityByEveryImportance(*f));
      fuzz::Check(search == engine, "a weight sensitivity the engine does not rank",
                  "factor " + std::to_string(k) + ": " + search + ", the engine: " + engine);
    }
  }
  ResetOpenModel("NEW");
  return 0;
}
