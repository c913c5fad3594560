/*
 * Lets the user pick a custom report, runs it and opens the grid window on the result. The list
 * and its count are not filled here, so the opener has to do that before the window is shown. A
 * run reports back through SelOK in the shared Pickers: Command4_Click empties it, starts the
 * runner and goes on only if something was put there. The output window is then prepared, sized
 * and shown modally, in that order.
 */
#include "reports/frmRepQuery.h"

#include "core/failure.h"
#include "core/frmMain.h"
#include "core/pickers.h"
#include "core/program.h"
#include "core/settings.h"
#include "reports/custom_reports.h"
#include "reports/frmOutput.h"
#include "reports/frmReports.h"
#include "ui/design.h"
#include "ui/driver.h"
#include "vb/strings.h"

frmRepQuery::frmRepQuery(core::Program& p) : Form(p.Driver(), "frmRepQuery"), p_(p) {
  SetCaption("Custom Reports");
  SetStartUpPosition(ui::vbStartUpScreen);
  SetShowInTaskbar(false);
  SetBorderStyle(ui::vbFixedDialog);
  Move(0, 0, 6600, 6900);
  const ui::Color white = ui::RGB(255, 255, 255);
  // clang-format off
  ui::Design(Picture5).Border(0).Back(white).At(0, 0, 6600, 6900);
  ui::Design(Picture4).In(Picture5).Border(0).Back(white).At(4200, 120, 2200, 720);
  ui::Design(Picture3).In(Picture4).Border(0).AutoSize().At(0, 0);
  ui::Design(Label1).In(Picture5).Caption("Available Reports:").Clear().Bold().At(150, 900, 3000, 255);
  ui::Design(List1).In(Picture5).At(150, 1170, 6180, 4560);
  ui::Design(Label2).In(Picture5).Tip("Displays the total number of custom reports.").Clear()
      .At(150, 5790, 1200, 255);
  ui::Design(Command4).In(Picture5).Caption("Run").Tip("Click to run selected report.")
      .At(4080, 5880, 1080, 420);
  ui::Design(Command5).In(Picture5).Caption("Close").Tip("Click to close the reports screen.")
      .At(5250, 5880, 1080, 420);
  // clang-format on
  Load = [this] { Form_Load(); };
  Activate = [this] { Form_Activate(); };
  List1.DblClick = [this] { Command4_Click(); };
  Command4.Click = [this] { Command4_Click(); };
  Command5.Click = [this] { Command5_Click(); };
}

void frmRepQuery::Form_Load() {
  core::Guard(p_, [&] { Picture5.SetPicture(core::FadePicture(p_)); });
  core::Guard(p_, [&] { core::ShowLogoIn(p_, Picture3); });
  core::Guard(p_, [&] {
    if (p_.Driver().TwipsPerPixelX() == 12) {
      Picture4.SetTop(360);
      Picture4.SetLeft(Width() - Picture4.Width() - 200);
    }
  });
}

// Activation can come again, for instance on return from another window. The flag limits the
// preselection to the first time, so the user's later choice is kept.
void frmRepQuery::Form_Activate() {
  if (activated_) return;
  activated_ = true;
  core::Guard(p_, [&] {
    if (List1.ListCount() > 0) List1.SetListIndex(0);
  });
}

void frmRepQuery::Command4_Click() {
  if (List1.ListIndex() < 0) return;
  const std::string title = List1.Text();
  core::Pickers& answers = p_.Get<core::Pickers>();
  // Cleared first, so that an answer left from an earlier run cannot pass for this one's success.
  answers.SelOK.clear();
  reports::RunCustomReport(p_);
  // Blank means the run loaded nothing to show, and no grid window is opened.
  if (vb::Trim(answers.SelOK).empty()) return;
  frmOutput& out = p_.Form<frmOutput>();
  reports::PrepareOutput(p_, out, title);
  core::Guard(p_, [&] {
    const frmReports* r = p_.IfLoaded<frmReports>();
    const frmMain* m = p_.IfLoaded<frmMain>();
    // The reports window's check box comes before automatic sizing, and either window may be
    // absent. With neither case met, the output keeps its own size.
    if (r && r->Check1.Value() == ui::vbChecked) {
      out.SetWindowState(ui::vbMaximized);
    } else if (m && p_.Get<core::Settings>().AutoSizeForms) {
      out.Move(out.Left(), out.Top(), m->Width() - 600, m->Height() - 600);
    }
  });
  core::Guard(p_, [&] { out.Show(ui::vbModal); });
}

void frmRepQuery::Command5_Click() {
  core::Guard(p_, [&] { ui::Unload(*this); });
}
