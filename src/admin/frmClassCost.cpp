// The class wage windows and their procedures.
#include "admin/frmClassCost.h"

#include <charconv>
#include <set>
#include <vector>

#include "admin/window_frame.h"
#include "core/entry_keys.h"
#include "core/failure.h"
#include "core/lookups.h"
#include "core/pickers.h"
#include "core/pictures.h"
#include "core/program.h"
#include "core/settings.h"
#include "jet/database.h"
#include "ui/design.h"
#include "ui/driver.h"
#include "vb/format.h"
#include "vb/strings.h"

namespace {

constexpr const char* kNegative = "Average wage cannot be a negative value.";

// Shared by both windows' save procedures, which pass their own wage box. The focus goes back to
// that box after the message, so the user can correct the number at once. The message and the
// focus move are guarded as two steps, not one.
void RefuseNegative(core::Program& p, ui::TextBox& box) {
  core::Guard(
      p, [&] { p.Driver().MsgBox(kNegative, ui::vbOKOnly | ui::vbCritical, "Invalid Value"); });
  core::Guard(p, [&] { box.SetFocus(); });
}

// The wage box rules both windows share; Enter runs `save`.
void WageBox(ui::TextBox& box, std::function<void()> save) {
  core::SelectOnFocus(box);
  core::DecimalKeys(box);
  core::OnEnter(box, std::move(save));
}

}  // namespace

// Lays out the window and connects its events, but reads no data. ShowClassCosts fills the list
// before the window is shown, and each wage is read only when its class is clicked.
frmClassCost::frmClassCost(core::Program& p) : Form(p.Driver(), "frmClassCost"), p_(p) {
  core::DesignDialogFrame(*this, "Cost-to-Class Associations", 6600, 5400);
  // clang-format off
  ui::Design(Picture1).Border(0).At(0, 0, 6600, 720);
  ui::Design(Picture3).Border(0).At(120, 60, 2160, 600);
  ui::Design(Label4).Caption("Current class associations:").Clear().At(240, 960, 3000, 255);
  ui::Design(List1).Tip("Class <> Cost associations.").At(240, 1260, 3600, 3480);
  ui::Design(Label1).Caption("Standard Wage per Hour:").Clear().At(4080, 1260, 2280, 255);
  ui::Design(Text4).Tip("Class wage.").At(4080, 1560, 1500, 315);
  ui::Design(Command21).Tip("Click to update selected cost.").At(5700, 1500, 600, 420);
  ui::Design(Command10).Tip("Add a new association.").At(4080, 2400, 600, 540);
  ui::Design(Command8).Tip("Delete the selected association.").At(4800, 2400, 600, 540);
  ui::Design(Command2).Tip("Close associated costs screen.").At(5520, 2400, 600, 540);
  core::PictureButton(p_, Command21, "save");
  core::PictureButton(p_, Command10, "new");
  core::PictureButton(p_, Command8, "delete");
  core::PictureButton(p_, Command2, "exit");
  // clang-format on
  Text4.SetText("0.00");
  Text4.SetMaxLength(50);
  // The wage box starts locked because no class is selected yet. List1_Click unlocks it.
  Text4.SetLocked(true);
  // Enter runs the same procedure as the save button, so it passes the same checks.
  WageBox(Text4, [this] { Command21_Click(); });
  Load = [this] {
    core::Guard(p_, [&] { Picture1.SetPicture(core::FadePicture(p_)); });
    core::Guard(p_, [&] { core::ShowLogoIn(p_, Picture3); });
  };
  List1.Click = [this] { List1_Click(); };
  // The Delete key goes through the button's procedure, so the check for a selected class holds
  // for both ways in.
  List1.KeyDown = [this](int& key, int) {
    if (key == ui::vbKeyDelete) Command8_Click();
  };
  Command21.Click = [this] { Command21_Click(); };
  Command10.Click = [this] { Command10_Click(); };
  Command8.Click = [this] { Command8_Click(); };
  Command2.Click = [this] { core::Guard(p_, [&] { ui::Unload(*this); }); };
}

