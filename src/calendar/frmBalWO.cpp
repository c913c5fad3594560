// The day balancing. Its list is read from the live QTASKS (never from a
// forecast copy), pending approvals included; applying moves every selected
// order in one transaction, so a failure part-way moves none.
// Cost: bench/balance_bench.cpp.
#include "calendar/frmBalWO.h"

#include <vector>

#include "calendar/balance.h"
#include "calendar/balance_util.h"
#include "calendar/calendar.h"
#include "calendar/frmBalance.h"
#include "core/failure.h"
#include "core/frmDataZoom.h"
#include "core/frmMain.h"
#include "core/helpers.h"
#include "core/itemlinks.h"
#include "core/lookups.h"
#include "core/pickers.h"
#include "core/picklists.h"
#include "core/pictures.h"
#include "core/program.h"
#include "core/settings.h"
#include "history/frmRemote.h"
#include "jet/database.h"
#include "ui/design.h"
#include "ui/driver.h"
#include "vb/format.h"
#include "vb/strings.h"

namespace {

using core::Step;

using ui::kWhite;
constexpr ui::Color kGrey = ui::RGB(224, 224, 224);

// The number of a list row: the text before its first colon.
std::string RowNumber(const std::string& row) {
  // A row is built as "number : description", so "1042 : Replace filter" gives "1042", and a row
  // without a colon is taken whole. The result goes into queries as the WONum key, so a change to
  // how ShowBalWO builds its rows must keep the number in front of the first colon.
  const size_t colon = row.find(':');
  return vb::UCase(vb::Trim(colon == std::string::npos ? row : row.substr(0, colon)));
}

}  // namespace

namespace calendar {

// Fills the list and its captions first and shows the window last: Show with vbModal returns only
// when the window closes, so nothing placed after it could prepare the display.
void ShowBalWO(core::Program& p, const std::string& day) {
  static constexpr core::Failure kOpen{"PV109", "Retrieval Failure",
                                       "Could not retrieve data from database."};
  const std::optional<vb::Date> date = core::StoredDate(day);
  // A text that is no date ends the call silently, before the window is touched.
  if (!date) return;
  frmBalWO& w = p.Form<frmBalWO>();
  Step(p, [&] { w.List1.Clear(); });
  jet::Where where = balance::QueueKind(p);
  where.And("StoredDate(DueOn) = ?", *date);
  // The list is cleared inside the body as well, so that a second run after a failure part-way
  // does not add the same rows twice.
  core::Retry(p, kOpen, [&] {
    w.List1.Clear();
    jet::Database db = p.OpenData(core::kQTasks);
    // The '0' put in front makes an empty or null estimate count as 0 and has the rest compared as
    // numbers: "90" becomes 090, that is 90, and sorts after 120, where a text comparison would
    // put it first. Equal estimates fall back to the order number.
    jet::Recordset rs = db.OpenRecordset("SELECT WONum, TaskDesc FROM OpenWO" + where.Sql() +
                                             " ORDER BY Val('0' & Nz(EstTime, '')) DESC, WONum",
                                         where.Params());
    for (; !rs.Eof(); rs.MoveNext()) {
      w.List1.AddItem(vb::Trim(core::FieldText(rs.Value("WONum")) + " : " +
                               core::FieldText(rs.Value("TaskDesc"))));
    }
  });
  Step(p, [&] {
    w.Label1.SetCaption("Work Orders due on " + vb::Format(vb::Variant(*date), p.Flags.DateFmt) +
                        ":");
  });
  if (p.IfLoaded<frmMain>()) {
    Step(p, [&] { core::ShowLogoIn(p, w.Picture4); });
  }
  // Counted from the filled list, so it must follow the read. A day without orders shows 0 and the
  // window still opens.
  Step(p, [&] { w.Label51.SetCaption(std::to_string(w.List1.ListCount())); });
  Step(p, [&] { w.Show(ui::vbModal); });
}

// Runs one update per order and commits after the last; a failure leaves the body before
// CommitTrans is reached. The database is opened inside the body, so each run begins a transaction
// of its own. `day` is written to DueOn as it stands, so the caller must pass it in the stored
// form, not in the display format.
bool MoveDueDates(core::Program& p, const std::vector<std::string>& numbers,
                  const std::string& day) {
  static constexpr core::Failure kApply{"PV110", "Update Failure", "Could not update database."};
  return core::Retry(p, kApply, [&] {
    jet::Database db = p.OpenData(core::kQTasks);
    db.BeginTrans();
    for (const std::string& wo : numbers)
      db.Execute("UPDATE OpenWO SET DueOn = ? WHERE WONum = ?", {day, wo});
    db.CommitTrans();
  });
}

}  // namespace calendar

