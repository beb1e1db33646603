#include "platform/dos.h"
#include "platform/cp437.h"
#include "platform/signals.h"

#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <climits>
#include <csignal>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <tuple>

namespace pn::dos {

namespace fs = std::filesystem;

namespace {

// A handle is its slot number plus 5, so slot 0 is handle 5 and the numbers 0 to 4 are never given
// out.
constexpr int kFirstHandle = 5;
constexpr int kDriveLetters = 26;
constexpr int kFirstFreeDrive = 4;  // D:, the first letter handed to an unmapped directory

// The current directory is kept in the host's own spelling, so Resolve can use it without matching
// it again. An empty list means the root.
struct Drive {
  bool mapped = false;
  fs::path root;                     // absolute, normalised
  std::vector<std::string> current;  // host names of the current directory below root
};

// Drive 0 stands for "none" and is never mapped. Free slots hold -1, which the constructor must
// fill in because 0 is a valid descriptor.
struct State {
  bool initialised = false;
  std::array<Drive, kDriveLetters + 1> drives;  // index 1 = A:
  int currentDrive = 0;
  std::array<int, kMaxOpenFiles> descriptors;
  IoResult last = IoResult::Ok;
  State() { descriptors.fill(-1); }
};

// Gives the state without setting up the drives. The set-up itself and what it calls before the
// drives are ready work on this one.
State& Raw() {
  static State state;
  return state;
}

State& Dos() {
  State& state = Raw();
  // InitialiseDrives marks the state as initialised in its first step, so functions it uses can
  // come back here without starting it again.
  if (!state.initialised) InitialiseDrives();
  return state;
}

// The fixed return value lets a caller record the reason and leave in one statement; Failed does
// the same for functions that return an optional.
bool Fail(IoResult result) {
  Raw().last = result;
  return false;
}

std::nullopt_t Failed(IoResult result) {
  Fail(result);
  return std::nullopt;
}

bool Succeed() {
  Raw().last = IoResult::Ok;
  return true;
}

IoResult FromErrno(int error) {
  switch (error) {
    case ENOENT: return IoResult::FileNotFound;
    case ENOTDIR: return IoResult::PathNotFound;
    case EMFILE:
    case ENFILE: return IoResult::TooManyOpenFiles;
    case EBADF: return IoResult::InvalidHandle;
    // Whatever has no closer counterpart, a full disk as much as a missing permission, is reported
    // as access denied.
    default: return IoResult::AccessDenied;
  }
}

std::string UpperText(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = AsciiUpper(c);
  return out;
}

bool EqualIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return AsciiUpper(x) == AsciiUpper(y);
         });
}

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// Callers often hand in a whole character array: the name ends at its NUL.
std::string_view CutAtNul(std::string_view text) {
  const auto nul = text.find('\0');
  return nul == std::string_view::npos ? text : text.substr(0, nul);
}

bool IsDirectory(const fs::path& path) {
  std::error_code error;
  // The error_code form makes a missing or unreadable path simply "not a directory" instead of
  // throwing.
  return fs::is_directory(path, error);
}

// The components of `path` below `root`, if root contains it (or is it).
std::optional<std::vector<std::string>> ComponentsBelow(const fs::path& root,
                                                        const fs::path& path) {
  // Whole components are compared, so "/a/b" holds "/a/b/X" (giving X) but not "/a/bc". The root
  // itself gives an empty list, which differs from no result. The comparison is textual, so both
  // paths should come from Normalised.
  auto r = root.begin();
  auto p = path.begin();
  for (; r != root.end(); ++r, ++p) {
    if (r->empty()) continue;  // a trailing separator
    if (p == path.end() || *r != *p) return std::nullopt;
  }
  std::vector<std::string> components;
  for (; p != path.end(); ++p)
    if (!p->empty()) components.push_back(p->string());
  return components;
}

// The drive whose root holds a host path, the deepest root first.
int DriveHolding(const fs::path& path, std::vector<std::string>* components) {
  State& state = Raw();
  int best = 0;
  std::size_t bestDepth = 0;
  for (int drive = 1; drive <= kDriveLetters; ++drive) {
    const Drive& d = state.drives[drive];
    if (!d.mapped) continue;
    auto below = ComponentsBelow(d.root, path);
    if (!below) continue;
    const std::size_t depth = std::distance(d.root.begin(), d.root.end());
    // With C: on /h/p and D: on /h/p/data, the path /h/p/data/x belongs to D: with the component
    // x. When two drives share a root, the lower letter wins because only a greater depth replaces
    // it.
    if (best == 0 || depth > bestDepth) {
      best = drive;
      bestDepth = depth;
      if (components != nullptr) *components = std::move(*below);
    }
  }
  return best;
}

int FirstFreeDrive() {
  // The search starts at D:, so A: to C: are never handed out here; 0 means that no letter is
  // left.
  for (int drive = kFirstFreeDrive; drive <= kDriveLetters; ++drive)
    if (!Raw().drives[drive].mapped) return drive;
  return 0;
}

