#include "platform/print_command.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

extern char** environ;

namespace pn {
namespace {

// Writes all of the text; a reader that has gone away (EPIPE) is a failure,
// not a signal that ends the program.
bool WriteAll(int fd, std::string_view text) {
  struct sigaction ignore = {}, previous = {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGPIPE, &ignore, &previous);
  bool whole = true;
  while (!text.empty()) {
    const ssize_t written = ::write(fd, text.data(), text.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      whole = false;
      break;
    }
    text.remove_prefix(static_cast<std::size_t>(written));
  }
  sigaction(SIGPIPE, &previous, nullptr);
  return whole;
}

}  // namespace

PrintCommandResult PipeToPrintCommand(std::string_view text) {
  int pipeEnds[2];
  if (::pipe2(pipeEnds, O_CLOEXEC) != 0) return PrintCommandResult::Failed;

  // The command reads the pipe; what it says ("request id is ...") would
  // write over the program's screen, so its output goes nowhere.
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeEnds[0], STDIN_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  char command[] = "lp";
  char* const arguments[] = {command, nullptr};
  pid_t child = 0;
  const int spawned = posix_spawnp(&child, command, &actions, nullptr, arguments, environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(pipeEnds[0]);
  if (spawned != 0) {
    ::close(pipeEnds[1]);
    return spawned == ENOENT ? PrintCommandResult::NoPrintCommand : PrintCommandResult::Failed;
  }

  const bool written = WriteAll(pipeEnds[1], text);
  ::close(pipeEnds[1]);
  int status = 0;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {}
  const bool succeeded = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  return written && succeeded ? PrintCommandResult::Queued : PrintCommandResult::Failed;
}

}  // namespace pn
