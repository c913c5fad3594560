// The archive viewer.
#include "history/frmArchiveViewer.h"

#include "core/failure.h"
#include "core/frmMain.h"
#include "core/helpers.h"
#include "core/lookups.h"
#include "core/pickers.h"
#include "core/pictures.h"
#include "core/program.h"
#include "history/closed_report.h"
#include "history/frmSearchClosed.h"
#include "history/list_export.h"
#include "history/viewer_state.h"
#include "jet/database.h"
#include "ui/design.h"
#include "ui/driver.h"
#include "vb/strings.h"
#include "workorders/attachments.h"

namespace {

using ui::Design;

// Browses one archive database at a time. Command1 puts a path into Text2 and drops the old
// connection; Command4 fills the four drop-downs from that file and calls LoadArchiveList, and a
// click in List1 loads the order's report, texts and attachment mark. The controls hold the shared
// state: Text2 names the file for each later read, lblSuccess tells whether filtering, searching
// and attachments are allowed, and Text1, Text3 and Text4 feed both the floating panel and the
// clipboard copy. CurrentFilter carries the filter of the list over to the search window.
constexpr ui::Color kPressed = ui::RGB(255, 255, 128);
using ui::kWhite;

// The drop-downs' columns, in the order cb1 to cb4.
constexpr const char* kFilterColumns[] = {"RoutItem", "TaskNum", "RoutNum", "Project"};

// The number of a list entry: the text before its first colon, without
// blanks.
std::string EntryNumber(const std::string& entry) {
  // "1234 : Change belt" gives "1234". Without a colon find returns npos and substr takes the
  // whole entry.
  return vb::Replace(entry.substr(0, entry.find(':')), " ", "");
}

}  // namespace

