/*
 * Gives the fuzz targets their process-wide surroundings and puts back what an input may have
 * changed. The first SetUp makes a temporary directory, maps it as drive C and starts the toolkit
 * on an in-memory console. ResetDrives and WriteFile build on that directory's path, so SetUp has
 * to come before them.
 */
#include "tests/fuzz/fuzz_support.h"

#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <memory>

#include "platform/dos.h"
#include "platform/memory_console.h"
#include "platform/rounding.h"
#include "ui/colors.h"
#include "ui/input.h"
#include "ui/toolkit.h"

namespace pn::fuzz {

namespace fs = std::filesystem;

namespace {
fs::path root;

void RemoveDrive() {
  std::error_code error;
  fs::remove_all(root, error);
}
}  // namespace

void SetUp() {
  static bool done = false;
  if (done) return;
  done = true;
  UseTruncatingArithmetic();

  // Files are written on every input: memory-backed storage when there is some.
  const fs::path base = fs::exists("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
  std::string pattern = (base / "pondera-fuzz-XXXXXX").string();
  // mkdtemp replaces the X's in place, so `pattern` holds the real directory name afterwards.
  if (mkdtemp(pattern.data()) == nullptr) Fail("cannot make the scratch directory", pattern);
  root = pattern;
  // Runs at normal exit only: the abort in Fail skips it and leaves the directory behind.
  std::atexit(RemoveDrive);
  ResetDrives();

  NewConsole();
  StartToolkit();
  DetectMouse();
  UseColorSet();
}

MemoryConsole& NewConsole() {
  static std::unique_ptr<MemoryConsole> console;
  auto fresh = std::make_unique<MemoryConsole>();
  // The new console becomes active before the old one is destroyed, so the active one is never a
  // dead object; references from earlier calls end with the next line.
  SetActiveConsole(fresh.get());
  console = std::move(fresh);
  return *console;
}

void ResetDrives() {
  dos::UnmapAllDrives();
  dos::MapDrive('C', root);
  dos::SelectDrive(3);
}

const fs::path& DriveRoot() { return root; }

void WriteFile(const std::string& relativePath, std::string_view bytes) {
  const fs::path path = root / relativePath;
  std::error_code error;
  fs::create_directories(path.parent_path(), error);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) Fail("cannot write the input file", path.string());
}

void Fail(std::string_view what, std::string_view detail) {
  std::fprintf(stderr, "\nPROPERTY FAILED: %.*s\n%.*s\n", static_cast<int>(what.size()),
               what.data(), static_cast<int>(detail.size()), detail.data());
  std::abort();
}

std::string Escaped(std::string_view bytes) {
  std::string out;
  for (unsigned char c : bytes) {
    // The backslash is escaped too, so a line feed, shown as \x0A, differs from those four
    // characters in the input, shown as \x5Cx0A.
    if (c >= 32 && c < 127 && c != '\\') {
      out += static_cast<char>(c);
    } else {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", c);
      out += hex;
    }
  }
  return out;
}

}  // namespace pn::fuzz