frmBalWO::frmBalWO(core::Program& p) : Form(p.Driver(), "frmBalWO"), p_(p) {
  SetCaption("Work Order Balancing");
  SetBorderStyle(ui::vbFixedDialog);
  Move(0, 0, 10200, 7400);
  // clang-format off
  // The faded background is a header band across the window's top, under
  // the logo box; deeper with large fonts, where the logo box lies lower.
  d(Picture1).Border(0).Back(ui::RGB(255, 255, 255)).At(0, 0, 10200, 720);
  d(Picture2).Border(0).Back(ui::RGB(255, 255, 255)).At(0, 0, 10200, 720);
  d(Picture5).Border(0).At(8400, 60, 1500, 600);
  d(Picture4).Border(0).In(Picture5).At(0, 0, 1500, 600);
  d(Label1).Bold().Clear().At(120, 780, 5000, 255);
  d(List1).At(120, 1080, 5000, 5000);
  d(Label51).At(120, 6120, 2000, 255);
  d(Label2).Caption("Work Order #").At(5280, 1080, 2160, 255);
  d(Label6).At(7500, 1080, 2520, 255);
  d(Label3).Caption("Description:").At(5280, 1380, 2160, 255);
  d(Label22).Wrap().At(7500, 1380, 2520, 735);
  d(Label4).Caption("Estimated time to Complete:").At(5280, 2160, 2160, 255);
  d(Label7).At(7500, 2160, 2520, 255);
  d(Label5).Caption("Due on:").At(5280, 2460, 2160, 255);
  d(Label8).At(7500, 2460, 2520, 255);
  d(Label10).Caption("Item Type:").At(5280, 2760, 2160, 255);
  d(Label12).At(7500, 2760, 2520, 255);
  d(Label11).Caption("Item:").At(5280, 3060, 2160, 255);
  d(Label13).At(7500, 3060, 2520, 255);
  // The controls placed in Picture3 have positions relative to it, and disabling it shuts off the
  // date box and its button together.
  d(Picture3).Border(0).At(5280, 3600, 4700, 800);
  d(Label9).In(Picture3).Caption("Select new date:").Clear().At(0, 60, 1500, 255);
  d(Text2).In(Picture3).At(1560, 0, 1500, 315);
  d(Text1).In(Picture3).Hidden().At(1560, 360, 1500, 315);
  d(Command29).In(Picture3).Caption("...").At(3120, 0, 375, 315);
  d(Command3).Caption("Clear All").At(120, 6420, 1200, 375);
  d(Command4).Caption("Select All").At(1380, 6420, 1200, 375);
  d(Command8).Caption("Item").At(5280, 6420, 900, 375);
  d(Command22).Caption("Work Order").At(6240, 6420, 900, 375);
  d(Command28).Caption("Calendar").At(7200, 6420, 900, 375);
  d(Command1).Caption("Apply").At(8160, 6420, 900, 375);
  d(Command2).Caption("Close").At(9120, 6420, 900, 375);
  // clang-format on
  List1.SetMultiSelect(1);
  // A disabled container stops input to the controls in it without changing how they look, so
  // Text2 is greyed separately. The two settings belong together, here, in Form_Activate and in
  // List1_Click.
  Picture3.SetEnabled(false);
  Text2.SetBackColor(kGrey);

  Load = [this] { Form_Load(); };
  Activate = [this] { Form_Activate(); };
  List1.Click = [this] { List1_Click(); };
  Command1.Click = [this] { Command1_Click(); };
  Command2.Click = [this] { Step(p_, [&] { ui::Unload(*this); }); };
  Command3.Click = [this] { SelectAll(false); };
  Command4.Click = [this] { SelectAll(true); };
  Command8.Click = [this] { Command8_Click(); };
  Label13.Click = [this] { Command8_Click(); };
  Command22.Click = [this] { Command22_Click(); };
  Command28.Click = [this] { Step(p_, [&] { calendar::ShowVisualScheduler(p_); }); };
  // One picker serves both the button and F2. It is handed the shown and the stored date box
  // together, because Command1_Click reads only the stored one.
  auto pick = [this] { calendar::balance::PickDate(p_, Text2, Text1, "PV162"); };
  Command29.Click = pick;
  Text2.KeyDown = [pick](int& key, int) {
    if (key == ui::vbKeyF2) pick();
  };
  // The pointer is captured by value: a reference to the loop variable would dangle once the loop
  // has ended.
  for (ui::Label* l : {&Label6, &Label7, &Label8, &Label12, &Label22}) {
    l->Click = [this, l] { Zoom(l->Caption()); };
  }
  // The caption zooms the item's text because a click on the value itself, Label13, is already
  // taken for opening the item.
  Label11.Click = [this] { Zoom(Label13.Caption()); };
}

