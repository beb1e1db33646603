#include "model/backup.h"

#include <algorithm>
#include <string_view>

#include "model/model.h"
#include "platform/dos.h"
#include "shell/config.h"
#include "shell/frame.h"
#include "shell/menus.h"
#include "ui/strings.h"

namespace pn {
namespace {

std::string_view FileNameOf(std::string_view dosName) {
  return dosName.substr(dosName.find_last_of("\\/") + 1);
}

std::string_view BaseNameOf(std::string_view fileName) {
  return fileName.substr(0, fileName.find('.'));
}

// DOS names match without regard to case.
bool SameDosName(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [](char x, char y) { return AsciiUpper(x) == AsciiUpper(y); });
}

// Makes every missing directory on the way to `path`, then goes there.
bool MakeAndGoTo(const std::string& path) {
  if (GoToDirectory(path)) return true;
  for (std::size_t end = path.find_first_of("\\/", 1); end != std::string::npos;
       end = path.find_first_of("\\/", end + 1)) {
    const std::string prefix = path.substr(0, end);
    if (prefix.back() != ':') dos::MakeDirectory(prefix);  // one that is there fails
  }
  dos::MakeDirectory(path);
  return GoToDirectory(path);
}

}  // namespace

std::string BackupDirectoryName() {
  std::string named = BackupDirectorySwitch();
  if (!named.empty()) return named;
  RememberPlace();
  GoToDataDirectory();
  const std::string data = CurrentDirectoryName();
  ReturnToRememberedPlace();
  // "C:\PN\DATA" gives "C:\PN\BACKUP"; "C:\DATA" and "C:\" give "C:\BACKUP".
  return data.substr(0, data.find_last_of('\\')) + "\\BACKUP";
}

void BackupModel() {
  const std::string source = ModelFileName();
  if (source.empty()) {
    MessageBox("The model has no file yet:", "save it, then back it up.", "Press a key");
    return;
  }
  const std::string directory = BackupDirectoryName();
  const std::string_view fileName = FileNameOf(source);
  RememberPlace();
  if (!MakeAndGoTo(directory)) {
    MessageBox("The backup directory", std::string(directory).substr(0, 38),
               "cannot be made. Press a key");
  } else if (!dos::CopyFile(source, HereAsDosName(fileName))) {
    MessageBox("The backup could not be written:", std::string(fileName) + " is not backed up.",
               "Press a key");
  } else {
    ShowPromptMessage(std::string(fileName) + " backed up to " + CurrentDirectoryName() +
                      (ModelChanged() ? " (as last saved)" : ""));
  }
  ReturnToRememberedPlace();
}

void RestoreModel() {
  const std::string directory = BackupDirectoryName();
  RememberPlace();
  if (!GoToDirectory(directory)) {
    ReturnToRememberedPlace();
    MessageBox("There are no backups yet in", std::string(directory).substr(0, 38), "Press a key");
    return;
  }
  const std::string backups = CurrentDirectoryName();
  Text<13> chosen;
  const bool picked = PickModelHere("Restore Model", chosen);
  const std::string source = HereAsDosName(chosen.view());
  ReturnToRememberedPlace();
  if (!picked) return;

  const std::string_view fileName = chosen.view();
  const std::string name(BaseNameOf(fileName));
  RememberPlace();
  GoToDataDirectory();
  const std::string target = HereAsDosName(fileName);
  const bool openModelsFile = SameDosName(target, ModelFileName());
  dos::DirectorySearch search;
  bool replace = true;
  if (dos::FindFirst(fileName, 0, search)) {
    replace = TypedYes(openModelsFile && ModelChanged()
                           ? MessageBox("The open model has changes that", "are not saved!",
                                        "Replace " + name + " Y/N?")
                           : MessageBox("", "Replace " + name + " (Y/N)?", ""));
  }
  if (replace) {
    if (!dos::CopyFile(source, target)) {
      MessageBox("The backup could not be restored:", std::string(fileName) + " is as it was.",
                 "Press a key");
    } else {
      // The open model is its file again, as the user sees it.
      if (openModelsFile) LoadAsOpenModel(fileName);
      ShowPromptMessage("Restored " + std::string(fileName) + " from " + backups + " to " +
                        CurrentDirectoryName());
    }
  }
  ReturnToRememberedPlace();
}

}  // namespace pn
