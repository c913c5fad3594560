// Making a site's host databases: every program test does it once.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "host/host_schema.h"
#include "jet/database.h"

namespace {

// Times a full build of the host databases, giving every pass a numbered folder of its own under
// one temporary root so that none meets files from the pass before. Clean-up waits until the timed
// loop has ended.
void BM_CreateHostDatabases(benchmark::State& state) {
  std::string templ = (std::filesystem::temp_directory_path() / "palveron-bench-XXXXXX");
  // mkdtemp overwrites the X's in place, so templ holds the real folder name only after this call.
  if (!mkdtemp(templ.data())) {
    state.SkipWithError("mkdtemp failed");
    return;
  }
  const std::filesystem::path root = templ;
  int n = 0;
  for (auto _ : state) {
    std::filesystem::path dir = root / std::to_string(n++);
    host::SiteLayout layout;
    layout.dataFolder = dir / "data";
    layout.programFolder = dir / "app";
    layout.backupFolder = dir / "backup";
    layout.userDbFolder = dir / "users";
    layout.siteDbFolder = dir / "sites";
    layout.equipmentFolder = dir / "eq";
    layout.inventoryFolder = dir / "inv";
    layout.contactFolder = dir / "con";
    layout.purchasingFolder = dir / "pur";
    host::CreateHostDatabases(layout);
  }
  // Cached connections go first, before the files beneath them are deleted.
  jet::CloseAllCached();
  std::filesystem::remove_all(root);
}
BENCHMARK(BM_CreateHostDatabases)->Unit(benchmark::kMillisecond);

}  // namespace
