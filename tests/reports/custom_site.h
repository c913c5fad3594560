// A demo site for the custom report tests: the whole program installed on
// the small demo site, the print templates in the program folder, and
// helpers that store reports, answer the prompts and read the grid.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/frmDateRange.h"
#include "core/frmPrint.h"
#include "core/frmSelItem.h"
#include "core/pickers.h"
#include "core/print_page.h"
#include "core/print_templates.h"
#include "core/registry.h"
#include "jet/database.h"
#include "reports/custom_reports.h"
#include "reports/frmOutput.h"
#include "reports/frmSelInput.h"
#include "support/demo_program.h"
#include "support/workstations.h"
#include "vb/strings.h"

namespace custom_test {

using Grid = std::vector<std::vector<std::string>>;

inline constexpr const char* kFailBox = "There is a problem with your SQL statement.";

struct CustomSite : test::DemoProgramFixture {
  explicit CustomSite(test::SiteOptions options = {}) : DemoProgramFixture(std::move(options)) {
    core::WriteProgramTemplates(p().AppFolder);
    p().Get<core::PrintClock>().wait = [](int) {};
    p().Get<core::Registry>().UseFile(site.root() / "config" / "registry.ini");
  }
  ~CustomSite() { jet::CloseAllCached(); }

  jet::Database Tasks() { return jet::Database(site.qtasks().string()); }
  jet::Database History() { return jet::Database(site.qwoc().string()); }

  // Stores a report as the editor does (apostrophes as "~").
  void Store(const std::string& title, const std::string& sql, const std::string& level = "0") {
    Tasks().Execute(
        "Insert into Reports (RepTitle, RepSQL, MinAccess) values (?, ?, ?)",
        {vb::Variant(title), vb::Variant(vb::Replace(sql, "'", "~")), vb::Variant(level)});
  }
  long Count(jet::Database db, const std::string& sql) {
    return vb::CLng(db.OpenRecordset(sql).Value(0));
  }
  // A text of the demo site's history: the first value of `sql`.
  std::string First(jet::Database db, const std::string& sql) {
    return vb::CStr(db.OpenRecordset(sql).Value(0));
  }

  core::Pickers& answers() { return p().Get<core::Pickers>(); }
  void AnswerItem(const std::string& item) {
    driver.OnModalOnce<frmSelItem>([this, item](frmSelItem& w) {
      answers().SelOK = item.empty() ? " " : "x";
      answers().SelType = item.empty() ? " " : "EQUIPMENT";
      answers().SelValue = item.empty() ? " " : item;
      ui::Unload(w);
    });
  }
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
  // Types `value` into "Variable Input" and continues ("" cancels).
  void AnswerInput(const std::string& value) {
    driver.OnModalOnce<frmSelInput>([value](frmSelInput& w) {
      if (value.empty()) return w.Command15_Click();
      w.Text1.SetText(value);
      w.Command3_Click();
    });
  }

  bool Run(const std::string& title, reports::CustomRunner runner = reports::CustomRunner::User) {
    return reports::RunCustom(p(), title, runner);
  }
  // The grid's cells, rows from 0 (the field names), columns from 1.
  Grid Cells() {
    frmOutput& out = p().Form<frmOutput>();
    Grid g;
    for (long r = 0; r < out.MFG1.Rows(); ++r) {
      g.emplace_back();
      for (long c = 1; c < out.MFG1.Cols(); ++c) g.back().push_back(out.MFG1.TextMatrix(r, c));
    }
    return g;
  }
};

// A custom-report site on a workstation that reads and writes dates month
// first or day first, the program and the site's settings told which.
struct CustomSiteOnWorkstation {
  explicit CustomSiteOnWorkstation(bool monthFirst) {
    if (!monthFirst) dayFirst.emplace();
    site.emplace(monthFirst
                     ? test::SiteOptions{}
                     : test::SiteOptions{.shortDateFormat = "dd/MM/yyyy", .dateFmt = "DD/MM/YYYY"});
    site->p().MonthFirst = monthFirst;
  }
  std::optional<test::DayFirstWorkstation> dayFirst;
  std::optional<CustomSite> site;  // gone before the workstation's order
};

}  // namespace custom_test
