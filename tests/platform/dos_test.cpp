#include "platform/dos.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include <new>
#include <optional>
#include <string>
#include <vector>

#include "platform/signals.h"
#include "support/temp_drive.h"

namespace pn::dos {
namespace {

namespace fs = std::filesystem;
using pn::testing::TempDrive;

// The whole content of a file read through the layer; nullopt when it does not open.
std::optional<std::string> ReadAll(std::string_view name) {
  const auto handle = OpenForReading(name);
  if (!handle) return std::nullopt;
  std::string content;
  std::byte chunk[7];  // small, so that several blocks are read
  std::size_t got = 0;
  while (ReadBlock(*handle, chunk, got) && got > 0)
    content.append(reinterpret_cast<const char*>(chunk), got);
  EXPECT_TRUE(CloseFile(*handle));
  return content;
}

std::vector<std::string> Search(std::string_view pattern, std::uint8_t attributes = 0) {
  std::vector<std::string> names;
  DirectorySearch search;
  for (bool more = FindFirst(pattern, attributes, search); more; more = FindNext(search))
    names.push_back(search.found.name);
  return names;
}

class DosTest : public ::testing::Test {
 protected:
  void SetUp() override {
    drive.WriteFile("pn/data/car.pnm", "car");
    drive.WriteFile("pn/PNL.men", "menu");
    drive.WriteFile("top.txt", "top");
  }
  void TearDown() override { EXPECT_EQ(OpenFileCount(), 0); }
  TempDrive drive;
};

TEST_F(DosTest, NamesResolveCaseFoldedWithinTheDrive) {
  ASSERT_TRUE(ChangeDirectory("\\PN\\DATA"));
  struct Case {
    const char* name;
    const char* content;  // nullptr: must not open
    IoResult result;
  } cases[] = {
      {"CAR.PNM", "car", IoResult::Ok},
      {"c:/pn/data/Car.Pnm", "car", IoResult::Ok},
      {"C:\\PN\\.\\DATA\\..\\DATA\\CAR.PNM", "car", IoResult::Ok},
      {"..\\PNL.MEN", "menu", IoResult::Ok},
      {"\\TOP.TXT", "top", IoResult::Ok},
      {"C:..\\..\\top.txt", "top", IoResult::Ok},
      {"MISSING.PNM", nullptr, IoResult::FileNotFound},
      {"\\NOWHERE\\CAR.PNM", nullptr, IoResult::PathNotFound},
      {"\\TOP.TXT\\CAR.PNM", nullptr, IoResult::PathNotFound},
      {"..\\..\\..\\top.txt", nullptr, IoResult::PathNotFound},
      {"C:\\..\\..\\etc\\passwd", nullptr, IoResult::PathNotFound},
      {"Q:\\CAR.PNM", nullptr, IoResult::PathNotFound},
      {"", nullptr, IoResult::PathNotFound},
      {"\\PN\\DATA", nullptr, IoResult::AccessDenied},  // a directory
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto content = ReadAll(c.name);
    if (c.content != nullptr) {
      ASSERT_TRUE(content.has_value());
      EXPECT_EQ(*content, c.content);
    } else {
      EXPECT_FALSE(content.has_value());
      EXPECT_EQ(LastIoResult(), c.result);
    }
  }
  // A name handed in as a whole character array ends at its NUL.
  const char buffer[13] = "CAR.PNM";
  EXPECT_EQ(ReadAll(std::string_view(buffer, sizeof buffer)), "car");
}

TEST_F(DosTest, ExactNameWinsOverCaseVariants) {
  drive.WriteFile("NOTE.TXT", "upper");
  drive.WriteFile("note.txt", "lower");
  drive.WriteFile("Note.txt", "mixed");
  EXPECT_EQ(ReadAll("note.txt"), "lower");
  EXPECT_EQ(ReadAll("Note.txt"), "mixed");
  EXPECT_EQ(ReadAll("nOTE.TXT"), "upper");  // no exact match: first in byte order
  EXPECT_EQ(Search("NOTE.*"), std::vector<std::string>{"NOTE.TXT"});
}

TEST_F(DosTest, DirectorySearchSeesDosNamesOnly) {
  drive.WriteFile("m/model.pnm", "12345");
  drive.WriteFile("m/CAR.PNM", "");
  drive.WriteFile("m/bar.pnm", "");
  drive.WriteFile("m/averylongname.pnm", "");
  drive.WriteFile("m/a b.pnm", "");
  drive.WriteFile("m/two.dots.pnm", "");
  drive.WriteFile("m/.hidden", "");
  drive.WriteFile("m/readme", "");
  drive.WriteFile("m/old.pnmx", "");
  fs::create_directory(drive.root() / "m" / "sub");
  ASSERT_TRUE(ChangeDirectory("\\M"));

  EXPECT_EQ(Search("*.PNM"), (std::vector<std::string>{"BAR.PNM", "CAR.PNM", "MODEL.PNM"}));
  EXPECT_EQ(Search("*.pnm"), Search("*.PNM"));
  EXPECT_EQ(Search("?AR.*"), (std::vector<std::string>{"BAR.PNM", "CAR.PNM"}));
  EXPECT_EQ(Search("*"), std::vector<std::string>{"README"});
  EXPECT_EQ(Search("*", kAttributeDirectory), (std::vector<std::string>{"README", "SUB"}));
  EXPECT_EQ(Search("*.*").size(), 4u);
  EXPECT_EQ(Search("C:\\M\\MODEL.PNM"), std::vector<std::string>{"MODEL.PNM"});
  EXPECT_EQ(Search("C:*.PNM").size(), 3u);
  EXPECT_EQ(Search("\\*.TXT"), std::vector<std::string>{"TOP.TXT"});

  DirectorySearch search;
  ASSERT_TRUE(FindFirst("MODEL.*", 0, search));
  EXPECT_EQ(search.found.size, 5u);
  EXPECT_EQ(search.found.attributes, 0);
  EXPECT_FALSE(FindNext(search));
  EXPECT_EQ(LastIoResult(), IoResult::NoMoreFiles);
  ASSERT_TRUE(FindFirst("SUB", kAttributeDirectory, search));
  EXPECT_EQ(search.found.attributes, kAttributeDirectory);

  EXPECT_FALSE(FindFirst("*.XYZ", 0, search));
  EXPECT_EQ(LastIoResult(), IoResult::FileNotFound);
  EXPECT_FALSE(FindFirst("\\NOWHERE\\*.*", 0, search));
  EXPECT_EQ(LastIoResult(), IoResult::PathNotFound);
  EXPECT_FALSE(FindFirst("..\\..\\*.*", 0, search));
}

TEST_F(DosTest, FilesWriteReadAppendAndClose) {
  const auto created = CreateFile("NEW.TXT");
  ASSERT_TRUE(created.has_value());
  EXPECT_GE(*created, 5);
  const std::string text = "hello";
  EXPECT_TRUE(WriteBlock(*created, std::as_bytes(std::span(text))));
  EXPECT_TRUE(CloseFile(*created));
  EXPECT_EQ(drive.ReadFile("NEW.TXT"), "hello");

  const auto appended = OpenForAppending("new.txt");
  ASSERT_TRUE(appended.has_value());
  EXPECT_TRUE(WriteBlock(*appended, std::as_bytes(std::span(text))));
  EXPECT_TRUE(CloseFile(*appended));
  EXPECT_EQ(drive.ReadFile("NEW.TXT"), "hellohello");

  // Creating over an existing file (in another case) empties that file.
  const auto again = CreateFile("New.Txt");
  ASSERT_TRUE(again.has_value());
  EXPECT_TRUE(CloseFile(*again));
  EXPECT_EQ(drive.ReadFile("NEW.TXT"), "");
  EXPECT_FALSE(fs::exists(drive.root() / "New.Txt"));

  EXPECT_FALSE(CreateFile("\\NOWHERE\\X.TXT").has_value());
  EXPECT_EQ(LastIoResult(), IoResult::PathNotFound);
  EXPECT_FALSE(CreateFile("\\PN").has_value());  // a directory

  // A handle that is not open, or closed already, is refused.
  std::byte byte[1];
  std::size_t got = 7;
  EXPECT_FALSE(ReadBlock(99, byte, got));
  EXPECT_EQ(got, 0u);
  EXPECT_EQ(LastIoResult(), IoResult::InvalidHandle);
  EXPECT_FALSE(CloseFile(*created));
  EXPECT_FALSE(CloseFile(-1));

  // Writing to a file opened for reading fails.
  const auto reading = OpenForReading("TOP.TXT");
  ASSERT_TRUE(reading.has_value());
  EXPECT_FALSE(WriteBlock(*reading, std::as_bytes(std::span(text))));
  EXPECT_TRUE(CloseFile(*reading));
}

TEST_F(DosTest, OpenFilesAreLimitedAndHandlesReused) {
  std::vector<int> handles;
  for (int i = 0; i < kMaxOpenFiles; ++i) {
    const auto handle = OpenForReading("TOP.TXT");
    ASSERT_TRUE(handle.has_value());
    handles.push_back(*handle);
  }
  EXPECT_FALSE(OpenForReading("TOP.TXT").has_value());
  EXPECT_EQ(LastIoResult(), IoResult::TooManyOpenFiles);
  EXPECT_TRUE(CloseFile(handles[3]));
  const auto reused = OpenForReading("TOP.TXT");
  ASSERT_TRUE(reused.has_value());
  EXPECT_EQ(*reused, handles[3]);
  handles[3] = *reused;
  for (int handle : handles) EXPECT_TRUE(CloseFile(handle));
}

TEST_F(DosTest, ScopedFileClosesOnEveryWayOut) {
  std::byte three[3];
  std::byte four[4];
  {
    ScopedFile file(OpenForReading("TOP.TXT"));
    ASSERT_TRUE(file.IsOpen());
    EXPECT_EQ(OpenFileCount(), 1);
    EXPECT_TRUE(file.ReadExactly(three));
  }
  EXPECT_EQ(OpenFileCount(), 0);
  ScopedFile file(OpenForReading("TOP.TXT"));
  EXPECT_FALSE(file.ReadExactly(four));  // the file holds only three bytes
  EXPECT_TRUE(file.Close());
  EXPECT_FALSE(file.Close());
  ScopedFile missing(OpenForReading("NONE.TXT"));
  EXPECT_FALSE(missing.IsOpen());
  EXPECT_FALSE(missing.ReadExactly(three));
}

TEST_F(DosTest, EraseRemovesOnlyAWritableFile) {
  EXPECT_TRUE(EraseFile("\\PN\\DATA\\CAR.PNM"));
  EXPECT_FALSE(fs::exists(drive.root() / "pn/data/car.pnm"));
  EXPECT_FALSE(EraseFile("\\PN\\DATA\\CAR.PNM"));
  EXPECT_EQ(LastIoResult(), IoResult::FileNotFound);

  fs::permissions(drive.root() / "top.txt", fs::perms::owner_read);
  DirectorySearch search;
  ASSERT_TRUE(FindFirst("TOP.TXT", 0, search));
  EXPECT_EQ(search.found.attributes, kAttributeReadOnly);
  EXPECT_FALSE(EraseFile("TOP.TXT"));
  EXPECT_EQ(LastIoResult(), IoResult::AccessDenied);
  EXPECT_TRUE(fs::exists(drive.root() / "top.txt"));

  EXPECT_FALSE(EraseFile("\\PN\\DATA"));
  EXPECT_TRUE(fs::is_directory(drive.root() / "pn/data"));
  EXPECT_FALSE(EraseFile("..\\top.txt"));
}

TEST_F(DosTest, DrivesAndCurrentDirectories) {
  TempDrive other('D');  // replaces the table: map C: again beside it
  ASSERT_TRUE(MapDrive('C', drive.root()));
  EXPECT_EQ(CurrentDrive(), 4);
  EXPECT_EQ(DriveCount(), 4);
  EXPECT_EQ(SelectDrive(3), 4);
  EXPECT_EQ(CurrentDrive(), 3);
  EXPECT_EQ(SelectDrive(1), 4);  // A: is not mapped
  EXPECT_EQ(LastIoResult(), IoResult::InvalidDrive);
  EXPECT_EQ(CurrentDrive(), 3);

  EXPECT_EQ(CurrentDirectory(0), "\\");
  ASSERT_TRUE(ChangeDirectory("pn\\data"));
  EXPECT_EQ(CurrentDirectory(3), "\\pn\\data");  // the host's own names
  EXPECT_TRUE(ChangeDirectory(".."));
  EXPECT_EQ(CurrentDirectory(0), "\\pn");
  EXPECT_FALSE(ChangeDirectory("..\\.."));
  EXPECT_FALSE(ChangeDirectory("PNL.MEN"));
  EXPECT_FALSE(ChangeDirectory(""));
  EXPECT_EQ(CurrentDirectory(0), "\\pn");

  // A drive's own directory changes without making it current.
  other.WriteFile("x/f.txt", "");
  EXPECT_TRUE(ChangeDirectory("D:\\X"));
  EXPECT_EQ(CurrentDrive(), 3);
  EXPECT_EQ(CurrentDirectory(4), "\\x");
  EXPECT_EQ(CurrentDirectory(5), "");

  EXPECT_TRUE(MakeDirectory("NEWDIR"));
  EXPECT_TRUE(fs::is_directory(drive.root() / "pn/NEWDIR"));
  EXPECT_FALSE(MakeDirectory("newdir"));
  EXPECT_FALSE(MakeDirectory("\\NOWHERE\\SUB"));
  EXPECT_FALSE(MakeDirectory("..\\..\\escape"));
  EXPECT_FALSE(MakeDirectory("\\"));
}

TEST_F(DosTest, HostPathsMapExplicitly) {
  TempDrive outside('Z');  // only to get a second host directory
  const fs::path models = outside.root();
  outside.WriteFile("m.pnm", "m");
  UnmapAllDrives();
  ASSERT_TRUE(MapDrive('C', drive.root()));

  // A host directory inside a drive makes that drive and directory current.
  ASSERT_TRUE(ChangeDirectory((drive.root() / "pn" / "data").string()));
  EXPECT_EQ(CurrentDrive(), 3);
  EXPECT_EQ(CurrentDirectory(0), "\\pn\\data");

  // Outside every drive it becomes the root of the first free drive, once.
  ASSERT_TRUE(ChangeDirectory(models.string() + "/"));
  EXPECT_EQ(CurrentDrive(), 4);
  EXPECT_EQ(CurrentDirectory(0), "\\");
  EXPECT_EQ(Search("*.PNM"), std::vector<std::string>{"M.PNM"});
  EXPECT_EQ(SelectDrive(3), 4);
  ASSERT_TRUE(ChangeDirectory(models.string()));
  EXPECT_EQ(CurrentDrive(), 4);
  EXPECT_EQ(DriveCount(), 4);

  EXPECT_EQ(ReadAll((models / "m.pnm").string()), "m");
  EXPECT_FALSE(ChangeDirectory((models / "missing").string()));
  EXPECT_EQ(DriveCount(), 4);
  EXPECT_EQ(HostPath("C:\\PN\\DATA\\NEW.PNM"), drive.root() / "pn" / "data" / "NEW.PNM");
}

TEST_F(DosTest, NeitherLinksOutOfTheDriveNorNonRegularFilesOpen) {
  const fs::path outside = fs::temp_directory_path() / ("pn-outside-" + std::to_string(::getpid()));
  fs::create_directories(outside);
  {
    std::FILE* f = std::fopen((outside / "secret.txt").c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fputs("x", f);
    std::fclose(f);
  }
  fs::create_directory_symlink(outside, drive.root() / "out");
  fs::create_symlink(outside / "secret.txt", drive.root() / "link.txt");
  ASSERT_EQ(::mkfifo((drive.root() / "pipe.pnm").c_str(), 0600), 0);

  // Named in other cases and as the host names are written alike.
  for (const char* name :
       {"C:\\OUT\\SECRET.TXT", "C:\\out\\secret.txt", "C:\\LINK.TXT", "C:\\link.txt"}) {
    EXPECT_FALSE(OpenForReading(name)) << name;
    EXPECT_EQ(LastIoResult(), IoResult::AccessDenied) << name;
  }
  EXPECT_FALSE(OpenForReading("C:\\PIPE.PNM"));  // would block for ever if opened plainly
  EXPECT_FALSE(OpenForReading("C:\\pipe.pnm"));
  EXPECT_FALSE(OpenForReading("C:\\out"));  // a directory
  EXPECT_EQ(LastIoResult(), IoResult::AccessDenied);
  EXPECT_EQ(OpenFileCount(), 0);
  // Links that stay inside the drive open, relative or absolute.
  drive.WriteFile("models/in.pnm", "in");
  fs::create_symlink("models/in.pnm", drive.root() / "near.pnm");
  fs::create_symlink(drive.root() / "models" / "in.pnm", drive.root() / "far.pnm");
  for (const char* name : {"C:\\near.pnm", "C:\\far.pnm", "C:\\FAR.PNM"}) {
    ScopedFile file(OpenForReading(name));
    EXPECT_TRUE(file.IsOpen()) << name;
  }
  fs::remove_all(outside);
}

TEST_F(DosTest, AReplacementThroughALinkReplacesWhatTheLinkNamesAndKeepsTheLink) {
  drive.WriteFile("models/REAL.PNM", "old");
  fs::create_symlink("models/REAL.PNM", drive.root() / "LINK.PNM");
  {
    ReplacementFile file("C:\\LINK.PNM");
    ASSERT_TRUE(file.IsOpen());
    const std::string text = "new";
    ASSERT_TRUE(WriteBlock(file.Handle(), std::as_bytes(std::span(text))));
    ASSERT_TRUE(file.Commit());
  }
  EXPECT_TRUE(fs::is_symlink(drive.root() / "LINK.PNM"));
  EXPECT_EQ(drive.ReadFile("models/REAL.PNM"), "new");
}

// The hidden files of replacements in a host directory.
std::vector<std::string> HiddenFiles(const fs::path& directory) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(directory))
    if (entry.path().filename().string().starts_with(".pn-write-"))
      names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// However a replacement ends unfinished (called off, a signal that ends the
// program, an exit, a write past the file-size limit), its hidden file goes
// and the target stays as it was.
TEST_F(DosTest, AnUnfinishedReplacementLeavesNoHiddenFileOnAnyEnding) {
  const fs::path data = drive.root() / "pn" / "data";
  const std::string text(100, 'x');
  // Held where no destructor runs when the program ends, as a save's is in
  // the middle of its work.
  alignas(ReplacementFile) static unsigned char storage[sizeof(ReplacementFile)];
  auto start = [&text] {
    ReplacementFile* file = new (storage) ReplacementFile("C:\\PN\\DATA\\CAR.PNM");
    EXPECT_TRUE(file->IsOpen());
    WriteBlock(file->Handle(), std::as_bytes(std::span(text.data(), 10)));
    return file;
  };
  start()->~ReplacementFile();
  EXPECT_EQ(HiddenFiles(data), std::vector<std::string>{});
  CatchEndingSignals();
  for (int signalNumber : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGUSR1, SIGPIPE, SIGALRM}) {
    EXPECT_EXIT(
        {
          start();
          ::raise(signalNumber);
        },
        ::testing::KilledBySignal(signalNumber), "")
        << signalNumber;
  }
  EXPECT_EXIT(
      {
        start();
        std::exit(3);
      },
      ::testing::ExitedWithCode(3), "");
  // Past the limit the write fails, as on a full disk, and the program goes on.
  EXPECT_EXIT(
      {
        ReplacementFile* file = start();
        rlimit limit;
        limit.rlim_cur = limit.rlim_max = 50;
        ::setrlimit(RLIMIT_FSIZE, &limit);
        const bool written = WriteBlock(file->Handle(), std::as_bytes(std::span(text)));
        const bool failed = !written && LastIoResult() == IoResult::WriteFault;
        file->~ReplacementFile();
        std::exit(failed ? 7 : 1);
      },
      ::testing::ExitedWithCode(7), "");
  EXPECT_EQ(HiddenFiles(data), std::vector<std::string>{});
  EXPECT_EQ(drive.ReadFile("pn/data/car.pnm"), "car");
}

// A hidden file that a program ended without cleanup left (kill -9) is never
// listed, and the next replacement of its target removes it; those of a
// program still running and of other targets stay.
TEST_F(DosTest, LeftoversOfAnEndedProgramGoWithTheNextReplacement) {
  const pid_t ended = ::fork();
  if (ended == 0) ::_exit(0);
  ASSERT_GT(ended, 0);
  ::waitpid(ended, nullptr, 0);
  const std::string dead = std::to_string(ended);
  const std::string running = std::to_string(::getppid());
  const std::vector<std::string> left = {
      ".pn-write-car.pnm." + dead + ".a1b2c3",
      ".pn-write-car.pnm." + running + ".d4e5f6",
      ".pn-write-bus.pnm." + dead + ".g7h8i9",
  };
  for (const std::string& name : left) drive.WriteFile("pn/data/" + name, "half");
  EXPECT_EQ(Search("C:\\PN\\DATA\\*.*"), std::vector<std::string>{"CAR.PNM"});
  {
    ReplacementFile file("C:\\PN\\DATA\\CAR.PNM");
    ASSERT_TRUE(file.IsOpen());
    ASSERT_TRUE(file.Commit());
  }
  EXPECT_EQ(HiddenFiles(drive.root() / "pn" / "data"),
            (std::vector<std::string>{left[2], left[1]}));
  EXPECT_EQ(drive.ReadFile("pn/data/car.pnm"), "");
}

TEST(DosDefaults, WorkingDirectoryBecomesTheCurrentPlace) {
  TempDrive c('C');
  c.WriteFile("pn/data/x", "");
  TempDrive elsewhere('E');
  const fs::path start = fs::current_path();
  const char* saved = getenv("PONDERA_DRIVE_C");
  const std::optional<std::string> savedValue =
      saved ? std::optional<std::string>(saved) : std::nullopt;

  setenv("PONDERA_DRIVE_C", c.root().c_str(), 1);
  fs::current_path(c.root() / "pn" / "data");
  InitialiseDrives();
  EXPECT_EQ(CurrentDrive(), 3);
  EXPECT_EQ(CurrentDirectory(0), "\\pn\\data");
  EXPECT_EQ(DriveCount(), 3);

  fs::current_path(elsewhere.root());
  InitialiseDrives();
  EXPECT_EQ(CurrentDrive(), 4);
  EXPECT_EQ(CurrentDirectory(0), "\\");
  EXPECT_EQ(HostPath("C:\\PN"), c.root() / "pn");

  // C: may not exist yet: making a directory on it creates its root.
  const fs::path fresh = c.root() / "fresh";
  setenv("PONDERA_DRIVE_C", fresh.c_str(), 1);
  InitialiseDrives();
  EXPECT_FALSE(ChangeDirectory("C:\\PN"));
  EXPECT_TRUE(MakeDirectory("C:\\PN"));
  EXPECT_TRUE(fs::is_directory(fresh / "PN"));

  fs::current_path(start);
  if (savedValue) setenv("PONDERA_DRIVE_C", savedValue->c_str(), 1);
  else unsetenv("PONDERA_DRIVE_C");
}

}  // namespace
}  // namespace pn::dos