void frmBalWO::Form_Load() {
  if (frmMain* m = p_.IfLoaded<frmMain>()) {
    for (ui::PictureBox* b : {&Picture1, &Picture2, &Picture3}) {
      Step(p_, [&] { b->SetPicture(m->picFade.GetPicture()); });
    }
  }
  Step(p_, [&] {
    // There are 1440 twips to the inch, so 12 per pixel means 120 pixels per inch, the large-font
    // setting. The logo box then starts at 360 and, being 600 high, ends at 960; the bands grow
    // from 720 to 1020 to reach below it.
    if (p_.Driver().TwipsPerPixelX() != 12) return;
    Picture5.Move(Width() - Picture5.Width() - 200, 360);
    for (ui::PictureBox* band : {&Picture1, &Picture2}) band->SetHeight(1020);
  });
  Step(p_, [&] { core::ShowLogoIn(p_, Picture4); });
  Step(p_, [&] { List1.SetFocus(); });
}

// Activation comes again when the window gets the focus back from another one. The flag limits the
// preselection to the first time, so that the user's later selections and caret stay as they are.
void frmBalWO::Form_Activate() {
  if (Shown) return;
  Shown = true;
  if (List1.ListCount() == 0) return;
  // The caret on the first row, its details shown, nothing selected.
  Step(p_, [&] { List1.SetListIndex(0); });
  // A row left selected here would be moved by Command1_Click without the user having chosen it.
  Step(p_, [&] {
    if (List1.Selected(0)) List1.SetSelected(0, false);
  });
  Step(p_, [&] { Picture3.SetEnabled(false); });
  Step(p_, [&] { Text2.SetBackColor(kGrey); });
}

// The details follow the caret, not the selection. Whether the caret's row is selected decides
// only if the date panel is open for input.
void frmBalWO::List1_Click() {
  static constexpr core::Failure kShow{"PV111", "Retrieval Failure",
                                       "Could not retrieve data from database."};
  const int index = List1.ListIndex();
  if (index < 0) return;
  const std::string wo = RowNumber(List1.List(index));
  Step(p_, [&] { Label6.SetCaption(wo); });
  // Emptied ahead of the read, so that the previous order's description does not stay when the
  // order is no longer found.
  Step(p_, [&] { Label22.SetCaption(""); });
  core::Retry(p_, kShow, [&] {
    jet::Database db = p_.OpenData(core::kQTasks);
    jet::Recordset rs = db.OpenRecordset("SELECT * FROM OpenWO WHERE WONum = ?", {wo});
    // This leaves only the body passed to Retry; the date panel below is still set for the row.
    if (rs.Eof()) return;
    Label22.SetCaption(vb::Trim(core::FieldText(rs.Value("TaskDesc"))));
    const std::string type = vb::Trim(core::FieldText(rs.Value("RoutType")));
    const std::string item = core::FieldText(rs.Value("RoutItem"));
    // Command8_Click reads this caption back to choose which details to open, so it must hold the
    // bare type.
    Label12.SetCaption(type);
    if (type == "EQUIPMENT") {
      Label13.SetCaption(item + " : " + core::GetEquipDesc(p_, item));
    } else if (type == "INVENTORY") {
      Label13.SetCaption(item + " : " + core::GetItemDesc(p_, item));
    } else {
      Label13.SetCaption(vb::Trim(item));
    }
    const std::string due = core::FieldText(rs.Value("DueOn"));
    const std::string shown = core::ShownStoredDate(p_, due);
    Label8.SetCaption(shown);
    Text2.SetText(shown);
    // Text1 gets the same date as Text2 in the stored form. A due date that cannot be read leaves
    // it empty, and Command1_Click then does nothing.
    const std::optional<vb::Date> stored = core::StoredDate(due);
    Text1.SetText(stored ? calendar::balance::StoredText(*stored) : "");
    // The leading "0" turns an empty estimate into 0 minutes, and the cast drops any fraction:
    // "90.5" counts as 90.
    const long minutes = static_cast<long>(vb::Val("0" + core::FieldText(rs.Value("EstTime"))));
    Label7.SetCaption(calendar::balance::HoursMinutes(minutes, " HOURS ", " MINUTES"));
  });
  const bool selected = List1.Selected(index);
  Step(p_, [&] { Picture3.SetEnabled(selected); });
  Step(p_, [&] { Text2.SetBackColor(selected ? kWhite : kGrey); });
}

