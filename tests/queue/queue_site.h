// A site for the queue's tests: an upgraded site with the whole program
// installed, its clock on Monday 10 March 2025, and the open orders each
// test adds. The workstation's date order is the site's: a day-first site
// also reads dates day first in the runtime, as the program does on such a
// workstation, so a date read without saying how would be read wrongly.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "admin/demo.h"
#include "core/frmMain.h"
#include "core/pictures.h"
#include "core/settings.h"
#include "core/shared.h"
#include "host/demo_site.h"
#include "jet/database.h"
#include "queue/load_queue.h"
#include "queue/views.h"
#include "support/rows.h"
#include "support/start_site.h"
#include "ui/lists.h"
#include "vb/datetime.h"

namespace queue_test {

inline test::SiteOptions DayFirst(test::SiteOptions o = {}) {
  o.shortDateFormat = "d/M/yyyy";
  o.dateFmt = "DD/MM/YYYY";
  return o;
}

struct QueueSite : test::StartSite {
  explicit QueueSite(test::SiteOptions o = {}) : StartSite(o) {
    // The test site has no picture files; the quick buttons and the
    // new-item dot are told by their pictures, so these three are real.
    auto& pictures = p().Get<core::ProgramPictures>().loaded;
    for (const char* file : {core::kPicCheckYes, core::kPicCheckNo, core::kPicNewDot}) {
      pictures[file] = ui::Picture::Blank(8, 8);
    }
    vb::SetShortDateFormat(o.shortDateFormat);
    vb::SetClock([] { return vb::Date{vb::DateSerial(2025, 3, 10).serial + 0.4}; });
  }
  ~QueueSite() {
    vb::ResetClock();
    vb::SetShortDateFormat("M/d/yyyy");
  }

  // An approved open work order unless the row says otherwise.
  void Add(test::OpenWO row) {
    if (!row.ReqApproval) row.ReqApproval = "0";
    test::Add(site, row);
  }

  frmMain& main() { return p().Form<frmMain>(); }
  core::Settings& settings() { return p().Get<core::Settings>(); }
  void Fill() { queue::LoadWOQueue(p()); }

  // The texts of a grid column, rows 1 on.
  std::vector<std::string> Column(int col) {
    std::vector<std::string> texts;
    ui::FlexGrid& g = main().MF1;
    for (long r = 1; r < g.Rows(); ++r) texts.push_back(g.TextMatrix(r, col));
    return texts;
  }
  std::vector<std::string> Numbers() { return Column(0); }

  // The grid's current cell moved to (row, col), for its formatting; the
  // detail pane does not follow.
  ui::FlexGrid& Cell(long row, int col) {
    ui::FlexGrid& g = main().MF1;
    queue::QuietRowChanges quiet(p());
    g.SetRow(row);
    g.SetCol(col);
    return g;
  }
};

using Numbers = std::vector<std::string>;

// Five orders whose values the filters tell apart; Ada Byron (the site's
// user, class MECH) also belongs to HVAC.
inline void AddFilterRows(QueueSite& f) {
  test::Add(f.site, test::uMultiClass{.EmpNo = "0042", .Class = "hvac"});
  f.Add(test::OpenWO{.WONum = "000901",
                     .DueOn = "03/10/2025",
                     .RoutNum = "R0001",
                     .RoutItem = "PUMP-7",
                     .TaskType = "PM",
                     .Project = "O'NEIL YARD",
                     .Priority = "(2) HIGH",
                     .Resp = "0",
                     .Class = "MECH",
                     .AssignTo = "ADA BYRON",
                     .rCat1 = "NORTH",
                     .rCat3 = "DAY",
                     .WorkList = "NIGHTS"});
  f.Add(test::OpenWO{.WONum = "000902",
                     .DueOn = "03/17/2025",
                     .RoutNum = "N/A",
                     .RoutItem = "FAN-1",
                     .TaskType = "OPERATOR'S ROUND",
                     .Project = "PLANT",
                     .Priority = "(3) NORMAL",
                     .Resp = "1",
                     .Class = "ELEC",
                     .Contractor = "O'NEIL ELECTRIC",
                     .rCat1 = "NORTH",
                     .rCat3 = "NIGHT"});
  f.Add(test::OpenWO{.WONum = "000903",
                     .DueOn = "03/09/2025",
                     .RoutNum = "N/A",
                     .RoutItem = "PUMP-7",
                     .TaskType = "REPAIR",
                     .Priority = "(2) HIGH",
                     .Resp = "1",
                     .Class = "HVAC",
                     .AssignTo = "SAM HILL",
                     .Contractor = "ACME",
                     .rCat1 = "SOUTH",
                     .rCat3 = "DAY"});
  f.Add(test::OpenWO{.WONum = "000904",
                     .DueOn = "03/24/2025",
                     .RoutNum = "R0002",
                     .RoutItem = "GEN-2",
                     .TaskType = "PM",
                     .Project = "PLANT",
                     .Priority = "(1) EMERGENCY",
                     .Resp = "0",
                     .Class = "MECH",
                     .AssignTo = "SAM HILL"});
  f.Add(test::OpenWO{.WONum = "000905",
                     .DueOn = "",
                     .RoutNum = "R0003",
                     .RoutItem = "GEN-2",
                     .TaskType = "PM",
                     .Resp = "0"});
}

// The five orders on a started site, listed by number.
inline QueueSite& Started(QueueSite& f) {
  f.SetKey("SFIL1", "SORT WORK ORDERS BY NUMBER");
  AddFilterRows(f);
  f.Start();
  return f;
}

// The entries of a list or combo box.
inline std::vector<std::string> Entries(const ui::ListControl& list) {
  std::vector<std::string> e;
  for (int i = 0; i < list.ListCount(); ++i) e.push_back(list.List(i));
  return e;
}

// The small demo site in a temporary folder, with the program started on
// it as the host starts it, on the real clock.
struct DemoProgram {
  DemoProgram() {
    site = admin::MakeDemoSite(tmp.path() / "demo");
    core::Program::Config config;
    config.driver = &driver;
    config.profile = std::make_shared<host::HostProfile>(host::LoadHostProfile(site.profilePath));
    config.appFolder = site.folder / "app";
    program = std::make_unique<core::Program>(std::move(config));
    core::TakeProfile(p(), p().Profile());
    p().Get<core::StartUpState>().instanceLockFile = tmp.path() / "instance.lock";
    InstallAll(p());
    core::clsMain(p()).M_Execute();
    driver.AdvanceTime(10);
  }
  ~DemoProgram() {
    program.reset();
    jet::CloseAllCached();
  }
  core::Program& p() { return *program; }
  frmMain& main() { return p().Form<frmMain>(); }
  std::filesystem::path qtasks() const { return site.folder / "data" / "QTASKS.MDB"; }
  Numbers Listed() {
    Numbers n;
    for (long r = 1; r < main().MF1.Rows(); ++r) n.push_back(main().MF1.TextMatrix(r, 0));
    return n;
  }

  test::TempDir tmp;
  host::DemoSite site;
  ui::TestDriver driver;
  std::unique_ptr<core::Program> program;
};

}  // namespace queue_test
