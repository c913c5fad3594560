// The queue's views: switch, quick buttons, panel, Refresh, the search by
// number and the hot keys.
#include "queue/views.h"

#include "core/failure.h"
#include "core/frmAbout.h"
#include "core/frmMain.h"
#include "core/frmWOSplash.h"
#include "core/pictures.h"
#include "core/program.h"
#include "core/settings.h"
#include "core/shared.h"
#include "core/startup.h"
#include "queue/filter_state.h"
#include "queue/frmWOSearch.h"
#include "queue/load_queue.h"
#include "ui/driver.h"
#include "vb/datetime.h"
#include "vb/format.h"
#include "vb/strings.h"

namespace queue {

namespace {

using core::Step;

// A control's own click, whoever handles it.
void ClickOf(core::Program& p, ui::Control& c) {
  Step(p, [&] { c.Fire(c.Click); });
}

std::string DateText(vb::Date d) {
  return vb::Format(vb::Variant(d), "mm/dd/yyyy");
}

// The index is not checked here, so callers must keep it within 0 to 7. The order of the array is
// what makes 0-2 and 3-7 the two groups that TurnOn relies on.
ui::PictureBox* QuickButtons(frmMain& m, int i) {
  ui::PictureBox* buttons[] = {&m.Picture32, &m.Picture33, &m.Picture34, &m.Picture35,
                               &m.Picture36, &m.Picture37, &m.Picture38, &m.Picture39};
  return buttons[i];
}

// Gives one button of a group (0-2 the work-order types, 3-7 the purview)
// the on picture and the others the off picture.
void TurnOn(core::Program& p, frmMain& m, int button) {
  // The picture doubles as the button's state: QuickButtonClick compares it with this same "yes"
  // picture to tell whether a button is already on.
  const ui::Picture on = core::ProgramPicture(p, core::kPicCheckYes);
  const ui::Picture off = core::ProgramPicture(p, core::kPicCheckNo);
  // Button 5, for example, repaints 3 to 7 and leaves the work-order types 0 to 2 as they are.
  const int first = button < 3 ? 0 : 3;
  const int last = button < 3 ? 2 : 7;
  for (int i = first; i <= last; ++i) {
    Step(p, [&] { QuickButtons(m, i)->SetPicture(i == button ? on : off); });
  }
}

}  // namespace

void RowChangeSilencers::Add(std::string window, std::function<bool()> showing) {
  // Replacing in place keeps one entry per name, so adding the same window twice cannot leave an
  // old test behind.
  for (auto& [name, test] : windows_) {
    if (name == window) {
      test = std::move(showing);
      return;
    }
  }
  windows_.emplace_back(std::move(window), std::move(showing));
}

bool RowChangeSilencers::AnyShowing() const {
  for (const auto& [name, showing] : windows_) {
    // An empty function is passed over, since calling one would throw.
    if (showing && showing()) return true;
  }
  return false;
}

// Holds a reference to the shared flag and remembers its earlier value, so guards can nest: an
// inner one puts back true, and only the outermost puts back false. `busy_` must stay declared
// before `was_`, which is initialised from it.
QuietRowChanges::QuietRowChanges(core::Program& p)
    : busy_(p.Get<core::QueueState>().RowChangeBusy), was_(busy_) {
  busy_ = true;
}

QuietRowChanges::~QuietRowChanges() {
  busy_ = was_;
}

void RowChanged(core::Program& p) {
  const core::QueueState& q = p.Get<core::QueueState>();
  if (q.RowChangeBusy || q.PrintBusy) return;
  const frmMain* m = p.IfLoaded<frmMain>();
  if (!m || !m->Visible() || !m->Picture17.Visible()) return;
  if (p.Get<RowChangeSilencers>().AnyShowing()) return;
  core::ShowSelectedWO(p);
}

void SelectFirstRow(core::Program& p) {
  ui::FlexGrid& g = p.Form<frmMain>().MF1;
  // Row and column come before the selection's end, because on a FlexGrid setting either one
  // collapses the selection to a single cell.
  Step(p, [&] { g.SetRow(1); });
  Step(p, [&] { g.SetCol(0); });
  Step(p, [&] { g.SetColSel(3); });
}

void Refresh(core::Program& p) {
  if (core::BusyBarVisible(p)) return;
  core::StartUpHooks& h = p.Get<core::StartUpHooks>();
  if (p.Get<core::Settings>().TimespanOn) Step(p, [&] { h.refreshTSLinks(); });
  Step(p, [&] { h.runScheduler(); });
  Step(p, [&] { h.updateApprovalCount(); });
}

void RunSchedulerStandIn(core::Program& p) {
  frmMain& m = p.Form<frmMain>();
  Step(p, [&] { m.menHealth.SetChecked(false); });
  Step(p, [&] { m.menSNWA.SetChecked(false); });
  LoadWOQueue(p);
  // Shown before the row is selected and the grid focused: RowChanged does nothing while Picture17
  // is hidden, and a hidden control cannot take the focus.
  Step(p, [&] { m.Picture17.SetVisible(true); });
  SelectFirstRow(p);
  Step(p, [&] { m.MF1.SetFocus(); });
  Step(p, [&] { m.Picture4.SetVisible(true); });
}

void SetViewTypes(core::Program& p, int viewType) {
  if (viewType >= 1 && viewType <= 3) p.Get<FilterState>().FilterWOType = viewType - 1;
  Refresh(p);
}

void QuickButtonClick(core::Program& p, int button) {
  if (button < 0 || button > 7) return;
  frmMain& m = p.Form<frmMain>();
  // A button that is on already does nothing.
  if (QuickButtons(m, button)->GetPicture() == core::ProgramPicture(p, core::kPicCheckYes)) return;
  TurnOn(p, m, button);
  // Positions 0 to 2 become view types 1 to 3, which SetViewTypes lowers by one again, so button 2
  // stores FilterWOType 2. It also does the Refresh, hence the return.
  if (button < 3) return SetViewTypes(p, button + 1);
  FilterState& f = p.Get<FilterState>();
  const vb::Date today = vb::Today();
  struct Range {
    int on;
    std::string from, to;
  };
  // Indexed by button less 3. If today is the 10th, NOW runs from the 10th to the 10th, 1W ends on
  // the 17th, 2W on the 24th, and LATE ends on the 9th. One reading of today serves every range.
  const Range ranges[] = {
      {0, "", ""},
      {1, DateText(today), DateText(today)},
      {1, DateText(today), DateText(vb::DateAdd("d", 7, today))},
      {1, DateText(today), DateText(vb::DateAdd("d", 14, today))},
      {1, "01/01/1980", DateText(vb::DateAdd("d", -1, today))},
  };
  const Range& r = ranges[button - 3];
  // The flag and both dates are written together, so ALL also blanks the dates of an earlier
  // choice.
  f.FilterDueOn = r.on;
  f.FilterDueFrom = r.from;
  f.FilterDueTo = r.to;
  Refresh(p);
}

// Changes pictures only; neither the filter state nor the grid is touched. A type other than 1 or
// 2 lights ALL.
void ShowQuickButtons(core::Program& p, bool keepPurview) {
  frmMain& m = p.Form<frmMain>();
  const int type = p.Get<FilterState>().FilterWOType;
  TurnOn(p, m, type == 1 ? 1 : type == 2 ? 2 : 0);
  if (!keepPurview) TurnOn(p, m, 3);
}

void SwitchQueue(core::Program& p) {
  frmMain& m = p.Form<frmMain>();
  core::QueueState& q = p.Get<core::QueueState>();
  q.ShowWOs = !q.ShowWOs;
  Step(p, [&] { m.Label2.SetCaption(q.ShowWOs ? "WORK ORDER QUEUE" : "PROJECT REQUEST QUEUE"); });
  Step(p, [&] { m.Picture28.SetPicture((q.ShowWOs ? m.picViewWO : m.picViewProj).GetPicture()); });
  Step(p, [&] {
    frmAbout& about = p.Form<frmAbout>();
    m.Picture5.SetPicture((q.ShowWOs ? about.picBGWO : about.picBGPR).GetPicture());
  });
  LoadWOQueue(p);
  {
    // The guard's block ends before ShowSelectedWO, so moving the row and column does not fill the
    // pane and the one call below does.
    QuietRowChanges quiet(p);
    SelectFirstRow(p);
  }
  core::ShowSelectedWO(p);
}

void TogglePanel(core::Program& p) {
  frmMain& m = p.Form<frmMain>();
  core::QueueState& q = p.Get<core::QueueState>();
  ui::PictureBox& panel = m.Picture13;
  ui::PictureBox& toggle = m.Picture41;
  if (q.FilterPanelCollapsed == 0) {
    Step(p, [&] { toggle.SetBorderStyle(1); });
    Step(p, [&] { toggle.SetPicture(p.Form<frmAbout>().picUp.GetPicture()); });
    Step(p, [&] { toggle.SetToolTipText("Expand Menu"); });
    // Moved before the toggle is placed, since the toggle's position is worked out from the
    // panel's new top. The other branch takes the same 1000 off again.
    Step(p, [&] { panel.SetTop(panel.Top() + 1000); });
    Step(p, [&] { panel.SetVisible(false); });
    Step(p, [&] { toggle.Move(panel.Left() + panel.Width() - 530, panel.Top() - 285); });
    q.FilterPanelCollapsed = 1;
  } else {
    Step(p, [&] { toggle.SetBorderStyle(0); });
    Step(p, [&] { toggle.SetPicture(p.Form<frmAbout>().picDown.GetPicture()); });
    Step(p, [&] { toggle.SetToolTipText("Minimize Menu"); });
    Step(p, [&] { panel.SetTop(panel.Top() - 1000); });
    Step(p, [&] { panel.SetVisible(true); });
    Step(p, [&] { toggle.Move(panel.Left() + panel.Width() - 240, panel.Top() + 50); });
    q.FilterPanelCollapsed = 0;
  }
  ui::PictureBox& box = m.Picture17;
  // The box is first sized as if it reached over the panel, only to derive the grid's height, then
  // cut back to end 80 above the panel. With the panel at 6000 and 1000 high and the box at 500,
  // the box becomes 6420, the grid 5390, and the box finally 5420.
  Step(p, [&] { box.SetHeight(panel.Top() - 80 + panel.Height() - box.Top()); });
  Step(p, [&] { m.MF1.SetHeight(box.Height() - 1030); });
  Step(p, [&] { box.SetHeight(panel.Top() - 80 - box.Top()); });
}

void FindWorkOrder(core::Program& p) {
  frmMain& m = p.Form<frmMain>();
  Step(p, [&] { p.Form<frmWOSearch>().Show(ui::vbModal, m); });
  const std::string text = vb::Trim(p.Get<SearchAnswer>().SearchText);
  // Val reads the number at the start, so "12A" looks for 12, while a cancelled, blank or
  // non-numeric answer ends quietly without the message.
  if (text.empty() || vb::Val(text) == 0) return;
  const double wanted = vb::Val(text);
  ui::FlexGrid& g = m.MF1;
  // Starts below the heading row and stops at the first match. Numbers are compared, not texts, so
  // leading zeros do not matter.
  for (long r = 1; r < g.Rows(); ++r) {
    if (vb::Val(g.TextMatrix(r, 0)) != wanted) continue;
    Step(p, [&] { g.SetTopRow(r); });
    // No QuietRowChanges here: the detail pane is left to follow through RowChanged.
    Step(p, [&] { g.SetRow(r); });
    return;
  }
  Step(p, [&] {
    p.Driver().MsgBox("Work Order #" + text + " could not be located within the current view.",
                      ui::vbOKOnly | ui::vbInformation, "Work Order Not Found");
  });
}

void HotKey(core::Program& p, int keyCode, int shift) {
  frmMain& m = p.Form<frmMain>();
  const bool alt = (shift & ui::vbAltMask) != 0;
  const bool ctrl = (shift & ui::vbCtrlMask) != 0;
  // A target that is enabled and visible.
  auto ready = [](const ui::Control& c) { return c.Enabled() && c.Visible(); };
  if (alt) {
    switch (keyCode) {
      case ui::vbKeyK:
        if (m.picAuditHist.Visible()) ClickOf(p, m.picAuditHist);
        break;
      case ui::vbKeyS:
        // Goes by the project-request setting, not by the state of the picture.
        if (p.Get<core::Settings>().ProjReqOn) ClickOf(p, m.Picture28);
        break;
      case ui::vbKeyA:
        if (ready(m.Command10)) ClickOf(p, m.Command10);
        break;
      case ui::vbKeyR:
        if (ready(m.Command12)) ClickOf(p, m.Command12);
        break;
      case ui::vbKeyQ:
        if (ready(m.Command31)) ClickOf(p, m.Command31);
        break;
      case ui::vbKeyZ:
        if (ready(m.Command22)) ClickOf(p, m.Command22);
        break;
      case ui::vbKeyH:
        if (ready(m.Picture14)) ClickOf(p, m.Picture14);
        break;
      case ui::vbKeyC:
        if (m.Command18.Enabled()) ClickOf(p, m.Command18);
        break;
      case ui::vbKeyV:
        if (ready(m.Command28)) ClickOf(p, m.Command28);
        break;
      case ui::vbKeyE:
        if (ready(m.cmdMail)) ClickOf(p, m.cmdMail);
        break;
      default:
        break;
    }
  }
  // Outside the Alt block, so F12 works with or without modifier keys.
  if (keyCode == ui::vbKeyF12) Step(p, [&] { p.Get<QueueHooks>().showBarCode(); });
  if (ctrl && keyCode == ui::vbKeyF) FindWorkOrder(p);
}

}  // namespace queue
