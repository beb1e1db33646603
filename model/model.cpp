#include "model/model.h"

#include <algorithm>
#include <array>
#include <string>
#include <utility>
#include <vector>

#include "model/model_file_writer.h"
#include "model/pncase.h"
#include "platform/console.h"
#include "platform/dos.h"
#include "shell/frame.h"
#include "shell/goal_screen.h"
#include "ui/block_stack.h"
#include "ui/directories.h"
#include "ui/entry_field.h"
#include "ui/input.h"
#include "ui/list_box.h"
#include "ui/screen.h"
#include "ui/strings.h"
#include "ui/switches.h"

namespace pn {

namespace {

constexpr std::string_view kNewModelName = "NEW";
constexpr std::size_t kBaseNameWidth = 8;

struct Place {
  char drive = 'C';
  Text<65> directory;
};

// The file name without its extension, cut to a DOS base name.
std::string_view BaseName(std::string_view fileName) {
  return fileName.substr(0, std::min(fileName.find('.'), kBaseNameWidth));
}

std::string PaddedBaseName(std::string_view fileName) {
  std::string base(BaseName(fileName));
  base.resize(kBaseNameWidth, ' ');
  return base;
}

// DOS names match without regard to case, and the name in a file may or may
// not carry the blanks that pad it to 8 characters.
bool SameModelName(std::string_view modelName, std::string_view paddedBaseName) {
  const std::string_view a = TrimTrailingBlanks(modelName);
  const std::string_view b = TrimTrailingBlanks(paddedBaseName);
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [](char x, char y) { return AsciiUpper(x) == AsciiUpper(y); });
}

// Reads the title of a model file; false when the file cannot be opened or its
// first two blocks are not there in full.
bool ReadModelTitle(const std::string& fileName, Text<50>& title) {
  dos::ScopedFile file(dos::OpenForReading(fileName));
  if (!file.IsOpen()) return false;
  std::uint8_t header[file_layout::kHeader];
  std::uint8_t block[file_layout::kModel];
  if (!file.ReadExactly(std::as_writable_bytes(std::span(header))) ||
      !file.ReadExactly(std::as_writable_bytes(std::span(block))))
    return false;
  Model model;
  DecodeModel(block, model);
  title = model.title;
  return true;
}

void ListModelFiles(ListBox& box) {
  dos::DirectorySearch search;
  for (bool found = dos::FindFirst("*.PNM", 0, search); found; found = dos::FindNext(search)) {
    const std::string& fileName = search.found.name;
    Text<50> title;
    if (!ReadModelTitle(fileName, title)) continue;
    std::string line = PaddedBaseName(fileName);
    line += " : ";
    line += title.view();
    AddPair(box, line.c_str(), static_cast<std::uint16_t>(line.size() + 1), fileName.c_str(),
            static_cast<std::uint16_t>(fileName.size() + 1));
  }
}

void DrawPickerFrame(std::string_view title) {
  SetColors(kYellow, kBlack);
  ClearRegion(4, 4, 65, 21);
  DrawScrollFrame(4, 4, 65, 21, 0);
  WriteAt(5, 4, "[");
  WriteAt(6, 4, title);
  WriteAt(6 + static_cast<int>(title.size()), 4, "]");
}

// --- Saving ------------------------------------------------------------------

// The file the open model came from or was last saved to, as a full DOS name
// ("C:\PN\DATA\CAR.PNM"); empty for a model never loaded or saved.
std::string modelFile;
// The image of the open model as it was made new, loaded or saved.
std::vector<std::uint8_t> unchangedImage;

// What a change is measured on.
std::vector<std::uint8_t> ComparableImage() {
  return ComparableModelImage(OpenModel(), OpenChoices());
}

void MarkUnchanged(std::string file) {
  modelFile = std::move(file);
  unchangedImage = ComparableImage();
}

// Letters, digits and the marks a DOS name may hold.
bool IsModelNameCharacter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
         std::string_view("_-$#&!@").find(c) != std::string_view::npos;
}

}  // namespace

