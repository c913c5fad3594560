// A site for the predictive window's tests: the whole program installed,
// today fixed at Saturday 15 June 2024, a few equipment items, task types
// and priorities, and an empty history.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/main_command_hooks.h"
#include "jet/database.h"
#include "predictive/frmPredictive.h"
#include "support/rows.h"
#include "support/start_site.h"
#include "ui/testing.h"
#include "vb/datetime.h"

namespace pred_test {

// Fixed so that the dates the tests expect hold on whatever day they run: predictions in March and
// April 2024 lie before it, and the window's default begin date is 06/13/2024, two days earlier.
inline const vb::Date kToday = vb::DateSerial(2024, 6, 15);

// One closed order; a downtime of "NULL" leaves the column Null.
struct Closure {
  // All fields are text, so a test can store what the analysis must pass over, such as the date
  // "13/45/2024" or the downtime "abc". With item and date alone, the order is a PM of priority 1
  // with 60 minutes of downtime.
  std::string item, date, downtime = "60", type = "PM", priority = "1", closeType = "0";
};

// The tables the window reads are emptied before the rows are added, so counts and list order
// depend on this constructor alone. The clock is shared by the whole process, which is why the
// destructor resets it.
struct PredSite : test::StartSite {
  PredSite() {
    vb::SetClock([] { return kToday; });
    p().UserInfo.AccessLevel = "2";
    p().EquipDLOC = site.addInDataFolder("Equipment").string();
    p().InvDLOC = site.addInDataFolder("Inventory").string();
    p().ContactDLOC = site.addInDataFolder("Contacts").string();
    test::Exec(site.qwoc(), "Delete from WOC");
    test::Exec(site.qtasks(), "Delete from tType");
    test::Exec(site.qtasks(), "Delete from tPrior");
    test::Exec(site.qtasks(), "Delete from aGroups");
    test::Exec(site.qtasks(), "Delete from PredGPFilter");
    for (const char* t : {"PM", "REPAIR"}) test::Add(site, test::tType{.TaskType = t});
    for (const char* t : {"1", "2"}) test::Add(site, test::tPrior{.tPrior = t});
    test::Exec(site.addInDataFolder("Equipment") / "qEInfo.mdb", "Delete from Equip");
    test::Exec(site.addInDataFolder("Contacts") / "qMatrix.mdb", "Delete from Listing");
    // PUMP-1 is the start of PUMP-10 and the end of XPUMP-1, so a loose comparison of IDs shows
    // up. The order is not alphabetical, and tests rely on it as the list's order.
    for (const char* id : {"PUMP-1", "PUMP-10", "XPUMP-1", "FAN-2", "FAN-3"})
      test::Add(site, test::Equip{.e_ID = id, .e_Desc = std::string("Desc ") + id});
  }
  ~PredSite() { vb::ResetClock(); }

  // Gives each order its own number, the first being 100001. Downtime goes in as text, so "0" and
  // "abc" are stored as written.
  void Close(const Closure& c) {
    test::Add(site,
              test::WOC{.WONum = std::to_string(++number_),
                        .RoutItem = c.item,
                        .TaskType = c.type,
                        .Priority = c.priority,
                        .CloseType = c.closeType,
                        .CloseDate = c.date,
                        .Downtime = c.downtime == "NULL" ? test::Cell{}
                                                         : test::Cell(vb::Variant(c.downtime))});
  }
  void CloseAll(const std::vector<Closure>& cs) {
    for (const Closure& c : cs) Close(c);
  }

  frmPredictive& Window() { return p().Form<frmPredictive>(); }

  // Opens the window as the main window's button does and acts in it.
  void With(const std::function<void(frmPredictive&)>& use) {
    // The checks in `use` run only if the window opens. Without this flag, a window that never
    // opened would pass every test. The handler has to be registered before showPredictive, which
    // runs it.
    bool shown = false;
    driver.OnModalOnce<frmPredictive>([&](frmPredictive& w) {
      shown = true;
      use(w);
      // `use` may have closed the window itself, so `w` is touched only while the form is still
      // loaded.
      if (p().IfLoaded<frmPredictive>()) ui::Unload(w);
    });
    p().Get<core::MainCommandHooks>().showPredictive();
    EXPECT_TRUE(shown);
  }

  // Every task type and priority chosen, the items given selected.
  frmPredictive& Choose(const std::vector<std::string>& ids) {
    // Clicks the two boxes instead of setting them, so it expects both to be clear. To change the
    // items later, call Select.
    frmPredictive& w = Window();
    ui::testing::Click(w.Check2);
    ui::testing::Click(w.Check3);
    Select(w.List1, ids);
    return w;
  }
  // Makes the selection exactly `ids`, so an empty list clears it. Only rows that differ are set,
  // and an ID not in the list is passed over without an error.
  static void Select(ui::ListBox& list, const std::vector<std::string>& ids) {
    for (int i = 0; i < list.ListCount(); ++i) {
      bool on = false;
      for (const std::string& id : ids) on = on || predictive::EntryId(list.List(i)) == id;
      if (list.Selected(i) != on) list.SetSelected(i, on);
    }
  }
  // Starts below the heading row and gives -1 when the ID has no row, so callers check the result
  // before using it.
  static int RowOf(const ui::FlexGrid& g, const std::string& id) {
    for (long r = 1; r < g.Rows(); ++r)
      if (predictive::EntryId(g.TextMatrix(r, 0)) == id) return static_cast<int>(r);
    return -1;
  }
  // Cells 1 to 8 of a row, joined by "|".
  static std::string Cells(const ui::FlexGrid& g, long r, long last = 8) {
    // An empty row still gives its separators: seven bars for eight blank cells.
    std::string out;
    for (long c = 1; c <= last; ++c) out += (c > 1 ? "|" : "") + g.TextMatrix(r, c);
    return out;
  }

 private:
  int number_ = 100000;
};

}  // namespace pred_test
