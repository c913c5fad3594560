// The search of open work orders.
#include "history/frmSearch.h"

#include "core/frmMain.h"
#include "core/frmWOSplash.h"
#include "core/helpers.h"
#include "core/pickers.h"
#include "core/program.h"
#include "core/settings.h"
#include "core/shared.h"
#include "history/queue_locate.h"
#include "ui/design.h"
#include "ui/driver.h"
#include "vb/strings.h"

namespace {

// Searches the open work orders through the shared search window, adding what is particular to the
// queue. Scope turns the ProjReqOn setting, the Check4 box and the queue's ShowWOs state into a
// file and a condition, and ResultChosen takes the order number out of a result line and looks it
// up in the queue. ShowOpenSearch shows the window modally; Command2 then replaces it with a
// modeless one that stays on top.
const history::SearchWindow::Kind kOpen{
    "frmSearch",
    "Search",
    history::SearchStore::Open,
    "+Search All Parts",
    "+Search All Attachments",
    true,
    core::Failure{"PV130", "Retrieval Failure", "Could not retrieve data from database."}};

}  // namespace

frmSearch::frmSearch(core::Program& p) : SearchWindow(p, kOpen) {
  // clang-format off
  ui::Design(Check4).In(Picture5).Caption("Combine WO/PR").Back(ui::kWhite).Hidden()
      .At(3000, 960, 1800, 255);
  ui::Design(Command2).In(Picture5).Caption("Float").Tip("Keep this window on top.")
      .At(4035, 5460, 1035, 375);
  // clang-format on
  Command2.Click = [this] { Command2_Click(); };
}

void frmSearch::LoadExtras() {
  const bool projects = p_.Get<core::Settings>().ProjReqOn;
  core::Guard(p_, [&] { Check4.SetVisible(projects); });
  core::Guard(p_, [&] {
    Check4.SetValue(projects && p_.Get<core::PrefSwitches>().CombineWOPR == 1 ? ui::vbChecked
                                                                              : ui::vbUnchecked);
  });
}

history::SearchScope frmSearch::Scope() {
  history::SearchScope s;
  s.file = core::JoinPath(p_.DataFolder, core::kQTasks);
  // The condition stays empty here, so work orders and project requests are searched together.
  if (!p_.Get<core::Settings>().ProjReqOn || Check4.Value() == ui::vbChecked) return s;
  if (p_.Get<core::QueueState>().ShowWOs) {
    // In SQL a comparison with null is not true, so rows without an NWOProj value need the extra
    // tests to be found.
    s.where.And("(NWOProj <> '1' or NWOProj is null or trim(NWOProj) = '')");
  } else {
    s.where.And("NWOProj = '1'");
  }
  return s;
}

void frmSearch::ResultChosen(const std::string& line) {
  if (vb::Trim(line).empty()) return;
  const size_t colon = line.find(':');
  // The number is what stands before the first colon: "ab12: Pump" gives "AB12". A line without a
  // colon is taken whole.
  const std::string number =
      vb::UCase(vb::Trim(colon == std::string::npos ? line : line.substr(0, colon)));
  frmMain& m = p_.Form<frmMain>();
  core::Guard(p_, [&] { m.MF1.SetVisible(false); });
  history::LocateInQueue(p_, number, true);
  core::Guard(p_, [&] { m.MF1.SetVisible(true); });
}

void frmSearch::Command2_Click() {
  // The modal window has to go before the form is shown again as a modeless one.
  core::Guard(p_, [&] { ui::Unload(*this); });
  core::Guard(p_, [&] {
    frmSearch& floating = p_.Form<frmSearch>();
    // The floating window cannot be floated a second time.
    floating.Command2.SetEnabled(false);
    floating.Show(ui::vbModeless);
    core::SetTopmost(floating, true);
  });
}

namespace history {

void ShowOpenSearch(core::Program& p) {
  if (p.Visible<frmWOSplash>()) return;
  if (p.Visible<frmSearch>()) core::Guard(p, [&] { ui::Unload(p.Form<frmSearch>()); });
  core::Guard(p, [&] {
    frmSearch& f = p.Form<frmSearch>();
    f.SetStartUpPosition(ui::vbStartUpScreen);
    f.Show(ui::vbModal);
  });
}

}  // namespace history