bool AskForFileName(std::string_view heading, std::string_view extension, std::string_view hint,
                    Text<9>& name) {
  const SavedScreen saved;
  DrawDropShadow(21, 12, 61, 16);
  SetColors(kWhite, kRed);
  ClearRegion(20, 11, 60, 15);
  DrawFrame(20, 11, 60, 15);
  WriteAt(40 - static_cast<int>(heading.size()) / 2, 12, heading);
  WriteAt(44, 13, extension);
  WriteAt(40 - static_cast<int>(hint.size()) / 2, 14, hint);
  const ScopedEntrySettings settings;
  EntrySettings& entry = Entry();
  entry.uppercase = true;
  entry.startPosition = static_cast<int>(name.view().size());
  Assign("", entry.exitScanCodes);
  Assign("\r\x1B", entry.exitCharacters);
  Text<9> typed = name;
  PadRight(typed, 8);
  bool chosen = false;
  // The first character typed replaces the offered name; once the user has
  // typed or moved in it, the field reopens where the cursor was.
  for (TextEntry typing = TextEntry::Replace;; typing = TextEntry::Keep) {
    SetColors(kBlack, kLightGray);
    const std::uint8_t key = TextField(typed, 8, 36, 13, typing);
    entry.startPosition = entry.endPosition;
    if (key == key::kEsc) break;
    if (key != key::kEnter) continue;
    Text<9> trimmed = typed;
    CutTrailingSpaces(trimmed);
    const std::string_view text = trimmed.view();
    if (!text.empty() && std::all_of(text.begin(), text.end(), IsModelNameCharacter)) {
      name = trimmed;
      chosen = true;
      break;
    }
    ActiveConsole().Tone();
    SetColors(kWhite, kRed);
    WriteAt(21, 12, "      1 to 8 letters or digits       ");
  }
  return chosen;
}

namespace {

// Writes the open model to `file` under its base name; says so when it fails.
// The model's texts without the blanks entry fields pad them with, so that a
// saved file holds what was typed.
void CutPaddingBlanks() {
  auto cut = []<std::size_t N>(Text<N>& text) { SetField(text, TrimTrailingBlanks(text.view())); };
  cut(OpenModel().title);
  for (GoalLine* line = OpenModel().goalLines; line != nullptr; line = line->next) cut(line->text);
  for (Factor* factor = OpenModel().factors; factor != nullptr; factor = factor->next)
    cut(factor->name);
  for (Choice* choice = OpenChoices().choices; choice != nullptr; choice = choice->next)
    cut(choice->name);
}

bool SaveTo(const std::string& file, std::string_view baseName) {
  CutPaddingBlanks();
  const std::string padded = PaddedBaseName(baseName);
  Text<9> oldName = OpenModel().name;
  Text<9> oldSetName = OpenChoices().name;
  SetField(OpenModel().name, padded);
  SetField(OpenChoices().name, padded);
  if (SaveModelFile(file, OpenModel(), OpenChoices())) {
    MarkUnchanged(file);
    return true;
  }
  OpenModel().name = oldName;
  OpenChoices().name = oldSetName;
  MessageBox("The model could not be saved.", std::string(baseName) + ".PNM is as it was.",
             "Press a key");
  return false;
}

}  // namespace

std::string HereAsDosName(std::string_view fileName) {
  std::string here = std::string(1, GetDrive()) + ":" + dos::CurrentDirectory(0);
  if (here.back() != '\\') here += '\\';
  return here + std::string(fileName);
}

std::string CurrentDirectoryName() {
  std::string here = HereAsDosName("");
  if (here.size() > 3) here.pop_back();  // a backslash closes all but a drive's root
  return here;
}

const std::string& ModelFileName() { return modelFile; }

bool LoadRecoveredModel(std::string_view recoveryFile, std::string file) {
  if (!LoadModelFile(recoveryFile)) return false;
  modelFile = std::move(file);
  unchangedImage.clear();  // counts as changed
  return true;
}

std::string OfferedBaseName() {
  const std::string_view file = modelFile;
  return std::string(BaseName(file.substr(file.find_last_of('\\') + 1)));
}

bool SaveModelAs() {
  RememberPlace();
  GoToDataDirectory();
  bool saved = false;
  Text<9> name;  // the name of the file the model came from, to keep or change
  SetField(name, OfferedBaseName());
  if (AskForFileName("Save the model as", ".PNM", "Enter saves, Esc does not", name)) {
    const std::string fileName = std::string(name.view()) + ".PNM";
    dos::DirectorySearch search;
    bool replace = true;
    if (dos::FindFirst(fileName, 0, search)) {
      const std::uint8_t answer =
          MessageBox("", "Replace " + std::string(name.view()) + " (Y/N)?", "");
      replace = TypedYes(answer);
    }
    if (replace) saved = SaveTo(HereAsDosName(fileName), name.view());
  }
  ReturnToRememberedPlace();
  return saved;
}

