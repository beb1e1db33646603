// DOS name resolution on any names: whatever a name resolves to (and whatever
// opens under it or becomes the current directory) lies inside the root of a
// mapped drive, symbolic links followed; "..", links and odd names never lead
// out. Host paths (a leading "/") are the user's and are left out.
#include <filesystem>
#include <string>

#include "platform/dos.h"
#include "tests/fuzz/fuzz_support.h"

namespace pn {
namespace {

namespace fs = std::filesystem;

fs::path outsideRoot;
fs::path otherRoot;

bool Inside(const fs::path& path) {
  std::error_code error;
  fs::path real = fs::weakly_canonical(path, error);
  // A name too long for the host cannot be resolved as a whole: its directory can.
  if (error) real = fs::weakly_canonical(path.parent_path(), error) / path.filename();
  if (error) return false;
  for (const fs::path& root : {fs::canonical(fuzz::DriveRoot()), fs::canonical(otherRoot)}) {
    auto r = root.begin();
    auto p = real.begin();
    for (; r != root.end() && p != real.end() && *r == *p; ++r, ++p) {}
    if (r == root.end()) return true;
  }
  return false;
}

void MakeTree() {
  const fs::path& c = fuzz::DriveRoot();
  outsideRoot = c.parent_path() / (c.filename().string() + "-outside");
  otherRoot = c.parent_path() / (c.filename().string() + "-d");
  fs::create_directories(outsideRoot / "deep");
  fs::create_directories(otherRoot / "SUB");
  fs::create_directories(c / "PN" / "DATA");
  fs::create_directories(c / "pn" / "data");  // a case variant
  fuzz::WriteFile("PN/DATA/CAR.PNM", "car");
  fuzz::WriteFile("README.TXT", "readme");
  std::FILE* f = std::fopen((outsideRoot / "SECRET.TXT").c_str(), "w");
  if (f != nullptr) std::fclose(f);
  std::error_code error;
  fs::create_directory_symlink(outsideRoot, c / "OUT", error);
  fs::create_directory_symlink("../..", c / "PN" / "DATA" / "UP", error);       // the root: inside
  fs::create_directory_symlink("../../..", c / "PN" / "DATA" / "UPUP", error);  // beyond it
  fs::create_symlink(outsideRoot / "SECRET.TXT", c / "LINK.TXT", error);
  fs::create_symlink("PN/DATA/CAR.PNM", c / "CARLINK.PNM", error);
  fs::create_directory_symlink(otherRoot, c / "TOD", error);  // into another drive
}

}  // namespace
}  // namespace pn

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace pn;
  fuzz::SetUp();
  static bool made = false;
  if (!made) {
    made = true;
    MakeTree();
  }
  fuzz::ResetDrives();
  dos::MapDrive('D', otherRoot);

  // The input: names separated by LF; each is resolved, opened and changed to.
  std::string_view rest(reinterpret_cast<const char*>(data), size);
  while (!rest.empty()) {
    const std::size_t end = std::min(rest.find('\n'), rest.size());
    const std::string name(rest.substr(0, end));
    rest.remove_prefix(end < rest.size() ? end + 1 : end);
    if (!name.empty() && name.front() == '/') continue;

    if (const auto host = dos::HostPath(name)) {
      fuzz::Check(Inside(*host), "a name resolved outside every drive",
                  fuzz::Escaped(name) + " -> " + host->string());
    }
    if (const auto handle = dos::OpenForReading(name)) {
      const auto host = dos::HostPath(name);
      fuzz::Check(host.has_value() && Inside(*host), "a file outside every drive opened",
                  fuzz::Escaped(name));
      dos::CloseFile(*handle);
    }
    if (dos::ChangeDirectory(name)) {
      const auto here = dos::HostPath(".");
      fuzz::Check(here.has_value() && Inside(*here), "the current directory left every drive",
                  fuzz::Escaped(name));
      fuzz::Check(dos::DriveCount() <= 4, "a DOS name mapped a new drive", fuzz::Escaped(name));
    }
  }
  fuzz::Check(dos::OpenFileCount() == 0, "a file left open");
  return 0;
}
