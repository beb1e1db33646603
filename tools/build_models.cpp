// build_models: turns the readable sample-model sources (data/models/*.txt, line
// format in data/models/FORMAT.md) into model files.
//
//   build_models <output directory> <source>...
//
// Each source becomes <output directory>/<NAME>.PNM. Any error names the source
// line and stops the build.
#include <cctype>
#include <cstdio>
#include <fstream>
#include <string>

#include "model/model_text.h"
#include "platform/rounding.h"
#include "tools/model_writer.h"

namespace pn {
namespace {

bool BuildOne(const std::string& source, const std::string& outputDirectory) {
  std::ifstream in(source);
  if (!in) {
    std::fprintf(stderr, "%s: cannot be read\n", source.c_str());
    return false;
  }
  Model model;
  ChoiceSet choices;
  std::string name;
  ModelTextError error;
  bool ok = CompileModelText(in, model, choices, name, error);
  if (!ok) std::fprintf(stderr, "%s:%d: %s\n", source.c_str(), error.line, error.message.c_str());
  // The build names the outputs after the sources: car.txt makes CAR.PNM.
  std::string base = source.substr(source.find_last_of('/') + 1);
  base = base.substr(0, base.find('.'));
  for (char& c : base) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (ok && base != name) {
    std::fprintf(stderr, "%s: the model line must name it %s\n", source.c_str(), base.c_str());
    ok = false;
  }
  const std::string target = outputDirectory + "/" + name + ".PNM";
  if (ok && !WriteModelFile(target, model, choices)) {
    std::fprintf(stderr, "%s: cannot be written\n", target.c_str());
    ok = false;
  }
  ResetChoiceSet(choices, "");
  ResetModel(model, "");
  return ok;
}

}  // namespace
}  // namespace pn

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: build_models <output directory> <source>...\n");
    return 2;
  }
  pn::UseTruncatingArithmetic();
  bool ok = true;
  for (int i = 2; i < argc; ++i) ok = pn::BuildOne(argv[i], argv[1]) && ok;
  return ok ? 0 : 1;
}
