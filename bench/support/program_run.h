// The whole program in a benchmark: a copy of the program directory the build
// assembles, the main loop run on the in-memory console, and pnmain itself on
// a pseudo-terminal of 80 x 25.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <string_view>

namespace pn::bench {

// A private copy of the program directory, mapped as C: and current (so a
// session may change it); gone with the object. With `onlyModel`, the data
// directory holds that one model file (as BIG.PNM) instead of the samples, so
// the picker's first line is it.
struct ProgramDirectory {
  explicit ProgramDirectory(const std::string& onlyModel = "");
  ~ProgramDirectory();
  ProgramDirectory(const ProgramDirectory&) = delete;
  ProgramDirectory& operator=(const ProgramDirectory&) = delete;

  std::filesystem::path root;
};

// The program from start-up until the active memory console's script runs out.
void RunProgramOnScript();

// pnmain started in `directory` on a pseudo-terminal; the harness answers its
// one question to the terminal (its device attributes) as a terminal does.
// Killed with the object.
class ProgramOnTerminal {
 public:
  explicit ProgramOnTerminal(const ProgramDirectory& directory);
  ~ProgramOnTerminal();
  ProgramOnTerminal(const ProgramOnTerminal&) = delete;
  ProgramOnTerminal& operator=(const ProgramOnTerminal&) = delete;

  bool Started() const { return master_ >= 0; }
  // Reads what the program sends until `text` has arrived since the last
  // Send (or the start); false after 10 s without it or when the program ends.
  bool WaitFor(std::string_view text);
  bool Send(std::string_view bytes);
  // Reads what the program sends until it has taken every byte sent and
  // waits for more in its input loop (with no key pending, so no escape
  // timeout running); with `answered`, only once something has arrived
  // since the last Send, as the terminal may hand the bytes sent on a
  // moment later. False after 10 s or when the program ends.
  bool WaitUntilIdle(bool answered = false);

 private:
  bool Write(std::string_view bytes);
  bool ReadSome(int timeoutMs);  // false when the program is gone
  bool WaitingForInput() const;

  int master_ = -1;
  int slave_ = -1;  // the terminal's side, to see whether input is pending
  pid_t child_ = -1;
  bool answered_ = false;
  std::string seen_;
};

}  // namespace pn::bench