// The selected class reaches ShowClassWage through List1 itself, and the wage comes back through
// Text4. Nothing is passed as an argument.
void frmClassCost::List1_Click() {
  Text4.SetLocked(false);
  admin::ShowClassWage(p_);
}

// The checks run from the cheapest mistake to the last: no selection does nothing, a blank box
// only takes the focus, and a negative number brings up the message. Zero passes, and so does text
// that begins with no number, because Val reads it as 0.
void frmClassCost::Command21_Click() {
  if (List1.ListIndex() < 0) return;
  if (vb::Trim(Text4.Text()).empty()) return core::Guard(p_, [&] { Text4.SetFocus(); });
  if (vb::Val(Text4.Text()) < 0) return RefuseNegative(p_, Text4);
  admin::UpdateClassWage(p_);
}

// The combo box is filled before the window opens, so it offers the classes that have no wage at
// that moment. Both this procedure and LoadUnwagedClasses reach the window through p.Form.
void frmClassCost::Command10_Click() {
  admin::LoadUnwagedClasses(p_);
  frmAddCost& add = p_.Form<frmAddCost>();
  core::Guard(p_, [&] { core::ShowLogoIn(p_, add.Picture1); });
  // Show is modal, so the next line runs only after the add window has closed.
  add.Show(ui::vbModal, *this);
  // A successful add has refilled List1 by now, so the old wage may no longer belong to a selected
  // class and is emptied.
  Text4.SetText("");
}

void frmClassCost::Command8_Click() {
  if (List1.ListIndex() < 0) return;
  admin::DeleteClassWage(p_);
}

frmAddCost::frmAddCost(core::Program& p) : Form(p.Driver(), "frmAddCost"), p_(p) {
  core::DesignDialogFrame(*this, "New Cost-to-Class Association", 6000, 3240);
  admin::DesignHeader(6000, Picture3, Picture1, Picture2);
  // clang-format off
  ui::Design(Label4).Caption("Select Class:").Clear().At(240, 960, 2400, 255);
  ui::Design(Combo1).Tip("Class selection.").At(240, 1260, 3600, 315);
  ui::Design(Label1).Caption("Enter Average Wage for class (per Hour):").Clear().At(240, 1740, 3600, 255);
  ui::Design(Text4).Tip("Average wage.").At(240, 2040, 1500, 315);
  ui::Design(Command4).Tip("Save association.").At(4440, 1980, 600, 540);
  ui::Design(Command2).Tip("Close association window.").At(5160, 1980, 600, 540);
  core::PictureButton(p_, Command4, "save");
  core::PictureButton(p_, Command2, "exit");
  // clang-format on
  Combo1.SetStyle(2);  // a drop-down list: choice only
  Text4.SetMaxLength(10);
  WageBox(Text4, [this] { Command4_Click(); });
  // The logo lies on the banner, which is made after it.
  Picture1.ZOrder(0);
  Load = [this] {
    admin::ShowBanner(p_, *this, Picture3, Picture2);
    core::Guard(p_, [&] { core::ShowLogoIn(p_, Picture1); });
  };
  // Enter moves on from the class to the wage, where a second Enter saves, so the window can be
  // completed from the keyboard. Setting key to 0 uses up the keystroke.
  Combo1.KeyPress = [this](int& key) {
    if (key != ui::vbKeyReturn) return;
    key = 0;
    core::Guard(p_, [&] { Text4.SetFocus(); });
  };
  Command4.Click = [this] { Command4_Click(); };
  Command2.Click = [this] { core::Guard(p_, [&] { ui::Unload(*this); }); };
}

// The class is checked before the wage, and the focus goes to the first box that needs attention.
// The drop-down list takes choices only, so an index below 0 means that no class has been picked.
void frmAddCost::Command4_Click() {
  if (Combo1.ListIndex() < 0) return core::Guard(p_, [&] { Combo1.SetFocus(); });
  if (vb::Trim(Text4.Text()).empty()) return core::Guard(p_, [&] { Text4.SetFocus(); });
  if (vb::Val(Text4.Text()) < 0) return RefuseNegative(p_, Text4);
  // On success this call also unloads the window, so it has to stay the last statement here. On
  // failure the window stays open with what was entered.
  admin::AddClassWage(p_);
}

