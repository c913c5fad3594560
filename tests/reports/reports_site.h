// A site for the report tests: upgraded databases, the whole program
// installed, the print templates in the program folder, the print clock
// not waited, the registry in the site's folder; and helpers that act as
// the user in the reports window and answer the pickers.
#pragma once

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "core/frmDateRange.h"
#include "core/frmPrint.h"
#include "core/frmRepDisplay.h"
#include "core/frmSelItem.h"
#include "core/main_command_hooks.h"
#include "core/pickers.h"
#include "core/print_templates.h"
#include "core/registry.h"
#include "jet/database.h"
#include "program/install_all.h"
#include "reports/frmReports.h"
#include "reports/run.h"
#include "reports/runner.h"
#include "support/rows.h"
#include "support/upgraded_site.h"

namespace reports_test {

using Strings = std::vector<std::string>;

inline std::string ReadFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

struct ReportsSite : test::UpgradedProgramFixture {
  explicit ReportsSite(test::SiteOptions options = {})
      : UpgradedProgramFixture(std::move(options)) {
    InstallAll(p());
    core::WriteProgramTemplates(p().AppFolder);
    p().Get<core::PrintClock>().wait = [](int) {};
    p().Get<core::Registry>().UseFile(site.root() / "config" / "registry.ini");
  }
  ~ReportsSite() { jet::CloseAllCached(); }

  std::filesystem::path App(const std::string& file) {
    return std::filesystem::path(p().AppFolder) / file;
  }
  core::Pickers& answers() { return p().Get<core::Pickers>(); }

  // The item picker answers `type` and `item`, or is cancelled ("" item).
  void AnswerItem(const std::string& type, const std::string& item) {
    driver.OnModalOnce<frmSelItem>([this, type, item](frmSelItem& w) {
      answers().SelOK = item.empty() ? " " : "x";
      answers().SelType = item.empty() ? " " : type;
      answers().SelValue = item.empty() ? " " : item;
      ui::Unload(w);
    });
  }
  // The range picker answers two dates as the workstation writes them, or
  // is cancelled ("" from).
  void AnswerRange(const std::string& from, const std::string& to) {
    driver.OnModalOnce<frmDateRange>([this, from, to](frmDateRange& w) {
      answers().SelOK = from.empty() ? " " : "x";
      if (!from.empty()) {
        answers().SelFromDate = from;
        answers().SelToDate = to;
      }
      ui::Unload(w);
    });
  }

  // Opens the reports window as the main window's command does and runs
  // `act` in it while it shows; closes it after.
  void InReports(const std::function<void(frmReports&)>& act) {
    driver.OnModalOnce<frmReports>([&](frmReports& f) {
      act(f);
      f.Command2_Click();
    });
    p().Get<core::MainCommandHooks>().showReports();
  }
  // Selects an entry ("_41") or a group ("N2") and presses Run.
  static void Run(frmReports& f, const std::string& key) {
    f.TV1.SetSelectedItem(f.TV1.Nodes.Item(key));
    f.Command4_Click();
  }
};

// The lines of the viewer when it shows; closes it.
struct ViewerCapture {
  Strings lines;
  int shown = 0;
  int state = -1;
  int extent = 0;
  void Arm(ui::TestDriver& driver) {
    driver.OnModalOnce<frmRepDisplay>([this](frmRepDisplay& v) {
      ++shown;
      lines.clear();
      for (int i = 0; i < v.List1.ListCount(); ++i) lines.push_back(v.List1.List(i));
      state = v.WindowState();
      extent = v.List1.HorizontalExtent();
      v.Command2_Click();
    });
  }
};

}  // namespace reports_test
