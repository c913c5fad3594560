// The field list's window and its two fixed tables.
#include "reports/frmSchema.h"

#include "core/failure.h"
#include "core/pickers.h"
#include "core/program.h"
#include "ui/design.h"
#include "ui/driver.h"

namespace {

// One line of a field list. The entry and its description are joined by tab characters, and
// because entries differ in width, each row carries its own tab counts to bring the descriptions
// into one column.
struct SchemaEntry {
  // Shown exactly as written; the table name in square brackets and the suffix in round ones are
  // plain text that no code here takes apart.
  const char* entry;
  const char* description;
  // Used at every scale except 12 twips per pixel. It must not be negative, since Entries converts
  // it to an unsigned length.
  int tabs;    // tab characters before the description
  // Differs from tabs only in rows whose text ends near a tab stop. The FreqAmount row of the
  // active table, for instance, has 2 tabs normally and 3 here. No row has fewer tabs here than in
  // the other count.
  int tabs12;  // the same at 12 twips per pixel
};

// The active database's rows, grouped by table in the order they are handed to List1. A renamed or
// added field has to be entered here by hand, with tab counts tried at both scales, as nothing
// compares these rows with a database.
constexpr SchemaEntry kActiveFields[] = {
    {"[openwo] - WONum (T50)", "Work order number", 3, 3},
    {"[openwo] - DueOn (T50)", "Due date", 3, 3},
    {"[openwo] - Routnum (T10)", "Routing number", 3, 3},
    {"[openwo] - Routtype (T50)", "Route type", 3, 3},
    {"[openwo] - RoutItem (T50)", "Route item", 3, 3},
    {"[openwo] - WOGenDate (T50)", "Generation date", 2, 2},
    {"[openwo] - PerComp (T50)", "Completion percentage", 3, 3},
    {"[openwo] - Tasknum (T10)", "Task number", 3, 3},
    {"[openwo] - TaskDesc (T150)", "Task description", 3, 3},
    {"[openwo] - Tasktype (T50)", "Task type", 3, 3},
    {"[openwo] - Project (T40)", "Project", 3, 3},
    {"[openwo] - Priority (T50)", "Priority", 3, 3},
    {"[openwo] - EstTime (T10)", "Estimated time", 3, 3},
    {"[openwo] - TaskNotes (M)", "Task notes", 3, 3},
    {"[openwo] - TaskStatus (T1)", "Task status", 3, 3},
    {"[openwo] - Resp (T1)", "Responsibility", 3, 3},
    {"[openwo] - Class (T30)", "Class", 3, 3},
    {"[openwo] - AssignTo (T50)", "Assignment", 3, 3},
    {"[openwo] - IHCostC (T20)", "In-house cost center", 3, 3},
    {"[openwo] - StaffQty (T5)", "Staff quantity", 3, 3},
    {"[openwo] - IHTax (T7)", "In-house tax percentage", 3, 3},
    {"[openwo] - Contractor (T75)", "Contractor", 3, 3},
    {"[openwo] - RateHR (T10)", "Rate per hour", 3, 3},
    {"[openwo] - ConCostC (T20)", "Contractor cost center", 3, 3},
    {"[openwo] - ConTax (T7)", "Contractor tax percentage", 3, 3},
    {"[openwo] - WorkInst (M)", "Work instructions", 3, 3},
    {"[openwo] - FreqType (T10)", "Frequency type", 3, 3},
    {"[openwo] - FreqAmount (T10)", "Frequency amount", 2, 3},
    {"[openwo] - MeterUnit (T15)", "Meter unit", 3, 3},
    {"[openwo] - SuspendWO (T5)", "Seasonal flag", 3, 3},
    {"[openwo] - SuspendStart (T5)", "Seasonal start date", 2, 3},
    {"[openwo] - SuspendEnd (T5)", "Seasonal end date", 3, 3},
    {"[openwo] - SafetyInst (M)", "Safety instructions", 3, 3},
    {"[openwo] - AuditTrail (M)", "Activity Log History", 3, 3},
    {"[openwo] - ReqBy (T50)", "Requestor name", 3, 3},
    {"[openwo] - ReqExt (T50)", "Requestor extension", 3, 3},
    {"[openwo] - CmpMin (T10)", "Minutes completed", 3, 3},
    {"[openwo] - RVariable (T1)", "Variable timing flag", 3, 3},
    {"[openwo] - ReqApproval (T1)", "Require approval flag", 2, 3},
    {"[openwo] - Downtime (T10)", "Downtime", 3, 3},
    {"[openwo] - Tax Option (T2)", "Tax Option flag", 3, 3},
    {"[openwo] - Tax Misc (T2)", "Tax Misc flag", 3, 3},
    {"[openwo] - rCat1 (T50)", "Routine category (1)", 3, 3},
    {"[openwo] - rCat2 (T50)", "Routine category (2)", 3, 3},
    {"[openwo] - rCat3 (T50)", "Routine category (3)", 3, 3},
    {"[openwo] - rCat4 (T50)", "Routine category (4)", 3, 3},
    {"[openwo] - rtOR (T1)", "Routine Override Indicator", 3, 3},
    {"[openwo] - FailCode (T10)", "Failure Mode code", 3, 3},
    {"[openwo] - RCFACode (T10)", "Root Cause code", 3, 3},
    {"[openwo] - ScheduleDate (T50)", "Schedule date", 2, 2},
    {"[openwo] - TSActive (T1)", "Timespan indicator", 3, 3},
    {"[openwo] - MeterPost (T50)", "Meter Value at Posting", 3, 3},
    {"[openwo] - WorkList (T50)", "Associated Work List", 3, 3},
    {"[Ind_Audit] - WONum (T50)", "Work order number", 3, 3},
    {"[Ind_Audit] - AccountID (T10)", "Account ID", 3, 3},
    {"[Ind_Audit] - LogDate (T30)", "Log date", 3, 3},
    {"[Ind_Audit] - CmpMin (T10)", "Time worked minutes", 3, 3},
    {"[Ind_Audit] - Downtime (T10)", "Downtime minutes", 3, 3},
    {"[Ind_Audit] - AuditTrail (M)", "Activity Log History", 3, 3},
    {"[Ind_Audit] - TimeMark (T10)", "Timespan mark", 3, 3},
    {"[Ind_Audit] - TimeSpan (T50)", "Timespan date", 3, 3},
    {"[Ind_Audit] - miRoutItem (T50)", "Multi-Task Item", 3, 3},
    {"[Ind_Audit] - miRoutType (T50)", "Multi-Task Type", 2, 2},
    {"[woattach] - WONum (T50)", "Work order number", 3, 3},
    {"[woattach] - Tasknum (T10)", "Task number", 3, 3},
    {"[woattach] - AttachTitle (T30)", "Attachment title", 3, 3},
    {"[woattach] - Attachpath (T255)", "Attachment path", 2, 2},
    {"[woParts] - WONum (T50)", "Work order number", 3, 3},
    {"[woParts] - Tasknum (T10)", "Task number", 3, 3},
    {"[woParts] - Part (T70)", "Part ", 3, 3},
    {"[woParts] - PartQty (T50)", "Part quantity", 3, 3},
    {"[woParts] - PartCost (T50)", "Part cost", 3, 3},
    {"[woParts] - Inventoried (I)", "Inventoried flag", 3, 3},
    {"[woParts] - Downtime (T10)", "Downtime minutes", 3, 3},
    {"[extdc] - Field1 (T80)", "Record field", 3, 3},
    {"[extdc] - Field2 (T50)", "Record field", 3, 3},
    {"[extdc] - Field3 (T50)", "Record field", 3, 3},
    {"[extdc] - Field4 (T50)", "Record field", 3, 3},
    {"[extdc] - Field5 (T30)", "Record field", 3, 3},
    {"[extdc] - Field6 (T30)", "Record field", 3, 3},
    {"[extdc] - Field7 (T10)", "Record field", 3, 3},
    {"[extdc] - Field8 (T10)", "Record field", 3, 3},
};

// The history database's rows, handed to List2. The [woc] rows largely repeat the [openwo] ones,
// so a change to a shared field usually belongs in both tables. They add the closing fields
// Closetype, CloseDate and Closedby and the wages Classwage and Indwage, and leave out TSActive
// and WorkList. Here the tab counts are 3 or 4, where the active table uses 2 or 3, because the
// shorter table names leave more room to fill.
constexpr SchemaEntry kHistoryFields[] = {
    {"[cattach] - WONum (T50)", "Work order number", 3, 3},
    {"[cattach] - Tasknum (T10)", "Task number", 3, 3},
    {"[cattach] - AttachTitle (T30)", "Attachment title", 3, 3},
    {"[cattach] - Attachpath (T255)", "Attachment path", 3, 3},
    {"[cParts] - WONum (T50)", "Work order number", 3, 3},
    {"[cParts] - Tasknum (T10)", "Task number", 3, 3},
    {"[cParts] - Part (T70)", "Part ", 3, 3},
    {"[cParts] - PartQty (T50)", "Part quantity", 3, 3},
    {"[cParts] - PartCost (T50)", "Part cost", 3, 3},
    {"[cParts] - Inventoried (I)", "Inventoried flag", 3, 3},
    {"[cAudit] - WONum (T50)", "Work order number", 3, 3},
    {"[cAudit] - AccountID (T10)", "Account ID", 3, 3},
    {"[cAudit] - LogDate (T30)", "Log date", 3, 3},
    {"[cAudit] - CmpMin (T10)", "Time worked minutes", 3, 3},
    {"[cAudit] - Downtime (T10)", "Downtime minutes", 3, 3},
    {"[cAudit] - AuditTrail (M)", "Activity Log History", 3, 3},
    {"[cAudit] - TimeMark (T10)", "Timespan mark", 3, 3},
    {"[cAudit] - TimeSpan (T50)", "Timespan date", 3, 3},
    {"[cAudit] - miRoutItem (T50)", "Multi-Task Item", 3, 3},
    {"[cAudit] - miRoutType (T50)", "Multi-Task Type", 3, 3},
    {"[woc] - WONum (T50)", "Work order number", 3, 3},
    {"[woc] - DueOn (T50)", "Due date", 3, 3},
    {"[woc] - Routnum (T10)", "Routing number", 3, 3},
    {"[woc] - Routtype (T50)", "Route type", 3, 3},
    {"[woc] - RoutItem (T50)", "Route item", 3, 3},
    {"[woc] - WOGenDate (T50)", "Generation date", 3, 3},
    {"[woc] - PerComp (T50)", "Completion percentage", 3, 3},
    {"[woc] - Tasknum (T10)", "Task number", 3, 3},
    {"[woc] - TaskDesc (T150)", "Task description", 3, 3},
    {"[woc] - Tasktype (T50)", "Task type", 3, 3},
    {"[woc] - Project (T40)", "Project", 3, 3},
    {"[woc] - Priority (T50)", "Priority", 3, 3},
    {"[woc] - EstTime (T10)", "Estimated time", 3, 3},
    {"[woc] - TaskNotes (M)", "Task notes", 3, 3},
    {"[woc] - TaskStatus (T1)", "Task status", 3, 3},
    {"[woc] - Resp (T1)", "Responsibility", 4, 4},
    {"[woc] - Class (T30)", "Class", 3, 4},
    {"[woc] - AssignTo (T50)", "Assignment", 3, 3},
    {"[woc] - IHCostC (T20)", "In-house cost center", 3, 3},
    {"[woc] - StaffQty (T5)", "Staff quantity", 3, 3},
    {"[woc] - IHTax (T7)", "In-house tax percentage", 4, 4},
    {"[woc] - Contractor (T75)", "Contractor", 3, 3},
    {"[woc] - RateHR (T10)", "Rate per hour", 3, 3},
    {"[woc] - ConCostC (T20)", "Contractor cost center", 3, 3},
    {"[woc] - ConTax (T7)", "Contractor tax percentage", 3, 4},
    {"[woc] - WorkInst (M)", "Work instructions", 3, 4},
    {"[woc] - FreqType (T10)", "Frequency type", 3, 3},
    {"[woc] - FreqAmount (T10)", "Frequency amount", 3, 3},
    {"[woc] - MeterUnit (T15)", "Meter unit", 3, 3},
    {"[woc] - SuspendWO (T5)", "Seasonal flag", 3, 3},
    {"[woc] - SuspendStart (T5)", "Seasonal start date", 3, 3},
    {"[woc] - SuspendEnd (T5)", "Seasonal end date", 3, 3},
    {"[woc] - SafetyInst (M)", "Safety instructions", 3, 3},
    {"[woc] - AuditTrail (M)", "Activity Log History", 3, 3},
    {"[woc] - ReqBy (T50)", "Requestor name", 3, 3},
    {"[woc] - ReqExt (T50)", "Requestor extension", 3, 3},
    {"[woc] - CmpMin (T10)", "Minutes completed", 3, 3},
    {"[woc] - Closetype (T1)", "Close type flag", 3, 3},
    {"[woc] - CloseDate (T50)", "Close date", 3, 3},
    {"[woc] - Closedby (T50)", "Closed by", 3, 3},
    {"[woc] - Classwage (T50)", "Class wage", 3, 3},
    {"[woc] - Indwage (T50)", "Individual wage", 3, 3},
    {"[woc] - RVariable (T1)", "Variable timing flag", 3, 3},
    {"[woc] - ReqApproval (T1)", "Require approval flag", 3, 3},
    {"[woc] - Downtime (T10)", "Downtime minutes", 3, 3},
    {"[woc] - Tax Option (T2)", "Tax Option Flag", 3, 3},
    {"[woc] - Tax Misc (T2)", "Tax Misc Flag", 3, 3},
    {"[woc] - rCat1 (T50)", "Routine Category (1)", 4, 4},
    {"[woc] - rCat2 (T50)", "Routine Category (2)", 4, 4},
    {"[woc] - rCat3 (T50)", "Routine Category (3)", 4, 4},
    {"[woc] - rCat4 (T50)", "Routine Category (4)", 4, 4},
    {"[woc] - rtOR (T1)", "Routine Override Indicator", 4, 4},
    {"[woc] - FailCode (T10)", "Failure Mode Code", 3, 3},
    {"[woc] - RCFACode (T10)", "Root Cause Code", 3, 3},
    {"[woc] - ScheduleDate (T50)", "Schedule Date", 3, 3},
    {"[woc] - MeterPost (T50)", "Meter Value at Posting", 3, 3},
};

// Taking the table by reference to an array lets the compiler supply N, so a row can be added or
// removed without keeping a count anywhere. The result has one string per row, in the table's
// order.
template <size_t N>
std::vector<std::string> Entries(const SchemaEntry (&table)[N], int twipsPerPixel) {
  std::vector<std::string> out;
  out.reserve(N);
  for (const SchemaEntry& e : table) {
    // Only exactly 12 selects the second count; 15 or any other value takes the first.
    const int tabs = twipsPerPixel == 12 ? e.tabs12 : e.tabs;
    // For the SuspendStart row of the active table this gives the entry, two tabs and "Seasonal
    // start date" at 15 twips per pixel, and three tabs at 12. The cast suits the string
    // constructor that repeats a character; a negative count would turn into an enormous length.
    out.push_back(std::string(e.entry) + std::string(static_cast<size_t>(tabs), '\t') +
                  e.description);
  }
  return out;
}

}  // namespace

