// The failure-mode and root-cause code lookup.
#include "admin/frmLookup2.h"

#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "admin/window_frame.h"
#include "core/entry_keys.h"
#include "core/failure.h"
#include "core/pickers.h"
#include "core/program.h"
#include "core/rights.h"
#include "core/settings.h"
#include "history/frmCloseWO.h"
#include "jet/database.h"
#include "ui/design.h"
#include "ui/driver.h"
#include "vb/strings.h"
#include "workorders/frmWorkRequest.h"

using ui::Design;

// Everything that differs between the two code lists, so that Add, Delete and the loading code are
// written once. The constants below fill it by position, so a new field has to be added at the
// same place in both. The views point to string literals, which live as long as the program.
struct frmLookup2::Kind {
  std::string_view type;  // strLookupType
  std::string_view table, code, description;
  std::string_view caption;
  // Add shows the first of these when the code exists; Delete uses the other three, for a code
  // still found on an open order, on a closed order, and for success.
  std::string_view duplicate, openUse, closedUse, deleted;
  core::Failure failure;
};

// Table and code column have the same name, so the list query reads "Select * from FailCode order
// by FailCode asc". The same column name is also searched in OpenWO and WOC before a delete.
static const frmLookup2::Kind kFail{
    "FAIL",
    "FailCode",
    "FailCode",
    "FailDesc",
    "Available Failure Modes:",
    "This failure code already exists!",
    "Cannot delete failure code, it's currently assigned to an active record.",
    "Cannot delete failure code, it's currently assigned to a closed record.",
    "Failure code has been deleted successfully.",
    {"PV331", "Update Failed", "Could not update database."}};
// The same layout for root causes, again with one name for the table and its code column.
static const frmLookup2::Kind kCause{
    "CAUSE",
    "RCFACode",
    "RCFACode",
    "RCFADesc",
    "Available Root Cause Codes:",
    "This root cause code already exists!",
    "Cannot delete root cause code, it's currently assigned to an active record.",
    "Cannot delete root cause code, it's currently assigned to a closed record.",
    "Root Cause code has been deleted successfully.",
    {"PV332", "Update Failed", "Could not update database."}};

// Builds the code list with a hidden two-field entry panel over it. The list itself is not loaded
// here, since the kind of code is not yet known; ShowLookup2 sets it and then calls LoadCodeList.
frmLookup2::frmLookup2(core::Program& p) : Form(p.Driver(), "frmLookup2"), p_(p) {
  core::DesignDialogFrame(*this, "Code Lookup", 10560, 7200);
  // clang-format off
  Design(Picture5).Border(0).At(0, 0, 10560, 720);
  Design(Picture1).Border(0).At(8280, 60, 2160, 600);
  Design(Label3).Caption("Lookup:").Bold().Clear().At(120, 840, 6000, 255);
  Design(MSFlexGrid1).At(120, 1140, 10260, 4560);
  Design(Label20).Caption("0").Clear().Tip("Record count.").At(120, 5820, 1440, 255);
  Design(Command14).Caption("ADD").Tip("Click to ADD a new entry to the lookup table.").At(120, 6180, 1200, 480);
  Design(Command13).Caption("DELETE").Tip("Click to DELETE a new entry to the lookup table.").At(1440, 6180, 1200, 480);
  Design(Command1).Caption("CLOSE").Tip("Click to close the lookup table.").At(9180, 6180, 1200, 480);
  Design(Picture2).Hidden().At(1200, 1800, 8160, 2760);
  Design(Label1).In(Picture2).Caption("Add Lookup Value").Bold().Clear().At(120, 120, 7800, 255);
  Design(Label2).In(Picture2).Caption("Code:").Clear().At(120, 540, 2400, 255);
  Design(Text1).In(Picture2).Tip("Enter new lookup value.").At(120, 820, 1800, 315);
  Design(Label4).In(Picture2).Caption("Code Description:").Clear().At(120, 1260, 2400, 255);
  Design(Text2).In(Picture2).Tip("Enter new lookup value.").At(120, 1540, 7800, 315);
  Design(Command16).In(Picture2).Caption("SAVE").Tip("Click to SAVE entry to the lookup table.").At(5520, 2040, 1200, 480);
  Design(Command5).In(Picture2).Caption("CLOSE").Tip("Click to close the lookup addition window.").At(6840, 2040, 1200, 480);
  // clang-format on
  Text1.SetMaxLength(10);
  Text2.SetMaxLength(255);
  MSFlexGrid1.SetFixedRows(1);
  MSFlexGrid1.SetFixedCols(0);
  MSFlexGrid1.SetDataSource(&Data1);
  Data1.SetVisible(false);
  Data1.SetReadOnly(true);
  Command1.SetCancel(true);
  for (ui::TextBox* box : {&Text1, &Text2}) {
    core::SelectOnFocus(*box);
    core::NameKeys(*box);
  }
  // Enter walks through the panel: from the code to the description, and from there to saving.
  core::OnEnter(Text1, [this] { core::Guard(p_, [&] { Text2.SetFocus(); }); });
  core::OnEnter(Text2, [this] { Command16_Click(); });
  MSFlexGrid1.DblClick = [this] { Pick(); };
  MSFlexGrid1.KeyDown = [this](int& key, int) {
    if (key == ui::vbKeyReturn) {
      Pick();
    } else if (key == ui::vbKeyDelete && Command13.Enabled()) {
      Command13_Click();
    }
  };
  Command14.Click = [this] { Command14_Click(); };
  Command13.Click = [this] { Command13_Click(); };
  Command16.Click = [this] { Command16_Click(); };
  Command5.Click = [this] { Command5_Click(); };
  Command1.Click = [this] { core::Guard(p_, [&] { ui::Unload(*this); }); };
  Load = [this] { Form_Load(); };
}

