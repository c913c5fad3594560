// The dashboard window: its design, the fixed indicators' refresh, the
// custom panel and the indicator editor.
#include "predictive/frmDashBoard.h"

#include <optional>

#include "core/failure.h"
#include "core/frmMain.h"
#include "core/lookups.h"
#include "core/pictures.h"
#include "core/program.h"
#include "core/rights.h"
#include "core/settings.h"
#include "core/shared.h"
#include "jet/database.h"
#include "predictive/dashboard.h"
#include "predictive/hooks.h"
#include "ui/design.h"
#include "ui/driver.h"
#include "vb/format.h"
#include "vb/strings.h"

namespace {

using core::Step;

using ui::kNavy;
// The text colour of a custom count that reads "Err"; other custom counts are navy.
constexpr ui::Color kErrRed = ui::RGB(255, 0, 0);
constexpr ui::Color kPanel = ui::RGB(240, 244, 248);

constexpr core::Failure kDashBoardSaveFailure{"PV416", "Update Failed",
                                              "Could not update database."};

// Both grids have four columns and share this cell size. Fixed indicator 6 stands in column 2 of
// row 1, at left 180 + 2 * 3000 = 6180 and top 1260 + 2100 = 3360. The last column ends at 180 +
// 9000 + 2880 = 12060, inside the window's width of 12600.
constexpr int kCellWidth = 3000, kCellHeight = 2100, kGridLeft = 180, kGridTop = 1260;

}  // namespace

// The slot table must be filled before the loop below, which places the controls through its
// pointers, and before Form_Load, which walks it to show or hide the edit pictures.
frmDashBoard::frmDashBoard(core::Program& p) : Form(p.Driver(), "frmDashBoard"), p_(p) {
  Design();
  // The position in this table, not the number in a control's name, ties controls to a row of
  // Dash: index 0 is indicator 1. Each entry gives the edit picture, base, subtitle and count in
  // the order of Slot's fields, so swapping two labels would show one text in the other's place.
  slots = {{{&Picture2, &Label20, &Label27, &Label21},
            {&Picture3, &Label18, &Label28, &Label19},
            {&Picture4, &Label9, &Label29, &Label10},
            {&Picture5, &Label6, &Label30, &Label8},
            {&Picture6, &Label35, &Label33, &Label34},
            {&Picture7, &Label36, &Label38, &Label37},
            {&Picture8, &Label39, &Label41, &Label40},
            {&Picture9, &Label42, &Label44, &Label43},
            {&Picture10, &Label45, &Label47, &Label46},
            {&Picture11, &Label50, &Label48, &Label49},
            {&Picture12, &Label53, &Label51, &Label52},
            {&Picture13, &Label56, &Label54, &Label55}}};
  for (int n = 0; n < 12; ++n) {
    const Slot& s = slots[n];
    // Positions are relative to the panel. Index 5, which is indicator 6, gets left 120 + 3000 =
    // 3120 and top 420 + 2100 = 2520.
    const int left = 120 + (n % 4) * kCellWidth, top = 420 + (n / 4) * kCellHeight;
    d(*s.edit)
        .In(picCustom)
        .Border(0)
        .Tip("Edit this indicator.")
        .Picture(core::ProgramPicture(p, core::ButtonPicture("edit")))
        .At(left, top, 300, 300);
    d(*s.base)
        .In(picCustom)
        .Clear()
        .Bold()
        .Align(ui::vbCenter)
        .At(left + 360, top, kCellWidth - 600, 255);
    d(*s.subtitle)
        .In(picCustom)
        .Clear()
        .Align(ui::vbCenter)
        .At(left + 360, top + 270, kCellWidth - 600, 255);
    d(*s.count)
        .In(picCustom)
        .Clear()
        .Bold()
        .Size(50)
        .Fore(kNavy)
        .Align(ui::vbCenter)
        .At(left, top + 540, kCellWidth - 240, 1200);
    // The index is captured by value because the handler runs long after the loop has ended.
    // Adding 1 turns it into the indicator number that dm_indno holds.
    s.edit->Click = [this, n] { EditPicture_Click(n + 1); };
  }

  Load = [this] { Form_Load(); };
  Check2.Click = [this] { Check2_Click(); };
  Command1.Click = [this] { Command1_Click(); };
  Command15.Click = [this] { UnloadForm(); };
  Command21.Click = [this] { Command21_Click(); };
  Command20.Click = [this] { Command20_Click(); };
  Command2.Click = [this] { Command2_Click(); };
}

