// A site for the start-up tests: an upgraded site with the whole program
// installed (InstallAll), the single-instance lock and the per-user registry
// kept in the site's folder.
#pragma once

#include <string>

#include "core/clsMain.h"
#include "core/registry.h"
#include "core/startup.h"
#include "program/install_all.h"
#include "support/upgraded_site.h"

namespace test {

struct StartSite : UpgradedProgramFixture {
  explicit StartSite(SiteOptions options = {}) : UpgradedProgramFixture(std::move(options)) {
    p().Get<core::StartUpState>().instanceLockFile = LockFile();
    p().Get<core::Registry>().UseFile(site.root() / "config" / "registry.ini");
    InstallAll(p());
  }
  std::filesystem::path LockFile() const { return site.root() / "run" / "instance.lock"; }

  // What the host does: the start member, then the start timer fires.
  void Start(const std::string& alert = {}) {
    core::clsMain m(p());
    if (alert.empty()) {
      m.M_Execute();
    } else {
      m.M_ExecAlert(alert);
    }
    driver.AdvanceTime(10);
  }

  void SetRights(const std::string& sixteen) {
    jet::Params params;
    std::string sets;
    for (int n = 1; n <= 16; ++n) {
      sets += (n > 1 ? ", sysPar" : "sysPar") + std::to_string(n) + " = ?";
      params.push_back(sixteen.substr(n - 1, 1));
    }
    Exec(site.qmparm(), "UPDATE sysP SET " + sets, params);
  }
  void SetKey(const std::string& key, const std::string& value) {
    Exec(site.qmparm(), "DELETE FROM eKeys WHERE Variable = ?", {key});
    Exec(site.qmparm(), "INSERT INTO eKeys (Variable, [Value]) VALUES (?, ?)", {key, value});
  }
  void SetPrefVar(const std::string& name, const std::string& value) {
    Exec(site.qtasks(), "DELETE FROM PrefVar WHERE PrefVar = ?", {name});
    Exec(site.qtasks(), "INSERT INTO PrefVar (PrefVar, PrefVal) VALUES (?, ?)", {name, value});
  }
};

}  // namespace test