namespace reports {

// The strings are built afresh at each call, so the caller owns them and may ask for another scale
// at any time.
std::vector<std::string> ActiveFieldEntries(int twipsPerPixel) {
  return Entries(kActiveFields, twipsPerPixel);
}

std::vector<std::string> HistoryFieldEntries(int twipsPerPixel) {
  return Entries(kHistoryFields, twipsPerPixel);
}

// The logo is set before Show because a modal Show returns only when the window is closed;
// anything placed after it would come too late to be seen.
void ShowSchema(core::Program& p) {
  frmSchema& f = p.Form<frmSchema>();
  core::Guard(p, [&] { core::ShowLogoIn(p, f.Picture3); });
  core::Guard(p, [&] { f.Show(ui::vbModal); });
}

}  // namespace reports

// Sets out the fixed parts of the window and leaves both lists empty, because the text of their
// entries depends on the screen's scale, which Form_Load reads.
frmSchema::frmSchema(core::Program& p) : Form(p.Driver(), "frmSchema"), p_(p) {
  SetCaption("Report Fields");
  SetStartUpPosition(ui::vbStartUpScreen);
  SetShowInTaskbar(false);
  SetBorderStyle(ui::vbFixedDialog);
  Move(0, 0, 12120, 8565);
  const ui::Color white = ui::RGB(255, 255, 255);
  // clang-format off
  ui::Design(Picture5).Border(0).Back(white).At(0, 0, 12120, 8565);
  // The logo's box is placed within Picture5, and Picture3 within the box, so moving Picture4 in
  // Form_Load carries the logo along.
  ui::Design(Picture4).In(Picture5).Border(0).Back(white).At(9600, 120, 2200, 720);
  ui::Design(Picture3).In(Picture4).Border(0).AutoSize().At(0, 0);
  // The two panels stand side by side: this one ends at 120 + 5820 = 5940 and Picture2 starts at
  // 6060, leaving a gap of 120. Both end at 900 + 6600 = 7500, above the Close button at 7620. A
  // change to one panel's size needs the same change to the other and to the list inside it.
  ui::Design(Picture1).In(Picture5).Border(0).At(120, 900, 5820, 6600);
  ui::Design(Label1).In(Picture1).Caption("Active Database Fields:").Clear().Bold().At(0, 0, 5000, 255);
  ui::Design(List1).In(Picture1).Tip("Fields available within active database.").At(0, 300, 5820, 6240);
  ui::Design(Picture2).In(Picture5).Border(0).At(6060, 900, 5820, 6600);
  ui::Design(Label2).In(Picture2).Caption("History Database Fields:").Clear().Bold().At(0, 0, 5000, 255);
  ui::Design(List2).In(Picture2).Tip("Fields available within history database.").At(0, 300, 5820, 6240);
  // The button's right edge, 10800 + 1080 = 11880, lines up with that of the history panel, 6060 +
  // 5820.
  ui::Design(Command2).In(Picture5).Caption("Close").Tip("Close report fields menu.")
      .At(10800, 7620, 1080, 420);
  // clang-format on
  Load = [this] { Form_Load(); };
  Command2.Click = [this] { Command2_Click(); };
}