// Runs before the constructor fills the slot table, so nothing here may go through slots; the
// constructor places those controls itself.
void frmDashBoard::Design() {
  SetCaption("Palveron");
  SetBorderStyle(3);
  SetWidth(12600);
  SetHeight(9000);
  // White goes on past the fading picture on a large-font screen.
  d(picFade).Border(0).Back(ui::kWhite).At(0, 0, 12600, 240);
  d(Label7).Clear().Bold().Size(12).At(180, 600, 12000, 360);
  struct Fixed {
    ui::Label* caption;
    const char* text;
    ui::Label* value;
    ui::Shape* shape;
  };
  // The order sets the place in the grid, left to right and then down, so the four counts over a
  // period fill the second row. They have no colour rule and therefore a null shape.
  const Fixed fixed[12] = {
      {&capPastDue, "Work Orders Past Due Date", &lblPastDue, &shpPastDue},
      {&capPriority, "Open Emergency WO's", &lblPriority, &shpPriority},
      {&capReqApproval, "WO's Awaiting Approval", &lblReqApproval, &shpReqApproval},
      {&capTimeSpans, "Active Time-Spans", &lblActiveTimeSpans, &shpTimespan},
      {&capOpenedYesterday, "WO's Opened Yesterday", &lblOpenedYesterday, nullptr},
      {&capOpened30, "WO's Opened last 30 Days", &lblOpened30, nullptr},
      {&capClosedYesterday, "WO's Closed Yesterday", &lblClosedYesterday, nullptr},
      {&capClosed30, "WO's Closed last 30 Days", &lblClosed30, nullptr},
      {&capFinished, "WO's marked Finished", &lblFinished, &shpFinished},
      {&capOnHold, "WO's on Hold", &lblOnHold, &shpOnHold},
      {&capWaitingParts, "WO's Waiting on Parts", &lblWaitingParts, &shpWaitingParts},
      {&capAvgPerComp, "Average Open Completion %", &lblAvgPerComp, &shpAvgPerComp},
  };
  for (int n = 0; n < 12; ++n) {
    const int left = kGridLeft + (n % 4) * kCellWidth, top = kGridTop + (n / 4) * kCellHeight;
    d(*fixed[n].caption)
        .Caption(fixed[n].text)
        .Clear()
        .Bold()
        .Align(ui::vbCenter)
        .At(left, top, kCellWidth - 120, 255);
    // Without this test the four entries with a null shape would be dereferenced.
    if (fixed[n].shape) {
      d(*fixed[n].shape).At(left, top + 300, kCellWidth - 120, 1500);
      fixed[n].shape->SetShape(4);  // rounded rectangle
      fixed[n].shape->SetFillStyle(0);
      fixed[n].shape->SetFillColor(predictive::kGrey);
    }
    // "Err" is what the label holds until the first refresh writes a number.
    d(*fixed[n].value)
        .Caption("Err")
        .Clear()
        .Bold()
        .Size(50)
        .Align(ui::vbCenter)
        .At(left, top + 420, kCellWidth - 120, 1260);
  }
  // clang-format off
  d(Check2).Caption("Combine WO/PR").Hidden().At(180, 7740, 2400, 300);
  d(Command1).Caption("Custom Indicators").Tip("Show or hide the custom indicators.").At(8400, 7740, 2000, 420);
  d(Command15).Caption("&Close").At(10560, 7740, 1800, 420);

  d(picCustom).Border(1).Back(kPanel).Hidden().At(120, 1080, 12240, 6540);
  d(lblCustomHeading).In(picCustom).Caption("C U S T O M     I N D I C A T O R S").Clear().Bold().Align(ui::vbCenter).At(0, 60, 12240, 300);

  d(picCust).Border(1).Back(kPanel).Hidden().At(2400, 2100, 7800, 3600);
  d(lblEditorTitle).In(picCust).Caption("Dashboard Indicator Editor").Clear().Bold().At(180, 120, 5000, 300);
  d(lblSlotCaption).In(picCust).Caption("Custom Indicator #").Clear().At(180, 540, 1800, 255);
  d(Label31).In(picCust).Clear().Bold().At(2100, 540, 1200, 255);
  d(lblBaseCaption).In(picCust).Caption("Indicator Base:").Clear().At(180, 960, 1800, 255);
  d(Combo1).In(picCust).Style(2).At(2100, 900, 5400, 315);
  d(lblSubtitleCaption).In(picCust).Caption("Sub-Title:").Clear().At(180, 1380, 1800, 255);
  d(Text2).In(picCust).At(2100, 1320, 5400, 315);
  d(lblFilterCaption).In(picCust).Caption("Filter:").Clear().At(180, 1800, 1800, 255);
  d(Text1).In(picCust).At(2100, 1740, 5400, 315);
  d(Check1).In(picCust).Caption("Disable this indicator.").At(2100, 2160, 3600, 300);
  d(Command2).In(picCust).Caption("Fields").Tip("Look up the column names.").At(180, 2880, 1400, 420);
  d(Command21).In(picCust).Caption("Save").At(4500, 2880, 1400, 420);
  d(Command20).In(picCust).Caption("Cancel").At(6000, 2880, 1400, 420);
  // clang-format on
  Text1.SetMaxLength(255);
  Text2.SetMaxLength(255);
}

