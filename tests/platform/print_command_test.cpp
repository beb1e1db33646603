#include "platform/print_command.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace pn {
namespace {

namespace fs = std::filesystem;

// A directory of our own as the whole PATH, for the length of a test.
class PrintCommandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    bin = fs::temp_directory_path() / ("pn_print_" + std::to_string(::getpid()));
    fs::create_directories(bin);
    if (const char* path = std::getenv("PATH")) oldPath = path;
    ::setenv("PATH", bin.c_str(), 1);
  }
  void TearDown() override {
    ::setenv("PATH", oldPath.c_str(), 1);
    fs::remove_all(bin);
  }
  // An "lp" that runs the given shell lines.
  void FakeLp(const std::string& body) const {
    const fs::path lp = bin / "lp";
    std::ofstream(lp) << "#!/bin/sh\n" << body << "\n";
    fs::permissions(lp, fs::perms::owner_all);
  }
  std::string Printed() const {
    std::ifstream in(bin / "printed", std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }

  fs::path bin;
  std::string oldPath;
};

TEST_F(PrintCommandTest, WithoutAPrintCommandNothingIsQueued) {
  EXPECT_EQ(PipeToPrintCommand("page\n"), PrintCommandResult::NoPrintCommand);
}

TEST_F(PrintCommandTest, TheCommandReadsTheWholeTextOnItsInput) {
  FakeLp("echo 'request id is lp-1' ; echo noise >&2 ; exec /bin/cat > '" +
         (bin / "printed").string() + "'");
  std::string text;
  for (int i = 0; i < 20000; ++i) text += "line " + std::to_string(i) + "; $(rm -rf x) `x`\n";
  EXPECT_EQ(PipeToPrintCommand(text), PrintCommandResult::Queued);
  EXPECT_EQ(Printed(), text);
}

TEST_F(PrintCommandTest, ACommandThatFailsOrStopsReadingIsAFailure) {
  FakeLp("/bin/cat > /dev/null; exit 3");
  EXPECT_EQ(PipeToPrintCommand("page\n"), PrintCommandResult::Failed);
  // It ends without reading a text too big for the pipe: no SIGPIPE ends us.
  FakeLp("exit 0");
  EXPECT_EQ(PipeToPrintCommand(std::string(1 << 20, 'x')), PrintCommandResult::Failed);
}

}  // namespace
}  // namespace pn
