// The reports window: its design, the catalogue tree and its events.
#include "reports/frmReports.h"

#include "core/failure.h"
#include "core/pickers.h"
#include "core/pictures.h"
#include "core/program.h"
#include "core/registry.h"
#include "core/settings.h"
#include "core/shared.h"
#include "reports/catalogue.h"
#include "reports/runner.h"
#include "ui/design.h"
#include "ui/driver.h"

// Positions are in twips and count from each control's container, so Picture3 at 0, 0 sits in the
// corner of Picture2, not of the window. The tree stays empty here until Form_Load fills it.
frmReports::frmReports(core::Program& p) : Form(p.Driver(), "frmReports"), p_(p) {
  SetCaption("Reports");
  SetStartUpPosition(ui::vbStartUpScreen);
  SetShowInTaskbar(false);
  SetBorderStyle(ui::vbFixedDialog);
  Move(0, 0, 9600, 8400);
  const ui::Color white = ui::RGB(255, 255, 255);
  // clang-format off
  d(Picture1).Border(0).Back(white).At(0, 0, 9600, 8400);
  d(Picture2).In(Picture1).Border(0).Back(white).At(7800, 120, 1600, 720);
  d(Picture3).In(Picture2).Border(0).AutoSize().At(0, 0);
  d(Label1).In(Picture1).Caption("Available Reports:").Clear().Bold().At(150, 720, 3000, 255);
  d(TV1).In(Picture1).At(150, 990, 9180, 5700);
  d(cmdExpandAll).In(Picture1).Caption("+").Tip("Expand all nodes.").At(150, 6780, 420, 315);
  d(cmdCollapseAll).In(Picture1).Caption("-").Tip("Collapse all nodes.").At(600, 6780, 420, 315);
  // The switches stand on the panel's fading picture, in its light colour.
  d(Check1).In(Picture1).Caption("Maximize output screen.").Back(white).At(1200, 6780, 3000, 315);
  d(Check2).In(Picture1).Caption("Combine WO/PR").Back(white).At(4300, 6780, 2000, 315);
  d(Picture4).In(Picture1).Border(0).Hidden().Picture(core::ProgramPicture(p, core::kPicHourglass))
      .At(150, 7260, 360, 360);
  d(Label3).In(Picture1).Caption("Generating report... please wait.").Clear().Bold().Hidden()
      .At(600, 7320, 3600, 255);
  d(Command4).In(Picture1).Caption("Run").Tip("Click to run selected report.").At(5880, 7230, 1080, 420);
  d(Command1).In(Picture1).Caption("Custom").Tip("Click for custom report menu.")
      .At(7020, 7230, 1080, 420);
  d(Command2).In(Picture1).Caption("Close").Tip("Click to close report menu.").At(8160, 7230, 1080, 420);
  // clang-format on
  TV1.SetLineStyle(ui::tvwRootLines);
  TV1.SetHideSelection(false);
  ImageList1.SetImageWidth(16);
  ImageList1.SetImageHeight(16);
  // The tree picks its images by position, not by the "R" keys, so the four must be added in the
  // order 1 to 4 and an entry's image must lie in that range.
  for (int n = 1; n <= 4; ++n) {
    ImageList1.ListImages.Add("R" + std::to_string(n),
                              core::ProgramPicture(p, core::TreePicture(n)));
  }
  TV1.SetImageList(&ImageList1);

  Load = [this] { Form_Load(); };
  Activate = [this] { Form_Activate(); };
  TV1.DblClick = [this] { TV1_DblClick(); };
  Command4.Click = [this] { Command4_Click(); };
  Command1.Click = [this] { Command1_Click(); };
  Command2.Click = [this] { Command2_Click(); };
  cmdExpandAll.Click = [this] { cmdExpandAll_Click(); };
  cmdCollapseAll.Click = [this] { cmdCollapseAll_Click(); };
  Check1.Click = [this] { Check1_Click(); };
}

// Groups go in before entries because an entry is hung under its group's key, which must already
// exist. An entry's own key is an underscore and its code, so code 14 becomes "_14". TV1_DblClick
// looks for that underscore, so a group key must not contain one. Clearing first keeps a second
// load from adding the same keys again.
void frmReports::LoadReportTree() {
  const std::string set = reports::ClientReportSet(p_);
  TV1.Nodes.Clear();
  for (const reports::CatalogueGroup& g : reports::CatalogueGroups(set)) {
    TV1.Nodes.Add({}, ui::tvwLast, g.key, g.caption, 1);
  }
  for (const reports::CatalogueEntry& e : reports::CatalogueEntries(set)) {
    TV1.Nodes.Add(e.group, ui::tvwChild, "_" + std::to_string(e.code), reports::EntryText(e),
                  e.image);
  }
}

void frmReports::Form_Load() {
  core::Guard(p_, [&] {
    LoadReportTree();
    // Nodes count from 1 and the groups were added first, so this opens the first group; it needs
    // a catalogue with at least one.
    TV1.Nodes.Item(1)->SetExpanded(true);
  });
  core::Guard(p_, [&] { Picture1.SetPicture(core::FadePicture(p_)); });
  core::Guard(p_, [&] { core::ShowLogoIn(p_, Picture3); });
  core::Guard(p_, [&] {
    const bool projReq = p_.Get<core::Settings>().ProjReqOn;
    Check2.SetVisible(projReq);
    // With ProjReqOn off the box is unticked as well as hidden, so a stored CombineWOPR of 1 does
    // not tick a box the user cannot see.
    Check2.SetValue(projReq && p_.Get<core::PrefSwitches>().CombineWOPR == 1 ? ui::vbChecked
                                                                             : ui::vbUnchecked);
  });
  core::Guard(p_, [&] {
    // 12 twips per pixel means 120 dpi (1440 / 12). With the designed widths the left edge stays
    // at 9600 - 1600 - 200 = 7800, so only the top moves, from 120 to 360.
    if (p_.Driver().TwipsPerPixelX() == 12) {
      Picture2.SetTop(360);
      Picture2.SetLeft(Width() - Picture2.Width() - 200);
    }
  });
}

void frmReports::Form_Activate() {
  core::Guard(p_, [&] { TV1.SetFocus(); });
}

void frmReports::TV1_DblClick() {
  const ui::NodePtr node = TV1.SelectedItem();
  // With nothing selected the node is null, and a group's key has no underscore; neither starts a
  // report.
  if (node && node->Key().find('_') != std::string::npos) Command4_Click();
}

void frmReports::Command4_Click() {
  reports::StartReport(p_, *this);
}

void frmReports::Command1_Click() {
  p_.Get<reports::ReportsWindowHooks>().showCustomReports(*this);
}

void frmReports::Command2_Click() {
  core::Guard(p_, [&] { ui::Unload(*this); });
}

// The tree is hidden while its nodes change so that it is not redrawn for each one. Showing it
// again is a guarded step of its own, apart from the loop.
void frmReports::SetAllExpanded(bool expanded) {
  core::Guard(p_, [&] {
    TV1.SetVisible(false);
    for (const ui::NodePtr& n : TV1.Nodes) n->SetExpanded(expanded);
  });
  core::Guard(p_, [&] { TV1.SetVisible(true); });
}

void frmReports::cmdExpandAll_Click() {
  SetAllExpanded(true);
}

void frmReports::cmdCollapseAll_Click() {
  SetAllExpanded(false);
}

// The choice is stored at each click, not when the window closes or a report runs.
void frmReports::Check1_Click() {
  core::SaveRegFlag(p_, "PV_RPMax", Check1.Value());
}