// Prepares the picture, the rights and the check box first, because the refresh at the end reads
// Check2 to choose its scope. The main window may not be loaded, so each use of it is guarded.
void frmDashBoard::Form_Load() {
  // Setting Check2 below can raise its Click event; this flag makes Check2_Click return, so that
  // loading counts only once.
  loading_ = true;
  frmMain* m = p_.IfLoaded<frmMain>();
  if (m) Step(p_, [&] { m->SetMousePointer(ui::vbHourglass); });
  Step(p_, [&] {
    if (m) picFade.SetPicture(m->picFade.GetPicture());
    // 12 twips per pixel is a screen of 120 dots per inch (1440 / 12). The heading then moves to
    // 630 + 180 + 60 = 870 and, being 360 high, ends at 1230, just above the first row at 1260.
    if (p_.Driver().TwipsPerPixelY() == 12) {
      picFade.SetTop(630);
      picFade.SetHeight(180);
      // The strip now runs where the heading stood: the heading goes under
      // it, still above the first row of indicators.
      Label7.SetTop(picFade.Top() + picFade.Height() + 60);
    }
  });
  const bool admin = core::IsAdministrator(p_);
  // Hiding the edit pictures keeps others out of the editor; Command21_Click tests the right again
  // before it saves.
  for (const Slot& s : slots) Step(p_, [&] { s.edit->SetVisible(admin); });
  const bool projReqOn = p_.Get<core::Settings>().ProjReqOn;
  Step(p_, [&] { Check2.SetVisible(projReqOn); });
  Step(p_, [&] {
    // The stored preference counts only while project requests are on; otherwise the hidden box is
    // left unchecked.
    const bool combine = p_.Get<core::PrefSwitches>().CombineWOPR == 1 && projReqOn;
    Check2.SetValue(combine ? ui::vbChecked : ui::vbUnchecked);
  });
  // Pending events, such as painting, are handled before the counts start. A click on Check2
  // handled here is still ignored, as loading_ is true.
  Step(p_, [&] { p_.Driver().DoEvents(); });
  RefreshFixedIndicators();
  if (m) Step(p_, [&] { m->SetMousePointer(ui::vbDefault); });
  loading_ = false;
}

void frmDashBoard::Check2_Click() {
  // The refresh at the end of Form_Load covers changes made to the box during loading.
  if (loading_) return;
  Step(p_, [&] { SetMousePointer(ui::vbHourglass); });
  Step(p_, [&] { p_.Driver().DoEvents(); });
  RefreshFixedIndicators();
  Step(p_, [&] { SetMousePointer(ui::vbDefault); });
}

namespace {

void ShowCount(core::Program& p, ui::Label& label, std::optional<long> count) {
  const long value = count.value_or(0);
  Step(p, [&] { label.SetCaption(std::to_string(value)); });
  Step(p, [&] { label.SetFontSize(predictive::CountFontSize(static_cast<double>(value))); });
}

// A missing count leaves the shape as it is, which is the grey that RefreshFixedIndicators has
// just set.
void ShadeShape(core::Program& p, ui::Shape& shape, predictive::Shade kind,
                std::optional<long> count) {
  if (count) Step(p, [&] { shape.SetFillColor(predictive::ShadeColour(kind, *count)); });
}

}  // namespace

