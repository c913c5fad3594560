// The report editor, its name prompt and its variables window. Titles and
// texts reach the table as bound values; a text keeps its apostrophes as
// "~", the stored form every runner reads.
#include "reports/frmRepEdit.h"

#include "core/failure.h"
#include "core/frmDataZoom.h"
#include "core/frmMain.h"
#include "core/pickers.h"
#include "core/program.h"
#include "core/row_changes.h"
#include "core/settings.h"
#include "jet/database.h"
#include "reports/custom_reports.h"
#include "reports/frmInputBox.h"
#include "reports/frmPreferences.h"
#include "reports/frmRepVar.h"
#include "reports/frmSchema.h"
#include "ui/design.h"
#include "ui/driver.h"
#include "vb/strings.h"

namespace {

// Form_Resize compares the window's width with this: at 12000 twips the designed columns stay, at
// 11999 the narrow places apply.
constexpr int kDesignWidth = 12000;

// A Null column reads as empty text, so a report stored without a title, text or level is handled
// like one with a blank there.
std::string TextOf(const vb::Variant& v) {
  return v.isNull() ? std::string() : vb::CStr(v);
}

// The column names are the keys of SavedValues too, and both go to SaveChangedFields; a column
// added here needs its value there.
constexpr core::EditField kReportFields[] = {{"RepSQL", "SQL Command"},
                                             {"MinAccess", "Minimum Access Level"}};

// The report as the save writes it from the editor: the text trimmed, its
// apostrophes as "~", and the level of the option chosen.
core::FieldValues SavedValues(const frmRepEdit& f) {
  // With no option chosen the level falls to "0", the same as for Option1, so a save always has
  // one of the three levels to write.
  const char* level = f.Option3.Value() ? "2" : f.Option2.Value() ? "1" : "0";
  // For example " Select A from T where B = 'x' " is saved as "Select A from T where B = ~x~".
  // List1_Click turns the "~" back when it shows the text.
  return {{"RepSQL", vb::Trim(vb::Replace(f.Text1.Text(), "'", "~"))},
          {"MinAccess", std::string(level)}};
}

}  // namespace

namespace reports {

// The list is built at the first call and kept for the life of the program, so the reference
// returned stays valid. Command2_Click shows the lines in this order.
const std::vector<std::string>& ReportVariableLines() {
  static const std::vector<std::string> kLines = {
      "_!DF_ = Current Date Format",
      "_!CD_ = Current Date",
      "_!CT_ = Current Time",
      "_!CU_ = User Account Name / Number",
      "_!UN_ = User's Full Name",
      "_!UT_ = User's Title",
      "_!UC_ = User's Class",
      "{SELITEM} = Item Selection",
      "{SELCOSTCENTER} = Cost Center Selection",
      "{SELDATESTART} = Start Date Selection",
      "{SELDATEEND} = End Date Selection",
      "{SELTYPE} = Task Type Selection",
      "{SELPROJECT} = Project Selection",
      "{SELUSER} = User Selection",
      "{SELUSERCONTR} = User/Contractor Selection",
      "{SELCUSTCAT1} = Custom Cat. Selection (1)",
      "{SELCUSTCAT2} = Custom Cat. Selection (2)",
      "{SELCUSTCAT3} = Custom Cat. Selection (3)",
      "{SELCUSTCAT4} = Custom Cat. Selection (4)",
      "{INPUT} = Data Input",
      "_&QTASK_ = Active Database",
      "_&QHIST_ = History Database",
  };
  return kLines;
}

// Clearing happens inside the retried step, so a second attempt starts from an empty list and no
// title appears twice. The count is taken from the list box itself afterwards, and so matches what
// is listed even when the read failed.
void LoadRepEditList(core::Program& p) {
  static constexpr core::Failure kFail{"PV261", "Retrieval Error",
                                       "Could not retrieve data from database."};
  frmRepEdit& f = p.Form<frmRepEdit>();
  core::Retry(p, kFail, [&] {
    f.List1.Clear();
    jet::Database db = p.OpenData(core::kQTasks);
    jet::Recordset rs = db.OpenRecordset("Select RepTitle from Reports");
    for (; !rs.Eof(); rs.MoveNext()) f.List1.AddItem(vb::UCase(vb::Trim(TextOf(rs.Value(0)))));
  });
  core::Guard(p, [&] { f.Label4.SetCaption(std::to_string(f.List1.ListCount())); });
}

// The list is filled before the modal Show, which does not return until the window closes. The
// logo has a Guard of its own, so that trouble with it does not keep the editor from opening.
void ShowReportEditor(core::Program& p) {
  LoadRepEditList(p);
  frmRepEdit& f = p.Form<frmRepEdit>();
  core::Guard(p, [&] { core::ShowLogoIn(p, f.Picture1); });
  core::Guard(p, [&] { f.Show(ui::vbModal); });
}

}  // namespace reports

