// ReadLine and the switch table on any bytes. Lines never hold CR, LF or ^Z,
// fit their buffer, and come from the file's bytes in order; where the blocks
// of the file fall changes nothing (the same text after a run of CR LF pairs
// gives the same lines after as many empty ones); and the switch table holds,
// for every switch line, the value of the first line with its key.
#include <map>
#include <string>
#include <vector>

#include "tests/fuzz/fuzz_support.h"
#include "ui/strings.h"
#include "ui/switches.h"
#include "ui/text_file.h"

namespace pn {
namespace {

std::vector<std::string> Lines(const std::string& bytes, std::size_t bufferSize) {
  fuzz::WriteFile("LINES.TXT", bytes);
  TextFile file;
  fuzz::Check(OpenText(file, "LINES.TXT"), "the text file did not open");
  std::vector<std::string> lines;
  std::vector<char> buffer(bufferSize + 1);
  for (;;) {
    buffer.assign(bufferSize + 1, '\x7F');  // a byte past the buffer shows an overrun
    if (!ReadLine(file, std::span<char>(buffer.data(), bufferSize))) break;
    fuzz::Check(buffer[bufferSize] == '\x7F', "ReadLine wrote past the buffer");
    lines.emplace_back(TextOf({buffer.data(), bufferSize}));
    fuzz::Check(lines.size() <= bytes.size() + 1, "more lines than bytes");
  }
  CloseText(file);
  return lines;
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += "[" + fuzz::Escaped(line) + "]";
  return text;
}

// The switch table as the lines describe it: first occurrence of a key wins.
std::map<std::string, std::string> ExpectedSwitches(const std::vector<std::string>& lines) {
  std::map<std::string, std::string> table;
  for (const std::string& line : lines) {
    if (line.size() < 2 || line[0] != '/' || line[1] == ' ') continue;
    const std::string rest = line.substr(1);
    const std::size_t equals = rest.find('=');
    std::string key = rest.substr(0, std::min<std::size_t>(equals, 3));
    for (char& c : key) c = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
    std::string value = equals == std::string::npos ? std::string() : rest.substr(equals + 1);
    if (value.empty()) value = "ON";
    table.try_emplace(key, value);
  }
  return table;
}

}  // namespace
}  // namespace pn

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace pn;
  fuzz::SetUp();
  fuzz::InputReader input(data, size);
  const std::size_t bufferSize = 1 + input.Byte() % 256;
  const std::size_t shift = input.Byte() % 128;
  const std::string bytes(input.Rest());

  const std::vector<std::string> lines = Lines(bytes, bufferSize);
  std::string remaining = bytes;  // what is left for the next line's characters
  std::size_t at = 0;
  for (const std::string& line : lines) {
    fuzz::Check(line.size() <= bufferSize, "a line longer than its buffer");
    for (char c : line) {
      fuzz::Check(c != '\r' && c != '\n' && c != '\x1A', "a line holds CR, LF or ^Z",
                  fuzz::Escaped(line));
      at = remaining.find(c, at);
      fuzz::Check(at != std::string::npos, "a line holds bytes the file has not, in that order");
      ++at;
    }
  }

  std::string shifted;
  for (std::size_t i = 0; i < shift; ++i) shifted += "\r\n";
  std::vector<std::string> expected(shift);
  expected.insert(expected.end(), lines.begin(), lines.end());
  const std::vector<std::string> got = Lines(shifted + bytes, bufferSize);
  if (got != expected)
    fuzz::Fail(
        "the lines depend on where the file's blocks fall",
        "unshifted " + Joined(lines) + "\nshifted by " + std::to_string(shift) + " " + Joined(got));

  // The switch file reads its lines into 81 characters.
  fuzz::WriteFile("SWITCHES.CFG", bytes);
  fuzz::Check(ReadSwitchFile("SWITCHES.CFG"), "the switch file did not open");
  for (const auto& [key, value] : ExpectedSwitches(Lines(bytes, 81))) {
    char found[300];
    fuzz::Check(GetSwitch(key, found), "a switch of the file is missing", fuzz::Escaped(key));
    fuzz::Check(TextOf(found) == value, "a switch has the wrong value",
                fuzz::Escaped(key) + " = " + fuzz::Escaped(TextOf(found)) + ", wanted " +
                    fuzz::Escaped(value));
  }
  FreeSwitches();
  return 0;
}
