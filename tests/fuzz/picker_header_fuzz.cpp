// The model picker's read of a file's header and title, on any bytes: a file
// with a whole header and model block is listed with its title as the file
// holds it (up to a NUL, cut to the row), any other file is not listed, and
// Enter chooses exactly the listed file.
#include <string>

#include "model/model.h"
#include "model/pncase.h"
#include "platform/memory_console.h"
#include "tests/fuzz/fuzz_support.h"
#include "ui/input.h"
#include "ui/strings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace pn;
  fuzz::SetUp();
  fuzz::NewConsole();
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  fuzz::WriteFile("FUZZ.PNM", bytes);

  const bool listed = size >= file_layout::kHeader + file_layout::kModel;
  std::string expected(60, ' ');
  if (listed) {
    const std::string_view titleField = bytes.substr(file_layout::kHeader + 9, 50);
    std::string row = "FUZZ     : " + std::string(TextOf(titleField));
    row.resize(60, ' ');  // the row is cut to the box
    expected = row;
  }

  auto& console = static_cast<MemoryConsole&>(ActiveConsole());
  std::string shown;
  console.Then([&](const MemoryConsole& c) { shown = c.TextAt(5, 5, 60); }).Key(key::kEnter);
  Text<13> chosen;
  const bool picked = PickModel("Load Model", chosen);
  fuzz::Check(console.ScriptDone(), "the picker did not take Enter");
  fuzz::Check(shown == expected, "the picker's row",
              "shown [" + fuzz::Escaped(shown) + "]\nwanted [" + fuzz::Escaped(expected) + "]");
  fuzz::Check(picked == listed, "Enter chose what was not listed, or not what was");
  if (picked) fuzz::Check(chosen.view() == "FUZZ.PNM", "the chosen name", chosen.view());
  return 0;
}
