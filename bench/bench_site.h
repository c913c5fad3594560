// The large demo site of the benchmarks: made on first use in its folder
// and kept there for later runs, and a program on it with the headless
// driver and the hand-over of the site's profile.
#pragma once

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "admin/demo.h"
#include "core/program.h"
#include "host/demo_site.h"
#include "host/profile.h"
#include "ui/headless_driver.h"

namespace bench {

inline std::unique_ptr<core::Program> DemoSiteProgram(ui::HeadlessDriver& driver,
                                                      const std::filesystem::path& folder) {
  if (!host::DemoSiteExists(folder)) admin::MakeDemoSite(folder, host::DemoSize::Large);
  driver.SetFailureHandler([](const std::string& m) { std::fprintf(stderr, "%s\n", m.c_str()); });
  core::Program::Config config;
  config.driver = &driver;
  config.profile =
      std::make_shared<host::HostProfile>(host::LoadHostProfile(host::DemoProfilePath(folder)));
  config.appFolder = folder / "app";
  auto program = std::make_unique<core::Program>(std::move(config));
  core::TakeProfile(*program, program->Profile());
  return program;
}

}  // namespace bench