// Builds the window at its design size and ties the controls to their handlers. The places given
// here are only the start: Form_Resize computes most of them again from the window's actual size,
// using the widths and heights set here.
frmRepEdit::frmRepEdit(core::Program& p) : Form(p.Driver(), "frmRepEdit"), p_(p) {
  SetCaption("Report Editor");
  SetStartUpPosition(ui::vbStartUpScreen);
  SetShowInTaskbar(false);
  Move(0, 0, kDesignWidth, 8400);
  const ui::Color white = ui::RGB(255, 255, 255);
  // clang-format off
  ui::Design(Picture5).Border(0).Back(white).At(0, 0, 13200, 840);
  Shape1.SetShape(ui::vbShapeRectangle);
  ui::Design(Shape1).Line(ui::RGB(190, 200, 212)).At(-100, 840, 13200, 15);
  ui::Design(Picture4).Border(0).Back(white).At(9600, 60, 2200, 720);
  ui::Design(Picture1).In(Picture4).Border(0).AutoSize().At(0, 0);
  ui::Design(Label1).Caption("Available Reports:").Clear().Bold().At(120, 960, 3600, 255);
  ui::Design(List1).Tip("Report listing.").At(120, 1230, 3600, 5520);
  ui::Design(Label4).Tip("Displays the number of available reports.").Clear().At(120, 6810, 1200, 255);
  ui::Design(Label2).Caption("SQL Command:").Clear().Bold().At(3840, 960, 3000, 255);
  ui::Design(Text1).At(3840, 1230, 7980, 5025);
  ui::Design(Label3).Caption("Minimum Access Level:").Clear().Bold().At(3840, 6315, 3000, 255);
  ui::Design(Option1).Caption("Read-Only").Tip("All users can run report.").At(3840, 6570, 1500, 255);
  ui::Design(Option2).Caption("Regular").Tip("Regular and SysAdmin accounts can run report.")
      .At(5400, 6570, 1500, 255);
  ui::Design(Option3).Caption("System Administrator").Tip("Only SysAdmin's can run report.")
      .At(6960, 6570, 2400, 255);
  ui::Design(Command14).Caption("New").Tip("Click here to create a new report.").At(120, 7350, 900, 420);
  ui::Design(Command17).Caption("Save").Tip("Click to save report information.")
      .At(1080, 7350, 900, 420);
  ui::Design(Command13).Caption("Delete").Tip("Click to delete the selected report.")
      .At(2040, 7350, 900, 420);
  ui::Design(Command2).Caption("Variables").Tip("View available SQL variables.").At(3840, 7350, 1080, 420);
  ui::Design(Command1).Caption("Fields").Tip("View field mapping.").At(4980, 7350, 1080, 420);
  ui::Design(Command3).Caption("Preferences").Tip("Preferences menu.").At(6120, 7350, 1200, 420);
  ui::Design(Command4).Caption("Run").Tip("Click to run selected report.")
      .At(9960, 7350, 900, 420);
  ui::Design(Command5).Caption("Close").Tip("Click to close the report editor.").At(10920, 7350, 900, 420);
  // clang-format on
  Command17.SetEnabled(false);
  // Save and Run start disabled. List1_Click turns Run on once a report has been read, and Edited
  // turns Save on at a change.
  Command4.SetEnabled(false);
  Text1.SetMultiLine(true);
  Text1.SetFontName("Courier New");
  Text1.SetFontSize(9);

  Load = [this] { Form_Load(); };
  Resize = [this] { Form_Resize(); };
  List1.Click = [this] { List1_Click(); };
  List1.KeyDown = [this](int& key, int shift) { List1_KeyDown(key, shift); };
  // The text and the three options share one handler, since a change to any of them leaves the
  // editor different from the stored report.
  Text1.Change = [this] { Edited(); };
  Option1.Click = [this] { Edited(); };
  Option2.Click = [this] { Edited(); };
  Option3.Click = [this] { Edited(); };
  Command14.Click = [this] { Command14_Click(); };
  Command17.Click = [this] { Command17_Click(); };
  Command13.Click = [this] { Command13_Click(); };
  Command4.Click = [this] { Command4_Click(); };
  Command2.Click = [this] { Command2_Click(); };
  Command1.Click = [this] { Command1_Click(); };
  Command3.Click = [this] { Command3_Click(); };
  Label2.Click = [this] { Label2_Click(); };
  Command5.Click = [this] { Command5_Click(); };
}

