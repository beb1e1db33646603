// DOS file and drive services over the host file system.
//
// Drive letters map to host directories; a DOS name never resolves outside its
// drive's root. Names:
//   - "\" and "/" both separate; "." and ".." work, but ".." at a drive's root
//     fails (PathNotFound) instead of climbing out of it;
//   - "X:" names a drive, "X:\A" is absolute on it, "X:A" relative to X's
//     current directory; a name without a drive is on the current drive;
//   - each component matches a host name without regard to case ("CAR.PNM"
//     opens car.pnm); an exact match wins, otherwise the first case variant in
//     byte order;
//   - a name starting with "/" is a host path, taken as the user wrote it
//     (only the user names such paths: switches and typed input). Changing to a
//     host directory outside every mapped drive maps it as a new drive (the
//     first free letter from D:) and makes that drive current.
//
// The drive table is set up on first use (InitialiseDrives): C: is the host
// directory named by PONDERA_DRIVE_C, else $HOME/pondera (it need not exist
// yet: making a directory on it creates it); any other letter X by
// PONDERA_DRIVE_X. The working directory becomes the current drive and
// directory: on the drive whose root holds it, else as a drive of its own (the
// first free letter from D:).
//
// Every call sets the last I/O result. Nothing here throws.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace pn::dos {

enum class IoResult : std::uint8_t {
  Ok = 0,
  FileNotFound = 2,
  PathNotFound = 3,
  TooManyOpenFiles = 4,
  AccessDenied = 5,
  InvalidHandle = 6,
  InvalidDrive = 15,
  NoMoreFiles = 18,
  ReadFault = 100,
  WriteFault = 101,
};

IoResult LastIoResult();

// File attributes as the directory search reports and selects them.
constexpr std::uint8_t kAttributeReadOnly = 0x01;
constexpr std::uint8_t kAttributeHidden = 0x02;
constexpr std::uint8_t kAttributeSystem = 0x04;
constexpr std::uint8_t kAttributeDirectory = 0x10;
constexpr std::uint8_t kAttributeArchive = 0x20;

// --- Files. Handles are small ints (from 5, as 0..4 belong to the standard
// devices); at most kMaxOpenFiles are open at once. -1 is never a handle.
constexpr int kMaxOpenFiles = 20;

std::optional<int> OpenForReading(std::string_view name);
// Writing refuses a read-only file (AccessDenied), whoever runs the program.
std::optional<int> CreateFile(std::string_view name);        // creates or empties
std::optional<int> OpenForAppending(std::string_view name);  // creates if missing
// Reads up to buffer.size() bytes; bytesRead is 0 at the end of the file.
bool ReadBlock(int handle, std::span<std::byte> buffer, std::size_t& bytesRead);
bool WriteBlock(int handle, std::span<const std::byte> data);  // true: all written
bool CloseFile(int handle);
int OpenFileCount();

// An open file that closes itself, for code with several ways out.
class ScopedFile {
 public:
  explicit ScopedFile(std::optional<int> handle) : handle_(handle) {}
  ~ScopedFile() { Close(); }
  ScopedFile(const ScopedFile&) = delete;
  ScopedFile& operator=(const ScopedFile&) = delete;

  bool IsOpen() const { return handle_.has_value(); }
  int Handle() const { return handle_.value_or(-1); }
  // True only when the whole buffer was filled.
  bool ReadExactly(std::span<std::byte> buffer);
  bool Close();

 private:
  std::optional<int> handle_;
};

// A file that replaces its target only when it is whole: it is written under a
// hidden name in the target's directory (no directory search shows it), and
// Commit flushes it to the disk, closes it and renames it over the target.
// Without a successful Commit the hidden file is removed and the target stays
// as it was. A read-only target or a directory is refused (AccessDenied).
class ReplacementFile {
 public:
  explicit ReplacementFile(std::string_view target);
  ~ReplacementFile();
  ReplacementFile(const ReplacementFile&) = delete;
  ReplacementFile& operator=(const ReplacementFile&) = delete;

  bool IsOpen() const { return handle_.has_value(); }
  int Handle() const { return handle_.value_or(-1); }  // for WriteBlock
  // The host permissions the file gets instead of the target's.
  void SetPermissions(std::filesystem::perms permissions);
  bool Commit();

 private:
  void Discard();

  std::optional<int> handle_;
  std::filesystem::path hidden_;
  std::filesystem::path target_;
};

// For tests of what a full disk does: after `successes` more successful
// WriteBlock calls every further one fails (WriteFault) until the hook is
// cleared with a negative count.
void FailWritesAfter(int successes);

// Erases a file; a read-only file (one we may not write) is refused with
// AccessDenied and stays, as do directories.
bool EraseFile(std::string_view name);

// Copies a file to a target name, replacing a file of that name; a read-only
// target, a directory and the source itself are refused (AccessDenied). The
// copy is a ReplacementFile, so one that fails part-way leaves the target as
// it was. The host's execute bits go with it (a program stays runnable); the
// copy is writable, as DOS copies are.
bool CopyFile(std::string_view source, std::string_view target);

// --- Directory search. Only names a DOS program could hold are visible: 8.3
// names (1-8 characters, optionally a dot and 1-3 more, of letters, digits and
// !#$%&'()-@^_`{}~); longer or other host names are skipped. Names come back in
// capitals, each once (case variants of one name on the host count as one), in
// order of name. The pattern's last component takes the wildcards ? and *;
// "*" fills the rest of the 8-character name or the 3-character extension, so
// "*" finds only names without an extension and "*.*" finds all. Normal files
// are always searched; attributes may add kAttributeDirectory (directories,
// without "." and "..").
struct DirectoryEntry {
  std::string name;  // DOS-visible name, e.g. "CAR.PNM"
  std::uint32_t size = 0;
  std::uint8_t attributes = 0;
};

struct DirectorySearch {
  DirectoryEntry found;  // the entry the last successful FindFirst/FindNext gave
  std::vector<DirectoryEntry> pending;
  std::size_t next = 0;
};

bool FindFirst(std::string_view pattern, std::uint8_t attributes, DirectorySearch& search);
bool FindNext(DirectorySearch& search);

// --- Drives and directories. Drive numbers count from A = 1.
int CurrentDrive();
// Makes a mapped drive current (an unmapped one leaves the current drive and
// sets InvalidDrive). Returns the number of drives: the highest mapped number.
int SelectDrive(int drive);
int DriveCount();
bool DriveMapped(int drive);
// The current directory of a drive (0 = the current drive) in DOS form, with
// a leading backslash: "\" or "\PN\DATA". Empty for an unmapped drive.
std::string CurrentDirectory(int drive);
bool ChangeDirectory(std::string_view path);
bool MakeDirectory(std::string_view path);

// The host path a DOS name stands for, without touching the file system
// beyond reading directories. Empty when the name cannot be resolved.
std::optional<std::filesystem::path> HostPath(std::string_view name);

// --- The drive table (start-up, tests).
void InitialiseDrives();  // the defaults above; drops every earlier mapping
void UnmapAllDrives();    // no drives at all; open files stay open
bool MapDrive(char letter, const std::filesystem::path& hostRoot);  // root "\"

}  // namespace pn::dos
