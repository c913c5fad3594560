// The detail pane's links: the four dates, the routine, task and item, the
// text zooms, the parts and attachment counts, the activity history, the
// queue's count (the breakdown chart), the contracted switch and Timer2.
// Each handler guards every step; a failing step is skipped.
#include <optional>

#include "core/activity_hooks.h"
#include "core/failure.h"
#include "core/frmDataZoom.h"
#include "core/frmDateDetail.h"
#include "core/frmMain.h"
#include "core/frmWOSplash.h"
#include "core/itemlinks.h"
#include "core/option_store.h"
#include "core/program.h"
#include "core/rights.h"
#include "core/routine_links.h"
#include "jet/database.h"
#include "queue/detail_pane.h"
#include "queue/views.h"
#include "ui/driver.h"
#include "vb/datetime.h"
#include "vb/format.h"
#include "vb/strings.h"

namespace queue {

namespace {

using core::Step;

// The routine and task links: a real number, and with DISABLELINX only for
// administrators.
bool LinkAllowed(core::Program& p, const std::string& number) {
  // Trimming comes first, so a caption of blanks counts as empty. N/A and --- are placeholders and
  // never open a link.
  const std::string n = vb::Trim(number);
  if (n.empty() || n == "N/A" || n == "---") return false;
  // The box restricts here: unchecked lets everyone through without the administrator test;
  // checked leaves the links to administrators.
  return !p.Get<core::OptionStore>().IsChecked(core::kBoxNoTaskLinks) || core::IsAdministrator(p);
}

// A hidden date field read in the workstation's order (or month first).
std::optional<vb::Date> DateOf(const std::string& text, bool monthFirst) {
  return vb::ParseDate(vb::Trim(text),
                       monthFirst ? vb::DateOrder::MonthFirst : vb::DateOrder::DayFirst);
}

using DateLink = core::DateDetailKind;

// Each case gathers three values: field, the text handed to the form; date, its parsed value or
// nothing; and shown, the text as the pane displays it. A second switch then places the form near
// the link that was clicked.
void ShowDateDetail(core::Program& p, frmMain& m, DateLink link) {
  const bool monthFirst = p.MonthFirst;
  std::optional<vb::Date> date;
  std::string shown, field;
  switch (link) {
    case DateLink::Generated:
      // Text5, Text4 and Text7 are written by the pane's fill in the order p.MonthFirst gives, so
      // they must be parsed with that same flag.
      field = m.Text5.Text();
      date = DateOf(field, monthFirst);
      shown = m.Label23.Caption();
      break;
    case DateLink::Due:
      field = m.Text4.Text();
      date = DateOf(field, monthFirst);
      shown = date ? vb::Format(vb::Variant(*date), p.Flags.DateFmt) : m.Label28.Caption();
      break;
    case DateLink::Schedule:
      field = m.Text7.Text();
      date = DateOf(field, monthFirst);
      shown = date ? vb::Format(vb::Variant(*date), p.Flags.DateFmt) : m.Label66.Caption();
      break;
    case DateLink::LastPerformed:
      // Text6 is the exception: the deferred stage writes it month first on every workstation. It
      // is parsed that way and then put into the workstation's order, so 03/04/2024 (March 4)
      // becomes 04/03/2024 where the day comes first.
      date = DateOf(m.Text6.Text(), true);
      field = date ? vb::Format(vb::Variant(*date), monthFirst ? "mm/dd/yyyy" : "dd/mm/yyyy")
                   : m.Text6.Text();
      shown = m.Label45.Caption();
      break;
  }
  frmDateDetail& d = core::FillDateDetail(p, link, shown, field, date);
  int top = m.Top(), left = m.Left();
  switch (link) {
    case DateLink::Generated:
      top += 2600;
      // The offset is counted back from the window's right edge. With left 1000, width 15000,
      // Picture6 5000 wide and Label23 at 1200, the form opens at 1000 + 15000 - 5000 + 1200 - 650
      // = 11550.
      left += m.Width() - m.Picture6.Width() + m.Label23.Left() - 650;
      break;
    case DateLink::Due:
      top += 2100;
      left += m.Width() - 2800;
      break;
    case DateLink::Schedule:
      top += 2100;
      left += m.Width() - 5180;
      break;
    case DateLink::LastPerformed:
      top += 2600;
      left += m.Width() - m.Picture6.Width() + m.Label45.Left() - 650;
      break;
  }
  // The move has to precede the modal Show, which returns only after the form is closed.
  Step(p, [&] { d.Move(left, top); });
  Step(p, [&] { d.Show(ui::vbModal, m); });
}

void Zoom(core::Program& p, frmMain& m, const std::string& text) {
  frmDataZoom& z = p.Form<frmDataZoom>();
  Step(p, [&] { z.Text1.SetText(text); });
  Step(p, [&] { z.Show(ui::vbModal, m); });
}

// picMulti is visible only after the fill has confirmed a multi-item routine; the routine number
// is then passed on instead of an item. Otherwise the item type picks the window, and a type
// outside the three does nothing.
void ItemLink(core::Program& p, frmMain& m) {
  if (m.picMulti.Visible()) {
    Step(p, [&] { p.Get<QueueHooks>().showAssociations(vb::Trim(m.Label16.Caption())); });
    return;
  }
  const std::string type = vb::UCase(vb::Trim(m.Label17.Caption()));
  if (type == "INVENTORY") Step(p, [&] { core::ShowInvDetails(p); });
  if (type == "CONTACT") Step(p, [&] { core::ShowContactDetails(p); });
  if (type == "EQUIPMENT") Step(p, [&] { core::ShowEquipDetails(p); });
}

void ActivityHistory(core::Program& p, frmMain& m) {
  const std::string wo = m.Label9.Caption();
  QueueHooks& h = p.Get<QueueHooks>();
  // The connection lives only inside this lambda, so it is released before the history window or
  // the message opens.
  const bool none = core::GuardIf(p, [&] {
    jet::Database db = p.OpenData(core::kQTasks);
    return !p.Get<core::ActivityHooks>().hasLogEntries(db, wo, 0);
  });
  if (!none) {
    Step(p, [&] { h.showActivityHistory(wo); });
    return;
  }
  Step(p, [&] {
    p.Driver().MsgBox("No activity logs exist.", ui::vbOKOnly | ui::vbInformation, "No Records");
  });
}

// The queue's count opens the breakdown chart of the listed orders.
void Breakdown(core::Program& p, frmMain& m) {
  // Val turns an empty or non-numeric caption into 0, so the chart opens only for a count other
  // than zero.
  if (vb::Val(m.Label51.Caption()) == 0) return;
  // This box grants the right, unlike the one in LinkAllowed: a user who is no administrator needs
  // it checked.
  if (!core::IsAdministrator(p) && !p.Get<core::OptionStore>().IsChecked(core::kBoxBreakdown)) {
    return;
  }
  Step(p, [&] { p.Get<QueueHooks>().showWOBreakdown(); });
}

// Runs the target's own Click handler, so a label and its button share one action. The caller
// evaluates the condition at the moment of the click.
void FireIf(core::Program& p, bool condition, ui::Control& target) {
  if (condition) Step(p, [&] { target.Fire(target.Click); });
}

}  // namespace

// The handlers keep references to p and m, so both must outlive the bindings.
void BindDetailPane(core::Program& p, frmMain& m) {
  m.Timer2.Tick = [&p] { DetailDeferredStage(p); };
  m.Check2.Click = [&p, &m] {
    Step(p, [&] { m.picContracted.SetVisible(m.Check2.Value() == ui::vbChecked); });
  };
  m.Label16.Click = [&p, &m] {
    const std::string rout = m.Label16.Caption();
    if (LinkAllowed(p, rout))
      Step(p, [&] {
        p.Get<core::RoutineOpenerHooks>().openRoutine(vb::UCase(rout),
                                                      core::RoutineCaller::QueuePane);
      });
  };
  m.Label24.Click = [&p, &m] {
    const std::string task = m.Label24.Caption();
    if (LinkAllowed(p, task)) Step(p, [&] { p.Get<QueueHooks>().showTask(vb::UCase(task)); });
  };
  m.Label26.Click = [&p, &m] { ItemLink(p, m); };
  m.Label23.Click = [&p, &m] { ShowDateDetail(p, m, DateLink::Generated); };
  m.Label28.Click = [&p, &m] { ShowDateDetail(p, m, DateLink::Due); };
  m.Label66.Click = [&p, &m] {
    // The fill leaves this caption empty for an order without a schedule date, and there is then
    // nothing to show.
    if (!m.Label66.Caption().empty()) ShowDateDetail(p, m, DateLink::Schedule);
  };
  m.Label45.Click = [&p, &m] {
    if (vb::UCase(m.Label45.Caption()) != "NO HISTORY")
      ShowDateDetail(p, m, DateLink::LastPerformed);
  };
  m.Label19.Click = [&p, &m] { Zoom(p, m, m.Text1.Text()); };
  m.Label25.Click = [&p, &m] { Zoom(p, m, m.Text2.Text()); };
  m.Label31.Click = [&p, &m] { Zoom(p, m, m.Text3.Text()); };
  m.Label69.Click = [&p, &m] { Zoom(p, m, m.Label70.Caption()); };
  m.Label20.Click = [&p, &m] { FireIf(p, m.Command14.Enabled(), m.Command14); };
  m.Label29.Click = [&p, &m] { FireIf(p, m.Command13.Enabled(), m.Command13); };
  // The percent bar's parts and the log count lead to the activity history, but only while
  // picAuditHist is on display.
  for (ui::Control* c :
       std::initializer_list<ui::Control*>{&m.Label30, &m.Label64, &m.Picture18, &m.Picture19}) {
    c->Click = [&p, &m] { FireIf(p, m.picAuditHist.Visible(), m.picAuditHist); };
  }
  m.picAuditHist.Click = [&p, &m] { ActivityHistory(p, m); };
  m.Label51.Click = [&p, &m] { Breakdown(p, m); };
}

}  // namespace queue
