// The date transfer: one UPDATE of the orders due on FROM, in a transaction
// of its own; the host-log line follows the commit, and the breakdown chart
// is built again to show the new figures.
#include "calendar/frmTransfer.h"

#include "calendar/balance.h"
#include "calendar/balance_util.h"
#include "calendar/frmResource.h"
#include "core/failure.h"
#include "core/frmMain.h"
#include "core/helpers.h"
#include "core/pickers.h"
#include "core/program.h"
#include "core/settings.h"
#include "jet/database.h"
#include "ui/design.h"
#include "ui/driver.h"
#include "vb/strings.h"

namespace {

using core::Step;

}  // namespace

// Wires the window so that each date has two boxes: a visible one, Text1 or Text2, and a hidden
// one, Text3 or Text4, which Command1_Click reads. PickDate gets both boxes of a pair, and the
// "..." button and F2 in the visible box run the same closure, so a change to the picking belongs
// in from or to and reaches both.
frmTransfer::frmTransfer(core::Program& p) : Form(p.Driver(), "frmTransfer"), p_(p) {
  SetCaption("Date Transfer");
  SetBorderStyle(ui::vbFixedDialog);
  Move(0, 0, 5200, 3300);
  // clang-format off
  // Holders of the main window's fading picture, kept out of sight: on
  // this plain window they would show as white squares.
  d(Picture1).Border(0).Hidden().At(0, 0, 600, 600);
  d(Picture5).Border(0).Hidden().At(0, 0, 600, 600);
  d(Picture2).Border(0).At(3480, 60, 1500, 600);
  d(Label5).Caption("Select FROM date:").At(240, 900, 1800, 255);
  d(Text1).At(2100, 870, 1800, 315);
  d(Command29).Caption("...").At(3960, 870, 375, 315);
  d(Label1).Caption("Select TO date:").At(240, 1380, 1800, 255);
  d(Text2).At(2100, 1350, 1800, 315);
  d(Command3).Caption("...").At(3960, 1350, 375, 315);
  // A date typed into Text1 while this box is empty does not count, and the transfer is refused.
  d(Text3).Hidden().At(2100, 870, 1800, 315);
  d(Text4).Hidden().At(2100, 1350, 1800, 315);
  d(Command1).Caption("Transfer").At(2460, 2160, 1200, 375);
  d(Command2).Caption("Close").At(3780, 2160, 1200, 375);
  // clang-format on
  Load = [this] { Form_Load(); };
  Command1.Click = [this] { Command1_Click(); };
  Command2.Click = [this] { Step(p_, [&] { ui::Unload(*this); }); };
  auto from = [this] { calendar::balance::PickDate(p_, Text1, Text3, "PV216"); };
  auto to = [this] { calendar::balance::PickDate(p_, Text2, Text4, "PV217"); };
  Command29.Click = from;
  Command3.Click = to;
  Text1.KeyDown = [from](int& key, int) {
    if (key == ui::vbKeyF2) from();
  };
  Text2.KeyDown = [to](int& key, int) {
    if (key == ui::vbKeyF2) to();
  };
}

void frmTransfer::Form_Load() {
  if (frmMain* m = p_.IfLoaded<frmMain>()) {
    Step(p_, [&] { Picture1.SetPicture(m->picFade.GetPicture()); });
    Step(p_, [&] { Picture5.SetPicture(m->picFade.GetPicture()); });
  }
  // The logo on every road that opens the window.
  Step(p_, [&] { core::ShowLogoIn(p_, Picture2); });
}

// Checks both dates, runs the update, and only after a stored result logs, tells the user and
// rebuilds the chart. Each early return leaves the window open with its dates as they were.
void frmTransfer::Command1_Click() {
  static constexpr core::Failure kTransfer{"PV218", "Update Failed", "Could not update database."};
  core::Program& p = p_;
  const std::string from = vb::Trim(Text3.Text()), to = vb::Trim(Text4.Text());
  // The message is followed by focus on the visible box, since the hidden one that failed the
  // check cannot take it.
  auto refuse = [&](const char* text, ui::TextBox& box) {
    Step(p, [&] { p.Driver().MsgBox(text, ui::vbOKOnly | ui::vbCritical, "Invalid Date"); });
    Step(p, [&] { box.SetFocus(); });
  };
  if (from.empty()) return refuse("Starting date has not been set.", Text1);
  if (to.empty()) return refuse("Ending date has not been set.", Text2);
  // Text that is present but cannot be read as a date gets the same message as an empty box. FROM
  // is kept as a date for the comparison, while TO is only tested here and is later written as
  // text.
  const std::optional<vb::Date> fromDay = core::StoredDate(from);
  if (!fromDay) return refuse("Starting date has not been set.", Text1);
  if (!core::StoredDate(to)) return refuse("Ending date has not been set.", Text2);
  jet::Where where;
  where.And("StoredDate(DueOn) = ?", *fromDay);
  // With ProjReqOn set, the condition from QueueKind also narrows the update, so orders outside it
  // keep their date.
  if (p.Get<core::Settings>().ProjReqOn) where.And(calendar::balance::QueueKind(p));
  const bool moved = core::Retry(p, kTransfer, [&] {
    jet::Database db = p.OpenData(core::kQTasks);
    db.BeginTrans();
    // Parameters are matched by position: the SET value must come first and those of the WHERE
    // part after it. Moving 03/01/2024 to 03/08/2024 binds the text "03/08/2024", then the date
    // March 1, then whatever QueueKind added. The other order would search for the new date and
    // write the old one.
    jet::Params params{to};
    params.insert(params.end(), where.Params().begin(), where.Params().end());
    db.Execute("UPDATE OpenWO SET DueOn = ?" + where.Sql(), params);
    db.CommitTrans();
  });
  if (!moved) return;
  core::WriteHostLog(
      p, "Date Transfer performed: " + vb::Trim(Text1.Text()) + " to " + vb::Trim(Text2.Text()));
  if (!p.Get<core::Settings>().QuietMode) {
    Step(p, [&] {
      p.Driver().MsgBox("Transfer has been succesfully performed.",
                        ui::vbOKOnly | ui::vbInformation, "Success");
    });
  }
  // Set only after the commit, and before the windows are unloaded, so code that runs during or
  // after the unload already finds it.
  p.Get<calendar::Balancing>().TransferDone = true;
  Step(p, [&] { ui::Unload(*this); });
  // A chart that is still open holds the figures from before the transfer. It is unloaded first so
  // that the form fetched next does not carry them on, and the logo is placed before the breakdown
  // is shown.
  if (frmResource* chart = p.IfLoaded<frmResource>()) Step(p, [&] { ui::Unload(*chart); });
  Step(p, [&] {
    frmResource& chart = p.Form<frmResource>();
    if (p.IfLoaded<frmMain>()) core::ShowLogoIn(p, chart.picLogo);
  });
  Step(p, [&] { calendar::ShowWOBreakdown(p); });
}