void frmSchema::Form_Load() {
  // The panels cover most of the background, so each is given the fading picture too; without it
  // they would stand out as plain areas. Each box has its own guarded step.
  for (ui::PictureBox* b : {&Picture1, &Picture2, &Picture5})
    core::Guard(p_, [&] { b->SetPicture(core::FadePicture(p_)); });
  // Read once and used twice, so that the logo's place and the tabs in the lists follow the same
  // scale.
  const int tpp = p_.Driver().TwipsPerPixelX();
  // With large fonts the logo stands lower; placed before it is drawn, its
  // box ends above the lists' panels.
  core::Guard(p_, [&] {
    if (tpp == 12) {
      Picture4.SetTop(360);
      // With the designed widths this is 12120 - 2200 - 200 = 9720, which is 120 further right
      // than the constructor put it.
      Picture4.SetLeft(Width() - Picture4.Width() - 200);
    }
  });
  core::Guard(p_, [&] { core::ShowLogoIn(p_, Picture3); });
  core::Guard(p_, [&] {
    // Both lists are emptied before either is filled, so loading the window again does not show
    // every field twice.
    List1.Clear();
    List2.Clear();
    for (const std::string& e : reports::ActiveFieldEntries(tpp)) List1.AddItem(e);
    for (const std::string& e : reports::HistoryFieldEntries(tpp)) List2.AddItem(e);
  });
}

// Unloading the window ends the modal Show in ShowSchema, which then returns to its caller.
void frmSchema::Command2_Click() {
  core::Guard(p_, [&] { ui::Unload(*this); });
}
