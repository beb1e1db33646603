#include "shell/recovery.h"

#include <cstdint>
#include <vector>

#include "model/model.h"
#include "model/model_file_writer.h"
#include "model/pncase.h"
#include "platform/dos.h"
#include "shell/frame.h"
#include "ui/input.h"
#include "ui/strings.h"

namespace pn {
namespace {

// A letter typed as the answer; a click inside a box answers nothing here.
bool Typed(std::uint8_t answer, char letter) {
  return !Input().mouseClick && AsciiUpper(answer) == letter;
}

}  // namespace

std::string RecoveryFileFor(std::string_view modelFile) {
  const std::size_t separator = modelFile.find_last_of("\\/:");
  const std::size_t dot =
      modelFile.find('.', separator == std::string_view::npos ? 0 : separator + 1);
  return std::string(modelFile.substr(0, dot)) + std::string(kRecoveryExtension);
}

bool WriteRecoveryFile() {
  const std::string modelFile = ModelFileName();
  if (!modelFile.empty())
    return SaveModelFile(RecoveryFileFor(modelFile), OpenModel(), OpenChoices());
  RememberPlace();
  GoToDataDirectory();
  const bool written = SaveModelFile(kUnnamedRecoveryFile, OpenModel(), OpenChoices());
  ReturnToRememberedPlace();
  return written;
}

bool OfferRecoveredModels() {
  RememberPlace();
  GoToDataDirectory();
  std::vector<std::string> files;
  dos::DirectorySearch search;
  for (bool found = dos::FindFirst(kRecoveryPattern, 0, search); found;
       found = dos::FindNext(search))
    files.push_back(search.found.name);
  bool opened = false;
  for (const std::string& file : files) {
    const bool unnamed = file == kUnnamedRecoveryFile;
    const std::string base = file.substr(0, file.find('.'));
    const std::string what = unnamed ? "A new model, never saved, was kept"
                                     : "Unsaved changes to " + base + " were kept";
    const std::uint8_t answer =
        MessageBox(what, "when Pondera last ended.", "O: open  D: discard  Esc: later");
    if (Typed(answer, 'O')) {
      const std::string modelFile = unnamed ? std::string() : HereAsDosName(base + ".PNM");
      if (LoadRecoveredModel(file, modelFile)) {
        dos::EraseFile(file);
        opened = true;
        break;
      }
    } else if (Typed(answer, 'D')) {
      if (TypedYes(MessageBox(what, "Discard them for good Y/N?", ""))) dos::EraseFile(file);
    }
  }
  ReturnToRememberedPlace();
  return opened;
}

}  // namespace pn
