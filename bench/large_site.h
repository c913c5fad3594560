// The large demo site (50,000 open orders) with the program started on it,
// shared by the benchmarks. The site is made on the first run (about half a
// minute) and kept for the next ones: in $PALVERON_BENCH_SITE, else
// palveron-bench-large-demo in the temporary folder.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "admin/demo.h"
#include "core/clsMain.h"
#include "core/frmMain.h"
#include "core/program.h"
#include "core/startup.h"
#include "host/demo_site.h"
#include "program/install_all.h"
#include "ui/headless_driver.h"

namespace bench {

namespace fs = std::filesystem;

inline fs::path SiteFolder() {
  if (const char* dir = std::getenv("PALVERON_BENCH_SITE"); dir && *dir) return dir;
  return fs::temp_directory_path() / "palveron-bench-large-demo";
}

// The started program on the large site, made once per run.
struct Site {
  Site() {
    const fs::path folder = SiteFolder();
    if (!host::DemoSiteExists(folder)) admin::MakeDemoSite(folder, host::DemoSize::Large);
    driver.SetFailureHandler([](const std::string& m) { std::fprintf(stderr, "%s\n", m.c_str()); });
    core::Program::Config config;
    config.driver = &driver;
    config.profile =
        std::make_shared<host::HostProfile>(host::LoadHostProfile(host::DemoProfilePath(folder)));
    config.appFolder = folder / "app";
    program = std::make_unique<core::Program>(std::move(config));
    core::Program& p = *program;
    core::TakeProfile(p, p.Profile());
    p.Get<core::StartUpState>().instanceLockFile = folder / "bench-instance.lock";
    InstallAll(p);
    core::clsMain(p).M_Execute();
    driver.AdvanceTime(10);
    qtasks = (folder / "data" / "QTASKS.MDB").string();
    qwoc = (folder / "data" / "QWOC.MDB").string();
    equipment = (folder / "addindata" / "Equipment" / "qEInfo.mdb").string();
    inventory = (folder / "addindata" / "Inventory" / "qInvm.mdb").string();
  }
  core::Program& p() { return *program; }
  frmMain& main() { return program->Form<frmMain>(); }

  ui::HeadlessDriver driver;
  std::unique_ptr<core::Program> program;
  std::string qtasks, qwoc, equipment, inventory;
};

inline Site& TheSite() {
  static Site site;
  return site;
}

}  // namespace bench