fs::path Normalised(const fs::path& path) {
  std::error_code error;
  fs::path absolute = fs::absolute(path, error);
  if (error) absolute = path;
  // weakly_canonical follows the links in the part that exists and accepts a missing rest, so a
  // file yet to be created can be normalised too. If it fails, the absolute path is only tidied as
  // text.
  fs::path canonical = fs::weakly_canonical(absolute, error);
  fs::path result = (error ? absolute : canonical).lexically_normal();
  if (result.has_filename() || result == result.root_path()) return result;
  return result.parent_path();  // drop a trailing separator
}

// The host name in `directory` that a DOS component stands for: the exact name
// if it exists, else the first case variant in byte order.
std::optional<std::string> MatchComponent(const fs::path& directory, const std::string& piece) {
  std::error_code error;
  // symlink_status looks at the link itself, so the name of a dangling link counts as taken.
  // Resolve finds out later that nothing is behind it.
  if (fs::exists(fs::symlink_status(directory / piece, error))) return piece;
  std::optional<std::string> best;
  for (fs::directory_iterator it(directory, error), end; !error && it != end; it.increment(error)) {
    std::string name = it->path().filename().string();
    // The host lists a directory in no fixed order, so the smallest name is chosen to get the same
    // answer each time: "README" comes before "Readme" because 'E' sorts before 'e'.
    if (EqualIgnoringCase(name, piece) && (!best || name < *best)) best = std::move(name);
  }
  return best;
}

// The components are the host names below the drive's root, in the form that ChangeDirectory
// stores as the current directory.
struct Resolved {
  int drive = 0;  // 0: a host path outside every drive
  std::vector<std::string> components;
  fs::path host;
  bool exists = false;
};

// A DOS name (not a host path) taken apart by its text alone: the drive and
// the pieces below its root, with "." dropped and ".." taken back. None for
// a bad or unmapped drive or ".." above the root.
struct DosPieces {
  int drive = 0;
  std::vector<std::string> pieces;
  std::size_t matchedPrefix = 0;  // leading pieces that are already host names
};

std::optional<DosPieces> LexicalPieces(std::string_view name) {
  const State& state = Raw();
  DosPieces result;
  std::string_view rest = name;
  int drive = state.currentDrive;
  if (rest.size() >= 2 && rest[1] == ':') {
    const char letter = AsciiUpper(rest[0]);
    if (letter < 'A' || letter > 'Z') return std::nullopt;
    drive = letter - 'A' + 1;
    rest.remove_prefix(2);
  }
  if (drive < 1 || drive > kDriveLetters || !state.drives[drive].mapped) return std::nullopt;
  result.drive = drive;
  std::vector<std::string>& pieces = result.pieces;
  if (rest.empty() || !IsSeparator(rest.front())) {
    pieces = state.drives[drive].current;
    result.matchedPrefix = pieces.size();
  }
  while (!rest.empty()) {
    std::size_t end = 0;
    while (end < rest.size() && !IsSeparator(rest[end])) ++end;
    const std::string_view piece = rest.substr(0, end);
    rest.remove_prefix(end < rest.size() ? end + 1 : end);
    if (piece.empty() || piece == ".") continue;
    if (piece == "..") {
      if (pieces.empty()) return std::nullopt;
      pieces.pop_back();
      result.matchedPrefix = std::min(result.matchedPrefix, pieces.size());
      continue;
    }
    pieces.emplace_back(piece);
  }
  return result;
}

// Resolves a DOS name (or a host path). Every directory on the way must exist;
// the last component must exist unless lastMayBeMissing, in which case it is
// taken as written. Sets the last I/O result on failure.
std::optional<Resolved> Resolve(std::string_view rawName, bool lastMayBeMissing) {
  State& state = Dos();
  const std::string_view name = CutAtNul(rawName);
  if (name.empty()) return Failed(IoResult::PathNotFound);

  Resolved resolved;
  if (name.front() == '/') {
    resolved.host = Normalised(fs::path(name));
    resolved.drive = DriveHolding(resolved.host, &resolved.components);
    std::error_code error;
    resolved.exists = fs::exists(resolved.host, error);
    if (!resolved.exists) {
      if (!IsDirectory(resolved.host.parent_path())) return Failed(IoResult::PathNotFound);
      if (!lastMayBeMissing) return Failed(IoResult::FileNotFound);
    }
    return resolved;
  }

  const std::optional<DosPieces> lexical = LexicalPieces(name);
  if (!lexical) return Failed(IoResult::PathNotFound);
  const int drive = lexical->drive;
  const std::vector<std::string>& pieces = lexical->pieces;
  const std::size_t matchedPrefix = lexical->matchedPrefix;
  const Drive& d = state.drives[drive];

  // Matching pass: each piece to a host name.
  resolved.drive = drive;
  resolved.host = d.root;
  resolved.exists = true;
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    const bool last = i + 1 == pieces.size();
    if (!IsDirectory(resolved.host)) return Failed(IoResult::PathNotFound);
    std::optional<std::string> match;
    if (i < matchedPrefix) {
      match = pieces[i];
    } else {
      match = MatchComponent(resolved.host, pieces[i]);
    }
    if (!match) {
      if (!last) return Failed(IoResult::PathNotFound);
      if (!lastMayBeMissing) return Failed(IoResult::FileNotFound);
      match = pieces[i];
      resolved.exists = false;
    }
    resolved.host /= *match;
    resolved.components.push_back(std::move(*match));
  }
  if (pieces.empty() && !IsDirectory(resolved.host)) return Failed(IoResult::PathNotFound);
  // A symbolic link inside the drive must not lead out of it.
  if (!ComponentsBelow(d.root, Normalised(resolved.host))) return Failed(IoResult::AccessDenied);
  if (resolved.exists) {
    std::error_code error;
    resolved.exists = fs::exists(resolved.host, error);
    if (!resolved.exists && !lastMayBeMissing) return Failed(IoResult::FileNotFound);
  }
  return resolved;
}