// Empty text stands for "no report selected"; List1_Click and Command13_Click test for it before
// they touch the database.
std::string frmRepEdit::Title() const {
  return List1.ListIndex() < 0 ? std::string() : List1.Text();
}

// The steps are guarded one by one, so a failing picture does not stop the sizing. The window
// takes its new size before the logo's box is placed, because that place is reckoned from Width().
// A main window 15000 twips wide gives an editor of 14400.
void frmRepEdit::Form_Load() {
  core::Guard(p_, [&] { Picture5.SetPicture(core::FadePicture(p_)); });
  core::Guard(p_, [&] {
    const frmMain* m = p_.IfLoaded<frmMain>();
    if (m && p_.Get<core::Settings>().AutoSizeForms)
      Move(Left(), Top(), m->Width() - 600, m->Height() - 600);
  });
  core::Guard(p_, [&] {
    // 12 twips to the pixel is 120 dots per inch, as an inch has 1440 twips. With the banner 840
    // high, the box starts at 360 and is 840 - 360 - 60 = 420 high.
    if (p_.Driver().TwipsPerPixelX() == 12) {
      // Lower down, the logo's white box ends inside the banner; the logo,
      // drawn after, takes the room left.
      Picture4.Move(Width() - 2000, 360, Picture4.Width(), Picture5.Height() - 360 - 60);
    }
  });
  core::Guard(p_, [&] { core::ShowLogoIn(p_, Picture1); });
}