frmArchiveViewer::frmArchiveViewer(core::Program& p) : Form(p.Driver(), "frmArchiveViewer"), p_(p) {
  SetCaption("Archive Viewer");
  SetBorderStyle(ui::vbFixedSingle);
  SetStartUpPosition(ui::vbStartUpScreen);
  SetMaxButton(false);
  SetShowInTaskbar(false);
  Move(0, 0, 11520, 8520);
  // clang-format off
  Design(Picture9).Border(0).At(0, 0, 11520, 8520);
  Design(Picture5).In(Picture9).Border(0).At(9840, 120, 1455, 735);
  Design(Picture2).In(Picture5).Border(0).AutoSize().At(0, 0, 1455, 735);
  Design(Label1).In(Picture9).Clear().Bold().Caption("Archive Database:").At(120, 180, 1800, 255);
  Design(Text2).In(Picture9).At(120, 450, 7200, 315);
  Design(Command1).In(Picture9).Caption("...").Tip("Select an archive database.")
      .At(7380, 450, 375, 315);
  Design(Command4).In(Picture9).Caption("Connect").Tip("Connect to the archive database.")
      .At(7860, 420, 1215, 375);
  Design(lblSuccess).In(Picture9).Hidden().Caption("0").At(9120, 480, 300, 255);
  Design(Label3).In(Picture9).Clear().Caption("Item:").At(120, 960, 1200, 255);
  Design(cb1).In(Picture9).Style(2).At(120, 1230, 2700, 315);
  Design(Label4).In(Picture9).Clear().Caption("Task #:").At(2940, 960, 1200, 255);
  Design(cb2).In(Picture9).Style(2).At(2940, 1230, 1500, 315);
  Design(Label5).In(Picture9).Clear().Caption("Routine #:").At(4560, 960, 1200, 255);
  Design(cb3).In(Picture9).Style(2).At(4560, 1230, 1500, 315);
  Design(Label6).In(Picture9).Clear().Caption("Project:").At(6180, 960, 1200, 255);
  Design(cb4).In(Picture9).Style(2).At(6180, 1230, 2700, 315);
  Design(Label7).In(Picture9).Clear().Bold().Caption("Work Orders:").At(120, 1680, 2000, 255);
  Design(List1).In(Picture9).At(120, 1950, 4200, 5535);
  Design(Label51).In(Picture9).Clear().Caption("0").At(120, 7560, 2000, 255);
  Design(Label9).In(Picture9).Clear().Bold().Caption("Work Order Details:")
      .At(4440, 1680, 2400, 255);
  // On the panel's picture, in the colour it ends in.
  Design(chkLock).In(Picture9).Caption("Lock").Back(core::kPanelFootColour).Tip("Keep the scroll position of the details.")
      .At(10320, 1680, 975, 255);
  Design(List2).In(Picture9).At(4440, 1950, 6855, 4935);
  Design(Picture4).In(Picture9).Border(1).Hidden().At(960, 4320, 2535, 495);
  Design(Label8).In(Picture4).Clear().Bold().Align(ui::vbCenter).Caption("Retrieving records...")
      .At(0, 120, 2505, 255);
  Design(Command6).In(Picture9).Caption("Work Instructions").At(4440, 6960, 2235, 375);
  Design(Command3).In(Picture9).Caption("Activity Log History").At(6750, 6960, 2235, 375);
  Design(Command5).In(Picture9).Caption("Safety Instructions").At(9060, 6960, 2235, 375);
  Design(Command13).In(Picture9).Style(1).Tip("View attachments.").At(4440, 7500, 495, 495);
  Design(Command20).In(Picture9).Caption("Copy").Tip("Copy to the clipboard.")
      .At(5040, 7560, 975, 375);
  Design(Command8).In(Picture9).Caption("Search").Tip("Search the archive.")
      .At(6120, 7560, 975, 375);
  Design(Command18).In(Picture9).Caption("Export")
      .Tip("Click to export listing to an excel spreadsheet.").At(7200, 7560, 975, 375);
  Design(Command2).In(Picture9).Caption("Close").Tip("Close window.").At(10320, 7560, 975, 375);
  Design(Picture3).In(Picture9).Border(1).Hidden().At(2400, 2160, 6600, 4200);
  Design(Label24).In(Picture3).Clear().Bold().At(120, 90, 4800, 255);
  // The three boxes lie on the same spot of the panel, so at most one may be visible; ShowPanel
  // sees to that.
  for (ui::TextBox* t : {&Text1, &Text3, &Text4}) {
    Design(*t).In(Picture3).Hidden().At(120, 390, 6315, 3195);
    t->SetMultiLine(true);
    t->SetScrollBars(ui::vbVertical);
    t->SetLocked(true);
  }
  Design(Command7).In(Picture3).Caption("Close").At(5415, 3690, 1020, 375);
  // clang-format on

  Load = [this] { Form_Load(); };
  Command1.Click = [this] { Command1_Click(); };
  Command4.Click = [this] { Command4_Click(); };
  // One handler serves all four, because LoadArchiveList reads every drop-down whichever one
  // changed.
  for (ui::ComboBox* cb : {&cb1, &cb2, &cb3, &cb4}) cb->Click = [this] { FilterClick(); };
  List1.Click = [this] { List1_Click(); };
  Command6.Click = [this] { ShowPanel(Command6, Text1, "Work Instructions:"); };
  Command3.Click = [this] { ShowPanel(Command3, Text3, "Activity Log History:"); };
  Command5.Click = [this] { ShowPanel(Command5, Text4, "Safety Instructions:"); };
  Command7.Click = [this] { Command7_Click(); };
  Picture3.MouseDown = [this](int, int, float x, float y) { Picture3_MouseDown(x, y); };
  Picture3.MouseMove = [this](int, int, float x, float y) { Picture3_MouseMove(x, y); };
  Picture3.MouseUp = [this](int, int, float, float) { dragging_ = false; };
  Command13.Click = [this] { Command13_Click(); };
  Command20.Click = [this] { Command20_Click(); };
  Command8.Click = [this] { Command8_Click(); };
  Command18.Click = [this] { Command18_Click(); };
  Command2.Click = [this] { Command2_Click(); };
}