// What the directory search reports of a host file, from one stat.
struct HostFile {
  bool directory = false;
  bool regular = false;
  bool readOnly = false;  // DOS's read-only: nobody may write it, or we may not
  std::uint32_t size = 0;
};

std::optional<HostFile> InspectHostFile(const fs::path& path) {
  struct stat info {};
  // stat follows links, so a link is described by what it points to, and a dangling one gives no
  // result.
  if (::stat(path.c_str(), &info) != 0) return std::nullopt;
  HostFile file;
  file.directory = S_ISDIR(info.st_mode);
  file.regular = S_ISREG(info.st_mode);
  file.readOnly =
      (info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 || ::access(path.c_str(), W_OK) != 0;
  // Sizes are reported in 32 bits and capped there: a file of 5 GiB shows as 4294967295 bytes and
  // does not wrap to 1 GiB.
  file.size = static_cast<std::uint32_t>(std::min<std::uintmax_t>(
      static_cast<std::uintmax_t>(info.st_size), std::numeric_limits<std::uint32_t>::max()));
  return file;
}

// --- Handles.

std::optional<int> FreeSlot() {
  // The slot is only found, not reserved: the caller must store its descriptor there before
  // anything else is opened.
  auto& descriptors = Raw().descriptors;
  for (int slot = 0; slot < kMaxOpenFiles; ++slot)
    if (descriptors[slot] < 0) return slot;
  return std::nullopt;
}

// Numbers out of range and closed handles both give null. The pointer leads into the table itself,
// so a caller can also mark the slot as free.
int* DescriptorOf(int handle) {
  const int slot = handle - kFirstHandle;
  if (slot < 0 || slot >= kMaxOpenFiles) return nullptr;
  int& descriptor = Raw().descriptors[slot];
  return descriptor < 0 ? nullptr : &descriptor;
}

enum class OpenMode { Read, Create, Append };

// The quick way to open a DOS name for reading: its host names exactly as
// written, resolved by the kernel beneath the drive's root (so that no link
// leads out of it), and a regular file. Anything else (another case of a
// name, a link the kernel will not follow there, no such file, a directory
// or a device) is left to the full resolution, which also gives a failure
// its result.
std::optional<int> OpenExactlyBeneathRoot(std::string_view rawName) {
#ifdef SYS_openat2
  static bool unsupported = false;  // a kernel without openat2
  const std::string_view name = CutAtNul(rawName);
  if (unsupported || name.empty() || name.front() == '/') return std::nullopt;
  const std::optional<DosPieces> lexical = LexicalPieces(name);
  if (!lexical || lexical->pieces.empty()) return std::nullopt;
  std::string relative;
  for (const std::string& piece : lexical->pieces) {
    if (!relative.empty()) relative += '/';
    relative += piece;
  }
  const int root =
      ::open(Raw().drives[lexical->drive].root.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  if (root < 0) return std::nullopt;
  open_how how{};
  how.flags = O_RDONLY | O_NONBLOCK | O_CLOEXEC;
  how.resolve = RESOLVE_BENEATH | RESOLVE_NO_MAGICLINKS;
  const long opened = ::syscall(SYS_openat2, root, relative.c_str(), &how, sizeof how);
  const int error = errno;
  ::close(root);
  if (opened < 0) {
    if (error == ENOSYS) unsupported = true;
    return std::nullopt;
  }
  const int descriptor = static_cast<int>(opened);
  struct stat info {};
  if (::fstat(descriptor, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(descriptor);
    return std::nullopt;
  }
  ::fcntl(descriptor, F_SETFL, 0);  // blocking again: only O_NONBLOCK was set
  return descriptor;
#else
  return std::nullopt;
#endif
}

std::optional<int> Open(std::string_view name, OpenMode mode) {
  Dos();
  const auto slot = FreeSlot();
  if (!slot) return Failed(IoResult::TooManyOpenFiles);
  if (mode == OpenMode::Read) {
    if (const std::optional<int> descriptor = OpenExactlyBeneathRoot(name)) {
      Raw().descriptors[*slot] = *descriptor;
      Succeed();
      return *slot + kFirstHandle;
    }
  }
  const auto resolved = Resolve(name, mode != OpenMode::Read);
  if (!resolved) return std::nullopt;
  if (resolved->exists && IsDirectory(resolved->host)) return Failed(IoResult::AccessDenied);
  if (resolved->exists && mode != OpenMode::Read) {
    // The permission bits stand for DOS's read-only attribute even for a
    // user whom the host would let write.
    const auto file = InspectHostFile(resolved->host);
    if (file && file->readOnly) return Failed(IoResult::AccessDenied);
  }
  int flags = O_CLOEXEC;
  switch (mode) {
    case OpenMode::Read: flags |= O_RDONLY; break;
    case OpenMode::Create: flags |= O_WRONLY | O_CREAT | O_TRUNC; break;
    case OpenMode::Append: flags |= O_WRONLY | O_CREAT | O_APPEND; break;
  }
  // Non-blocking open, so that a pipe or device placed among the files cannot
  // hang the program; only regular files are taken.
  const int descriptor = ::open(resolved->host.c_str(), flags | O_NONBLOCK, 0666);
  if (descriptor < 0) return Failed(FromErrno(errno));
  struct stat info {};
  if (::fstat(descriptor, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(descriptor);
    return Failed(IoResult::AccessDenied);
  }
  ::fcntl(descriptor, F_SETFL, ::fcntl(descriptor, F_GETFL) & ~O_NONBLOCK);
  Raw().descriptors[*slot] = descriptor;
  Succeed();
  return *slot + kFirstHandle;
}

// --- Directory search.

bool IsDosNameCharacter(char c) {
  if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) return true;
  // strchr also finds the closing NUL of its string, so that character has to be ruled out first.
  return c != '\0' && std::strchr("!#$%&'()-@^_`{}~", c) != nullptr;
}

bool IsDosName(std::string_view name) {
  // The name is split at the first dot. A second one falls into the extension, where it is not a
  // valid character, so "A.B.C" is refused, as are names with an empty base such as ".X" and names
  // ending in a dot such as "A.".
  const auto dot = name.find('.');
  const std::string_view base = name.substr(0, dot);
  const std::string_view extension =
      dot == std::string_view::npos ? std::string_view{} : name.substr(dot + 1);
  if (base.empty() || base.size() > 8) return false;
  if (dot != std::string_view::npos && (extension.empty() || extension.size() > 3)) return false;
  return std::all_of(base.begin(), base.end(), IsDosNameCharacter) &&
         std::all_of(extension.begin(), extension.end(), IsDosNameCharacter);
}

// The 11-character name-and-extension form in which DOS compares names; a "*"
// fills the rest of its field with "?".
std::array<char, 11> PaddedName(std::string_view name) {
  std::array<char, 11> padded;
  padded.fill(' ');
  const auto dot = name.find('.');
  auto fill = [&](std::string_view field, std::size_t start, std::size_t width) {
    for (std::size_t i = 0; i < field.size() && i < width; ++i) {
      if (field[i] == '*') {
        std::fill(padded.begin() + start + i, padded.begin() + start + width, '?');
        return;
      }
      padded[start + i] = AsciiUpper(field[i]);
    }
  };
  fill(name.substr(0, dot), 0, 8);
  if (dot != std::string_view::npos) fill(name.substr(dot + 1), 8, 3);
  return padded;
}

bool MatchesPattern(const std::array<char, 11>& pattern, std::string_view name) {
  const auto padded = PaddedName(name);
  for (std::size_t i = 0; i < padded.size(); ++i)
    if (pattern[i] != '?' && pattern[i] != padded[i]) return false;
  return true;
}

}  // namespace

IoResult LastIoResult() { return Raw().last; }

std::optional<int> OpenForReading(std::string_view name) { return Open(name, OpenMode::Read); }
std::optional<int> CreateFile(std::string_view name) { return Open(name, OpenMode::Create); }
std::optional<int> OpenForAppending(std::string_view name) { return Open(name, OpenMode::Append); }

bool ReadBlock(int handle, std::span<std::byte> buffer, std::size_t& bytesRead) {
  bytesRead = 0;
  const int* descriptor = DescriptorOf(handle);
  if (descriptor == nullptr) return Fail(IoResult::InvalidHandle);
  // One read may deliver less than was asked for, so it is repeated until the buffer is full or
  // the file ends. A short or zero count at the end of the file is still a success, so callers
  // have to look at bytesRead.
  while (bytesRead < buffer.size()) {
    const ssize_t got = ::read(*descriptor, buffer.data() + bytesRead, buffer.size() - bytesRead);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return Fail(IoResult::ReadFault);
    if (got == 0) break;
    bytesRead += static_cast<std::size_t>(got);
  }
  return Succeed();
}

namespace {
int writesBeforeFailure = -1;  // the test hook; negative: off
}  // namespace

// After FailWritesAfter(2) the counter goes from 2 to 1 to 0 over two calls of WriteBlock, and
// each later call fails before writing anything. A negative value switches this off again.
void FailWritesAfter(int successes) { writesBeforeFailure = successes; }

bool WriteBlock(int handle, std::span<const std::byte> data) {
  const int* descriptor = DescriptorOf(handle);
  if (descriptor == nullptr) return Fail(IoResult::InvalidHandle);
  if (writesBeforeFailure == 0) return Fail(IoResult::WriteFault);
  if (writesBeforeFailure > 0) --writesBeforeFailure;
  std::size_t written = 0;
  while (written < data.size()) {
    const ssize_t put = ::write(*descriptor, data.data() + written, data.size() - written);
    if (put < 0 && errno == EINTR) continue;
    // Writing to a descriptor that was opened for reading gives EBADF, which is reported as access
    // denied; other errors are write faults.
    if (put <= 0) return Fail(errno == EBADF ? IoResult::AccessDenied : IoResult::WriteFault);
    written += static_cast<std::size_t>(put);
  }
  return Succeed();
}

bool CloseFile(int handle) {
  int* descriptor = DescriptorOf(handle);
  if (descriptor == nullptr) return Fail(IoResult::InvalidHandle);
  const int closed = ::close(*descriptor);
  *descriptor = -1;  // the descriptor is gone even when close reports an error
  // An error on closing may be the first news that earlier writes did not get through, hence a
  // write fault.
  return closed == 0 ? Succeed() : Fail(IoResult::WriteFault);
}

// --- Replacement files. The hidden file of each one being written is noted
// where a signal's cleanup and the exit actions find it, so that no ending the
// program controls leaves one behind. A path is written before its slot counts.

namespace {

struct UnfinishedFiles {
  char paths[kMaxOpenFiles][PATH_MAX];
  volatile sig_atomic_t noted[kMaxOpenFiles];
};
UnfinishedFiles unfinished;

void RemoveUnfinishedFiles() {
  for (int slot = 0; slot < kMaxOpenFiles; ++slot)
    if (unfinished.noted[slot]) ::unlink(unfinished.paths[slot]);
}

void NoteUnfinished(int slot, const std::string& path) {
  static bool cleanupsAdded = false;
  if (!cleanupsAdded) {
    AddEndCleanup(RemoveUnfinishedFiles);
    cleanupsAdded = std::atexit(RemoveUnfinishedFiles) == 0;
  }
  if (path.size() >= PATH_MAX) return;
  std::memcpy(unfinished.paths[slot], path.c_str(), path.size() + 1);
  std::atomic_signal_fence(std::memory_order_seq_cst);
  unfinished.noted[slot] = 1;
}

void ForgetUnfinished(int slot) { unfinished.noted[slot] = 0; }

constexpr std::string_view kHiddenPrefix = ".pn-write-";
constexpr std::size_t kMaxNamedPart = 200;  // the hidden name stays a valid host name

// The hidden name's start for a target: ".pn-write-CAR.PNM." (the process id
// and a random part follow), so a leftover says whose it was and by whom.
std::string HiddenStem(const fs::path& target) {
  return std::string(kHiddenPrefix) + target.filename().string().substr(0, kMaxNamedPart) + ".";
}

bool ProcessAlive(pid_t pid) { return ::kill(pid, 0) == 0 || errno == EPERM; }

// Hidden files of the target that a program ended without cleanup (kill -9,
// a power cut) left: those of a process that no longer runs are removed.
void RemoveLeftovers(const fs::path& target) {
  const std::string stem = HiddenStem(target);
  std::error_code error;
  for (fs::directory_iterator it(target.parent_path(), error), end; !error && it != end;
       it.increment(error)) {
    const std::string name = it->path().filename().string();
    if (!name.starts_with(stem)) continue;
    const std::string_view rest = std::string_view(name).substr(stem.size());
    const std::size_t dot = rest.find('.');
    if (dot == 0 || dot == std::string_view::npos || dot > 9) continue;
    pid_t pid = 0;
    bool digits = true;
    for (char c : rest.substr(0, dot)) {
      digits = digits && c >= '0' && c <= '9';
      pid = pid * 10 + (c - '0');
    }
    if (!digits || pid <= 0 || pid == ::getpid() || ProcessAlive(pid)) continue;
    ::unlink(it->path().c_str());
  }
}

}  // namespace

ReplacementFile::ReplacementFile(std::string_view target) {
  Dos();
  const auto slot = FreeSlot();
  if (!slot) {
    Fail(IoResult::TooManyOpenFiles);
    return;
  }
  const auto resolved = Resolve(target, true);
  if (!resolved) return;
  if (resolved->exists) {
    const auto file = InspectHostFile(resolved->host);
    if (!file || !file->regular || file->readOnly) {
      Fail(IoResult::AccessDenied);
      return;
    }
  }
  // A link (Resolve keeps it inside its drive) is kept: what it names is replaced.
  const fs::path replaced = resolved->exists ? Normalised(resolved->host) : resolved->host;
  RemoveLeftovers(replaced);
  std::string hidden = (replaced.parent_path() / HiddenStem(replaced)).string() +
                       std::to_string(::getpid()) + ".XXXXXX";
  // Signals that end the program wait until the file is noted.
  sigset_t all, old;
  sigfillset(&all);
  ::sigprocmask(SIG_BLOCK, &all, &old);
  const int descriptor = ::mkostemp(hidden.data(), O_CLOEXEC);
  const int error = errno;
  if (descriptor >= 0) NoteUnfinished(*slot, hidden);
  ::sigprocmask(SIG_SETMASK, &old, nullptr);
  if (descriptor < 0) {
    Fail(FromErrno(error));
    return;
  }
  // The file keeps the target's permissions, or gets those a created file would.
  struct stat info {};
  if (resolved->exists && ::stat(replaced.c_str(), &info) == 0) {
    ::fchmod(descriptor, info.st_mode & 07777);
  } else {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(descriptor, 0666 & ~mask);
  }
  Raw().descriptors[*slot] = descriptor;
  handle_ = *slot + kFirstHandle;
  hidden_ = hidden;
  target_ = replaced;
  Succeed();
}

ReplacementFile::~ReplacementFile() { Discard(); }

void ReplacementFile::Discard() {
  if (!handle_) return;
  if (int* descriptor = DescriptorOf(*handle_)) {
    ::close(*descriptor);
    *descriptor = -1;
  }
  ::unlink(hidden_.c_str());
  ForgetUnfinished(*handle_ - kFirstHandle);
  handle_.reset();
}

void ReplacementFile::SetPermissions(fs::perms permissions) {
  // The change is made to the hidden file and reaches the target's name with the rename.
  if (const int* descriptor = handle_ ? DescriptorOf(*handle_) : nullptr)
    ::fchmod(*descriptor, static_cast<mode_t>(permissions) & 07777);
}

bool ReplacementFile::Commit() {
  int* descriptor = handle_ ? DescriptorOf(*handle_) : nullptr;
  if (descriptor == nullptr) return Fail(IoResult::InvalidHandle);
  const bool flushed = ::fsync(*descriptor) == 0;
  const bool closed = ::close(*descriptor) == 0;
  *descriptor = -1;
  const bool renamed = flushed && closed && ::rename(hidden_.c_str(), target_.c_str()) == 0;
  if (!renamed) ::unlink(hidden_.c_str());
  ForgetUnfinished(*handle_ - kFirstHandle);
  handle_.reset();
  return renamed ? Succeed() : Fail(IoResult::WriteFault);
}

bool ScopedFile::ReadExactly(std::span<std::byte> buffer) {
  std::size_t got = 0;
  // At an early end of the file this is false although the last I/O result is Ok, since ReadBlock
  // itself succeeded.
  return handle_ && ReadBlock(*handle_, buffer, got) && got == buffer.size();
}

bool ScopedFile::Close() {
  // A second call returns false and leaves the last I/O result alone. The handle is given up even
  // when closing fails, since CloseFile frees the slot in either case.
  if (!handle_) return false;
  const bool closed = CloseFile(*handle_);
  handle_.reset();
  return closed;
}

int OpenFileCount() {
  const auto& descriptors = Raw().descriptors;
  return static_cast<int>(
      std::count_if(descriptors.begin(), descriptors.end(), [](int d) { return d >= 0; }));
}

bool EraseFile(std::string_view name) {
  const auto resolved = Resolve(name, false);
  if (!resolved) return false;
  // For a link, the file behind it is examined, but unlink below removes the link itself.
  const auto file = InspectHostFile(resolved->host);
  if (!file || !file->regular || file->readOnly) return Fail(IoResult::AccessDenied);
  if (::unlink(resolved->host.c_str()) != 0) return Fail(FromErrno(errno));
  return Succeed();
}

bool CopyFile(std::string_view source, std::string_view target) {
  const auto from = Resolve(source, false);
  if (!from) return false;
  const auto to = Resolve(target, true);
  if (!to) return false;
  std::error_code error;
  // Two names may mean one file, through another spelling or a link; copying it onto itself is
  // refused.
  if (to->exists && fs::equivalent(from->host, to->host, error))
    return Fail(IoResult::AccessDenied);
  struct stat info {};
  if (::stat(from->host.c_str(), &info) != 0) return Fail(FromErrno(errno));

  ScopedFile in(OpenForReading(source));
  if (!in.IsOpen()) return false;
  ReplacementFile out(target);
  if (!out.IsOpen()) return false;
  // The copy takes the source's permissions, with reading and writing for the owner added: 0444
  // becomes 0444 | 0600 = 0644, so a copy of a read-only file can be replaced later.
  out.SetPermissions(static_cast<fs::perms>((info.st_mode & 0777) | S_IRUSR | S_IWUSR));
  std::array<std::byte, 64 * 1024> buffer;
  for (;;) {
    std::size_t got = 0;
    if (!ReadBlock(in.Handle(), buffer, got)) return false;
    if (got == 0) break;
    // Leaving here or after a failed read lets the destructor of "out" remove the hidden file, so
    // a half-made copy never takes the target's name.
    if (!WriteBlock(out.Handle(), std::span(buffer.data(), got))) return false;
  }
  return out.Commit();
}

bool FindFirst(std::string_view rawPattern, std::uint8_t attributes, DirectorySearch& search) {
  search = DirectorySearch{};
  const std::string_view pattern = CutAtNul(rawPattern);
  std::size_t split = pattern.size();
  while (split > 0 && !IsSeparator(pattern[split - 1]) && !(split == 2 && pattern[1] == ':'))
    --split;
  const std::string_view namePattern = pattern.substr(split);
  // A pattern that ends in a separator names no file, so it finds nothing.
  if (namePattern.empty()) return Fail(IoResult::FileNotFound);
  // "" and "X:" stand for the current directory (of X).
  const bool onlyDrive = split == 0 || (split == 2 && pattern[1] == ':');
  // "*.TXT" searches ".", "C:*.*" searches "C:." and "C:\*.*" searches "C:\". The dot is needed
  // because Resolve refuses an empty name.
  const std::string directoryName = std::string(pattern.substr(0, split)) + (onlyDrive ? "." : "");
  const auto directory = Resolve(directoryName, false);
  // Whatever reason Resolve gave, a directory that cannot be used is reported as a missing path.
  if (!directory) return Fail(IoResult::PathNotFound);
  if (!IsDirectory(directory->host)) return Fail(IoResult::PathNotFound);

  struct HostEntry {
    std::string hostName;
    std::string dosName;
  };
  std::vector<HostEntry> entries;
  std::error_code error;
  for (fs::directory_iterator it(directory->host, error), end; !error && it != end;
       it.increment(error)) {
    std::string hostName = it->path().filename().string();
    // Host names that do not fit the 8.3 form are left out of the search.
    if (!IsDosName(hostName)) continue;
    std::string dosName = UpperText(hostName);
    entries.push_back({std::move(hostName), std::move(dosName)});
  }
  // Byte order puts the all-capitals variant of a name first: the one that
  // opening the DOS name picks.
  std::sort(entries.begin(), entries.end(), [](const HostEntry& a, const HostEntry& b) {
    return std::tie(a.dosName, a.hostName) < std::tie(b.dosName, b.hostName);
  });

  const auto padded = PaddedName(namePattern);
  const std::string* previous = nullptr;
  for (const HostEntry& entry : entries) {
    // Names that differ only in case are neighbours after sorting, so comparing with the one
    // before is enough to report each DOS name once. The pointer stays valid because the list no
    // longer changes.
    const bool repeat = previous != nullptr && *previous == entry.dosName;
    previous = &entry.dosName;
    if (repeat || !MatchesPattern(padded, entry.dosName)) continue;
    const auto file = InspectHostFile(directory->host / entry.hostName);
    if (!file) continue;  // a dangling link
    DirectoryEntry found{entry.dosName, 0, 0};
    if (file->directory) {
      // Directories appear only when asked for, while a read-only file is always listed and merely
      // marked.
      if ((attributes & kAttributeDirectory) == 0) continue;
      found.attributes = kAttributeDirectory;
    } else if (file->regular) {
      found.size = file->size;
      if (file->readOnly) found.attributes = kAttributeReadOnly;
    } else {
      continue;  // devices, sockets, pipes
    }
    search.pending.push_back(std::move(found));
  }
  if (search.pending.empty()) return Fail(IoResult::FileNotFound);
  // The list is complete at this point, so files made or erased later do not change what FindNext
  // delivers; the first entry is taken the same way as the rest.
  return FindNext(search);
}

bool FindNext(DirectorySearch& search) {
  // At the end of the list, "found" still holds the last entry.
  if (search.next >= search.pending.size()) return Fail(IoResult::NoMoreFiles);
  search.found = search.pending[search.next++];
  return Succeed();
}

int CurrentDrive() { return Dos().currentDrive; }

// This is the number of the highest mapped letter, not how many are mapped: with only C: and E: it
// is 5.
int DriveCount() {
  const State& state = Dos();
  for (int drive = kDriveLetters; drive >= 1; --drive)
    if (state.drives[drive].mapped) return drive;
  return 0;
}

bool DriveMapped(int drive) {
  // The range is tested first, which keeps the index inside the table for whatever number a caller
  // passes.
  return drive >= 1 && drive <= kDriveLetters && Dos().drives[drive].mapped;
}

int SelectDrive(int drive) {
  if (DriveMapped(drive)) {
    Raw().currentDrive = drive;
    Succeed();
  } else {
    Fail(IoResult::InvalidDrive);
  }
  // The count is returned in either case; whether the drive was selected shows only in the last
  // I/O result.
  return DriveCount();
}

std::string CurrentDirectory(int drive) {
  State& state = Dos();
  if (drive == 0) drive = state.currentDrive;
  if (!DriveMapped(drive)) {
    Fail(IoResult::InvalidDrive);
    return {};
  }
  std::string path;
  // The components A and B give "\A\B", without a drive letter; no components give a single
  // backslash.
  for (const std::string& component : state.drives[drive].current) path += "\\" + component;
  Succeed();
  return path.empty() ? "\\" : path;
}

bool ChangeDirectory(std::string_view path) {
  auto resolved = Resolve(path, false);
  if (!resolved) return Fail(IoResult::PathNotFound);
  if (!IsDirectory(resolved->host)) return Fail(IoResult::PathNotFound);
  State& state = Raw();
  // Resolve has refused an empty name already, so there is a first character to look at. A DOS
  // name changes only the directory of its own drive: "D:\X" given on C: leaves C: current.
  if (CutAtNul(path).front() == '/') {
    // A host directory: its drive (a new one when no drive holds it) becomes current.
    if (resolved->drive == 0) {
      const int drive = FirstFreeDrive();
      // The new drive gets the directory itself as its root, so there are no components below it.
      if (drive == 0 || !MapDrive(static_cast<char>('A' + drive - 1), resolved->host))
        return Fail(IoResult::PathNotFound);
      resolved->drive = drive;
      resolved->components.clear();
    }
    state.currentDrive = resolved->drive;
  }
  state.drives[resolved->drive].current = std::move(resolved->components);
  return Succeed();
}

bool MakeDirectory(std::string_view path) {
  State& state = Dos();
  // A drive's root may not exist yet (C: before the first installation).
  const std::string_view name = CutAtNul(path);
  int drive = state.currentDrive;
  // A first character that is not a letter gives a number outside 1 to 26, which DriveMapped turns
  // down.
  if (name.size() >= 2 && name[1] == ':') drive = AsciiUpper(name[0]) - 'A' + 1;
  if (!name.empty() && name.front() != '/' && DriveMapped(drive) &&
      !IsDirectory(state.drives[drive].root)) {
    std::error_code error;
    fs::create_directories(state.drives[drive].root, error);
  }
  const auto resolved = Resolve(name, true);
  if (!resolved) return false;
  if (resolved->exists) return Fail(IoResult::AccessDenied);
  // The host's umask takes its bits out of 0777.
  if (::mkdir(resolved->host.c_str(), 0777) != 0) return Fail(FromErrno(errno));
  return Succeed();
}

std::optional<fs::path> HostPath(std::string_view name) {
  auto resolved = Resolve(name, true);
  if (!resolved) return std::nullopt;
  Succeed();
  return resolved->host;
}

void UnmapAllDrives() {
  State& state = Raw();
  // Counts as set up from here on, so a table filled by hand is not replaced from the environment
  // at the next call.
  state.initialised = true;
  for (Drive& drive : state.drives) drive = Drive{};
  state.currentDrive = 0;
}

bool MapDrive(char letter, const fs::path& hostRoot) {
  State& state = Raw();
  state.initialised = true;
  const char upper = AsciiUpper(letter);
  if (upper < 'A' || upper > 'Z' || hostRoot.empty()) return Fail(IoResult::InvalidDrive);
  const int drive = upper - 'A' + 1;
  // Mapping a letter again puts its current directory back to the root. The root need not exist
  // yet.
  state.drives[drive] = Drive{true, Normalised(hostRoot), {}};
  // The first drive mapped becomes current, so names without a letter work at once.
  if (state.currentDrive == 0) state.currentDrive = drive;
  return Succeed();
}

void InitialiseDrives() {
  UnmapAllDrives();
  for (char letter = 'A'; letter <= 'Z'; ++letter) {
    const std::string variable = std::string("PONDERA_DRIVE_") + letter;
    const char* value = std::getenv(variable.c_str());
    // A variable that is set but empty counts as not set.
    if (value != nullptr && *value != '\0') MapDrive(letter, value);
  }
  if (!DriveMapped(3)) {
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] == '/') MapDrive('C', fs::path(home) / "pondera");
  }

  std::error_code error;
  const fs::path working = Normalised(fs::current_path(error));
  State& state = Raw();
  std::vector<std::string> components;
  // A working directory inside a mapped drive becomes that drive's current directory. Otherwise it
  // becomes the root of a new one: C: if that is still free, else the first free letter from D:
  // on.
  int drive = error ? 0 : DriveHolding(working, &components);
  if (drive == 0 && !error) {
    drive = DriveMapped(3) ? FirstFreeDrive() : 3;
    if (drive != 0) MapDrive(static_cast<char>('A' + drive - 1), working);
    components.clear();
  }
  if (drive != 0) {
    state.currentDrive = drive;
    state.drives[drive].current = std::move(components);
  }
  // Clears failures that mapping may have left, so the program starts with an Ok result.
  Succeed();
}

}  // namespace pn::dos
