// The program's pictures and print templates brought up to date in its
// folder, as every start does:
//   BM_ProgramFilesInPlace           a start on a folder this program has
//                                    written: the manifests read, every file
//                                    looked for, none drawn or read
//   BM_ProgramFilesInPlace_Baseline  every file looked for, and nothing
//                                    else
//   BM_ProgramFilesRedrawn           the first start of a program whose
//                                    drawings changed: every picture drawn
//                                    and compared with its file (shown, no
//                                    target)
// Target: in place at most 3x its baseline (Release build).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

#include "core/pictures.h"
#include "core/print_templates.h"
#include "jet/path.h"

namespace {

namespace fs = std::filesystem;

class Folder {
 public:
  Folder() {
    std::string name = (fs::temp_directory_path() / "palveron-bench-files-XXXXXX").string();
    if (!mkdtemp(name.data())) throw std::runtime_error("mkdtemp failed");
    path_ = name;
    core::WriteProgramPictures(path_);
    core::WriteProgramTemplates(path_);
  }
  ~Folder() {
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

void BM_ProgramFilesInPlace(benchmark::State& state) {
  Folder folder;
  for (auto _ : state) {
    benchmark::DoNotOptimize(core::WriteProgramPictures(folder.path()));
    benchmark::DoNotOptimize(core::WriteProgramTemplates(folder.path()));
  }
}
BENCHMARK(BM_ProgramFilesInPlace);

void BM_ProgramFilesInPlace_Baseline(benchmark::State& state) {
  Folder folder;
  for (auto _ : state) {
    for (const std::string& name : core::ProgramPictureFiles())
      benchmark::DoNotOptimize(fs::exists(folder.path() / name));
    for (const core::EmbeddedFile& f : core::ProgramTemplateFiles())
      benchmark::DoNotOptimize(jet::FindPath((folder.path() / f.name).string()));
  }
}
BENCHMARK(BM_ProgramFilesInPlace_Baseline);

void BM_ProgramFilesRedrawn(benchmark::State& state) {
  Folder folder;
  const fs::path manifest = folder.path() / core::kPicturesManifest;
  for (auto _ : state) {
    state.PauseTiming();
    // The manifest as a program with other drawings left it.
    std::ifstream in(manifest);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    in.close();
    const size_t at = text.find("version ");
    text.replace(at + 8, text.find('\n', at) - at - 8, "earlier");
    std::ofstream(manifest) << text;
    state.ResumeTiming();
    benchmark::DoNotOptimize(core::WriteProgramPictures(folder.path()));
  }
}
BENCHMARK(BM_ProgramFilesRedrawn)->Unit(benchmark::kMillisecond);

}  // namespace
