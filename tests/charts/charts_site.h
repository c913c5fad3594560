// A site for the Performance Charts tests: upgraded databases, the whole
// program installed, the chart settings as start-up loads them; rows are
// added per test. The window is driven as a user drives it: a catalogue
// line picked, the prompts answered, Generate clicked.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "charts/catalogue.h"
#include "charts/chart_state.h"
#include "charts/frmCharts.h"
#include "core/chart_hooks.h"
#include "core/frmDateRange.h"
#include "core/frmSelItem.h"
#include "core/frmSelType.h"
#include "core/frmSelUser.h"
#include "core/pickers.h"
#include "core/settings.h"
#include "jet/database.h"
#include "program/install_all.h"
#include "support/rows.h"
#include "support/upgraded_site.h"
#include "ui/testing.h"
#include "vb/datetime.h"

namespace charts_test {

using Strings = std::vector<std::string>;

// Picks the catalogue line of `code` and generates it, as a user does.
inline void GenerateChart(frmCharts& f, int code) {
  const Strings& lines = charts::CatalogueLines();
  for (size_t i = 0; i < lines.size(); ++i) {
    if (charts::ChartCode(charts::CodeText(lines[i])) == code) {
      ui::testing::Pick(f.List1, static_cast<int>(i));
      ui::testing::Click(f.cmdRun);
      return;
    }
  }
  ADD_FAILURE() << "no catalogue line for code " << code;
}

struct ChartsSite : test::UpgradedProgramFixture {
  explicit ChartsSite(test::SiteOptions options = {}) : UpgradedProgramFixture(std::move(options)) {
    InstallAll(p());
    core::Settings& s = p().Get<core::Settings>();
    s.ChartMaxBars = 10;
    s.MemoFontSize = "8";
  }
  ~ChartsSite() { jet::CloseAllCached(); }

  charts::ChartState& chart() { return p().Get<charts::ChartState>(); }
  core::Pickers& answers() { return p().Get<core::Pickers>(); }

  // Opens the window as the charts buttons do (it draws chart 2 at once)
  // and runs `use` while it shows.
  void WithCharts(const std::function<void(frmCharts&)>& use) {
    driver.OnModalOnce<frmCharts>([&use](frmCharts& f) {
      use(f);
      ui::Unload(f);
    });
    p().Get<core::ChartWindowHooks>().showPerformanceCharts();
  }

  // Picks the catalogue line of `code` and generates it.
  void Generate(frmCharts& f, int code) { GenerateChart(f, code); }

  // The next prompts' answers, as their dialogs leave them.
  void AnswerRange(vb::Date from, vb::Date to) {
    driver.OnModalOnce<frmDateRange>([from, to](frmDateRange& d) {
      d.SetStart(from);
      d.SetEnd(to);
      d.Command3_Click();
    });
  }
  void AnswerItem(const std::string& type, const std::string& item) {
    driver.OnModalOnce<frmSelItem>([this, type, item](frmSelItem& w) {
      answers().SelOK = "x";
      answers().SelType = type;
      answers().SelValue = item;
      ui::Unload(w);
    });
  }
  void AnswerTaskType(const std::string& type) {
    driver.OnModalOnce<frmSelType>([this, type](frmSelType& w) {
      answers().SelOK = "x";
      answers().SelValue = type;
      ui::Unload(w);
    });
  }
  void AnswerUser(const std::string& user) {
    driver.OnModalOnce<frmSelUser>([this, user](frmSelUser& w) {
      answers().SelOK = "x";
      answers().SelValue = user;
      ui::Unload(w);
    });
  }
  // Cancels the next dialog of that kind.
  template <class Dialog>
  void Cancel() {
    driver.OnModalOnce<Dialog>([this](Dialog& w) {
      answers().SelOK = " ";
      answers().SelValue = " ";
      answers().SelType = " ";
      ui::Unload(w);
    });
  }
};

// The grid's rows, cells joined by "|".
inline Strings GridRows(const frmCharts& f) {
  Strings rows;
  for (long r = 0; r < f.mg1.Rows(); ++r) {
    std::string row;
    for (long c = 0; c < f.mg1.Cols(); ++c) row += (c ? "|" : "") + f.mg1.TextMatrix(r, c);
    rows.push_back(row);
  }
  return rows;
}

// A chart's series as "label=value", in order.
inline Strings Series(const ui::Chart& c) {
  Strings out;
  for (int s = 1; s <= c.ColumnCount(); ++s) {
    std::string v = std::to_string(c.Value(1, s));
    v.erase(v.find_last_not_of('0') + 1);
    if (!v.empty() && v.back() == '.') v.pop_back();
    out.push_back(c.ColumnLabelAt(s) + "=" + v);
  }
  return out;
}

// Which chart is shown: "bar", "pie", "line", or "none".
inline std::string Shown(const frmCharts& f) {
  if (f.cht1.Visible()) return "bar";
  if (f.cht2.Visible()) return "pie";
  if (f.CHT3.Visible()) return "line";
  return "none";
}

}  // namespace charts_test