// The scope is chosen once and handed to both the counts and the average, so the heading and the
// figures beneath it describe the same orders.
void frmDashBoard::RefreshFixedIndicators() {
  using predictive::Shade;
  const predictive::DashScope scope = predictive::ChooseScope(p_, Check2.Value() == ui::vbChecked);
  Step(p_, [&] { Label7.SetCaption(scope.heading); });
  // The shapes go back to grey before counting; otherwise a count that cannot be read would keep
  // the colour of the previous scope.
  for (ui::Shape* s : {&shpPastDue, &shpPriority, &shpReqApproval, &shpTimespan, &shpFinished,
                       &shpOnHold, &shpWaitingParts, &shpAvgPerComp})
    Step(p_, [&] { s->SetFillColor(predictive::kGrey); });

  const predictive::FixedCounts c = predictive::CountFixedIndicators(p_, scope);
  ShowCount(p_, lblClosedYesterday, c.closedYesterday);
  ShowCount(p_, lblClosed30, c.closed30);
  // An order generated in the period counts whether still open or closed
  // since; a file that could not be counted adds nothing.
  auto sum = [](std::optional<long> a, std::optional<long> b) -> std::optional<long> {
    // With 4 orders still open and 2 closed since, the sum is 6; with the closed file unread it is
    // 4. Only when both are missing is the result missing.
    if (!a && !b) return std::nullopt;
    return a.value_or(0) + b.value_or(0);
  };
  ShowCount(p_, lblOpenedYesterday, sum(c.openedYesterday, c.closedOpenedYesterday));
  ShowCount(p_, lblOpened30, sum(c.opened30, c.closedOpened30));
  ShowCount(p_, lblPastDue, c.pastDue);
  ShadeShape(p_, shpPastDue, Shade::PastDue, c.pastDue);
  ShowCount(p_, lblReqApproval, c.reqApproval);
  ShadeShape(p_, shpReqApproval, Shade::ReqApproval, c.reqApproval);
  ShowCount(p_, lblActiveTimeSpans, c.timespans);
  ShadeShape(p_, shpTimespan, Shade::Timespans, c.timespans);
  ShowCount(p_, lblPriority, c.emergency);
  ShadeShape(p_, shpPriority, Shade::Emergency, c.emergency);
  ShowCount(p_, lblOnHold, c.onHold);
  ShadeShape(p_, shpOnHold, Shade::OnHold, c.onHold);
  ShowCount(p_, lblWaitingParts, c.waitingParts);
  ShadeShape(p_, shpWaitingParts, Shade::WaitingParts, c.waitingParts);
  ShowCount(p_, lblFinished, c.finished);
  ShadeShape(p_, shpFinished, Shade::Finished, c.finished);

  // This text is set first because it has to stand in two cases: no order is open, which also
  // turns the shape red, or AverageCompletion throws on a PerComp text, which leaves the shape
  // grey.
  Step(p_, [&] { lblAvgPerComp.SetCaption("0%"); });
  Step(p_, [&] {
    const std::optional<double> average = predictive::AverageCompletion(p_, scope);
    if (!average) {
      shpAvgPerComp.SetFillColor(predictive::kRed);
      return;
    }
    // An average of 46 shows "46%" on yellow, since it lies between 20 and 50.
    lblAvgPerComp.SetCaption(predictive::AverageText(*average));
    shpAvgPerComp.SetFillColor(predictive::AverageColour(*average));
  });
  // The custom counts are renewed even while their panel is hidden, so Command1 only has to show
  // it. They do not take the scope chosen above.
  RefreshCustomIndicators();
}