void frmLookup2::Form_Load() {
  core::Guard(p_, [&] { Picture5.SetPicture(core::FadePicture(p_)); });
  // The title is placed before its logo is drawn, so that with large fonts
  // it is cut to end inside the banner.
  admin::PlaceTitle(p_, *this, Picture1);
  core::Guard(p_, [&] { core::ShowLogoIn(p_, Picture1); });
  // Adding and deleting need this right; picking a code does not.
  const bool allowed = core::HasRight(p_, 14);
  Command14.SetEnabled(allowed);
  Command13.SetEnabled(allowed);
}

// Turns strLookupType into one of the two constants by exact comparison. Any other text gives
// null, on which LoadCodeList and RefreshCodeLists return at once. It returns the constants' own
// addresses, which RefreshCodeLists compares.
const frmLookup2::Kind* frmLookup2::CodeKind() const {
  if (strLookupType == "FAIL") return &kFail;
  if (strLookupType == "CAUSE") return &kCause;
  return nullptr;
}

// Called before the window is shown and again from Changed after each successful edit. It points
// the data control at the table, refreshes it, recounts and sets the headings.
void frmLookup2::LoadCodeList() {
  const Kind* kind = CodeKind();
  if (!kind) return;
  core::Guard(p_, [&] {
    Data1.SetConnect("MS Access;PWD=" + p_.DbPassword());
    Data1.SetDatabaseName(core::JoinPath(p_.DataFolder, core::kQTasks));
    Label3.SetCaption(std::string(kind->caption));
    // All columns are taken in table order, and Pick and Delete read the code from grid column 0.
    // The code therefore has to be the table's first column and the description the second.
    Data1.SetRecordSource("Select * from " + std::string(kind->table) + " order by " +
                          std::string(kind->code) + " asc");
    Data1.Refresh();
  });
  ShowCount();
  core::Guard(p_, [&] {
    // Headings and widths are set after each refresh and not once in the constructor, because the
    // refresh refills the bound grid.
    MSFlexGrid1.SetTextMatrix(0, 0, "Code");
    MSFlexGrid1.SetTextMatrix(0, 1, "Description");
    MSFlexGrid1.SetColWidth(0, 1500);
    MSFlexGrid1.SetColWidth(1, 8400);
    MSFlexGrid1.SetCol(0);
  });
}

void frmLookup2::ShowCount() {
  core::Guard(p_, [&] {
    // The heading row is not counted: a grid of 13 rows with one fixed row shows 12.
    Label20.SetCaption(std::to_string(MSFlexGrid1.Rows() - MSFlexGrid1.FixedRows()));
  });
}

// Ends the locked state set by Command14_Click and makes Esc close the window again. The panel's
// visibility is left to the caller.
void frmLookup2::EnableList() {
  for (ui::Control* c :
       std::initializer_list<ui::Control*>{&MSFlexGrid1, &Command1, &Command13, &Command14})
    c->SetEnabled(true);
  Command1.SetCancel(true);
}

void frmLookup2::Pick() {
  core::Guard(p_, [&] {
    MSFlexGrid1.SetCol(0);
    const long row = MSFlexGrid1.Row();
    // This return leaves only the lambda, but nothing follows it, so choosing the heading row
    // keeps the window open and LookupPick unchanged.
    if (row < MSFlexGrid1.FixedRows()) return;
    p_.Get<core::Pickers>().LookupPick = MSFlexGrid1.TextMatrix(row, 0);
    ui::Unload(*this);
  });
}

void frmLookup2::Command14_Click() {
  // Both fields start empty, so the last entry is not saved again by mistake. The list is locked
  // until EnableList, and Esc belongs to the panel meanwhile.
  Text1.SetText("");
  Text2.SetText("");
  for (ui::Control* c :
       std::initializer_list<ui::Control*>{&MSFlexGrid1, &Command1, &Command13, &Command14})
    c->SetEnabled(false);
  Command5.SetCancel(true);
  Picture2.SetVisible(true);
  core::Guard(p_, [&] { Text1.SetFocus(); });
}

