// The configuration file on any bytes. A switch given on the command line
// wins over the file; the monochrome and shaded-panel switches are on exactly
// when the file (or the command line) names them; going to the data directory
// the file names and back returns to where the program was.
#include <string>

#include "model/model.h"
#include "platform/dos.h"
#include "shell/config.h"
#include "tests/fuzz/fuzz_support.h"
#include "ui/directories.h"
#include "ui/strings.h"
#include "ui/switches.h"
#include "ui/text_file.h"

namespace pn {
namespace {

// Whether a line of the file holds the switch with this key.
bool FileNames(const std::string& bytes, std::string_view key) {
  TextFile file;
  fuzz::Check(OpenText(file, kConfigFileName), "the configuration file did not open");
  char line[81];
  bool named = false;
  while (ReadLine(file, line)) {
    std::string_view text = TextOf(line);
    if (text.size() < 2 || text[0] != '/' || text[1] == ' ') continue;
    std::string found(text.substr(1, std::min(text.find('=') - 1, std::size_t{3})));
    for (char& c : found) c = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
    named = named || found == key;
  }
  CloseText(file);
  (void)bytes;
  return named;
}

}  // namespace
}  // namespace pn

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace pn;
  fuzz::SetUp();
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  fuzz::WriteFile(std::string(kConfigFileName), bytes);

  AddSwitch("/PF=FROM-COMMAND-LINE");  // as the command line's switches come first
  fuzz::Check(ReadConfiguration(), "the configuration file did not open");
  char value[100];
  fuzz::Check(GetSwitch("PF", value) && TextOf(value) == "FROM-COMMAND-LINE",
              "the file overrode the command line");
  fuzz::Check(MonochromeSwitch() == FileNames(bytes, "M"), "the monochrome switch");
  fuzz::Check(ShadedPanelsSwitch() == FileNames(bytes, "VER"), "the shaded-panel switch");

  const char drive = GetDrive();
  Text<80> directory;
  GetDir(drive, directory);
  RememberPlace();
  GoToDataDirectory();
  ReturnToRememberedPlace();
  Text<80> after;
  GetDir(drive, after);
  fuzz::Check(GetDrive() == drive && after.view() == directory.view(),
              "the data directory's trip did not come back", after.view());

  FreeSwitches();
  fuzz::ResetDrives();
  return 0;
}
