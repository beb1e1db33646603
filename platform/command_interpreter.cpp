/*
 * Splits a command line into its first word and the rest, and hands the rest to the handler for
 * that word. Each handler judges the form of its own arguments, and false covers both a line that
 * is not understood and work that failed. CLS paints through the active console, which must be
 * installed by then. ECHO and COPY pass DOS names to pn::dos, so drive mapping, current
 * directories and the last I/O result are shared with the rest of the program. The argument views
 * point into the caller's line, and nothing is kept after the call.
 */
#include "platform/command_interpreter.h"

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/cp437.h"
#include "platform/dos.h"

namespace pn {

namespace {

constexpr std::string_view kBlanks = " \t";

// For "  a b " first is 2 and the last non-blank is 4, so 4 - 2 + 1 = 3 characters remain. An
// all-blank text has to leave early, since substr throws when it starts at npos.
std::string_view Trim(std::string_view text) {
  const auto first = text.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

// Only the typed word is folded, so the command must be given in capitals. Comparing the lengths
// first keeps command[i] in range and refuses mere beginnings such as "CL".
bool SameWord(std::string_view word, std::string_view command) {
  if (word.size() != command.size()) return false;
  for (std::size_t i = 0; i < word.size(); ++i) {
    if (AsciiUpper(word[i]) != command[i]) return false;
  }
  return true;
}

std::vector<std::string_view> Words(std::string_view text) {
  std::vector<std::string_view> words;
  for (;;) {
    // Trimming on each round removes the blanks the last word left behind. What remains starts
    // with a non-blank, so at least one character is taken and the loop must end.
    text = Trim(text);
    if (text.empty()) return words;
    const auto end = std::min(text.find_first_of(kBlanks), text.size());
    words.push_back(text.substr(0, end));
    text.remove_prefix(end);
  }
}

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// The part of a name up to its last separator or drive colon: the directory
// that the name's last component lies in ("" for the current one).
std::string_view DirectoryPart(std::string_view name) {
  // "C:FOO.TXT" walks back from 9 to 2 and gives "C:". The colon counts only in second place;
  // anywhere else it is an ordinary character.
  std::size_t split = name.size();
  while (split > 0 && !IsSeparator(name[split - 1]) && !(split == 2 && name[1] == ':')) --split;
  return name.substr(0, split);
}

// A name inside a directory named as the user wrote it ("", ".", "C:", "\X\").
std::string Within(std::string_view directory, std::string_view name) {
  std::string joined(directory);
  // A bare drive gets no backslash because that would change the place meant: "C:A.TXT" lies in
  // the current directory of C:, "C:\A.TXT" in its root.
  if (!joined.empty() && !IsSeparator(joined.back()) && joined.back() != ':') joined += '\\';
  return joined + std::string(name);
}

bool IsHostDirectory(std::string_view dosName) {
  const auto host = dos::HostPath(dosName);
  std::error_code error;
  // HostPath also accepts a name whose last component is missing, so the directory test is still
  // needed. The error_code form turns a failed lookup into false instead of an exception.
  return host && std::filesystem::is_directory(*host, error);
}

bool ClearScreen(std::string_view arguments) {
  if (!Trim(arguments).empty()) return false;
  Console& console = ActiveConsole();
  Cell blanks[kScreenColumns];
  std::fill(std::begin(blanks), std::end(blanks), Cell{' ', 0x07});
  for (int row = 1; row <= kScreenRows; ++row) console.WriteCells(1, row, blanks, kScreenColumns);
  console.SetCursor(1, 1);
  return true;
}

bool Echo(std::string_view arguments) {
  const auto redirection = arguments.find('>');
  if (redirection == std::string_view::npos) return false;  // no screen output to show it on
  // In "x >> f" the text behind the first '>' starts with another one, so two characters are
  // skipped instead of one. A '>' at the very end is fine too: substr may start at the size and
  // gives an empty name.
  const bool append = arguments.substr(redirection + 1).starts_with('>');
  const std::string_view fileName = Trim(arguments.substr(redirection + (append ? 2 : 1)));
  // The file name must be a single word without a further '>'. The test stands before the open
  // because creating the file would already empty it.
  if (fileName.empty() || fileName.find_first_of(" \t>") != std::string_view::npos) return false;
  std::string line(Trim(arguments.substr(0, redirection)));
  if (line.empty()) line = "ECHO is on";
  line += "\r\n";

  dos::ScopedFile file(append ? dos::OpenForAppending(fileName) : dos::CreateFile(fileName));
  if (!file.IsOpen()) return false;
  const bool written =
      dos::WriteBlock(file.Handle(), std::as_bytes(std::span(line.data(), line.size())));
  // Close stands first so that it runs even after a failed write; success needs both.
  return file.Close() && written;
}

bool Copy(std::string_view arguments) {
  const std::vector<std::string_view> words = Words(arguments);
  if (words.empty() || words.size() > 2) return false;
  const std::string_view target = words.size() == 2 ? words[1] : std::string_view(".");

  // A directory named without a pattern stands for all its files.
  std::string pattern(words[0]);
  // "C:\DATA" becomes "C:\DATA\*.*" when it is a directory. A name with wildcards skips the test
  // and goes to the search as it is.
  if (pattern.find_first_of("*?") == std::string::npos && IsHostDirectory(pattern))
    pattern = Within(pattern, "*.*");
  const std::string_view sourceDirectory = DirectoryPart(pattern);

  // The names are gathered first because their number decides which targets are allowed. Attribute
  // 0 leaves directories out, and since a search reports bare names, the source directory is put
  // in front of each again.
  std::vector<std::string> sources;
  dos::DirectorySearch search;
  for (bool found = dos::FindFirst(pattern, 0, search); found; found = dos::FindNext(search))
    sources.push_back(Within(sourceDirectory, search.found.name));
  if (sources.empty()) return false;

  const bool intoDirectory = IsHostDirectory(target);
  // With a plain file as target, several sources would overwrite one another and only the last
  // would remain.
  if (!intoDirectory && sources.size() > 1) return false;
  for (const std::string& source : sources) {
    // The copy keeps the host's spelling of the name (a program "pnmain" stays
    // "pnmain"); the drive layer still finds a file of the same name in any case.
    const auto host = dos::HostPath(source);
    if (!host) return false;
    const std::string copy =
        intoDirectory ? Within(target, host->filename().string()) : std::string(target);
    // Files copied before a failure stay where they are.
    if (!dos::CopyFile(source, copy)) return false;
  }
  return true;
}

}  // namespace

bool RunCommandLine(std::string_view line) {
  // The whole line is searched before it is split, so a "<" or "|" within the text of an ECHO
  // refuses it as well.
  if (line.find_first_of("<|") != std::string_view::npos) return false;
  line = Trim(line);
  const auto end = std::min(line.find_first_of(kBlanks), line.size());
  const std::string_view command = line.substr(0, end);
  // The rest keeps its leading blanks, which the handlers trim. An empty line gives an empty
  // command, matches no word and ends in false.
  const std::string_view arguments = line.substr(end);
  if (SameWord(command, "CLS")) return ClearScreen(arguments);
  if (SameWord(command, "ECHO")) return Echo(arguments);
  if (SameWord(command, "COPY")) return Copy(arguments);
  return false;
}

}  // namespace pn