// The list and the date panel are hidden during the loop and shown again after it. The caret is
// noted first and put back last, so the details stay on the same order even if selecting rows
// moves it; -1 means there was no caret to restore.
void frmBalWO::SelectAll(bool selected) {
  const int caret = List1.ListIndex();
  Step(p_, [&] { List1.SetVisible(false); });
  Step(p_, [&] { Picture3.SetVisible(false); });
  for (int i = 0; i < List1.ListCount(); ++i) {
    Step(p_, [&] { List1.SetSelected(i, selected); });
  }
  Step(p_, [&] { List1.SetVisible(true); });
  Step(p_, [&] { Picture3.SetVisible(true); });
  if (caret >= 0) Step(p_, [&] { List1.SetListIndex(caret); });
}

void frmBalWO::Command1_Click() {
  core::Program& p = p_;
  const std::string day = vb::Trim(Text1.Text());
  if (day.empty()) return;
  std::vector<std::string> numbers;
  for (int i = 0; i < List1.ListCount(); ++i) {
    if (List1.Selected(i)) numbers.push_back(RowNumber(List1.List(i)));
  }
  // With nothing selected the update is skipped, but the chart is still reloaded and the window
  // closed. A failed move returns here instead, leaving the window open with its selection intact.
  if (!numbers.empty() && !calendar::MoveDueDates(p, numbers, day)) return;
  // Must follow the committed move, since the chart's totals are read from the database again.
  calendar::LoadWorkloadChart(p);
  if (frmBalance* chart = p.IfLoaded<frmBalance>()) {
    // The old text quotes totals from before the move. The dots differ from the "no point" text,
    // so the chart's Day button goes on working with the day held in its Label2.
    Step(p, [&] { chart->Label1.SetCaption("..."); });
  }
  // Read by frmBalance::Command2_Click, which refills the main window's queue when the chart is
  // closed.
  p.Get<calendar::Shared>().BalanceFromWO = true;
  if (!p.Get<core::Settings>().QuietMode) {
    Step(p, [&] {
      if (numbers.empty()) {
        p.Driver().MsgBox("No changes were made.", ui::vbOKOnly | ui::vbInformation, "No Changes");
      } else {
        p.Driver().MsgBox("Work order(s) successfully rescheduled.",
                          ui::vbOKOnly | ui::vbInformation, "Success");
      }
    });
  }
  Step(p, [&] { ui::Unload(*this); });
}

// Decides by the type shown in the details; for a type other than these three the click does
// nothing.
void frmBalWO::Command8_Click() {
  const std::string type = vb::Trim(Label12.Caption());
  if (type == "INVENTORY") Step(p_, [&] { core::ShowInvDetails(p_); });
  if (type == "CONTACT") Step(p_, [&] { core::ShowContactDetails(p_); });
  if (type == "EQUIPMENT") Step(p_, [&] { core::ShowEquipDetails(p_); });
}

// Sets up frmRemote for just the order under the caret. The row is added before the count is
// taken, so Label51 reads "1", and the modal Show comes last because it returns only after
// closing.
void frmBalWO::Command22_Click() {
  frmRemote& r = p_.Form<frmRemote>();
  Step(p_, [&] { r.List1.Clear(); });
  Step(p_, [&] { r.List1.AddItem(Label6.Caption()); });
  Step(p_, [&] { r.Label33.SetCaption("0"); });
  Step(p_, [&] { r.Command1.SetVisible(false); });
  Step(p_, [&] { r.Command3.SetVisible(false); });
  Step(p_, [&] { r.Label3.SetLeft(90); });
  Step(p_, [&] { r.Label10.SetVisible(false); });
  Step(p_, [&] { r.Label11.SetVisible(false); });
  Step(p_, [&] { r.Label43.SetCaption(" OPEN WORK ORDERS "); });
  Step(p_, [&] { r.Label51.SetCaption(std::to_string(r.List1.ListCount())); });
  p_.Get<core::PickLists>().EmpListBusy = 0;
  Step(p_, [&] { r.Show(ui::vbModal); });
}

void frmBalWO::Zoom(const std::string& text) {
  frmDataZoom& z = p_.Form<frmDataZoom>();
  Step(p_, [&] { z.Text1.SetText(text); });
  Step(p_, [&] { z.Show(ui::vbModal); });
}
