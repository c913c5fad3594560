// The zoom and edit loaders: the window filled from the main window's
// detail pane, four columns of the order read again (the one retried step),
// then the zoom state or the edit state, and the window shown modally. A
// load whose read fails is reported and the window unloaded, so that the
// next opening starts from its design state again.
#include <cmath>
#include <optional>

#include "core/failure.h"
#include "core/frmMain.h"
#include "core/frmWOSplash.h"
#include "core/hours_minutes.h"
#include "core/lookups.h"
#include "core/option_store.h"
#include "core/picklists.h"
#include "core/program.h"
#include "core/rights.h"
#include "core/settings.h"
#include "core/shading.h"
#include "core/shared.h"
#include "jet/database.h"
#include "queue/detail_pane.h"
#include "ui/driver.h"
#include "vb/strings.h"
#include "workorders/frmMax.h"
#include "workorders/request_hooks.h"
#include "workorders/zoom_window.h"

namespace workorders {

namespace {

using core::Step;

using vb::Blank;

// The two failures differ only in their code, so a report tells whether the zoom or the edit
// opening could not read.
constexpr core::Failure kZoomRead{"PV117", "Retrieval Failure",
                                  "Could not retrieve data from database."};
constexpr core::Failure kEditRead{"PV115", "Retrieval Failure",
                                  "Could not retrieve data from database."};

// Open uses the mode to choose the hourglass, the order of sizing and list filling, the failure
// code and the final state.
enum class Mode { Zoom, Edit };

// The four columns the loaders read again, and as stored.
struct Stored {
  // Kept as trimmed text in whole minutes; Times splits each into an hours box and a minutes box.
  std::string cmpMin, estTime, downtime;
  int nwoProj = 0;
  // The same read as a row, which LoadedRow lays over the pane's older values.
  core::StoredRow row;
};

// Command11_Click, outside the namespace, uses this too, through its using directive.
void Msg(core::Program& p, const char* text, const char* title) {
  Step(p, [&] { p.Driver().MsgBox(text, ui::vbOKOnly | ui::vbCritical, title); });
}

// The pointer belongs to the main window, not the zoom. Open resets it both on a failed read and
// before the modal show, so a new return after the hourglass needs its own reset.
void Pointer(core::Program& p, frmMain& m, int pointer) {
  Step(p, [&] { m.SetMousePointer(pointer); });
}

// Steps 4 and 5.
void Size(core::Program& p, frmMain& m, frmMax& f) {
  if (p.Get<core::Settings>().AutoSizeForms) {
    Step(p, [&] { f.SetWidth(m.Width() - 600); });
    Step(p, [&] { f.SetHeight(m.Height() - 600); });
  }
  // The minimum comes after the automatic size and applies without it too: a main window 9000 high
  // gives 8400, which is raised to 8600.
  Step(p, [&] {
    if (f.Height() < 8600) f.SetHeight(8600);
  });
}

// This must run before Prepare and CopyPane. LoadWOAssignLists clears Combo1 and Combo4, so a
// later call would lose the contractors and the values chosen from the pane.
void FillLists(core::Program& p, frmMax& f) {
  core::LoadPriorities(p, {.zoom = &f.Combo2});
  core::LoadProjects(p, {&f.Combo3});
  LoadWOAssignLists(p);
}

// Steps 7 to 9.
void Prepare(core::Program& p, frmMain& m, frmMax& f) {
  if (m.picMulti.Visible()) {
    Step(p, [&] { f.Label52.SetVisible(true); });
    Step(p, [&] { f.Picture12.SetVisible(false); });
  } else {
    Step(p, [&] { f.Label52.SetVisible(false); });
  }
  // A contracted order takes contractors in Combo4. They are loaded here, after FillLists, because
  // the employee load clears that list first.
  if (m.Check2.Value() == ui::vbChecked) {
    core::LoadContractors(p, {.zoomAssignee = &f.Combo4});
    Step(p, [&] { f.Check2.SetValue(ui::vbChecked); });
  } else {
    Step(p, [&] { f.Check2.SetValue(ui::vbUnchecked); });
  }
  // With individual logging on, the worked time and downtime come from the activity logs: the log
  // button shows and the four boxes are locked against typing. ApplyEditControls sets the same
  // locks again for the edit state.
  const bool logging = p.Get<core::Settings>().IndLogging;
  Step(p, [&] { f.picAuditHist.SetVisible(logging); });
  for (ui::TextBox* t : {&f.Text4, &f.Text5, &f.Text10, &f.Text11})
    Step(p, [&] { t->SetLocked(logging); });
}

// Step 11.
Stored ReadOrder(core::Program& p, const std::string& woNum) {
  // Nothing is caught here, so a failed read ends the attempt in Open, which retries it and
  // finally reports it.
  jet::Database db = p.OpenData(core::kQTasks);
  jet::Recordset rs = db.OpenRecordset(
      "SELECT cmpMin, EstTime, Downtime, NWOProj from OpenWO where WONum = ?", {vb::Trim(woNum)});
  Stored s;
  s.cmpMin = vb::Trim(core::FieldText(rs["CmpMin"]));
  s.downtime = vb::Trim(core::FieldText(rs["Downtime"]));
  s.estTime = vb::Trim(core::FieldText(rs["EstTime"]));
  // Val turns text without a leading number into 0, which leaves Check4 unticked in CopyPane.
  s.nwoProj = static_cast<int>(vb::Val(vb::Trim(core::FieldText(rs["NWOProj"]))));
  s.row = core::StoredRow::Of(rs);
  return s;
}

// Whether two reads of a row hold the same values.
bool SameRow(const core::StoredRow& a, const core::StoredRow& b) {
  // With equal sizes, finding each of a's columns in b is enough to prove that both have the same
  // columns; without this test an extra column in b would go unnoticed. Values are compared as
  // text.
  if (a.Values().size() != b.Values().size()) return false;
  for (const auto& [column, value] : a.Values()) {
    if (!b.Find(column) || a.Text(column) != b.Text(column)) return false;
  }
  return true;
}

// The pane may hold the order as it was before another workstation saved
// it (read before that save, or refreshed after this one's own save and
// before the other's). When the stored row differs from the pane's, the
// pane is filled again, both stages, so that the window opens on the order
// as it is now. A failed read leaves the pane as it is.
void RefreshStalePane(core::Program& p, frmMain& m) {
  const std::string wo = vb::Trim(m.Label9.Caption());
  std::optional<core::StoredRow> stored;
  core::Guard(p, [&] {
    jet::Database db = p.OpenData(core::kQTasks);
    jet::Recordset rs = db.OpenRecordset("Select * from OpenWO where WONum = ?", {wo});
    if (!rs.Eof()) stored = core::StoredRow::Of(rs);
  });
  // An order with no row leaves the pane alone, as a failed read does. The query takes all
  // columns, so a change in one that the pane does not show also causes a refill.
  if (!stored || SameRow(*stored, p.Get<core::QueueState>().PaneRow)) return;
  queue::LoadWODetails(p, wo);
  queue::DetailDeferredStage(p);
}

// The row the window's values come from: the pane's, as read when it was
// filled, with the four columns read again. None when the pane holds
// another order (its fill failed): the save then writes every field.
core::StoredRow LoadedRow(core::Program& p, const std::string& woNum, const Stored& s) {
  // A copy, so that the update below leaves the pane's own row as it was read.
  core::StoredRow row = p.Get<core::QueueState>().PaneRow;
  if (vb::Trim(row.Text("WONum")) != vb::Trim(woNum)) return {};
  row.Update(s.row);
  return row;
}

// Stored minutes become two boxes: 135 shows as 2 and 15. The values come from the same read that
// LoadedRow uses, so the boxes and the loaded row agree.
void Times(core::Program& p, frmMax& f, const Stored& s) {
  struct Pair {
    const std::string& minutes;
    ui::TextBox& hours;
    ui::TextBox& mins;
  };
  // The downtime pair runs against the numbering: Text11 holds the hours and Text10 the minutes.
  // Check1_Click and picAuditHist_Click rely on the same pairing.
  for (const Pair& t : {Pair{s.cmpMin, f.Text4, f.Text5}, Pair{s.downtime, f.Text11, f.Text10},
                        Pair{s.estTime, f.Text12, f.Text13}}) {
    const core::HoursMinutes hm = core::SplitStoredMinutes(t.minutes);
    Step(p, [&] { t.hours.SetText(std::to_string(hm.hours)); });
    Step(p, [&] { t.mins.SetText(std::to_string(hm.minutes)); });
  }
}

// Steps 13 to 16: the pane's fields.
void CopyPane(core::Program& p, frmMain& m, frmMax& f, const Stored& s) {
  // "N/A" is the pane's mark for no value; it is skipped so that it never becomes an entry of the
  // list.
  auto unlessNA = [&](ui::ComboBox& list, const ui::Label& from) {
    Step(p, [&] {
      if (from.Caption() != "N/A") SetOrAdd(list, from.Caption());
    });
  };
  unlessNA(f.Combo1, m.Label37);
  Step(p, [&] { f.Text6.SetText(m.Label38.Caption()); });
  // Class and individual can both be copied here: Combo1_Click and Combo4_Click, which blank each
  // other's list, return at once while the window is not visible.
  unlessNA(f.Combo4, m.Label39);
  Step(p, [&] { f.picOR.SetPicture(core::PictureToFit(m.picOR.GetPicture(), f.picOR)); });
  Step(p, [&] { f.picOR.SetVisible(m.picOR.Visible()); });
  Step(p, [&] { f.Label45.SetCaption(m.Label45.Caption()); });
  Step(p, [&] { f.Label9.SetCaption(m.Label9.Caption()); });
  // A number of seven characters or more moves the reminder button to 1990; one of six leaves it
  // in place.
  Step(p, [&] {
    if (vb::Len(m.Label9.Caption()) >= 7) f.cmdReminder.SetLeft(1990);
  });
  Step(p, [&] { f.Label23.SetCaption(m.Label23.Caption()); });
  // The schedule date comes from the main window's Label66. Its Label50 is the item description,
  // used further down, so equal label names do not mean equal content across the two windows.
  Step(p, [&] { f.Label50.SetCaption(m.Label66.Caption()); });
  Step(p, [&] { f.Label41.SetCaption(m.Label41.Caption()); });
  Step(p, [&] { f.Label43.SetCaption(m.Label43.Caption()); });
  Step(p, [&] { f.Label28.SetCaption(m.Label28.Caption()); });
  Step(p, [&] { f.Label22.SetCaption(m.Label22.Caption()); });
  // Unlike the other lists, this one takes the caption without the "N/A" test.
  Step(p, [&] { SetOrAdd(f.Combo2, vb::Trim(m.Label46.Caption())); });
  Step(p, [&] { f.Label16.SetCaption(m.Label16.Caption()); });
  Step(p, [&] { f.Label17.SetCaption(m.Label17.Caption()); });
  Step(p, [&] { f.Label24.SetCaption(m.Label24.Caption()); });
  Step(p, [&] { f.Label35.SetCaption(m.Label35.Caption()); });

  // An order with several items shows the pane's text alone, in blue and without a description,
  // and Picture6 is disabled. ApplyEditControls keeps it disabled in the edit state.
  if (m.picMulti.Visible()) {
    Step(p, [&] { f.Label26.SetCaption(m.Label26.Caption()); });
    Step(p, [&] { f.Label26.SetForeColor(ui::RGB(0, 0, 255)); });
    Step(p, [&] { f.picMulti.SetVisible(true); });
    Step(p, [&] { f.picMultiResp.SetVisible(true); });
    Step(p, [&] { f.Picture6.SetEnabled(false); });
  } else {
    Step(p, [&] { f.picMulti.SetVisible(false); });
    Step(p, [&] { f.picMultiResp.SetVisible(false); });
    Step(p, [&] { f.Label26.SetCaption(ZoomItemText(m.Label26.Caption(), m.Label50.Caption())); });
  }

  Step(p, [&] { f.Label30.SetCaption(m.Label30.Caption()); });
  f.ShowCompletion(BadgePercent(m.Label30.Caption()), true);
  Step(p, [&] { f.lblVar.SetCaption(m.lblVar.Caption()); });
  unlessNA(f.Combo3, m.Label47);

  const core::Settings& set = p.Get<core::Settings>();
  if (set.ProjReqOn) {
    // Only the combination of the administrators-only setting and a user who is not one disables
    // the box; it still shows the stored value.
    Step(p, [&] { f.Check4.SetEnabled(!(set.ProjReqAdminOnly && !core::IsAdministrator(p))); });
    Step(p, [&] { f.Check4.SetValue(s.nwoProj == 1 ? ui::vbChecked : ui::vbUnchecked); });
  } else {
    Step(p, [&] { f.Check4.SetVisible(false); });
  }
}

// What both states take from the pane: the pictures and the hidden dates.
void PanePictures(core::Program& p, frmMain& m, frmMax& f) {
  Step(p, [&] { f.imgLogo.SetPicture(m.Image1.GetPicture()); });
  Step(p, [&] { f.Command13.SetPicture(m.Command13.GetPicture()); });
}

// The box numbers differ between the windows: Text9 is the due date, Text8 the generated date,
// Text7 the last-performed date and Text14 the schedule date. ShowDateDetail and the pickers read
// these boxes, not the captions, and Text7 is parsed month first.
void HiddenDates(core::Program& p, frmMain& m, frmMax& f) {
  Step(p, [&] { f.Text9.SetText(m.Text4.Text()); });
  Step(p, [&] { f.Text8.SetText(m.Text5.Text()); });
  Step(p, [&] { f.Text7.SetText(m.Text6.Text()); });
  Step(p, [&] { f.Text14.SetText(m.Text7.Text()); });
}

void PaneTexts(core::Program& p, frmMain& m, frmMax& f) {
  Step(p, [&] { f.Text1.SetText(m.Text1.Text()); });
  Step(p, [&] { f.Text2.SetText(m.Text2.Text()); });
  Step(p, [&] { f.Text3.SetText(m.Text3.Text()); });
}

// Hiding affects only the display: Times has already put the stored estimate into Text12 and
// Text13.
void EstimateFields(core::Program& p, frmMax& f) {
  for (ui::Control* c : std::initializer_list<ui::Control*>{&f.Text12, &f.Text13, &f.Label47,
                                                            &f.Label48, &f.Label34, &f.Label40})
    Step(p, [&] { c->SetVisible(!p.EstTimeHidden); });
}

void Enable(core::Program& p, ui::Control& c, bool on) {
  Step(p, [&] { c.SetEnabled(on); });
}

// Step 17: the zoom state.
void ZoomState(core::Program& p, frmMain& m, frmMax& f) {
  PaneTexts(p, m, f);
  // A disabled Command21 is how the rest of the window recognises the zoom state: the routine and
  // task links, the activity-log viewer and picOR_DblClick all test it.
  Enable(p, f.Command21, false);
  const bool readOnly = core::IsReadOnlyAccount(p);
  Enable(p, f.Command11, core::HasRight(p, 7));
  Enable(p, f.Command18, core::HasRight(p, 8));
  // Administrators may use this at any time; other accounts need the RegularSkip setting and must
  // not be read-only.
  Enable(p, f.Command19,
         core::IsAdministrator(p) || (!readOnly && p.Get<core::Settings>().RegularSkip));
  Enable(p, f.Command8, core::HasRight(p, 9));
  Enable(p, f.Command17, core::HasRight(p, 12));
  Enable(p, f.Command15, core::HasRight(p, 16));
  // Logging work needs the main window's own button enabled and an order that is not refused for
  // being on hold.
  Enable(p, f.Command2, m.cmdLogWork.Enabled() && !OnHoldRefused(p));
  Enable(p, f.Command7, m.Command7.Enabled());
  PanePictures(p, m, f);
  HiddenDates(p, m, f);
  EstimateFields(p, f);
}

// The edit state, in its order.
void EditState(core::Program& p, frmMain& m, frmMax& f) {
  Enable(p, f.Command15, core::HasRight(p, 16));
  Step(p, [&] { f.picOR.SetPicture(core::PictureToFit(m.picOR.GetPicture(), f.picOR)); });
  Step(p, [&] { f.picOR.SetVisible(m.picOR.Visible()); });
  PaneTexts(p, m, f);
  Step(p, [&] { f.SetCaption("Work Order Zoom (Edit Mode)"); });
  // Centred on the final width, since Size has already run.
  Step(p, [&] { f.SetLeft((p.Driver().ScreenWidth() - f.Width()) / 2); });
  PanePictures(p, m, f);
  // This reads Label41 and the multi-item state, so it must follow CopyPane. False keeps the log
  // text locked while individual logging is on.
  ApplyEditControls(p, f, false);
  HiddenDates(p, m, f);
  Enable(p, f.Command7, m.Command7.Enabled());
  EstimateFields(p, f);
}

// The first three tests return silently because there is no order to open; the later ones tell the
// user why. The pane must be refreshed before Prepare and CopyPane read it, and the lists filled
// before values are chosen in them.
void Open(core::Program& p, Mode mode) {
  frmMain& m = p.Form<frmMain>();
  if (p.Visible<frmWOSplash>()) return;
  if (Blank(m.MF1.TextMatrix(m.MF1.Row(), m.MF1.Col()))) return;
  if (!m.Picture6.Visible()) return;
  // Only editing is refused here. An on-hold order can still be zoomed, and Command11_Click
  // repeats the test when the user moves on to editing.
  if (mode == Mode::Edit && OnHoldRefused(p)) {
    return Msg(p, "You cannot edit a work order that is on-hold.", "Invalid State");
  }
  if (!core::WOExists(p, m.Label9.Caption())) {
    return Msg(p, "Another user has already closed this work order. Please refresh your listing.",
               "Work Order Removed");
  }
  if (mode == Mode::Zoom) {
    Pointer(p, m, ui::vbHourglass);
    Step(p, [&] { p.Driver().DoEvents(); });
  }
  RefreshStalePane(p, m);
  frmMax& f = p.Form<frmMax>();
  if (mode == Mode::Zoom) {
    Size(p, m, f);
    FillLists(p, f);
    Step(p, [&] { p.Get<RequestHooks>().unloadCloseWO(); });
  } else {
    FillLists(p, f);
    Size(p, m, f);
  }
  Prepare(p, m, f);

  // The whole block can run again after a failure: it sets fields rather than appending to them,
  // and SetOrAdd adds only a value that is still lacking.
  const bool read = core::RetrySilently(p, [&] {
    const Stored s = ReadOrder(p, m.Label9.Caption());
    Times(p, f, s);
    CopyPane(p, m, f, s);
    f.loaded = LoadedRow(p, m.Label9.Caption(), s);
  });
  if (!read) {
    // The pointer is restored before the failure is reported, so the message does not appear under
    // an hourglass.
    if (mode == Mode::Zoom) {
      Pointer(p, m, ui::vbDefault);
      Step(p, [&] { p.Driver().DoEvents(); });
    }
    core::ReportFailure(p, mode == Mode::Zoom ? kZoomRead : kEditRead);
    p.Slot<frmMax>().Unload();
    return;
  }
  if (mode == Mode::Zoom) {
    ZoomState(p, m, f);
    Pointer(p, m, ui::vbDefault);
    Step(p, [&] { p.Driver().DoEvents(); });
  } else {
    EditState(p, m, f);
  }
  // The shown values are recorded after the last field is filled and before the modal Show, which
  // returns only when the window has closed. Later calls record again just the columns they name.
  f.RecordShown();
  Step(p, [&] { f.Show(ui::vbModal, m); });
  if (mode == Mode::Edit) Step(p, [&] { m.MF1.SetColSel(3); });
}

}  // namespace

// Sets the value, then adds it if the list's text is still empty. A class since removed from the
// table thus still shows on an old order. The list should have no selection beforehand: after a
// refusal, any text left in it stops the adding.
void SetOrAdd(ui::ComboBox& list, const std::string& value) {
  try {
    list.SetText(value);
  } catch (...) {
    // A drop-down list refuses a text it lacks; it is added below.
  }
  const std::string trimmed = vb::Trim(value);
  // A blank value adds no entry.
  if (list.Text().empty() && !trimmed.empty()) {
    list.AddItem(trimmed);
    list.SetText(trimmed);
  }
}

// "P-100" with "Feed pump" gives "P-100 : Feed pump". Picture17_Click builds the same form, and
// ItemKey cuts at the first colon to get "P-100" back, so the separator must stay the same in all
// three.
std::string ZoomItemText(const std::string& item, const std::string& description) {
  if (vb::UCase(vb::Trim(description)) == "N/A") return item;
  return item + " : " + description;
}

// A badge of " 75% " gives 75, as Val stops at the percent sign; text without a number gives 0.
double BadgePercent(const std::string& badge) {
  return vb::Val(vb::Trim(badge));
}

// The state is read from column 1 of the main grid's current row, not from the database, so the
// answer concerns the selected row. Any OnHoldLimit other than 1 switches the rule off.
bool OnHoldRefused(core::Program& p) {
  if (p.Get<core::Settings>().OnHoldLimit != 1) return false;
  frmMain& m = p.Form<frmMain>();
  return core::GuardIf(p, [&] {
    const ui::FlexGrid& g = m.MF1;
    return vb::Trim(g.TextMatrix(g.Row(), 1)) == "H";
  });
}

// Both ways into the edit mode end here: EditState passes false for unlockLog, the zoom's Edit
// command true. The order's fields must already be filled, since the item count and the requester
// decide which editors appear.
void ApplyEditControls(core::Program& p, frmMax& f, bool unlockLog) {
  const core::Settings& s = p.Get<core::Settings>();
  const bool admin = core::IsAdministrator(p);
  Enable(p, f.Picture6, !f.MultiItem());
  Enable(p, f.Picture9, true);
  for (ui::TextBox* t : {&f.Text1, &f.Text2}) Step(p, [&] { t->SetLocked(false); });
  // With logging on, the log text is editable only when unlockLog is true; with logging off it is
  // editable either way. The option tested further down can still lock it for users who are not
  // administrators, so that test must come later.
  Step(p, [&] { f.Text3.SetLocked(!unlockLog && s.IndLogging); });
  for (ui::TextBox* t : {&f.Text4, &f.Text5, &f.Text11, &f.Text10})
    Step(p, [&] { t->SetLocked(s.IndLogging); });
  for (ui::TextBox* t : {&f.Text12, &f.Text13, &f.Text6}) Step(p, [&] { t->SetLocked(false); });
  for (ui::ComboBox* c : {&f.Combo2, &f.Combo3}) Step(p, [&] { c->SetLocked(false); });
  Enable(p, f.Picture10, true);
  Enable(p, f.Command21, true);
  // Turning Command11 off also changes the date labels: Label28_Click and Label50_Click now open
  // the picker, if its button is enabled, instead of the date popup.
  for (ui::CommandButton* b :
       {&f.Command8, &f.Command2, &f.Command11, &f.Command19, &f.Command18, &f.Command17})
    Enable(p, *b, false);
  Enable(p, f.Command29, s.DueEditOpen || admin || core::IsApprover(p));
  Enable(p, f.Command4, true);
  if (!admin && p.Get<core::OptionStore>().IsChecked(core::kBoxLockLogsInEdit)) {
    Step(p, [&] { f.Text3.SetLocked(true); });
  }
  Step(p, [&] { f.picTitleEdit.SetVisible(true); });
  const int noEdit = p.Get<core::PrefSwitches>().TaskTypeNoEdit;
  // 0 lets everyone edit the task type, 1 only administrators, and any other value nobody.
  Step(p, [&] { f.picTypeEdit.SetVisible(noEdit == 0 || (noEdit == 1 && admin)); });
  if (!f.MultiItem()) {
    // An order requested by "SYSTEM" gets neither the item editor nor the requester editor.
    const bool generated = vb::UCase(vb::Trim(f.Label41.Caption())) == "SYSTEM";
    Step(p, [&] { f.Picture17.SetVisible(!generated); });
    Step(p, [&] { f.Picture20.SetVisible(!generated); });
  }
}

// An error ends the loading and is kept in Err without a message; the lists then hold whatever was
// added before it.
void LoadWOAssignLists(core::Program& p) {
  frmMax& f = p.Form<frmMax>();
  try {
    f.Combo1.Clear();
    f.Combo4.Clear();
    jet::Database db = p.OpenFile(p.Paths.UserDbFolder, core::kUserDb);
    {
      jet::Recordset rs = core::OpenEmployees(p, db);
      for (; !rs.Eof(); rs.MoveNext()) f.Combo4.AddItem(vb::UCase(core::FieldText(rs["EmpName"])));
    }
    jet::Recordset rs = db.OpenRecordset("SELECT * from uClass");
    for (; !rs.Eof(); rs.MoveNext()) f.Combo1.AddItem(vb::UCase(core::FieldText(rs["Class"])));
    // The single space is the "none" entry: the click handlers and Check2_Click set it to clear a
    // choice, and compare against it.
    f.Combo1.AddItem(" ");
    f.Combo4.AddItem(" ");
    // A count of 1 means that only the blank entry is there, so no employee was found; the list
    // then offers the blank and "SYSTEM".
    if (f.Combo4.ListCount() == 1) {
      f.Combo4.Clear();
      f.Combo4.AddItem(" ");
      f.Combo4.AddItem("SYSTEM");
    }
  } catch (...) {
    p.Err.SetFromCurrentException();
  }
}

void OpenZoom(core::Program& p) {
  Open(p, Mode::Zoom);
}

void OpenEdit(core::Program& p) {
  Open(p, Mode::Edit);
}

}  // namespace workorders

// The window's own Edit command: the zoom becomes the edit mode in place,
// nothing read again; costs and reports keep their zoom state.
void frmMax::Command11_Click() {
  using namespace workorders;
  if (OnHoldRefused(p_)) {
    return Msg(p_, "You cannot edit a work order that is on-hold.", "Invalid State");
  }
  // The order may have been closed elsewhere while the zoom was open, so its existence is tested
  // again before anything is unlocked.
  if (!core::WOExists(p_, Label9.Caption())) {
    return Msg(p_, "Another user has already closed this work order. Cannot edit work order.",
               "Work Order Removed");
  }
  Step(p_, [&] { SetCaption("Work Order Zoom (Edit Mode)"); });
  ApplyEditControls(p_, *this, true);
  // The item and requester fields the save writes from now on, as shown.
  RecordShown({"RoutType", "RoutItem", "ReqBy", "ReqExt"});
}