namespace admin {

namespace {

// Each of these is used by one procedure below. Several share the same title and text, so the PV
// code is what tells a maintainer which procedure failed.
constexpr core::Failure kLoadWages{"PV154", "Retrieval Failure",
                                   "Could not retrieve data from database."};
constexpr core::Failure kLoadUnwaged{"PV150", "Retrieval Failure",
                                     "Could not retrieve data from database."};
constexpr core::Failure kShowWage{"PV149", "Retrieval Failure",
                                  "Could not retrieve data from database."};
constexpr core::Failure kUpdateWage{"PV151", "Update Failure", "Could not update database."};
constexpr core::Failure kDeleteWage{"PV152", "Update Failure", "Could not update database."};
constexpr core::Failure kAddWage{"PV153", "Update Failure", "Could not update database."};

}  // namespace

// Without a precision, to_chars writes the fewest digits that read back as the same double. The
// fixed format keeps out exponents, so 1200000 is stored as "1200000" and not as "1.2e+06".
std::string StoredWage(std::string_view text) {
  const double wage = vb::Val(text);
  // Catches negative zero as well, which compares equal to 0 but which to_chars would write as
  // "-0".
  if (wage == 0) return "0";
  char buf[64];
  const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, wage, std::chars_format::fixed);
  // Fixed notation can outgrow the buffer: 1e100 needs 101 digits and there is room for 64.
  // to_chars then reports an error instead of writing past the end, and CStr supplies the text.
  if (ec != std::errc()) return vb::CStr(vb::Variant(wage));
  return std::string(buf, end);
}

// Goes through Val, so an empty text becomes 0 and is shown as "0.00". ShowClassWage relies on
// this for a class without a row. A stored "15.5" is shown as "15.50".
std::string ShownWage(std::string_view stored) {
  return vb::Format(vb::Variant(vb::Val(stored)), "0.00");
}

// Also called after an add and after a delete, so the list is read again from ClassWage and never
// patched entry by entry.
void LoadClassWages(core::Program& p) {
  frmClassCost& f = p.Form<frmClassCost>();
  core::Retry(p, kLoadWages, [&] {
    // The list is emptied inside the retried block, so a second run does not add the same names
    // twice.
    f.List1.Clear();
    jet::Database db = p.OpenData(core::kQMParm);
    jet::Recordset rs = db.OpenRecordset("Select ClassName from ClassWage");
    for (; !rs.Eof(); rs.MoveNext()) f.List1.AddItem(vb::Trim(core::FieldText(rs.Value(0))));
  });
}

// Offers the classes in uClass that have no row in ClassWage. The two tables are in different
// databases, so both name lists are read into memory and compared there. With ADMIN and TECH in
// uClass and Tech in ClassWage, only ADMIN is offered.
void LoadUnwagedClasses(core::Program& p) {
  frmAddCost& f = p.Form<frmAddCost>();
  core::Retry(p, kLoadUnwaged, [&] {
    f.Combo1.Clear();
    // A vector keeps the order in which uClass returned the names, and the combo box shows them in
    // that order. It is declared inside the block so that each run starts empty.
    std::vector<std::string> classes;
    {
      // The inner braces end the lifetime of this database and its recordset before the next
      // database is opened.
      jet::Database users = p.OpenFile(p.Paths.UserDbFolder, core::kUserDb);
      jet::Recordset rs = users.OpenRecordset("SELECT Class from uClass");
      for (; !rs.Eof(); rs.MoveNext())
        classes.push_back(vb::UCase(vb::Trim(core::FieldText(rs.Value(0)))));
    }
    // Both sides are trimmed and put in upper case before they meet, so differences in case or
    // outer spaces do not make a waged class look unwaged.
    std::set<std::string> waged;
    {
      jet::Database db = p.OpenData(core::kQMParm);
      jet::Recordset rs = db.OpenRecordset("SELECT ClassName from ClassWage");
      for (; !rs.Eof(); rs.MoveNext())
        waged.insert(vb::UCase(vb::Trim(core::FieldText(rs.Value(0)))));
    }
    for (const std::string& c : classes) {
      // The upper-case form is what goes into the combo box, and so it is also the name that
      // AddClassWage inserts.
      if (!waged.count(c)) f.Combo1.AddItem(c);
    }
  });
}