void frmLookup2::Command16_Click() {
  // Code and description are both required. The first blank one gets the cursor and nothing is
  // written.
  if (vb::Trim(Text1.Text()).empty()) {
    core::Guard(p_, [&] { Text1.SetFocus(); });
    return;
  }
  if (vb::Trim(Text2.Text()).empty()) {
    core::Guard(p_, [&] { Text2.SetFocus(); });
    return;
  }
  // A pasted apostrophe is stored as the grave accent typed text would
  // have had.
  Text1.SetText(vb::Replace(Text1.Text(), "'", "`"));
  Text2.SetText(vb::Replace(Text2.Text(), "'", "`"));
  // Mode 1 adds and mode 2, used by Command13_Click, deletes. The two tests exclude each other, so
  // one list at most is changed.
  if (strLookupType == "FAIL") EditFailCodes(1);
  if (strLookupType == "CAUSE") EditRootCauses(1);
  EnableList();
}

void frmLookup2::Command5_Click() {
  EnableList();
  Picture2.SetVisible(false);
}

// The question to the user is asked inside Delete, after the row has been checked, so the button
// and the Delete key behave alike.
void frmLookup2::Command13_Click() {
  if (strLookupType == "FAIL") EditFailCodes(2);
  if (strLookupType == "CAUSE") EditRootCauses(2);
  ShowCount();
}

void frmLookup2::EditFailCodes(int mode) {
  Edit(kFail, mode);
}

void frmLookup2::EditRootCauses(int mode) {
  Edit(kCause, mode);
}

// Any mode other than 1 or 2 does nothing.
void frmLookup2::Edit(const Kind& kind, int mode) {
  if (mode == 1) Add(kind);
  if (mode == 2) Delete(kind);
}

void frmLookup2::Add(const Kind& kind) {
  // Codes and descriptions are stored trimmed and in capitals, so " leak " is looked for and saved
  // as "LEAK".
  const std::string code = vb::UCase(vb::Trim(Text1.Text()));
  const std::string description = vb::UCase(vb::Trim(Text2.Text()));
  const std::string table(kind.table), column(kind.code);
  bool exists = false;
  // The body may run more than once under Retry, so it opens its own database and sets the flag
  // anew each time. Messages wait until it has finished, so no box is open during the transaction.
  const bool ok = core::Retry(p_, kind.failure, [&] {
    jet::Database db = p_.OpenData(core::kQTasks);
    db.BeginTrans();
    // The check and the insert share one transaction. Only table and column names from the
    // constants are joined into the SQL; the typed text goes in as a parameter.
    exists =
        !db.OpenRecordset("Select Top 1 " + column + " from " + table + " where " + column + " = ?",
                          {vb::Variant(code)})
             .Eof();
    if (!exists) {
      db.Execute("Insert into " + table + " (" + column + ", " + std::string(kind.description) +
                     ") values (?, ?)",
                 {vb::Variant(code), vb::Variant(description)});
    }
    // Also reached when the code exists: the transaction then holds no change and is simply
    // closed.
    db.CommitTrans();
  });
  if (!ok) return;
  // The panel keeps the typed text and the cursor returns to the code, so that just the code needs
  // changing.
  if (exists) {
    core::Guard(p_,
                [&] { p_.Driver().MsgBox(kind.duplicate, ui::vbExclamation, "Duplicate Field"); });
    core::Guard(p_, [&] { Text1.SetFocus(); });
    return;
  }
  Changed("Code has been added successfully.");
}