void frmArchiveViewer::Form_Load() {
  core::Guard(p_, [&] {
    // At 120 dots per inch the logo frame moves to 11520 - 1455 - 200 = 9865, going by the
    // designed widths.
    if (p_.Driver().TwipsPerPixelX() == 12) Picture5.Move(Width() - Picture5.Width() - 200, 360);
  });
  core::Guard(p_, [&] {
    cb1.SetDropWidth(200);
    cb4.SetDropWidth(200);
    cb2.SetDropWidth(100);
    cb3.SetDropWidth(100);
    for (ui::ComboBox* cb : {&cb1, &cb2, &cb3, &cb4}) cb->SetDropHeight(400);
  });
  core::Guard(p_, [&] {
    List1.SetHorizontalExtent(6000);
    List2.SetHorizontalExtent(6000);
  });
  core::Guard(p_, [&] {
    // Loaded once and given to both the background and the floating panel.
    const ui::Picture panel = core::ProgramPicture(p_, core::kPicPanel);
    for (ui::PictureBox* b : {&Picture9, &Picture3}) {
      b->SetPicture(panel);
      b->SetBackColor(core::kPanelFootColour);
    }
  });
  core::Guard(p_, [&] { core::ShowLogoIn(p_, Picture2); });
  core::Guard(p_, [&] { Command13.SetPicture(core::ProgramPicture(p_, core::kPicNoAttach)); });
  for (ui::ComboBox* cb : {&cb1, &cb2, &cb3, &cb4}) core::Guard(p_, [&] { cb->Clear(); });
}

// The connection flag falls first, so a Click raised while the drop-downs are emptied ends in
// FilterClick without a reload. Text2 keeps its path, which lets Connect be pressed again after a
// failure.
void frmArchiveViewer::Disconnect() {
  core::Guard(p_, [&] { lblSuccess.SetCaption("0"); });
  core::Guard(p_, [&] {
    List1.Clear();
    List2.Clear();
    Label51.SetCaption("0");
  });
  for (ui::ComboBox* cb : {&cb1, &cb2, &cb3, &cb4}) core::Guard(p_, [&] { cb->Clear(); });
  for (ui::TextBox* t : {&Text1, &Text3, &Text4}) core::Guard(p_, [&] { t->SetText(""); });
  CurrentFilter.clear();
}

void frmArchiveViewer::Command1_Click() {
  std::string path;
  core::Guard(p_, [&] {
    CD1.SetFileName("*.MDB");
    CD1.SetFilter("ARCHIVE DATABASE");
    CD1.SetDialogTitle("Select Archive:");
    CD1.SetInitDir(p_.AppFolder);
    CD1.ShowOpen();
    path = vb::UCase(vb::Trim(CD1.FileName()));
  });
  // A mapped drive's letter stands for its network path.
  if (path.size() >= 2 && path[1] == ':') {
    // "~" means there is no network path and the letter stays. If Z: stands for \\HOST\SHARE, then
    // Z:\OLD\A.MDB becomes \\HOST\SHARE\OLD\A.MDB.
    const std::string unc = core::GetUNCPath(path.substr(0, 2));
    if (unc != "~") path = unc + path.substr(2);
  }
  // Upper-cased again because the network path put in front may hold lower case; the same goes for
  // the text set below.
  if (!path.empty() && !vb::UCase(path).ends_with(".MDB")) {
    p_.Driver().MsgBox("Invalid archive file selected.", ui::vbOKOnly | ui::vbCritical,
                       "Invalid Selection");
    return;
  }
  // A dialog left without a choice can return the preset "*.MDB", which passes the extension test
  // above. Leaving here keeps the present file and its connection.
  if (path.empty() || path == "*.MDB") return;
  core::Guard(p_, [&] { Text2.SetText(vb::UCase(path)); });
  // What is on screen belongs to the previous file, so it is dropped until Connect reads the new
  // one.
  Disconnect();
}