// The order matters, as each step builds on places set before it: the bottom buttons fix the
// list's height, the list fixes the text's height, and the text fixes where the access levels go.
// The separate Guards let the later steps run when one fails.
void frmRepEdit::Form_Resize() {
  const int w = Width(), h = Height();
  // Narrower than designed, the report list gives up width so that the
  // SQL's buttons and access levels keep clear of Run and Close.
  const int right = 3240;
  // The tops passed are the current ones, so this step moves things sideways only. The list
  // becomes 3240 - 240 = 3000 wide and ends at 3120, which keeps the designed gap of 120 before
  // the SQL column. It comes first because Text1's width below is measured from its left edge.
  narrow_.Apply(p_, w < kDesignWidth,
                {{&List1, 120, List1.Top(), right - 240},
                 {&Label2, right, Label2.Top(), Label2.Width()},
                 {&Text1, right, Text1.Top(), Text1.Width()},
                 {&Label3, right, Label3.Top(), Label3.Width()},
                 {&Option1, right, Option1.Top(), 1500},
                 {&Option2, right + 1560, Option2.Top(), 1500},
                 {&Option3, right + 3120, Option3.Top(), 2400},
                 {&Command2, right, Command2.Top(), 1080},
                 {&Command1, right + 1140, Command1.Top(), 1080},
                 {&Command3, right + 2280, Command3.Top(), 1200}});
  core::Guard(p_, [&] {
    Shape1.SetWidth(w + 1200);
    Picture5.SetWidth(w + 1200);
  });
  core::Guard(p_, [&] { Picture4.SetLeft(w - Picture4.Width() - 240); });
  // In a window 8400 high, a button of 420 goes to 8400 - 420 - 530 = 7450.
  for (ui::CommandButton* b :
       {&Command14, &Command13, &Command17, &Command1, &Command2, &Command4, &Command5})
    core::Guard(p_, [&] { b->SetTop(h - b->Height() - 530); });
  // Command3 takes its top from Command2's height, so that it stays in line with the button beside
  // it.
  core::Guard(p_, [&] { Command3.SetTop(h - Command2.Height() - 530); });
  // The list ends 50 twips above the bottom buttons, so those must have their new tops by now.
  // With the buttons at 7450 and the list at 1230 it becomes 6170 high.
  core::Guard(p_, [&] { List1.SetHeight(Command14.Top() - 50 - List1.Top()); });
  core::Guard(p_, [&] { Label4.SetTop(List1.Top() + List1.Height() + 60); });
  core::Guard(p_, [&] { Command5.SetLeft(w - Command5.Width() - 200); });
  // Run is placed from Close's left edge and must follow it. At a width of 12000 Close goes to
  // 10900 and Run to 10900 - 900 - 60 = 9940.
  core::Guard(p_, [&] { Command4.SetLeft(Command5.Left() - Command4.Width() - 60); });
  // The text runs to Close's right edge. The 495 twips it is shorter than the list leave room for
  // the access levels: a list of 6170 gives a text of 5675 that ends at 6905, the heading goes to
  // 6965 and the options to 7185, so they end at 7440, just above the buttons at 7450.
  core::Guard(p_, [&] {
    Text1.SetWidth(Command5.Left() + Command5.Width() - Text1.Left());
    Text1.SetHeight(List1.Height() - 495);
  });
  core::Guard(p_, [&] { Label3.SetTop(Text1.Top() + Text1.Height() + 60); });
  for (ui::OptionButton* o : {&Option1, &Option2, &Option3})
    core::Guard(p_, [&] { o->SetTop(Label3.Top() + 220); });
}

// Run goes off because the test run is given only the title and works from the stored text; a
// changed text has to be saved before it can be tried.
void frmRepEdit::Edited() {
  Command17.SetEnabled(true);
  Command4.SetEnabled(false);
}

// Reads the selected report into the editor and sets the baseline that the next save compares
// with. Command17_Click calls it too, after a save, to take a new baseline.
void frmRepEdit::List1_Click() {
  static constexpr core::Failure kFail{"PV235", "Retrieval Error",
                                       "Could not retrieve data from database."};
  const std::string title = Title();
  if (title.empty()) return;
  core::Guard(p_, [&] { Text1.SetText(""); });
  // The old baseline is dropped before the read. If the read fails, the values of the report shown
  // before are not left to be compared with this title.
  loaded = {};
  core::Retry(p_, kFail, [&] {
    jet::Database db = p_.OpenData(core::kQTasks);
    jet::Recordset rs = db.OpenRecordset("Select RepSQL, MinAccess from Reports where RepTitle = ?",
                                         {vb::Variant(title)});
    // The report can have been deleted since the list was filled. Throwing sends that case down
    // the same path as a failed read, with the PV235 message.
    if (rs.Eof()) throw vb::Error(3021, "No current record.", "DAO.Recordset");
    loaded = core::StoredRow::Of(rs);
    const std::string sql = TextOf(rs.Value(0));
    // A text of blanks only, such as the single space a new report is stored with, is shown as an
    // empty box. Every "~" becomes an apostrophe, so a report text cannot keep a tilde of its own.
    Text1.SetText(vb::Trim(sql).empty() ? std::string() : vb::Replace(sql, "~", "'"));
    const std::string level = vb::Trim(TextOf(rs.Value(1)));
    if (level == "0") Option1.SetValue(true);
    if (level == "1") Option2.SetValue(true);
    if (level == "2") Option3.SetValue(true);
    // The buttons are set after the text and the options, whose change handlers lead to Edited;
    // set earlier, they could be turned round again for a report nobody has touched.
    Command17.SetEnabled(false);
    Command4.SetEnabled(true);
    // SavedValues reads the controls, so this must follow their filling. It records what an
    // untouched editor would save: a stored text with a leading blank differs from its trimmed
    // form, and that difference must not count as the user's change.
    loaded.ShowAs(SavedValues(*this));
  });
}

