// The status indicators of the open orders and their menu items.
#include "queue/status.h"

#include <algorithm>
#include <vector>

#include "core/approval_hooks.h"
#include "core/failure.h"
#include "core/frmMain.h"
#include "core/program.h"
#include "core/shared.h"
#include "core/startup.h"
#include "jet/database.h"
#include "queue/queue_cells.h"
#include "queue/views.h"
#include "ui/driver.h"
#include "vb/datetime.h"
#include "vb/format.h"
#include "vb/strings.h"

namespace queue {

namespace {

// Stores, paints and names the status indicators of open orders. The menu handlers lead to
// SetWOStatus, which updates OpenWO first and touches the grid only if that succeeded. It paints
// the grid's current row, not the row of the number it receives, so the caller must have placed
// the grid on that order; MarkStatus does this row by row for a multiple selection. Names and
// groups come from one table here, while the glyph and colours come from StatusGlyphOf.
constexpr core::Failure kSetStatus{"PV333", "Update Failed", "Could not update database."};

using core::Step;

struct Indicator {
  const char* code;
  const char* name;   // "View Status Details"
  const char* group;  // the hierarchy's STATUS grouping
};
// "Q" has a name but an empty group, no glyph in StatusGlyphOf and no item in BindStatusMenu, so
// its cell text is not changed by a repaint.
constexpr Indicator kIndicators[] = {
    {">", "In Work", "IN WORK"},
    {"A", "Audit", "AUDIT"},
    {"C", "Waiting for Resource", "WAITING FOR RESOURCE"},
    {"D", "For Deletion", "FOR DELETION"},
    {"F", "Finished", "FINISHED"},
    {"H", "Hold", "HOLD"},
    {"K", "For Skipping", "FOR SKIPPING"},
    {"M", "Waiting on Vendor/MFGR", "WAITING ON VENDOR/MFGR"},
    {"N", "Need Information", "NEED INFORMATION"},
    {"P", "Printed", "PRINTED"},
    {"R", "In Review", "IN REVIEW"},
    {"W", "Waiting for Parts", "WAITING FOR PARTS"},
    {"Q", "Re-Opened", ""},
};

// Returns a pointer into the static table, or null for a blank or unlisted status; callers must
// test it.
const Indicator* Find(const std::string& wStat) {
  const std::string s = vb::Trim(wStat);
  for (const Indicator& i : kIndicators) {
    if (s == i.code) return &i;
  }
  return nullptr;
}

std::string TodayText() {
  // The stored form is fixed as month first, whatever DateFmt says, because ShowWOStatusDetails
  // parses it back in that order.
  return vb::Format(vb::Variant(vb::Today()), "mm/dd/yyyy");
}

// The current row's status cell painted for an indicator; a repaint gives
// "D" and "M" slightly other backgrounds than the fill does.
void PaintStatusCell(core::Program& p, frmMain& m, const std::string& indicator) {
  ui::FlexGrid& g = m.MF1;
  // The cell calls below act on the current cell. Only the column is set here; the row is the
  // caller's.
  Step(p, [&] { g.SetCol(1); });
  Step(p, [&] { g.SetCellAlignment(ui::flexAlignCenterCenter); });
  Step(p, [&] { g.SetCellFontBold(true); });
  // A base size for every glyph, replaced at the end by the glyph's own size where it has one: 11
  // for ">", 7 for "W".
  Step(p, [&] { g.SetCellFontSize(6); });
  std::optional<StatusGlyph> glyph = StatusGlyphOf(indicator);
  // A blank indicator does have a glyph, a space on white, so clearing a status passes this test
  // and empties the cell.
  if (!glyph) return;
  const std::string s = vb::Trim(indicator);
  if (s == "D") glyph->look.back = ui::RGB(1, 1, 0);
  if (s == "M") glyph->look.back = ui::RGB(255, 165, 0);
  Step(p, [&] { g.SetText(glyph->text); });
  Step(p, [&] { g.SetCellBackColor(glyph->look.back); });
  Step(p, [&] { g.SetCellForeColor(glyph->look.fore); });
  if (glyph->look.size > 0) Step(p, [&] { g.SetCellFontSize(glyph->look.size); });
}

}  // namespace

std::string StatusName(const std::string& wStat) {
  if (const Indicator* i = Find(wStat)) return i->name;
  // An unlisted code is shown as it is stored. A blank one gives "", which ShowWOStatusDetails
  // takes as no status.
  return vb::Trim(wStat);
}

std::string StatusGroupName(const std::string& wStat) {
  const Indicator* i = Find(wStat);
  return i ? i->group : "";
}

void SetWOStatus(core::Program& p, const std::string& woNum, const std::string& indicator,
                 StatusMode mode) {
  // Applies to "!" as well: although that clears every order, it still needs a number that is not
  // blank.
  if (vb::Trim(woNum).empty()) return;
  const bool all = indicator == "!";
  // Clearing an indicator also clears the user, but the date is still set to today.
  const std::string user = vb::Trim(indicator).empty() ? std::string() : p.UserInfo.FullName;
  long changed = 0;
  // One statement per order, so the indicator never stands with another
  // user's name or date; mode IfNone tests for no indicator in the same
  // statement.
  const bool ok = core::Retry(p, kSetStatus, [&] {
    jet::Database db = p.OpenData("QTASKS.MDB");
    // This statement has no where clause: "!" resets every row of OpenWO.
    if (mode == StatusMode::Always && all) {
      db.Execute("Update OpenWO set wStat = ' ', wUser = '', wDate = ?", {TodayText()});
    } else if (mode == StatusMode::Always) {
      db.Execute("Update OpenWO set wStat = ?, wUser = ?, wDate = ? where WONum = ?",
                 {indicator, user, TodayText(), woNum});
    } else {
      db.Execute(
          "Update OpenWO set wStat = ?, wUser = ?, wDate = ? where WONum = ? and "
          "(wStat is null or Trim(wStat) = '')",
          {indicator, p.UserInfo.FullName, TodayText(), woNum});
    }
    // Read inside the attempt, while the database object that ran the update still exists.
    changed = db.RecordsAffected();
  });
  if (!ok) return;
  frmMain& m = p.Form<frmMain>();
  if (all) Step(p, [&] { m.Shape6.SetVisible(false); });
  // Zero rows means that the order already had an indicator or is not in OpenWO; the grid and the
  // detail pane are then left alone.
  if (mode == StatusMode::IfNone && changed == 0) return;
  if (mode == StatusMode::Always) {
    core::QueueState& q = p.Get<core::QueueState>();
    // Raised only around the repaint or the hook, and lowered again before the column move below,
    // which has to refill the detail pane.
    q.PrintBusy = true;
    if (all) {
      Step(p, [&] { p.Get<core::StartUpHooks>().runScheduler(); });
    } else {
      PaintStatusCell(p, m, indicator);
    }
    q.PrintBusy = false;
  }
  // Back to column 0: the move refills the detail pane.
  Step(p, [&] { m.MF1.SetCol(0); });
  Step(p, [&] { m.MF1.SetColSel(3); });
}

void ShowWOStatusDetails(core::Program& p, const std::string& woNum) {
  std::string wStat, wUser, wDate;
  Step(p, [&] {
    jet::Database db = p.OpenData("QTASKS.MDB");
    jet::Recordset rs =
        db.OpenRecordset("Select wStat, wUser, wDate from OpenWO where WONum = ?", {woNum});
    // Leaves only this step. The three texts stay empty, so an order that is not found gets the
    // same message as one without a status.
    if (rs.Eof()) return;
    wStat =
        vb::Trim(vb::CStr(rs["wStat"].Value().isNull() ? vb::Variant("") : rs["wStat"].Value()));
    wUser =
        vb::Trim(vb::CStr(rs["wUser"].Value().isNull() ? vb::Variant("") : rs["wUser"].Value()));
    wDate =
        vb::Trim(vb::CStr(rs["wDate"].Value().isNull() ? vb::Variant("") : rs["wDate"].Value()));
  });
  const std::string name = StatusName(wStat);
  std::string text = "No status assigned to this work order.";
  if (!name.empty()) {
    const std::optional<vb::Date> d = vb::ParseDate(wDate, vb::DateOrder::MonthFirst);
    // A stored date that does not parse is shown as its raw text.
    const std::string when = d ? vb::Format(vb::Variant(*d), p.Flags.DateFmt) : wDate;
    text = "Work Order #" + woNum + " is marked as " + name + ".\r\n\r\nSet by " + wUser + " on " +
           when + ".";
  }
  Step(p, [&] { p.Driver().MsgBox(text, ui::vbOKOnly | ui::vbInformation, "Status Details"); });
}

void MarkStatus(core::Program& p, const std::string& indicator) {
  frmMain& m = p.Form<frmMain>();
  ui::FlexGrid& g = m.MF1;
  const bool finished = indicator == "F";
  const long top = g.TopRow(), current = g.Row();
  // RowSel lies above Row when the selection was dragged upwards: Row 8 and RowSel 5 give first 5,
  // last 8 and a count of 4.
  const long first = std::min(g.Row(), g.RowSel()), last = std::max(g.Row(), g.RowSel());
  const long count = last - first + 1;
  // A single order is taken from Label9 and needs no question; the grid already stands on a row,
  // so none is set.
  if (count == 1) {
    const std::string wo = m.Label9.Caption();
    SetWOStatus(p, wo, indicator, StatusMode::Always);
    if (finished) Step(p, [&] { p.Get<core::ApprovalHooks>().notifyWOFinished(wo); });
    return;
  }
  const int answer = p.Driver().MsgBox(
      "You have selected " + std::to_string(count) +
          " work orders. Are you sure you want to update the status on all these work orders?",
      ui::vbYesNo | ui::vbQuestion | ui::vbDefaultButton2, "Multi-Selection Update");
  if (answer != ui::vbYes) return;
  std::vector<std::pair<long, std::string>> rows;
  for (long r = first; r <= last; ++r) {
    // All numbers are collected before the first update, so the loop below works from a fixed list
    // while it moves the grid's row and selection.
    Step(p, [&] { rows.emplace_back(r, vb::Trim(g.TextMatrix(r, 0))); });
  }
  Step(p, [&] { m.SetMousePointer(ui::vbHourglass); });
  Step(p, [&] { g.SetVisible(false); });
  for (const auto& [r, wo] : rows) {
    if (wo.empty()) continue;
    Step(p, [&] { g.SetTextMatrix(r, 1, indicator); });
    // Must precede SetWOStatus, which paints whichever row is current.
    Step(p, [&] { g.SetRow(r); });
    SetWOStatus(p, wo, indicator, StatusMode::Always);
    // The hook is called once for each finished order, after its status update was attempted.
    if (finished) Step(p, [&] { p.Get<core::ApprovalHooks>().notifyWOFinished(wo); });
  }
  // Scroll position and current row return to what they were before the loop; the selection of
  // several rows is not rebuilt.
  Step(p, [&] { g.SetTopRow(top); });
  Step(p, [&] { g.SetRow(current); });
  Step(p, [&] { g.SetVisible(true); });
  Step(p, [&] { m.SetMousePointer(ui::vbDefault); });
  Step(p, [&] {
    p.Driver().MsgBox("All selected work orders have been updated.",
                      ui::vbOKOnly | ui::vbInformation, "Complete");
  });
}

void BindStatusMenu(core::Program& p, frmMain& m) {
  struct Item {
    ui::Menu& menu;
    const char* indicator;
  };
  const Item items[] = {{m.menOpt2, ">"},    {m.menOptAudit, "A"}, {m.menOptResource, "C"},
                        {m.menOptDown, "D"}, {m.menOpt4, "F"},     {m.menOpt1, "H"},
                        {m.menSkip, "K"},    {m.menWFV, "M"},      {m.menNeedInfo, "N"},
                        {m.menOpt3, "P"},    {m.menOpt5, "R"},     {m.menParts, "W"}};
  for (const Item& i : items) {
    // Copied into the handler by value, because the items array is gone by the time a click
    // arrives.
    const std::string indicator = i.indicator;
    i.menu.Click = [&p, indicator] { MarkStatus(p, indicator); };
  }
  m.menRemShortcut.Click = [&p, &m] {
    // One blank stands for no status: it trims to empty, so SetWOStatus drops the user name and
    // paints the blank glyph.
    SetWOStatus(p, m.Label9.Caption(), " ", StatusMode::Always);
  };
  m.menClearAll.Click = [&p, &m] {
    const int answer = p.Driver().MsgBox(
        "**** WARNING - CONFIRMATION REQUIRED **** \r\n\r\nAre you ABSOLUTELY sure you want to "
        "remove all status indicators? This cannot be undone.",
        ui::vbYesNo | ui::vbExclamation | ui::vbDefaultButton2, "Remove All Indicators?");
    // With "!" the update does not use the number; it only gets the call past the blank-number
    // test in SetWOStatus.
    if (answer == ui::vbYes) SetWOStatus(p, m.Label9.Caption(), "!", StatusMode::Always);
  };
  m.menDetails.Click = [&p, &m] { ShowWOStatusDetails(p, m.Label9.Caption()); };
}

}  // namespace queue
