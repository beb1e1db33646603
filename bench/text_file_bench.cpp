// The file side: reading a help page or menu file line by line, listing the
// data directory for the model picker, and opening a name whose case differs
// from the host's (the case-folding scan).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/dos.h"
#include "ui/text_file.h"

namespace {

namespace fs = std::filesystem;

// A temporary directory as drive C: for the length of one benchmark.
class BenchDrive {
 public:
  BenchDrive() {
    std::string pattern = (fs::temp_directory_path() / "pondera-bench-XXXXXX").string();
    root_ = mkdtemp(pattern.data()) != nullptr ? fs::path(pattern) : fs::temp_directory_path();
    pn::dos::UnmapAllDrives();
    pn::dos::MapDrive('C', root_);
  }
  ~BenchDrive() {
    std::error_code error;
    fs::remove_all(root_, error);
    pn::dos::InitialiseDrives();
  }
  void Write(const std::string& name, const std::string& bytes) const {
    std::ofstream(root_ / name, std::ios::binary) << bytes;
  }

 private:
  fs::path root_;
};

// "m12.pnm" and the like (built by appending: GCC 12 warns falsely on "m" + std::string).
std::string Numbered(const char* prefix, int number, const char* extension) {
  std::string name = prefix;
  name += std::to_string(number);
  name += extension;
  return name;
}

void BM_ReadLine(benchmark::State& state) {
  BenchDrive drive;
  const int lines = static_cast<int>(state.range(0));
  std::string bytes;
  for (int i = 0; i < lines; ++i) bytes += std::string(78, 'a' + i % 26) + "\r\n";
  drive.Write("page.doc", bytes);
  char line[256];
  for (auto _ : state) {
    pn::TextFile file;
    pn::OpenText(file, "PAGE.DOC");
    int count = 0;
    while (pn::ReadLine(file, line)) ++count;
    pn::CloseText(file);
    benchmark::DoNotOptimize(count);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes.size()));
}
BENCHMARK(BM_ReadLine)->Arg(100)->Arg(10000);

void BM_SearchModels(benchmark::State& state) {
  BenchDrive drive;
  const int files = static_cast<int>(state.range(0));
  for (int i = 0; i < files; ++i) {
    drive.Write(Numbered("m", i, ".pnm"), "");
    drive.Write(Numbered("n", i, ".txt"), "");
  }
  for (auto _ : state) {
    pn::dos::DirectorySearch search;
    int found = 0;
    for (bool more = pn::dos::FindFirst("*.PNM", 0, search); more; more = pn::dos::FindNext(search))
      ++found;
    benchmark::DoNotOptimize(found);
  }
}
BENCHMARK(BM_SearchModels)->Arg(10)->Arg(1000);

void BM_OpenCaseFolded(benchmark::State& state) {
  BenchDrive drive;
  const int files = static_cast<int>(state.range(0));
  for (int i = 0; i < files; ++i) drive.Write(Numbered("m", i, ".pnm"), "x");
  const std::string name = Numbered("M", files / 2, ".PNM");
  for (auto _ : state) {
    pn::dos::ScopedFile file(pn::dos::OpenForReading(name));
    benchmark::DoNotOptimize(file.IsOpen());
  }
}
BENCHMARK(BM_OpenCaseFolded)->Arg(10)->Arg(1000);

}  // namespace