// The Delete key obeys the button's state and goes through the same question as a click.
void frmRepEdit::List1_KeyDown(int& key, int) {
  if (key == ui::vbKeyDelete && Command13.Enabled()) Command13_Click();
}

// Saves through SaveChangedFields and then rereads the report. The values are collected once,
// before the retried step, so each attempt writes the same ones. The box itself is put in the
// stored "~" form first; the reread after a successful save brings the apostrophes back.
void frmRepEdit::Command17_Click() {
  static constexpr core::Failure kFail{"PV233", "Update Failed", "Could not update database."};
  const std::string title = Title();
  core::Guard(p_, [&] { Text1.SetText(vb::Replace(Text1.Text(), "'", "~")); });
  const core::FieldValues values = SavedValues(*this);
  core::FieldsSaved outcome = core::FieldsSaved::Written;
  std::vector<std::string> clashes;
  const bool saved = core::Retry(p_, kFail, [&] {
    jet::Database db = p_.OpenData(core::kQTasks);
    db.BeginTrans();
    // The changed fields in one statement: both are saved or neither is.
    outcome = core::SaveChangedFields(db, "Reports", "RepTitle", title, loaded, values,
                                      kReportFields, clashes);
    // Leaving the step here counts as success for Retry, so nothing is tried again. The outcome,
    // kept outside the step, tells the code below why nothing was written.
    if (outcome != core::FieldsSaved::Written) {
      db.Rollback();
      return;
    }
    db.CommitTrans();
    Command17.SetEnabled(false);
    Command4.SetEnabled(true);
  });
  if (!saved) return;
  if (outcome == core::FieldsSaved::Removed) {
    core::Guard(p_, [&] {
      p_.Driver().MsgBox("Another user has deleted this report. Cannot save the report.",
                         ui::vbOKOnly | ui::vbCritical, "Report Removed");
    });
    return;
  }
  // Nothing has been written in this case, and the editor is not reread, so the user's own text
  // stays on the screen.
  if (outcome == core::FieldsSaved::Changed) {
    return core::ShowChangedElsewhere(p_, "this report", "the report", clashes, "Report Changed");
  }
  // The reread makes the values just saved the new baseline. Without it a second save would
  // compare with the values from before the first and could take the user's own save for someone
  // else's change.
  List1_Click();
  core::WriteHostLog(p_, "Updated Report: " + vb::UCase(vb::Trim(title)));
}

// Deletes the selected report after a question, then refills the list and empties the text. The
// log line is written only when the delete went through.
void frmRepEdit::Command13_Click() {
  static constexpr core::Failure kFail{"PV232", "Update Failed", "Could not update database."};
  const std::string title = Title();
  if (title.empty()) return;
  // The answer starts as No, so a question that could not be shown deletes nothing. No is also the
  // default button.
  int answer = ui::vbNo;
  core::Guard(p_, [&] {
    answer =
        p_.Driver().MsgBox("Are you sure you want to delete report: \r\n" + title + "?",
                           ui::vbYesNo | ui::vbDefaultButton2 | ui::vbInformation, "Delete Report");
  });
  if (answer != ui::vbYes) return;
  const bool deleted = core::Retry(p_, kFail, [&] {
    jet::Database db = p_.OpenData(core::kQTasks);
    // In SQL a delete that matches no row is no error, so a report already removed by another user
    // ends here as deleted too.
    db.Execute("Delete * from Reports where RepTitle = ?", {vb::Variant(vb::Trim(title))});
  });
  if (!deleted) return;
  core::WriteHostLog(p_, "Deleted Report: " + vb::Trim(title));
  reports::LoadRepEditList(p_);
  core::Guard(p_, [&] { Text1.SetText(""); });
  // Quiet mode drops only this closing message; the question before the delete is asked either
  // way.
  if (!p_.Get<core::Settings>().QuietMode) {
    core::Guard(p_, [&] {
      p_.Driver().MsgBox("Report successfully deleted.", ui::vbOKOnly | ui::vbInformation,
                         "Success");
    });
  }
}

// The prompt does the rest itself: after a successful insert it refills this window's list and
// selects the new report.
void frmRepEdit::Command14_Click() {
  core::Guard(p_, [&] { p_.Form<frmInputBox>().Show(ui::vbModal); });
}

