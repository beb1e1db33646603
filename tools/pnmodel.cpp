// pnmodel: the model text format as a user tool.
//
//   pnmodel compile FILE.txt -o FILE.PNM   text -> model file
//   pnmodel dump FILE.PNM                  model file -> text, on standard output
//
// The text format is the one of data/models/FORMAT.md. A mistake in a text is
// reported as FILE:LINE: what was expected, and nothing is written.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>
#include <string_view>

#include "model/model_text.h"
#include "platform/rounding.h"
#include "platform/signals.h"
#include "tools/model_writer.h"

namespace pn {
namespace {

constexpr const char* kUsage =
    "usage: pnmodel compile FILE.txt -o FILE.PNM\n"
    "       pnmodel dump FILE.PNM\n";

int Compile(const std::string& source, const std::string& target) {
  std::ifstream in(source);
  if (!in) {
    std::fprintf(stderr, "pnmodel: %s cannot be read\n", source.c_str());
    return 1;
  }
  Model model;
  ChoiceSet choices;
  std::string name;
  ModelTextError error;
  int status = 0;
  if (!CompileModelText(in, model, choices, name, error)) {
    if (error.line > 0) {
      std::fprintf(stderr, "%s:%d: %s\n", source.c_str(), error.line, error.message.c_str());
    } else {
      std::fprintf(stderr, "%s: %s\n", source.c_str(), error.message.c_str());
    }
    status = 1;
  } else if (!ReplaceModelFile(target, model, choices)) {
    std::fprintf(stderr, "pnmodel: %s cannot be written\n", target.c_str());
    status = 1;
  }
  ResetChoiceSet(choices, "");
  ResetModel(model, "");
  return status;
}

int Dump(const std::string& file) {
  Model model;
  ChoiceSet choices;
  int status = 0;
  if (!ReadModelFile(file, model, choices)) {
    std::fprintf(stderr, "pnmodel: %s is not a model file\n", file.c_str());
    status = 1;
  } else {
    for (const std::string& note : DumpModelText(model, choices, std::cout)) {
      std::fprintf(stderr, "pnmodel: note: %s\n", note.c_str());
    }
    std::cout.flush();
    if (!std::cout) status = 1;
  }
  ResetChoiceSet(choices, "");
  ResetModel(model, "");
  return status;
}

}  // namespace
}  // namespace pn

int main(int argc, char** argv) {
  pn::UseTruncatingArithmetic();
  // An interrupted compile leaves no hidden file, and one past the file-size
  // limit fails with its message.
  pn::CatchEndingSignals();
  const std::string_view command = argc > 1 ? argv[1] : "";
  if (command == "compile" && argc == 5 && std::string_view(argv[3]) == "-o")
    return pn::Compile(argv[2], argv[4]);
  if (command == "dump" && argc == 3) return pn::Dump(argv[2]);
  std::fputs(pn::kUsage, stderr);
  return 2;
}
