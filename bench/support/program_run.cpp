#include "bench/support/program_run.h"

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "model/pncase.h"
#include "platform/dos.h"
#include "platform/memory_console.h"
#include "shell/menus.h"
#include "shell/shell.h"
#include "ui/toolkit.h"

namespace pn::bench {

namespace fs = std::filesystem;

ProgramDirectory::ProgramDirectory(const std::string& onlyModel) {
  static int made = 0;
  root = fs::temp_directory_path() /
         ("pn_bench_run_" + std::to_string(::getpid()) + "_" + std::to_string(++made));
  fs::remove_all(root);
  fs::copy(PONDERA_BINARY_DIR "/run", root, fs::copy_options::recursive);
  if (!onlyModel.empty()) {
    for (const fs::directory_entry& entry : fs::directory_iterator(root / "DATA"))
      fs::remove(entry.path());
    fs::copy_file(onlyModel, root / "DATA" / "BIG.PNM");
  }
  dos::UnmapAllDrives();
  dos::MapDrive('C', root.string());
  dos::SelectDrive(3);
}

ProgramDirectory::~ProgramDirectory() {
  std::error_code error;
  fs::remove_all(root, error);
}

void RunProgramOnScript() {
  StartToolkit();
  try {
    ShellState shell;
    const ShellScreens screens = ProgramScreens();
    if (StartShell(shell, screens)) RunMainLoop(shell, screens);
  } catch (const ScriptExhausted&) {}
  FreeMenus();
  StopToolkit();
  ResetOpenModel("NEW");
}

ProgramOnTerminal::ProgramOnTerminal(const ProgramDirectory& directory) {
  const std::string program = (directory.root / "pnmain").string();
  winsize size{};
  size.ws_row = 25;
  size.ws_col = 80;
  child_ = ::forkpty(&master_, nullptr, nullptr, &size);
  if (child_ < 0) {
    master_ = -1;
    return;
  }
  if (child_ == 0) {
    if (::chdir(directory.root.c_str()) != 0) ::_exit(127);
    ::setenv("TERM", "xterm-256color", 1);
    ::execl(program.c_str(), "pnmain", static_cast<char*>(nullptr));
    ::_exit(127);
  }
  slave_ = ::open(::ptsname(master_), O_RDWR | O_NOCTTY);
}

ProgramOnTerminal::~ProgramOnTerminal() {
  if (child_ <= 0) return;
  ::kill(child_, SIGKILL);
  int status = 0;
  ::waitpid(child_, &status, 0);
  ::close(master_);
  if (slave_ >= 0) ::close(slave_);
}

bool ProgramOnTerminal::ReadSome(int timeoutMs) {
  pollfd ready{master_, POLLIN, 0};
  const int events = ::poll(&ready, 1, timeoutMs);
  if (events < 0) return false;
  if (events == 0) return true;
  char bytes[65536];
  const ssize_t got = ::read(master_, bytes, sizeof bytes);
  if (got <= 0) return false;
  seen_.append(bytes, static_cast<std::size_t>(got));
  if (!answered_ && seen_.find("\x1b[c") != std::string::npos) {
    answered_ = true;
    if (!Write("\x1b[?62;22c")) return false;
  }
  return true;
}

bool ProgramOnTerminal::WaitFor(std::string_view text) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (seen_.find(text) == std::string::npos) {
    if (std::chrono::steady_clock::now() > deadline || !ReadSome(100)) return false;
  }
  return true;
}

// In its input loop the program polls the terminal and its signal pipe with
// no timeout; a write that waits for room polls one descriptor.
bool ProgramOnTerminal::WaitingForInput() const {
  int pending = 0;
  if (slave_ < 0 || ::ioctl(slave_, FIONREAD, &pending) != 0 || pending != 0) return false;
  std::ifstream file("/proc/" + std::to_string(child_) + "/syscall");
  std::string number, descriptors, count, timeout;
  file >> number >> descriptors >> count >> timeout;
  constexpr const char* kPoll = "7";  // x86-64
  return number == kPoll && count == "0x2" &&
         (timeout == "0xffffffff" || timeout == "0xffffffffffffffff");
}

bool ProgramOnTerminal::WaitUntilIdle(bool answered) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while ((answered && seen_.empty()) || !WaitingForInput()) {
    if (std::chrono::steady_clock::now() > deadline || !ReadSome(0)) return false;
  }
  return ReadSome(0);
}

bool ProgramOnTerminal::Send(std::string_view bytes) {
  seen_.clear();
  return Write(bytes);
}

bool ProgramOnTerminal::Write(std::string_view bytes) {
  return ::write(master_, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
}

}  // namespace pn::bench