// Reads all the slots first and then counts them one by one. A slot that is not shown gets empty
// texts, which clears whatever an earlier refresh left in its labels.
void frmDashBoard::RefreshCustomIndicators() {
  std::array<predictive::DashSlot, 12> read{};
  // Set as the last act of the read, so it stays false if opening or reading fails; the panel then
  // keeps its earlier texts.
  bool ok = false;
  Step(p_, [&] {
    jet::Database db = p_.OpenData(core::kQTasks);
    read = predictive::ReadDashSlots(db);
    ok = true;
  });
  if (!ok) return;
  // One object serves all twelve slots, so a file opened for one count is at hand for the next.
  predictive::CountFiles files(p_);
  for (size_t n = 0; n < slots.size(); ++n) {
    const Slot& s = slots[n];
    const predictive::DashSlot& d = read[n];
    std::string count, stop;
    // No query runs for a hidden slot; its count and stop text stay empty.
    if (d.shown) count = predictive::CountCustomIndicator(p_, files, d.base, d.filter, &stop);
    Step(p_, [&] { s.base->SetCaption(d.shown ? d.base : ""); });
    Step(p_, [&] { s.subtitle->SetCaption(d.shown ? d.subtitle : ""); });
    Step(p_, [&] { s.count->SetCaption(count); });
    // The colour is set on each refresh in both directions, so a slot that failed once turns navy
    // again when its count succeeds.
    Step(p_, [&] { s.count->SetForeColor(count == "Err" ? kErrRed : kNavy); });
    // Why a count that was stopped shows "Err", for the pointer resting on it.
    Step(p_, [&] { s.count->SetToolTipText(stop); });
    // Val gives 0 for "Err" and for an empty text, so both get size 50, while "12500" gets 40.
    Step(p_, [&] { s.count->SetFontSize(predictive::CountFontSize(vb::Val(count))); });
  }
}

// The base list is rebuilt on each click, whether the panel is being shown or hidden. The edit
// pictures stand on the panel, so the list is filled before the editor can be reached, and
// Command1 is disabled while the editor is open, so the list is not cleared under it.
void frmDashBoard::Command1_Click() {
  Step(p_, [&] { picCustom.SetVisible(!picCustom.Visible()); });
  Step(p_, [&] {
    Combo1.Clear();
    // The blank entry is what the editor selects for a slot without a shown indicator. Combo1 is a
    // pure drop-down list, so the text set there has to be one of its entries.
    Combo1.AddItem(" ");
    for (std::string_view base : predictive::kIndicatorBases) Combo1.AddItem(std::string(base));
  });
}

void frmDashBoard::EditPicture_Click(int slot) {
  // The caption also carries the slot number to the save: slot 7 becomes "1:007", and
  // Command21_Click reads the three digits back.
  Step(p_, [&] { Label31.SetCaption("1:" + vb::Format(vb::Variant(slot), "000")); });
  // Both buttons stay disabled until a save succeeds or Cancel is clicked.
  Step(p_, [&] { Command1.SetEnabled(false); });
  Step(p_, [&] { Command15.SetEnabled(false); });
  OpenIndicatorEditor(slot);
}

void frmDashBoard::OpenIndicatorEditor(int slot) {
  Step(p_, [&] { p_.Driver().DoEvents(); });
  // Filled only after the whole row has been read. In the other cases it stays empty and the
  // controls below are blanked, so nothing of a slot edited earlier remains.
  std::optional<predictive::DashSlot> row;
  Step(p_, [&] {
    jet::Database db = p_.OpenData(core::kQTasks);
    jet::Recordset rs = db.OpenRecordset(
        "Select dm_base, dm_subtitle, dm_filter, dm_active from Dash where dm_indno = ?",
        {std::to_string(slot)});
    if (rs.Eof()) return;
    // Turns grave accents back into apostrophes, the reverse of ToStored in Command21_Click, so
    // the user edits the filter in its usual SQL form.
    auto f = [&rs](const char* name) {
      return predictive::FromStored(vb::Trim(core::FieldText(rs[name])));
    };
    // A slot that is switched off opens blank, just like one without a row.
    if (vb::Val(vb::Trim(core::FieldText(rs["dm_active"]))) == 0) return;
    row = predictive::DashSlot{f("dm_base"), f("dm_subtitle"), f("dm_filter"), true};
  });
  Step(p_, [&] { Combo1.SetText(row ? row->base : " "); });
  Step(p_, [&] { Text2.SetText(row ? row->subtitle : ""); });
  Step(p_, [&] { Text1.SetText(row ? row->filter : ""); });
  Step(p_, [&] { Check1.SetValue(ui::vbUnchecked); });
  Step(p_, [&] { picCust.SetVisible(true); });
  Step(p_, [&] { Combo1.SetFocus(); });
}