void ShowClassWage(core::Program& p) {
  frmClassCost& f = p.Form<frmClassCost>();
  core::Retry(p, kShowWage, [&] {
    jet::Database db = p.OpenData(core::kQMParm);
    // The class name is bound to the placeholder, so an apostrophe in it cannot break the SQL
    // text.
    jet::Recordset rs =
        db.OpenRecordset("Select AvgWage from ClassWage where ClassName = ?", {f.List1.Text()});
    // The row can be gone although its name is still in the list. The empty text then shows as
    // "0.00" instead of a read past the end.
    f.Text4.SetText(ShownWage(rs.Eof() ? std::string() : core::FieldText(rs.Value(0))));
  });
}

void UpdateClassWage(core::Program& p) {
  frmClassCost& f = p.Form<frmClassCost>();
  // The name and the wage are taken from the window once, before the retried block, so a repeated
  // attempt writes the same values.
  const std::string className = f.List1.Text();
  const std::string stored = StoredWage(f.Text4.Text());
  const bool saved = core::Retry(p, kUpdateWage, [&] {
    jet::Database db = p.OpenData(core::kQMParm);
    db.Execute("Update ClassWage set AvgWage = ? where ClassName = ?", {stored, className});
  });
  // After a failure the box keeps what the user typed, and nothing is logged.
  if (!saved) return;
  // Built from the stored text and not from the typed one, so the box and the log both show what
  // was saved. A typed "007.5" is stored as "7.5" and shown as "7.50".
  const std::string shown = ShownWage(stored);
  f.Text4.SetText(shown);
  core::WriteHostLog(p, "Updated Cost Association: " + className + " = " + shown);
  // Quiet mode drops only this message. The log entry above is written either way.
  if (!p.Get<core::Settings>().QuietMode)
    core::Guard(p, [&] {
      p.Driver().MsgBox("Wage change successful.", ui::vbOKOnly | ui::vbInformation, "Success");
    });
}

void DeleteClassWage(core::Program& p) {
  frmClassCost& f = p.Form<frmClassCost>();
  // Read before the list is loaded again, because the reload clears the list that holds the name.
  const std::string className = f.List1.Text();
  const bool deleted = core::Retry(p, kDeleteWage, [&] {
    jet::Database db = p.OpenData(core::kQMParm);
    db.Execute("Delete * from ClassWage where ClassName = ?", {className});
  });
  if (!deleted) return;
  LoadClassWages(p);
  // The wage shown belonged to the deleted class, so the box is emptied along with the reload.
  f.Text4.SetText("");
  admin::Confirm(p, "Association deleted.");
}

void AddClassWage(core::Program& p) {
  frmAddCost& f = p.Form<frmAddCost>();
  const std::string className = f.Combo1.Text();
  const std::string stored = StoredWage(f.Text4.Text());
  const bool added = core::Retry(p, kAddWage, [&] {
    jet::Database db = p.OpenData(core::kQMParm);
    db.Execute("Insert into ClassWage (ClassName, AvgWage) values (?, ?)", {className, stored});
  });
  if (!added) return;
  // Refreshes the list in the window behind this one while the add window is still open.
  LoadClassWages(p);
  admin::Confirm(p, "Association created.");
  // Closing comes last. It ends the modal Show in Command10_Click, which then empties its own wage
  // box.
  core::Guard(p, [&] { ui::Unload(f); });
}

// The list is filled before the window appears. The modal Show then holds the caller until the
// window is closed.
void ShowClassCosts(core::Program& p) {
  LoadClassWages(p);
  frmClassCost& f = p.Form<frmClassCost>();
  core::Guard(p, [&] { core::ShowLogoIn(p, f.Picture3); });
  f.Show(ui::vbModal);
}

}  // namespace admin