bool SaveModel() {
  if (modelFile.empty()) return SaveModelAs();
  const std::string_view file = modelFile;
  return SaveTo(modelFile, BaseName(file.substr(file.find_last_of('\\') + 1)));
}

bool ModelChanged() {
  // A model that was never made new, loaded or saved counts as changed.
  return unchangedImage.empty() || ComparableImage() != unchangedImage;
}

bool GoToDirectory(std::string_view path) {
  bool driveSelected = true, changed = true;
  if (path.size() >= 2 && path[1] == ':') {
    SelectDrive(path[0], driveSelected);
    path.remove_prefix(2);
  }
  if (!path.empty()) ChangeDir(path, changed);
  return driveSelected && changed;
}

void GoToDataDirectory() {
  Text<65> value;
  if (!GetSwitch("D", value)) return;
  GoToDirectory(value.view().substr(0, 64));
}

void RememberPlace() {
  Place place;
  place.drive = GetDrive();
  GetDir(place.drive, place.directory);
  PushBlock(&place, sizeof place);
}

void ReturnToRememberedPlace() {
  Place place;
  PopBlock(&place, sizeof place);
  bool ok = true;
  SelectDrive(place.drive, ok);
  if (ok && !place.directory.view().empty()) ChangeDir(place.directory.view(), ok);
}

bool PickModel(std::string_view title, std::span<char> fileName) {
  RememberPlace();
  GoToDataDirectory();
  const bool chosen = PickModelHere(title, fileName);
  ReturnToRememberedPlace();
  return chosen;
}

bool PickModelHere(std::string_view title, std::span<char> fileName) {
  ListBox box;
  InitList(box.rows);
  InitList(box.values);
  ListModelFiles(box);
  DrawPickerFrame(title);
  InitListBox(box, 5, 5, 64, 20);
  box.showThumb = true;

  // Only Enter or a click on a model's row chooses, and only Esc or F3 leaves:
  // any other key, or a click on the scroll bar or beside the list, would
  // otherwise open the highlighted model in place of the open one.
  char chosen[13] = {};
  std::uint8_t code = 0;
  for (;;) {
    code = RunListBox(box, chosen, sizeof chosen);
    if (Input().mouseClick) {
      // A click on a row that holds a model (the list box has put the cursor there).
      if (ClickedRow(box) >= 0) {
        code = key::kEnter;
        break;
      }
      continue;
    }
    if (code == key::kF3) code = key::kEsc;
    if (code == key::kEsc || (code == key::kEnter && !Input().extended)) break;
  }
  FreeListBox(box);

  chosen[sizeof chosen - 1] = '\0';
  Assign(chosen, fileName);
  // An empty list chooses nothing, whatever key left it.
  return code != key::kEsc && chosen[0] != '\0';
}

bool LoadAsOpenModel(std::string_view fileName) {
  if (!LoadModelFile(fileName)) return false;
  MarkUnchanged(HereAsDosName(fileName));
  return true;
}

std::uint8_t NewModel() {
  ResetOpenModel(kNewModelName);
  MarkUnchanged("");
  ClearGoalArea();
  return RunGoalScreen();
}

bool LoadModel() {
  const SavedScreen saved;
  RememberPlace();
  GoToDataDirectory();
  Text<13> fileName;
  bool loaded = false;
  if (PickModel("Load Model", fileName)) loaded = LoadAsOpenModel(fileName.view());
  ReturnToRememberedPlace();
  return loaded;
}

void DeleteModel() {
  RememberPlace();
  GoToDataDirectory();
  Text<13> fileName;
  if (PickModel("Delete Model", fileName)) {
    const std::string padded = PaddedBaseName(fileName.view());
    std::string question = "Delete ";
    question += BaseName(fileName.view());
    question += " (Y/N)?";
    const std::uint8_t answer = MessageBox("", question, "");
    if (answer == 'Y' || answer == 'y') {
      const bool openModelsFile = SameModelName(OpenModel().name.view(), padded);
      // A file that cannot be erased stays, and so does the open model.
      if (dos::EraseFile(fileName.view()) && openModelsFile) {
        ResetOpenModel(kNewModelName);
        MarkUnchanged("");
      }
    }
  }
  ReturnToRememberedPlace();
}

}  // namespace pn