// The tests run before the database is opened, so a refused entry leaves the stored row as it was
// and the editor open. Only a completed save closes the editor, renews the panel and enables the
// two buttons again.
void frmDashBoard::Command21_Click() {
  ui::Driver& dr = p_.Driver();
  if (!core::IsAdministrator(p_)) {
    Step(p_, [&] {
      dr.MsgBox("You are not authorized to perform this function.",
                ui::vbOKOnly | ui::vbExclamation, "Invalid Access");
    });
    return;
  }
  const bool disabled = Check1.Value() == ui::vbChecked;
  const std::string base = vb::Trim(Combo1.Text());
  const std::string subtitle = vb::Trim(Text2.Text());
  const std::string filter = vb::Trim(Text1.Text());
  // The blank entry of the list trims to an empty text and is stopped here. A disabled indicator
  // may be saved without base or subtitle.
  if (!disabled && base.empty()) {
    Step(p_, [&] { Combo1.SetFocus(); });
    return;
  }
  if (!disabled && subtitle.empty()) {
    Step(p_, [&] { Text2.SetFocus(); });
    return;
  }
  // The filter is tested as typed, with its apostrophes, and also for a disabled indicator, whose
  // text is stored all the same.
  if (!predictive::FilterAccepted(filter)) {
    Step(p_, [&] {
      dr.MsgBox(
          "The filter must be one condition on the columns of the indicator's work orders: a "
          "second statement, UNION, ORDER BY, unmatched brackets or a reference to another "
          "database are not allowed. Nothing was saved.",
          ui::vbOKOnly | ui::vbExclamation, "Invalid Filter");
    });
    Step(p_, [&] { Text1.SetFocus(); });
    return;
  }
  // From "1:007", Mid takes the three characters from the third on, "007"; Val makes that 7, and
  // the text "7" has the form OpenIndicatorEditor uses to look up dm_indno.
  const std::string slot =
      std::to_string(static_cast<int>(vb::Val(vb::Mid(Label31.Caption(), 3, 3))));
  const bool saved = core::Retry(p_, kDashBoardSaveFailure, [&] {
    jet::Database db = p_.OpenData(core::kQTasks);
    db.BeginTrans();
    // Deleting and then inserting serves a slot with a row and one without alike, and leaves a
    // single row for the number. Both statements belong to one transaction, so the deletion is not
    // committed without the new row.
    db.Execute("Delete from Dash where dm_indNo = ?", {slot});
    db.Execute(
        "Insert into Dash (dm_indno, dm_base, dm_subtitle, dm_filter, dm_active) values (?, ?, "
        "?, ?, ?)",
        {slot, predictive::ToStored(base), predictive::ToStored(subtitle),
         predictive::ToStored(filter), disabled ? "0" : "1"});
    db.CommitTrans();
  });
  // After a failed save the editor stays open with the typed texts, and Cancel is still there to
  // leave it.
  if (!saved) return;
  Step(p_, [&] { picCust.SetVisible(false); });
  // All twelve slots are counted again, not just the saved one, before the buttons are enabled.
  RefreshCustomIndicators();
  Step(p_, [&] { Command1.SetEnabled(true); });
  Step(p_, [&] { Command15.SetEnabled(true); });
}

// Nothing is written. The abandoned texts stay in the hidden controls until OpenIndicatorEditor
// overwrites them.
void frmDashBoard::Command20_Click() {
  Step(p_, [&] { Command1.SetEnabled(true); });
  Step(p_, [&] { Command15.SetEnabled(true); });
  Step(p_, [&] { picCust.SetVisible(false); });
}

// The field list is reached through a hook kept by the program, so this window needs to know
// nothing about what shows it.
void frmDashBoard::Command2_Click() {
  Step(p_, [&] { p_.Get<predictive::DashboardHooks>().showSchema(); });
}

namespace predictive {

// The main window owns the dashboard when it is loaded; without it the dashboard is still modal,
// but has no owner.
void ShowDashboard(core::Program& p) {
  frmDashBoard& w = p.Form<frmDashBoard>();
  frmMain* m = p.IfLoaded<frmMain>();
  Step(p, [&] {
    if (m) {
      w.Show(ui::vbModal, *m);
    } else {
      w.Show(ui::vbModal);
    }
  });
}

}  // namespace predictive