void frmRepEdit::Command4_Click() {
  reports::TestRunCustomReport(p_, Title());
}

// Everything is put into the variables window before its modal Show, since code after that runs
// only once it has closed.
void frmRepEdit::Command2_Click() {
  frmRepVar& v = p_.Form<frmRepVar>();
  core::Guard(p_, [&] { v.Picture1.SetPicture(Picture1.GetPicture()); });
  core::Guard(p_, [&] {
    std::string text;
    for (const std::string& line : reports::ReportVariableLines()) {
      // The line break goes before each line but the first, so the text ends without an empty
      // line.
      if (!text.empty()) text += "\r\n";
      text += line;
    }
    v.Text1.SetText(text);
  });
  core::Guard(p_, [&] { v.Label20.SetCaption("20"); });
  core::Guard(p_, [&] { v.Show(ui::vbModal); });
}

void frmRepEdit::Command1_Click() {
  reports::ShowSchema(p_);
}

void frmRepEdit::Command3_Click() {
  reports::ShowPreferences(p_);
}

// The zoom window is set up in full at each opening: font, lock and the way back. Its text returns
// through writeBack into Text1, whose change handler then marks the report as edited, just as
// typing would.
void frmRepEdit::Label2_Click() {
  core::Guard(p_, [&] {
    frmDataZoom& zoom = p_.Form<frmDataZoom>();
    zoom.Text1.SetText(Text1.Text());
    zoom.Text1.SetFontName("COURIER NEW");
    zoom.Text1.SetFontSize(9);
    zoom.Text1.SetLocked(false);
    zoom.Command17.SetVisible(true);
    zoom.writeBack = [this](const std::string& text) { Text1.SetText(text); };
    zoom.Show(ui::vbModal);
  });
}

void frmRepEdit::Command5_Click() {
  core::Guard(p_, [&] { ui::Unload(*this); });
}

// Command1 is the cancel button, so Escape closes the prompt. Return is handled in Text2_KeyPress.
frmInputBox::frmInputBox(core::Program& p) : Form(p.Driver(), "frmInputBox"), p_(p) {
  core::DesignDialogFrame(*this, "New Report", 4560, 1860);
  // clang-format off
  ui::Design(Label1).Caption("Enter the name of the report:").At(120, 120, 4200, 255);
  ui::Design(Text2).Tip("Enter the name of the report here.").At(120, 420, 4200, 315);
  ui::Design(Command2).Caption("&Save").Tip("Save report.").At(2040, 900, 1095, 375);
  ui::Design(Command1).Caption("&Cancel").Tip("Cancel report.").At(3225, 900, 1095, 375);
  // clang-format on
  Command1.SetCancel(true);
  Text2.KeyPress = [this](int& key) { Text2_KeyPress(key); };
  Text2.GotFocus = [this] { Text2_GotFocus(); };
  Command2.Click = [this] { Command2_Click(); };
  Command1.Click = [this] { Command1_Click(); };
}

// A key set to 0 is swallowed, which keeps apostrophes and bars out of a typed name. Small letters
// are shifted to capitals: 'q' is 113, and 113 - 97 + 65 = 81 is 'Q'. Return is cleared before
// Command2_Click is called, because that call can unload the form.
void frmInputBox::Text2_KeyPress(int& key) {
  if (key == '\'' || key == '|') {
    key = 0;
  } else if (key >= 'a' && key <= 'z') {
    key = key - 'a' + 'A';
  } else if (key == ui::vbKeyReturn) {
    key = 0;
    Command2_Click();
  }
}

// Selecting the whole name lets typing replace it.
void frmInputBox::Text2_GotFocus() {
  core::Guard(p_, [&] {
    Text2.SetSelStart(0);
    Text2.SetSelLength(static_cast<int>(Text2.Text().size()));
  });
}