void frmArchiveViewer::Command4_Click() {
  static constexpr core::Failure kIncompatible{
      "PV353", "Incompatible Format",
      "This does not appear to be an ARCHIVE database. Please select an archive database.",
      core::kReportNoErrorText};
  // This work may run more than once, so each attempt starts by clearing the drop-downs; otherwise
  // a second one would double their entries.
  const bool connected = core::RetrySilently(p_, [&] {
    // The name is looked for anywhere in the path, in upper case. The throw takes the same way out
    // as a file that cannot be read.
    const std::string path = Text2.Text();
    // The live history is no archive.
    if (vb::InStr(vb::UCase(path), "QWOC.MDB") > 0)
      throw vb::Error(vb::kErrInvalidCall, "The history database is not an archive.");
    // Filling and selecting can raise Click, and each one would reload the list from half-filled
    // drop-downs. On a second Connect the flag in lblSuccess may still be "1", so Connected()
    // alone would not hold them back.
    filling_ = true;
    for (ui::ComboBox* cb : {&cb1, &cb2, &cb3, &cb4}) cb->Clear();
    ui::ComboBox* combos[] = {&cb1, &cb2, &cb3, &cb4};
    // These queries also test the format: a file without the WOC table or one of the four columns
    // fails here.
    for (int i = 0; i < 4; ++i) {
      jet::Database db(path, p_.DbPassword(), jet::OpenMode::ReadOnly);
      jet::Recordset rs =
          db.OpenRecordset(std::string("Select Distinct ") + kFilterColumns[i] + " from WOC");
      for (; !rs.Eof(); rs.MoveNext()) combos[i]->AddItem(vb::Trim(core::FieldText(rs.Value(0))));
      rs.Close();
      db.Close();
      // Added after the column's own values and selected, so the first load is unfiltered.
      combos[i]->AddItem("*");
      combos[i]->SetText("*");
    }
    filling_ = false;
    LoadArchiveList();
    // Set after the drop-downs have been read; an attempt that fails earlier goes on to
    // Disconnect, which sets "0".
    lblSuccess.SetCaption("1");
  });
  // A throw skips the reset inside the work, and with the flag left on FilterClick would ignore
  // every later choice.
  filling_ = false;
  if (connected) return;
  // Empties the partly filled drop-downs before the message appears.
  Disconnect();
  core::ReportFailure(p_, kIncompatible);
}

// Rebuilds List1 from the drop-downs and the file in Text2. The busy notice and the hidden list
// are put back in guards separate from the read, so that a failed read leaves neither behind.
void frmArchiveViewer::LoadArchiveList() {
  core::Guard(p_, [&] {
    // Shown and painted before the query, which holds up the message loop while it runs.
    Picture4.SetVisible(true);
    List1.Clear();
    Refresh();
  });
  std::vector<history::ColumnValue> filter;
  ui::ComboBox* combos[] = {&cb1, &cb2, &cb3, &cb4};
  // "*" adds no condition. With "PUMP", "*", "7" and "*" the filter holds two pairs: RoutItem with
  // "PUMP" and RoutNum with "7".
  for (int i = 0; i < 4; ++i) {
    const std::string value = combos[i]->Text();
    if (value != "*") filter.push_back({kFilterColumns[i], value});
  }
  CurrentFilter = filter;
  core::Guard(p_, [&] {
    // Hidden while it fills, so that it need not redraw for each order added.
    List1.SetVisible(false);
    List1.Clear();
    List2.Clear();
  });
  core::Guard(p_, [&] {
    // The SQL text and the values are handed over separately, the values as parameters.
    const jet::Where where = history::FilterWhere(filter);
    jet::Database db(Text2.Text(), p_.DbPassword(), jet::OpenMode::ReadOnly);
    jet::Recordset rs =
        db.OpenRecordset("Select WONum, TaskDesc from WOC" + where.Sql(), where.Params());
    // The number must come first and be followed by a colon: List1_Click and Command13_Click cut
    // it back out of the entry.
    for (; !rs.Eof(); rs.MoveNext())
      List1.AddItem(vb::Trim(core::FieldText(rs.Value(0))) + " : " +
                    vb::Trim(core::FieldText(rs.Value(1))));
  });
  core::Guard(p_, [&] {
    // An empty result has no entry 0 to select.
    if (List1.ListCount() > 0) List1.SetListIndex(0);
  });
  core::Guard(p_, [&] { List1.SetVisible(true); });
  core::Guard(p_, [&] { Label51.SetCaption(std::to_string(List1.ListCount())); });
  core::Guard(p_, [&] { Picture4.SetVisible(false); });
}

