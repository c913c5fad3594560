// The skip dialog and the skip it confirms.
#include "history/frmSkipSI.h"

#include "core/failure.h"
#include "core/lookups.h"
#include "core/pickers.h"
#include "core/picklists.h"
#include "core/program.h"
#include "history/shown_date.h"
#include "history/transfer.h"
#include "jet/database.h"
#include "ui/constants.h"
#include "ui/design.h"
#include "ui/driver.h"
#include "vb/datetime.h"
#include "vb/format.h"
#include "vb/strings.h"

namespace {

constexpr int kPanelHeight = 3675;
constexpr int kPlainHeight = 3075;

}  // namespace

frmSkipSI::frmSkipSI(core::Program& p) : Form(p.Driver(), "frmSkipSI"), p_(p) {
  SetCaption("Skip Work Order");
  SetBorderStyle(ui::vbFixedDialog);
  SetStartUpPosition(ui::vbStartUpScreen);
  SetMinButton(false);
  SetMaxButton(false);
  SetShowInTaskbar(false);
  Move(0, 0, 5880, kPlainHeight);
  // clang-format off
  ui::Design(lblWONum).Hidden().At(120, 120, 1200, 255);
  ui::Design(Label1).Caption("Are you sure you want to skip this work order?").Clear().Wrap()
      .At(240, 180, 5400, 1575);
  ui::Design(Picture9).Border(0).Hidden().At(0, 1860, 5880, 600);
  ui::Design(Picture14).In(Picture9).Border(0).At(120, 120, 5640, 360);
  ui::Design(Label37).In(Picture14).Caption("User:").Clear().Align(ui::vbRightJustify).At(0, 45, 600, 255);
  ui::Design(Combo12).In(Picture14).Style(2).Tip("The user in whose name the work order is skipped.")
      .At(660, 0, 2700, 315);
  ui::Design(Label38).In(Picture14).Caption("Date:").Clear().Align(ui::vbRightJustify).At(3420, 45, 600, 255);
  ui::Design(Label10).In(Picture14).Clear().Bold().Fore(ui::RGB(0, 0, 255))
      .Tip("The skipping date; click to change it.").At(4080, 45, 1500, 255);
  ui::Design(Command1).Caption("&Yes").At(1680, 2040, 1215, 435);
  ui::Design(Command2).Caption("&No").At(3000, 2040, 1215, 435);
  // clang-format on
  Label10.SetFontUnderline(true);
  Command2.SetCancel(true);

  Load = [this] { Form_Load(); };
  Activate = [this] { Form_Activate(); };
  Label10.Click = [this] { Label10_Click(); };
  Command1.Click = [this] { Command1_Click(); };
  Command2.Click = [this] { Command2_Click(); };
}

void frmSkipSI::Form_Load() {
  core::Program& p = p_;
  const bool panel = p.UserOverride;
  core::Guard(p, [&] { SetHeight(panel ? kPanelHeight : kPlainHeight); });
  core::Guard(p, [&] { Picture14.SetVisible(panel); });
  core::Guard(p, [&] { Picture9.SetVisible(panel); });
  // The buttons sit below the panel when it shows.
  for (ui::CommandButton* b : {&Command1, &Command2})
    core::Guard(p, [&] { b->SetTop(panel ? 2640 : 2040); });
  if (!panel) return;
  core::Guard(p, [&] { Combo12.Clear(); });
  core::Guard(p, [&] {
    jet::Database users = p.OpenFile(p.Paths.UserDbFolder, core::kUserDb);
    jet::Recordset rs = core::OpenEmployees(p, users);
    for (; !rs.Eof(); rs.MoveNext()) Combo12.AddItem(vb::UCase(core::FieldText(rs.Value(0))));
  });
  core::Guard(p, [&] { Combo12.SetText(p.UserInfo.FullName); });
  core::Guard(p,
              [&] { Label10.SetCaption(vb::Format(vb::Variant(vb::Today()), p.Flags.DateFmt)); });
}

void frmSkipSI::Form_Activate() {
  core::Guard(p_, [&] {
    Label1.SetCaption("You are about to skip work order #" + vb::Trim(lblWONum.Caption()) +
                      ".\r\n Are you sure you want to do this?\r\n\r\nSkipped work orders are "
                      "moved to the work order history for reference purposes, but are not "
                      "included in many reports and metrics.");
  });
  p_.Get<history::SkipDeleteAnswer>().SkipDelConfirmed = false;
}

void frmSkipSI::Label10_Click() {
  history::PickShownDate(p_, Label10, "PV369");
}

void frmSkipSI::Command1_Click() {
  history::SkipDeleteAnswer& a = p_.Get<history::SkipDeleteAnswer>();
  const bool panel = p_.UserOverride;
  a.SkipClosedBy = panel ? vb::Trim(vb::UCase(Combo12.Text())) : "";
  a.SkipCloseDate = panel ? vb::Trim(Label10.Caption()) : "";
  history::ConfirmStillOpen(p_, *this, lblWONum.Caption());
}

void frmSkipSI::Command2_Click() {
  core::Guard(p_, [&] { ui::Unload(*this); });
}

namespace history {

bool ConfirmStillOpen(core::Program& p, ui::Form& dialog, const std::string& woNum) {
  SkipDeleteAnswer& a = p.Get<SkipDeleteAnswer>();
  a.SkipDelConfirmed = core::WOExists(p, vb::Trim(woNum));
  if (!a.SkipDelConfirmed) {
    core::Guard(p, [&] {
      p.Driver().MsgBox(
          "Another user has already closed this work order. Please refresh your "
          "listing.",
          ui::vbOKOnly | ui::vbCritical, "Work Order Removed");
    });
  }
  core::Guard(p, [&] { ui::Unload(dialog); });
  return a.SkipDelConfirmed;
}

bool SkipWithDialog(core::Program& p, const std::string& woNum) {
  const std::string n = vb::Trim(woNum);
  SkipDeleteAnswer& a = p.Get<SkipDeleteAnswer>();
  a.SkipDelConfirmed = false;
  core::Guard(p, [&] {
    frmSkipSI& f = p.Form<frmSkipSI>();
    f.lblWONum.SetCaption(n);
    f.Show(ui::vbModal);
  });
  if (!a.SkipDelConfirmed) return false;
  // The dialog's date, as shown; today when it gave none.
  vb::Date day = vb::Today();
  if (!a.SkipCloseDate.empty()) {
    if (const std::optional<vb::Date> d = DateShown(p, a.SkipCloseDate)) day = *d;
  }
  SkipWO(p, n, a.SkipClosedBy, day);
  return true;
}

}  // namespace history
