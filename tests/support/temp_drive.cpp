/*
 * Makes a unique host directory, maps it to one drive letter and undoes both on destruction. The
 * file helpers use the host path directly, so they bypass the drive mapping.
 */
#include "support/temp_drive.h"

#include <stdlib.h>

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "platform/dos.h"

namespace pn::testing {

namespace fs = std::filesystem;

TempDrive::TempDrive(char letter) {
  std::string pattern = (fs::temp_directory_path() / "pondera-drive-XXXXXX").string();
  // mkdtemp fills in the X's in place, so pattern then holds the real name.
  if (mkdtemp(pattern.data()) == nullptr)
    throw std::runtime_error("cannot make a temporary directory");
  root_ = pattern;
  dos::UnmapAllDrives();
  dos::MapDrive(letter, root_);
  // Drives count from 1 in either case: 'C' and 'c' both give 3.
  dos::SelectDrive(letter - (letter >= 'a' ? 'a' : 'A') + 1);
}

TempDrive::~TempDrive() {
  std::error_code error;
  // A directory without owner rights can't be emptied. The error code keeps the destructor from
  // throwing.
  fs::permissions(root_, fs::perms::owner_all, fs::perm_options::add, error);
  for (auto it = fs::recursive_directory_iterator(root_, error);
       !error && it != fs::recursive_directory_iterator(); it.increment(error))
    fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, error);
  fs::remove_all(root_, error);
  dos::InitialiseDrives();
}

void TempDrive::WriteFile(const std::string& relativePath, std::string_view bytes) const {
  const fs::path path = root_ / relativePath;
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary)
      .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string TempDrive::ReadFile(const std::string& relativePath) const {
  std::ifstream in(root_ / relativePath, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

std::string Crlf(std::string_view lines) {
  std::string out;
  for (char c : lines) {
    // An existing CR LF becomes CR CR LF.
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

}  // namespace pn::testing