void frmArchiveViewer::FilterClick() {
  if (!Connected() || filling_) return;
  LoadArchiveList();
}

void frmArchiveViewer::List1_Click() {
  static constexpr core::Failure kFail{"PV352", "Retrieval Failure",
                                       "Could not retrieve data from database."};
  if (List1.ListIndex() < 0) return;
  const std::string number = EntryNumber(List1.Text());
  // A retry runs the whole block again; List2 is cleared and the texts are overwritten, so nothing
  // from a failed attempt is doubled.
  core::Retry(p_, kFail, [&] {
    // Read before List2 is cleared, since clearing loses the scroll position. Without the lock the
    // details start at the top.
    const int top = chkLock.Value() == ui::vbChecked ? List2.TopIndex() : 0;
    jet::Database db(Text2.Text(), p_.DbPassword(), jet::OpenMode::ReadOnly);
    {
      // The inner block ends the recordset's life before the database is used further and closed.
      jet::Recordset rs = db.OpenRecordset(
          "Select WorkInst, AuditTrail, SafetyInst from WOC where WONum = ?", {number});
      List2.Clear();
      // An order that is not found empties the texts, so those of the previous order do not
      // linger.
      Text1.SetText(rs.Eof() ? "" : core::FieldText(rs.Value(0)));
      Text3.SetText(rs.Eof() ? "" : core::FieldText(rs.Value(1)));
      Text4.SetText(rs.Eof() ? "" : core::FieldText(rs.Value(2)));
    }
    for (const std::string& line :
         history::ClosedOrderLines(p_, db, number, history::ReportSource::Archive))
      List2.AddItem(line);
    // Only whether a row exists matters here; the attachments themselves are read when the button
    // is pressed.
    const bool attached =
        !db.OpenRecordset("Select WONum from cAttach where WONum = ?", {number}).Eof();
    // A loaded main window already holds both pictures; otherwise they come from the program's
    // pictures.
    if (frmMain* m = p_.IfLoaded<frmMain>()) {
      Command13.SetPicture(attached ? m->picHasAttach.GetPicture() : m->picNoAttach.GetPicture());
    } else {
      Command13.SetPicture(
          core::ProgramPicture(p_, attached ? core::kPicHasAttach : core::kPicNoAttach));
    }
    db.Close();
    // The new report may be shorter: a kept position of 12 is restored in a list of 30 lines but
    // dropped in one of 10.
    if (top > 0 && top < List2.ListCount()) List2.SetTopIndex(top);
  });
}

// Reads no data, as List1_Click has already filled the three boxes. Pressing another of the
// buttons while the panel is open switches its text, title and highlight.
void frmArchiveViewer::ShowPanel(ui::CommandButton& pressed, ui::TextBox& text, const char* title) {
  core::Guard(p_, [&] {
    for (ui::TextBox* t : {&Text1, &Text3, &Text4}) t->SetVisible(t == &text);
    Label24.SetCaption(title);
    for (ui::CommandButton* b : {&Command6, &Command3, &Command5})
      b->SetBackColor(b == &pressed ? kPressed : kWhite);
    Picture3.SetVisible(true);
  });
}

void frmArchiveViewer::Command7_Click() {
  core::Guard(p_, [&] {
    Picture3.SetVisible(false);
    for (ui::CommandButton* b : {&Command6, &Command3, &Command5}) b->SetBackColor(kWhite);
  });
}

// Keeps the point of the panel that was gripped, in the panel's own coordinates.
void frmArchiveViewer::Picture3_MouseDown(float x, float y) {
  dragging_ = true;
  dragX_ = x;
  dragY_ = y;
}

