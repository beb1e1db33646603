// A fresh temporary host directory mapped as the only drive (C: unless told
// otherwise) and made current; removed, and the default drives restored, at
// the end of the test.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace pn::testing {

class TempDrive {
 public:
  explicit TempDrive(char letter = 'C');
  ~TempDrive();
  TempDrive(const TempDrive&) = delete;
  TempDrive& operator=(const TempDrive&) = delete;

  const std::filesystem::path& root() const { return root_; }
  // Writes a host file below the root ("sub/name.txt"), creating directories.
  void WriteFile(const std::string& relativePath, std::string_view bytes) const;
  std::string ReadFile(const std::string& relativePath) const;

 private:
  std::filesystem::path root_;
};

// The text with each LF turned into CR LF, the line end the program's text
// files (menu file, help pages, configuration) are stored with.
std::string Crlf(std::string_view lines);

}  // namespace pn::testing
