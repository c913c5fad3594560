// The main window's controls that follow the settings: the interface fonts
// and the buttons each option shows, enables or moves.
#include "core/failure.h"
#include "core/frmMain.h"
#include "core/program.h"
#include "core/settings.h"
#include "core/startup.h"

namespace core {

void SetMainFonts(Program& p) {
  frmMain& m = p.Form<frmMain>();
  const Settings& s = p.Get<Settings>();
  if (s.UIFontSegoeUI) {
    for (ui::Control* c :
         std::initializer_list<ui::Control*>{&m.Label2, &m.Label18, &m.cmdFilter, &m.Check1}) {
      Guard(p, [&] { c->SetFontName("SEGOE UI"); });
    }
  }
  if (s.UIFontArialBlack) {
    for (ui::Label* l : {&m.Label22, &m.Label20, &m.Label29, &m.Label64, &m.Label45, &m.Label46,
                         &m.Label26, &m.Label23}) {
      Guard(p, [&] { l->SetFontName("ARIAL BLACK"); });
    }
  }
}

void ApplyMainControls(Program& p) {
  frmMain& m = p.Form<frmMain>();
  const MainControlOptions& o = p.Get<Settings>().main;
  auto step = [&](auto&& fn) { Guard(p, fn); };
  step([&] { m.Command12.SetVisible(o.refreshVisible); });
  step([&] { m.Command10.SetEnabled(o.newRequestEnabled); });
  step([&] { m.Picture28.SetVisible(o.projectSwitchVisible); });
  step([&] { m.Label83.SetVisible(o.projectSwitchVisible); });
  step([&] { m.cmdMail.SetEnabled(o.mailEnabled); });
  step([&] { m.cmdLogWork.SetEnabled(o.logEnabled); });
  step([&] { m.cmdSnapshot.SetEnabled(o.logEnabled); });
  step([&] { m.cmdTS.SetVisible(o.timespanVisible); });
  // The buttons move by one slot of the bottom row: 660 at the window's
  // design width, less where a narrow window has closed the row up.
  const int slot = m.Command10.Left() - m.Command2.Left();
  using WL = MainControlOptions::WorkList;
  if (o.workList == WL::Hidden) {
    step([&] { m.Command23.SetVisible(false); });
    step([&] { m.Command29.SetLeft(m.Command28.Left() + slot); });
  } else {
    step([&] { m.Command23.SetVisible(true); });
    if (o.workList == WL::AfterApprovals) {
      step([&] { m.Command23.SetLeft(m.Command31.Left() + slot); });
    }
    step([&] { m.Command29.SetLeft(m.Command23.Left() + slot); });
  }
  step([&] { m.Command16.SetLeft(m.Command29.Left() + slot); });
  step([&] { m.picAuditHist.SetVisible(o.auditHistVisible); });
  step([&] { m.menVAL.SetEnabled(o.auditHistVisible); });
  if (o.snapshotVisible) step([&] { m.cmdSnapshot.SetVisible(*o.snapshotVisible); });
}

}  // namespace core