void frmArchiveViewer::Picture3_MouseMove(float x, float y) {
  if (!dragging_) return;
  core::Guard(p_, [&] {
    // With Left at 2400, a grip at 500 and the pointer now at 620, the panel moves to 2400 - 500 +
    // 620 = 2520. The grip is not updated, because the coordinates are relative to the panel,
    // which has moved along.
    Picture3.Move(static_cast<int>(Picture3.Left() - dragX_ + x),
                  static_cast<int>(Picture3.Top() - dragY_ + y));
  });
}

void frmArchiveViewer::Command13_Click() {
  if (!Connected()) return;
  core::Guard(p_, [&] { SetMousePointer(ui::vbHourglass); });
  const std::string entry = List1.ListIndex() >= 0 ? List1.Text() : "";
  const std::string number = vb::Trim(entry.substr(0, entry.find(':')));
  // These arrays are shared through the program object. They are cleared before the read, so a
  // failed read does not leave another order's attachments in them.
  workorders::AttachArrays& a = p_.Get<workorders::AttachArrays>();
  a.Clear();
  core::Guard(p_, [&] {
    jet::Database db(Text2.Text(), p_.DbPassword(), jet::OpenMode::ReadOnly);
    jet::Recordset rs = db.OpenRecordset(
        "Select AttachTitle, AttachPath, AttachPic from cAttach where WONum = ?", {number});
    for (; !rs.Eof(); rs.MoveNext())
      a.Add(vb::Trim(core::FieldText(rs.Value(0))), vb::Trim(core::FieldText(rs.Value(1))),
            vb::Trim(core::FieldText(rs.Value(2))));
  });
  // Outside the guard of the read, so that the hourglass does not stay after a failure.
  core::Guard(p_, [&] { SetMousePointer(ui::vbDefault); });
  // Comes last, once the arrays hold this order's attachments.
  core::Guard(p_, [&] { p_.Get<history::ViewerHooks>().showAttachments(); });
}

// Copies from the controls without opening the file: the report lines first, then the three texts,
// whether or not the panel is open.
void frmArchiveViewer::Command20_Click() {
  std::string text;
  for (int i = 0; i < List2.ListCount(); ++i) text += List2.List(i) + "\r\n";
  text += "\r\nWork Instructions:\r\n" + Text1.Text() + "\r\n";
  text += "\r\nActivity Log History:\r\n" + Text3.Text() + "\r\n";
  text += "\r\nSafety Instructions:\r\n" + Text4.Text() + "\r\n";
  core::Guard(p_, [&] {
    p_.Driver().ClipboardClear();
    p_.Driver().ClipboardSetText(text);
  });
  core::Guard(p_, [&] {
    p_.Driver().MsgBox("Information has been copied.", ui::vbOKOnly | ui::vbInformation, "Success");
  });
}

void frmArchiveViewer::Command8_Click() {
  if (!Connected()) {
    p_.Driver().MsgBox(
        "You must first connect to an archive database before being able to perform a search.",
        ui::vbOKOnly | ui::vbInformation, "Connection Required");
    return;
  }
  core::Guard(p_, [&] {
    frmSearchClosed& f = p_.Form<frmSearchClosed>();
    // Must precede Show, which being modal returns only when the search window has closed.
    f.SetFilter(CurrentFilter);
    f.Show(ui::vbModal);
  });
}

void frmArchiveViewer::Command18_Click() {
  auto display = [this](bool shown) {
    Picture4.SetVisible(shown);
    // The export's progress texts replace this caption; it is put back so that the next list load
    // shows the right notice.
    if (!shown) core::Guard(p_, [&] { Label8.SetCaption("Retrieving records..."); });
  };
  auto progress = [this](const std::string& caption) {
    Label8.SetCaption(caption);
    // Painted at once, since the export keeps this handler busy.
    Label8.Refresh();
  };
  const history::ListExport e{history::ExportSource::Archive, List1, Text2.Text(), display,
                              progress};
  history::ExportListing(p_, e);
}

void frmArchiveViewer::Command2_Click() {
  core::Guard(p_, [&] { ui::Unload(*this); });
}

namespace history {

void ShowArchiveViewer(core::Program& p) {
  core::Guard(p, [&] { p.Form<frmArchiveViewer>().Show(ui::vbModal); });
}

}  // namespace history