// Asks, checks for use if the setting demands it, then deletes. A code in use is not an error: the
// reason is kept in a variable and shown after the database work.
void frmLookup2::Delete(const Kind& kind) {
  const long row = MSFlexGrid1.Row();
  if (row < MSFlexGrid1.FixedRows()) return;
  const std::string value = vb::UCase(MSFlexGrid1.TextMatrix(row, 0));
  const int answer =
      p_.Driver().MsgBox("Are you sure you want to delete " + value + " from the lookup?",
                         ui::vbYesNo | ui::vbDefaultButton2 | ui::vbInformation, "Confirmation");
  if (answer != ui::vbYes) return;
  const std::string table(kind.table), column(kind.code);
  // With the setting off, neither order table is searched and the code is deleted even if orders
  // still carry it.
  const bool constraints = p_.Get<core::Settings>().UseConstraints;
  std::optional<std::string_view> used;
  const bool ok = core::Retry(p_, kind.failure, [&] {
    // Cleared at the start of each attempt, so that a reason found in an earlier try cannot be
    // reported for a later one that deleted the code.
    used.reset();
    const jet::Params v{vb::Variant(value)};
    if (constraints) {
      jet::Database tasks = p_.OpenData(core::kQTasks);
      if (!tasks
               .OpenRecordset("Select Top 1 " + column + " from OpenWO where " + column + " = ?", v)
               .Eof()) {
        // Returning here skips the delete yet ends the body normally. Open orders are searched
        // first, so a code used on both open and closed orders gets the message about the active
        // record.
        used = kind.openUse;
        return;
      }
      tasks.Close();
      // Closed orders are kept in a database of their own, so the second search needs another
      // file. The one for open orders is closed first.
      jet::Database closed = p_.OpenData(core::kQWoc);
      if (!closed.OpenRecordset("Select Top 1 " + column + " from WOC where " + column + " = ?", v)
               .Eof()) {
        used = kind.closedUse;
        return;
      }
    }
    jet::Database db = p_.OpenData(core::kQTasks);
    db.Execute("Delete from " + table + " where " + column + " = ?", v);
  });
  if (!ok) return;
  if (used) {
    core::Guard(p_, [&] { p_.Driver().MsgBox(*used, ui::vbExclamation, "Active Item"); });
    return;
  }
  Changed(kind.deleted);
}

// Common ending of a successful add or delete. The panel is hidden and the lists are brought up to
// date first, so the user sees the new state behind the message.
void frmLookup2::Changed(std::string_view message) {
  core::Guard(p_, [&] { Picture2.SetVisible(false); });
  core::Guard(p_, [&] { Data1.Refresh(); });
  RefreshCodeLists();
  LoadCodeList();
  admin::Confirm(p_, message);
}

// Carries a changed code table over to the combo boxes of other open windows. It gathers the
// boxes, saves their texts, empties them, refills them in one pass over the table and puts the
// texts back.
void frmLookup2::RefreshCodeLists() {
  const Kind* kind = CodeKind();
  if (!kind) return;
  const bool fail = kind == &kFail;
  // The visible calling windows' boxes, in the order close, work request,
  // history edit, activity log.
  std::vector<ui::ComboBox*> boxes;
  core::Guard(p_, [&] {
    // Windows are looked up only if loaded, so none is created just to be refilled, and hidden
    // ones are left out.
    if (frmCloseWO* f = p_.IfLoaded<frmCloseWO>(); f && f->Visible())
      boxes.push_back(fail ? &f->Combo5 : &f->Combo1);
  });
  core::Guard(p_, [&] {
    if (frmWorkRequest* f = p_.IfLoaded<frmWorkRequest>(); f && f->Visible())
      boxes.push_back(fail ? &f->Combo14 : &f->Combo13);
  });
  core::LookupListHooks& hooks = p_.Get<core::LookupListHooks>();
  // These two windows are reached through hooks that return their boxes for the given kind. A null
  // box, or one without a visible parent, is skipped.
  for (auto* hook : {&hooks.editHistory, &hooks.activityLog}) {
    core::Guard(p_, [&] {
      for (ui::ComboBox* c : (*hook)(std::string(kind->type))) {
        if (c && c->Parent() && c->Parent()->Visible()) boxes.push_back(c);
      }
    });
  }
  // Holds one text for each box under the same index, so neither list may be reordered before the
  // texts are restored.
  std::vector<std::string> texts(boxes.size());
  for (size_t i = 0; i < boxes.size(); ++i) {
    // The text is read before Clear, which would take it away. The blank first entry lets the user
    // choose no code.
    core::Guard(p_, [&] { texts[i] = boxes[i]->Text(); });
    core::Guard(p_, [&] { boxes[i]->Clear(); });
    core::Guard(p_, [&] { boxes[i]->AddItem(" "); });
  }
  core::Guard(p_, [&] {
    jet::Database db = p_.OpenData(core::kQTasks);
    for (jet::Recordset rs = db.OpenRecordset("Select * from " + std::string(kind->table));
         !rs.Eof(); rs.MoveNext()) {
      const std::string code = vb::Trim(vb::CStr(rs.Value(kind->code)));
      // Each box is filled under its own guard, so trouble with one does not end the pass for the
      // others.
      for (ui::ComboBox* box : boxes) core::Guard(p_, [&] { box->AddItem(code); });
    }
  });
  for (size_t i = 0; i < boxes.size(); ++i) core::Guard(p_, [&] { boxes[i]->SetText(texts[i]); });
}

namespace admin {

// The kind has to be stored before LoadCodeList, which reads it through CodeKind. The list is
// loaded before the modal Show, which returns only when the window closes; a picked code is then
// in Pickers::LookupPick.
void ShowLookup2(core::Program& p, const std::string& kind) {
  frmLookup2& f = p.Form<frmLookup2>();
  f.strLookupType = kind;
  f.LoadCodeList();
  f.Show(ui::vbModal);
}

}  // namespace admin
