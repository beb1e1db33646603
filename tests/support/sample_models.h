// The sample models the build makes (build/models/*.PNM), for the tests that
// run on every one of them.
#pragma once

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace pn::testing {

// Every sample model file, in name order. Each test program defines
// PONDERA_BINARY_DIR (tests/CMakeLists.txt).
inline std::vector<std::filesystem::path> SampleModelFiles() {
  std::vector<std::filesystem::path> files;
  for (const auto& entry :
       std::filesystem::directory_iterator(std::filesystem::path(PONDERA_BINARY_DIR) / "models")) {
    if (entry.path().extension() == ".PNM") files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  return files;
}

inline std::filesystem::path SampleModelFile(const std::string& name) {
  return std::filesystem::path(PONDERA_BINARY_DIR) / "models" / name;
}

// A whole host file's bytes (empty when it cannot be read).
inline std::string FileBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

}  // namespace pn::testing