// Stores the name as a new report and closes the prompt. An empty name, a failed update and a
// duplicate all leave the prompt open with its text, so the user can correct it or try again. The
// name is trimmed and capitalised here again and does not depend on the key filter.
void frmInputBox::Command2_Click() {
  static constexpr core::Failure kFail{"PV220", "Update Failed", "Could not update database."};
  const std::string name = vb::UCase(vb::Trim(Text2.Text()));
  if (name.empty()) {
    core::Guard(p_, [&] { Text2.SetFocus(); });
    return;
  }
  bool exists = false;
  const bool done = core::Retry(p_, kFail, [&] {
    jet::Database db = p_.OpenData(core::kQTasks);
    // The flag is set anew at each attempt, and the insert follows only when no report has the
    // name.
    exists =
        !db.OpenRecordset("Select RepTitle from Reports where RepTitle = ?", {vb::Variant(name)})
             .Eof();
    if (!exists) {
      // A new report starts with a blank text and level "0", which the editor shows as an empty
      // box and Read-Only.
      db.Execute("Insert into Reports (RepTitle, RepSQL, MinAccess) values (?, ' ', '0')",
                 {vb::Variant(name)});
    }
  });
  if (!done) return;
  if (exists) {
    core::Guard(p_, [&] {
      p_.Driver().MsgBox("This report already exists. Please enter a different report name.",
                         ui::vbOKOnly | ui::vbCritical, "Duplicate Report");
    });
    return;
  }
  // The list has to be refilled before the search, or the new title would not be in it. The plain
  // comparison works because the list holds titles trimmed and in capitals, the same form as the
  // name.
  reports::LoadRepEditList(p_);
  core::Guard(p_, [&] {
    frmRepEdit& editor = p_.Form<frmRepEdit>();
    for (int i = 0; i < editor.List1.ListCount(); ++i) {
      if (editor.List1.List(i) == name) {
        editor.List1.SetListIndex(i);
        break;
      }
    }
  });
  core::WriteHostLog(p_, "Created Report: " + name);
  core::Guard(p_, [&] { ui::Unload(*this); });
}

void frmInputBox::Command1_Click() {
  core::Guard(p_, [&] { ui::Unload(*this); });
}

// A read-out of the variables: the editor's Command2_Click supplies the text, while this class
// lays out the window and dresses it on loading.
frmRepVar::frmRepVar(core::Program& p) : Form(p.Driver(), "frmRepVar"), p_(p) {
  SetCaption("Report Variables");
  SetStartUpPosition(ui::vbStartUpScreen);
  SetShowInTaskbar(false);
  SetBorderStyle(ui::vbFixedDialog);
  Move(0, 0, 6600, 7200);
  const ui::Color white = ui::RGB(255, 255, 255);
  // clang-format off
  ui::Design(Picture5).Border(0).Back(white).At(0, 0, 6600, 7200);
  ui::Design(Picture4).In(Picture5).Border(0).Back(white).At(4200, 120, 2200, 720);
  ui::Design(Picture1).In(Picture4).Border(0).AutoSize().At(0, 0);
  ui::Design(Label1).In(Picture5).Caption("Report Variables:").Clear().Bold().At(150, 900, 3000, 255);
  ui::Design(Text1).In(Picture5).At(150, 1170, 6180, 4920);
  ui::Design(Label20).In(Picture5).Tip("Displays the number of variables.").Clear().At(150, 6150, 1200, 255);
  ui::Design(Command5).In(Picture5).Caption("Close").Tip("Click to close the variables screen.")
      .At(5250, 6180, 1080, 420);
  // clang-format on
  Text1.SetMultiLine(true);
  Text1.SetFontName("Courier New");
  Text1.SetFontSize(9);
  Load = [this] { Form_Load(); };
  Command5.Click = [this] { core::Guard(p_, [&] { ui::Unload(*this); }); };
}

void frmRepVar::Form_Load() {
  core::Guard(p_, [&] { Picture5.SetPicture(core::FadePicture(p_)); });
  core::Guard(p_, [&] { core::ShowLogoIn(p_, Picture1); });
  core::Guard(p_, [&] {
    // At 120 dots per inch the logo's box moves down to 360. Its left edge is 6600 - 2200 - 200 =
    // 4200 at the designed sizes.
    if (p_.Driver().TwipsPerPixelX() == 12) {
      Picture4.SetTop(360);
      Picture4.SetLeft(Width() - Picture4.Width() - 200);
    }
  });
}
