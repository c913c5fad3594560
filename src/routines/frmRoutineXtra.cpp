// The addendum window: its opening from the routine window, the category
// captions, the override's checks, and the write-back.
#include "routines/frmRoutineXtra.h"

#include <string>

#include "core/failure.h"
#include "core/helpers.h"
#include "core/itemlinks.h"
#include "core/lookups.h"
#include "core/pickers.h"
#include "core/picklists.h"
#include "core/pictures.h"
#include "core/program.h"
#include "core/settings.h"
#include "jet/database.h"
#include "routines/assignment.h"
#include "routines/frmAddRoutine.h"
#include "ui/constants.h"
#include "ui/design.h"
#include "ui/driver.h"
#include "vb/strings.h"

namespace {

// Gathers a routine's category values and assignment override in one modal window. ShowRoutineXtra
// copies the hidden labels of frmAddRoutine into the controls, after ApplyRoutCategoryHeaders has
// settled which of the four category rows are in use. While the window shows, the class, assignee
// and side events go through a routines::Assignment built over its controls. OK checks the
// override and writes the controls back to the same labels, while Cancel unloads without touching
// them. Those labels are the only route in and out, so a field added here needs both a read in
// ShowRoutineXtra and a write in Command3_Click.
constexpr core::Failure kHeaders{"PV306", "Retrieval Failure",
                                 "Could not retrieve data from database."};
// The assignee list after a class choice, the class list after the Delete
// key, the class list after an assignee choice; the assignee list after the
// Delete key.
constexpr routines::Assignment::Codes kRoutineXtraAssignmentCodes{"PV299", "PV303", "PV304"};
// Kept apart from the three codes above because the Delete key on Combo7 passes it straight to
// FillAssignees.
constexpr const char* kRoutineXtraAssigneesAfterDelete = "PV305";

using core::Step;

using vb::Blank;

// Chooses `value` in `list`, adding it first when the list lacks it.
void ChooseKept(ui::ComboBox& list, const std::string& value) {
  // A blank value leaves the list as it stands, so no empty entry is added for an unset holder.
  if (value.empty()) return;
  if (list.FindExact(value) < 0) list.AddItem(value);
  // Searched again after the add, so the index is right wherever the new entry landed.
  list.SetListIndex(list.FindExact(value));
}

// A rate or tax field: digits, control keys and one decimal point.
void RateKeys(ui::TextBox& t, int& k) {
  // Codes below 10 include Backspace (8). Enter (13) is not among them and is dropped with the
  // rest.
  if (k < 10 || (k >= '0' && k <= '9')) return;
  // The point passes only while the text has none: after "1.5" a second one is dropped.
  if (k == '.' && t.Text().find('.') == std::string::npos) return;
  // A key code of 0 cancels the keystroke.
  k = 0;
}

// A panel's heading: a strip above it that takes the window's fading
// picture, its caption bold.
void Heading(ui::PictureBox& holder, ui::PictureBox& strip, ui::Label& caption, const char* text,
             int top) {
  // The strip is 300 high, so a panel placed at top + 300 sits right below it: 780 gives 1080 for
  // the categories, 2970 gives 3270 for the override.
  ui::d(strip).In(holder).Border(0).At(150, top, 8500, 300);
  ui::d(caption).In(strip).Caption(text).Clear().Bold().Fore(ui::kNavy).At(90, 45, 8320, 225);
}

// A field's caption, right-aligned before the field at `top` in its panel.
void FieldCaption(ui::Label& caption, ui::Frame& panel, const char* text, int top) {
  // The caption ends at 60 + 1560 = 1620, just short of the fields, which start at 1680; the extra
  // 45 lowers its text towards the middle of a field 315 high.
  ui::d(caption).In(panel).Caption(text).Clear().Align(ui::vbRightJustify)
      .At(60, top + 45, 1560, 255);
}

}  // namespace

// Lays out the window, sets its defaults and wires its events, but reads no routine data;
// ShowRoutineXtra fills the fields afterwards. Positions are relative to the container named by
// In, so moving a panel moves its contents.
frmRoutineXtra::frmRoutineXtra(core::Program& p) : Form(p.Driver(), "frmRoutineXtra"), p_(p) {
  core::DesignDialogFrame(*this, "Routine Addendums", 8800, 7445);
  // clang-format off
  d(Picture5).Border(0).At(0, 0, 8800, 7445);
  d(Picture3).In(Picture5).Border(0).At(6900, 120, 1600, 600);
  d(Picture1).In(Picture3).Border(0).AutoSize().At(0, 0);
  d(capRoutNum).In(Picture5).Caption("Routine Number:").Clear().At(150, 240, 1500, 255);
  d(Text1).In(Picture5).Tip("Task Number").At(1700, 210, 1500, 315);
  Heading(Picture5, Picture6, capCategories, "CATEGORIES", 780);
  d(Picture4).In(Picture5).Border(1).At(150, 1080, 8500, 1800);
  // Has the full size of Picture4, so that once shown it hides all four category rows.
  d(picNoCat).In(Picture4).Border(0).At(0, 0, 8500, 1800).Hidden();
  d(lblNoCat).In(picNoCat).Caption("No routine categories are enabled.").Clear().At(120, 750, 6000, 255);
  Heading(Picture5, Picture18, capOverride, "RESPONSIBILITY - ASSIGNMENT OVERRIDE", 2970);
  d(Picture10).In(Picture5).Border(1).At(150, 3270, 8500, 3120);
  d(Check1).In(Picture10).Caption("Enable Override").At(120, 120, 2000, 255);
  d(chkTaxLabor).In(Picture10).Caption("Tax Labor").Tip("Tax Labor").At(2300, 120, 1400, 255);
  d(chkTaxParts).In(Picture10).Caption("Tax Parts").Tip("Tax Parts").At(3800, 120, 1400, 255);
  d(Option4).In(Picture10).Caption("In-House Staff").Tip("Select for in-house staff.").At(120, 450, 2000, 255);
  d(Option3).In(Picture10).Caption("Contracted Work").Tip("Select for contracted work.").At(4300, 450, 2000, 255);
  d(FRAME4).In(Picture10).At(60, 750, 4100, 2280);
  FieldCaption(capClass, FRAME4, "Class:", 180);
  d(Combo6).In(FRAME4).Tip("Class of Employee.").At(1680, 180, 2300, 315);
  FieldCaption(capAssignTo, FRAME4, "Assign To:", 570);
  d(Combo7).In(FRAME4).Tip("Account to assign task to.").At(1680, 570, 2300, 315);
  FieldCaption(capIHCostCenter, FRAME4, "Cost Center:", 960);
  d(Combo5).In(FRAME4).Tip("Cost Center.").At(1680, 960, 1920, 315);
  d(Command9).In(FRAME4).Caption("...").At(3660, 960, 315, 315);
  FieldCaption(capStaffQty, FRAME4, "Quantity of Staff:", 1350);
  d(Text7).In(FRAME4).Tip("Quantity of staff members assigned to this task.").At(1680, 1350, 600, 315);
  FieldCaption(capIHTax, FRAME4, "Tax Rate (%):", 1740);
  d(Text8).In(FRAME4).Tip("Tax rate %.").At(1680, 1740, 600, 315);
  d(capIHTaxHint).In(FRAME4).Caption("(i.e. 1.5 = 1.5%)").Clear().At(2370, 1785, 1650, 255);
  d(FRAME5).In(Picture10).At(4240, 750, 4100, 2280);
  FieldCaption(capContractor, FRAME5, "Contractor:", 180);
  d(Combo8).In(FRAME5).Tip("Name of contractor.").At(1680, 180, 1920, 315);
  d(Command12).In(FRAME5).Caption("...").At(3660, 180, 315, 315);
  FieldCaption(capRate, FRAME5, "Rate (per Hour):", 570);
  d(Text2).In(FRAME5).Tip("Charge rate per hour.").At(1680, 570, 1000, 315);
  FieldCaption(capConCostCenter, FRAME5, "Cost Center:", 960);
  d(Combo9).In(FRAME5).Tip("Cost Center.").At(1680, 960, 1920, 315);
  d(Command10).In(FRAME5).Caption("...").At(3660, 960, 315, 315);
  FieldCaption(capConTax, FRAME5, "Tax Rate (%):", 1350);
  d(Text3).In(FRAME5).Tip("Tax rate %.").At(1680, 1350, 600, 315);
  d(capConTaxHint).In(FRAME5).Caption("(i.e. 1.5 = 1.5%)").Clear().At(2370, 1395, 1650, 255);
  d(Picture7).In(Picture5).Border(0).At(150, 6450, 5500, 300).Hidden();
  d(lblMultiNote).In(Picture7).Caption("Assignment Override cannot be applied to multi-item tasks.")
      .Clear().At(0, 0, 5500, 255);
  d(Command3).In(Picture5).Caption("&OK").At(6300, 6500, 1100, 420);
  d(Command15).In(Picture5).Caption("&Cancel").At(7500, 6500, 1100, 420);
  // clang-format on
  for (int n = 1; n <= 4; ++n) {
    // Rows are 390 apart: row 1 starts at 180 and row 4 at 1350, ending at 1665 within the panel's
    // 1800.
    const int top = 180 + (n - 1) * 390;
    d(CategoryLabel(n)).In(Picture4).Caption("Custom Field (" + std::to_string(n) + "):").Clear()
        .At(120, top + 30, 2400, 255);
    // Style 2 is a drop-down list without free typing, so a stored value can be shown only if it
    // is an entry; ChooseKept adds it when needed.
    d(CategoryList(n)).In(Picture4).Style(2).Tip("Category " + std::to_string(n) + ".")
        .At(2600, top, 4800, 315);
    d(CategoryButton(n)).In(Picture4).Caption("...").At(7460, top, 315, 315);
    // n is captured by value, since the loop variable is gone by the time the button is clicked.
    CategoryButton(n).Click = [this, n] { CategoryLookup(n); };
    CategoryList(n).KeyDown = [this, n](int& k, int) {
      if (k == ui::vbKeyF2) CategoryLookup(n);
    };
  }
  // Set before Option4 has a Click handler, so the contractor frame is disabled by hand to match
  // the in-house side.
  Option4.SetValue(true);
  FRAME5.SetEnabled(false);
  Text2.SetMaxLength(10);
  Text3.SetMaxLength(5);
  Text8.SetMaxLength(5);
  Text7.SetMaxLength(3);

  Load = [this] { Form_Load(); };
  Command3.Click = [this] { Command3_Click(); };
  // Cancel clears the same EmpListBusy flag as OK but leaves the routine window's labels
  // unchanged.
  Command15.Click = [this] {
    p_.Get<core::PickLists>().EmpListBusy = 0;
    Step(p_, [&] { ui::Unload(*this); });
  };
  // The list being looked up goes first and the other side's cost centres second; Command10 passes
  // them the other way round.
  Command9.Click = [this] { core::LookupCostCenter(p_, Combo5, Combo9, {}); };
  Command10.Click = [this] { core::LookupCostCenter(p_, Combo9, Combo5, {}); };
  // ContactSource 1 asks the item links for the contractor rather than the item, so it must be set
  // before the details open.
  Command12.Click = [this] {
    p_.Get<core::ItemLinks>().ContactSource = 1;
    if (!Blank(Combo8.Text())) Step(p_, [&] { core::ShowContactDetails(p_); });
  };
  Option4.Click = [this] { Assign().ChooseSide(true); };
  Option3.Click = [this] { Assign().ChooseSide(false); };
  Combo6.Click = [this] { Combo6_Click(); };
  Combo7.Click = [this] { Combo7_Click(); };
  BindKeys();
}

// n must be 1 to 4; neither this nor the two accessors below check it. The loops here stay in that
// range, and rows read from the table are filtered first.
ui::Label& frmRoutineXtra::CategoryLabel(int n) {
  ui::Label* l[] = {&Label2, &Label3, &Label4, &Label5};
  return *l[n - 1];
}
ui::ComboBox& frmRoutineXtra::CategoryList(int n) {
  ui::ComboBox* l[] = {&Combo1, &Combo2, &Combo3, &Combo4};
  return *l[n - 1];
}
ui::CommandButton& frmRoutineXtra::CategoryButton(int n) {
  // The numbering skips Command3, which is the OK button.
  ui::CommandButton* l[] = {&Command1, &Command2, &Command4, &Command5};
  return *l[n - 1];
}

void frmRoutineXtra::BindKeys() {
  Text2.KeyPress = [this](int& k) { RateKeys(Text2, k); };
  Text3.KeyPress = [this](int& k) { RateKeys(Text3, k); };
  Text8.KeyPress = [this](int& k) { RateKeys(Text8, k); };
  Text7.KeyPress = [this](int& k) {
    // Without a class the quantity takes no key at all, not even Backspace.
    if (Blank(Combo6.Text()) || !(k < 10 || (k >= '0' && k <= '9'))) k = 0;
  };
  Combo8.KeyPress = [this](int& k) {
    if (k == '\'' || k == '|') {
      k = 0;
      return;
    }
    // Shifts a to z into capitals: 'a' is 97 and becomes 65, 'A'. Other letters pass as typed, and
    // OK applies UCase to the whole name.
    if (k >= 'a' && k <= 'z') k -= 32;
    // At 75 characters only codes up to 10 still pass, so Backspace can shorten the name.
    if (Combo8.Text().size() >= 75 && k > 10) k = 0;
  };
  for (ui::TextBox* t : {&Text2, &Text3, &Text7, &Text8}) {
    // Selects the whole text on entry, so typing replaces the old value.
    t->GotFocus = [this, t] {
      Step(p_, [&] {
        t->SetSelStart(0);
        t->SetSelLength(static_cast<int>(t->Text().size()));
      });
    };
  }
  Combo5.KeyDown = [this](int& k, int) {
    if (k == ui::vbKeyF2) core::LookupCostCenter(p_, Combo5, Combo9, {});
  };
  Combo9.KeyDown = [this](int& k, int) {
    if (k == ui::vbKeyF2) core::LookupCostCenter(p_, Combo9, Combo5, {});
  };
  Combo8.KeyDown = [this](int& k, int) {
    // Goes through the button's own Click, so F2 gets the same contact source and blank check.
    if (k == ui::vbKeyF2) Command12.Fire(Command12.Click);
  };
  Combo6.KeyDown = [this](int& k, int) { Assign().ClassListKeyDown(k); };
  Combo7.KeyDown = [this](int& k, int) {
    if (k == ui::vbKeyDelete) Assign().FillAssignees(kRoutineXtraAssigneesAfterDelete);
  };
}

// Draws the pictures only. In the large-font test, 12 twips per pixel means 1440 / 12 = 120 dots
// per inch.
void frmRoutineXtra::Form_Load() {
  for (ui::PictureBox* b : {&Picture5, &Picture6, &Picture18})
    Step(p_, [&] { b->SetPicture(core::FadePicture(p_)); });
  // With large fonts the logo stands lower. The panel that covers the
  // categories when none is enabled keeps covering all of them, captions
  // included.
  if (p_.Driver().TwipsPerPixelX() == 12)
    Step(p_, [&] { Picture3.Move(Width() - Picture3.Width() - 200, 360); });
  Step(p_, [&] { core::ShowLogoIn(p_, Picture1); });
}

// Built anew for each event over this window's controls, so no handler holds one between calls.
routines::Assignment frmRoutineXtra::Assign() {
  return routines::Assignment::Of(p_, *this, kRoutineXtraAssignmentCodes);
}

void frmRoutineXtra::Combo6_Click() {
  Assign().ClassChosen();
}

void frmRoutineXtra::Combo7_Click() {
  Assign().AssigneeChosen();
}

void frmRoutineXtra::CategoryLookup(int n) {
  core::Program& p = p_;
  const std::string caption = CategoryLabel(n).Caption();
  // caption is captured by reference, so the callback must run before this method returns.
  core::LookupIntoList(p, CategoryList(n), [&p, n, &caption] {
    p.Get<core::Pickers>().LookupType = "L" + std::to_string(n);
    p.Get<core::Pickers>().LookupCaption = caption;
    p.Get<core::AdminLookupHooks>().showLookup();
  });
}

// Always returns false; Command3_Click discards the result and uses the call to show the message
// and leave in one statement.
bool frmRoutineXtra::Refuse(const char* text, const char* title, ui::Control& field) {
  Step(p_, [&] { p_.Driver().MsgBox(text, ui::vbOKOnly | ui::vbCritical, title); });
  Step(p_, [&] { field.SetFocus(); });
  return false;
}

// Checks come first and only when the override is enabled; a refusal returns before any label of
// the routine window is written. With the override off, the fields are still written back,
// unchecked.
void frmRoutineXtra::Command3_Click() {
  if (Check1.Value() == 1) {
    if (Option3.Value()) {
      if (Blank(Combo8.Text()))
        return void(Refuse("A CONTRACTOR must be selected prior to saving task.", "Missing Field",
                           Combo8));
      if (Blank(Text2.Text()))
        return void(Refuse("You must enter a RATE (PER HOUR) value prior to saving task.",
                           "Missing Field", Text2));
      // Filled in before the tax check, so "NONE" stays in the field even when the tax is then
      // refused.
      if (Blank(Combo9.Text())) Step(p_, [&] { Combo9.SetText("NONE"); });
      // Val reads a blank as 0, so an empty tax rate passes; 0 and 100 are both accepted, 100.5 is
      // refused.
      const double tax = vb::Val(Text3.Text());
      if (tax < 0 || tax > 100)
        return void(Refuse("Invalid TAX RATE percentage. Valid range is from 0 to 100.",
                           "Invalid Value", Text3));
    } else {
      // Either one is enough; only both blank is refused.
      if (Blank(Combo6.Text()) && Blank(Combo7.Text()))
        return void(Refuse("You must either select a CLASS or an INDIVIDUAL prior to saving task.",
                           "Missing Field", Combo6));
      // A blank quantity becomes 1 before the range check, which lets 0 through.
      if (Blank(Text7.Text())) Text7.SetText("1");
      if (vb::Val(Text7.Text()) < 0)
        return void(Refuse("Staff QUANTITY cannot be less than zero.", "Invalid Value", Text7));
      if (Blank(Combo5.Text())) Step(p_, [&] { Combo5.SetText("NONE"); });
    }
  }
  frmAddRoutine& r = p_.Form<frmAddRoutine>();
  ui::Label* cats[] = {&r.lblCat1, &r.lblCat2, &r.lblCat3, &r.lblCat4};
  for (int n = 1; n <= 4; ++n) cats[n - 1]->SetCaption(vb::UCase(vb::Trim(CategoryList(n).Text())));
  auto flag = [](const ui::CheckBox& c) { return std::string(c.Value() == 1 ? "1" : "0"); };
  r.lblORActive.SetCaption(flag(Check1));
  r.lblTaxLabor.SetCaption(flag(chkTaxLabor));
  r.lblTaxParts.SetCaption(flag(chkTaxParts));
  // "0" is in-house and "1" contracted; ShowRoutineXtra reads the same coding back.
  r.lblResp.SetCaption(Option4.Value() ? "0" : "1");
  // Class, assignee and cost centres keep their letter case; the fields written through caps are
  // put in capitals.
  auto trimmed = [](const std::string& s) { return vb::Trim(s); };
  auto caps = [](const std::string& s) { return vb::UCase(vb::Trim(s)); };
  r.lblClass.SetCaption(trimmed(Combo6.Text()));
  r.lblAssignTo.SetCaption(trimmed(Combo7.Text()));
  r.lblIHCostCenter.SetCaption(trimmed(Combo5.Text()));
  r.lblConCostCenter.SetCaption(trimmed(Combo9.Text()));
  r.lblIHStaffQty.SetCaption(caps(Text7.Text()));
  r.lblIHTax.SetCaption(caps(Text8.Text()));
  r.lblContractor.SetCaption(caps(Combo8.Text()));
  r.lblRateHR.SetCaption(caps(Text2.Text()));
  r.lblConTax.SetCaption(caps(Text3.Text()));
  p_.Get<core::PickLists>().EmpListBusy = 0;
  Step(p_, [&] { ui::Unload(*this); });
}

namespace routines {

// Leaves each category row captioned and enabled as its table row says, and covers the panel when
// none is in use. It loads no list entries.
void ApplyRoutCategoryHeaders(core::Program& p) {
  frmRoutineXtra& w = p.Form<frmRoutineXtra>();
  core::Retry(p, kHeaders, [&] {
    jet::Database qtasks = p.OpenData(core::kQTasks);
    jet::Recordset rs = qtasks.OpenRecordset("Select * from tRoutineHdr");
    // With no rows at all, every category is switched off and the cover shown.
    if (rs.Eof()) {
      for (int n = 1; n <= 4; ++n) {
        w.CategoryLabel(n).SetEnabled(false);
        w.CategoryList(n).SetEnabled(false);
        w.CategoryButton(n).SetEnabled(false);
      }
      w.picNoCat.SetVisible(true);
      return;
    }
    for (; !rs.Eof(); rs.MoveNext()) {
      const int n = static_cast<int>(vb::Val(core::FieldText(rs.Value("rHdrType"))));
      // Skips types outside 1 to 4, which the accessors could not index; text that is no number
      // reads as 0 and is skipped too.
      if (n < 1 || n > 4) continue;
      const bool on = vb::Val(core::FieldText(rs.Value("rEnabled"))) == 1;
      // An enabled header "Area " becomes "Area:"; a disabled row 2 goes back to "Custom Field
      // (2):".
      w.CategoryLabel(n).SetCaption(on ? vb::Trim(core::FieldText(rs.Value("rHeader"))) + ":"
                                       : "Custom Field (" + std::to_string(n) + "):");
      w.CategoryLabel(n).SetEnabled(on);
      w.CategoryList(n).SetEnabled(on);
      w.CategoryButton(n).SetEnabled(on);
    }
    bool any = false;
    // Asks the lists rather than the rows read, because a category without a row keeps the state
    // it already had.
    for (int n = 1; n <= 4; ++n) any = any || w.CategoryList(n).Enabled();
    if (!any) w.picNoCat.SetVisible(true);
  });
}

// Fills the window in dependent order: captions, list entries, then the stored choices, and last
// the multi-item lock, which overrides the loaded state. Nothing may be left for after Show.
void ShowRoutineXtra(core::Program& p) {
  frmAddRoutine& r = p.Form<frmAddRoutine>();
  frmRoutineXtra& w = p.Form<frmRoutineXtra>();
  Step(p, [&] { w.Text1.SetText(r.Text1.Text()); });
  ApplyRoutCategoryHeaders(p);
  const ui::Label* cats[] = {&r.lblCat1, &r.lblCat2, &r.lblCat3, &r.lblCat4};
  for (int n = 1; n <= 4; ++n) {
    // The entries are loaded before the stored value is chosen, so ChooseKept adds only what is
    // really absent.
    core::LoadRoutCategories(p, n, &w.CategoryList(n));
    // A value since deleted from its lookup table is kept.
    Step(p, [&] { ChooseKept(w.CategoryList(n), vb::Trim(cats[n - 1]->Caption())); });
  }
  Step(p, [&] { w.Check1.SetValue(r.lblORActive.Caption() == "1" ? 1 : 0); });
  Step(p, [&] { w.chkTaxLabor.SetValue(r.lblTaxLabor.Caption() == "1" ? 1 : 0); });
  Step(p, [&] { w.chkTaxParts.SetValue(r.lblTaxParts.Caption() == "1" ? 1 : 0); });
  // The lock only disables the two tax boxes; their stored values still show and are written back
  // by OK.
  const bool taxLock = p.Get<core::Settings>().TaxLock != 0;
  w.chkTaxLabor.SetEnabled(!taxLock);
  w.chkTaxParts.SetEnabled(!taxLock);
  Step(p, [&] {
    core::LoadEmpsAndClasses(p, {.xtraEmployees = &w.Combo7, .xtraClasses = &w.Combo6});
  });
  Step(p, [&] { core::LoadCostCenters(p, {&w.Combo5, &w.Combo9}); });
  Step(p, [&] { core::LoadContractors(p, {.routineXtra = &w.Combo8}); });
  // Anything but "1", an empty label included, selects the in-house side.
  Step(p, [&] { (r.lblResp.Caption() == "1" ? w.Option3 : w.Option4).SetValue(true); });
  // Gives an empty assignee list one entry to choose.
  if (w.Combo7.ListCount() == 0) Step(p, [&] { w.Combo7.AddItem("SYSTEM"); });
  const std::string cls = vb::Trim(r.lblClass.Caption());
  const std::string assignee = vb::Trim(r.lblAssignTo.Caption());
  if (!cls.empty()) Step(p, [&] { ChooseKept(w.Combo6, cls); });
  if (!assignee.empty()) Step(p, [&] { ChooseKept(w.Combo7, assignee); });
  Step(p, [&] { ChooseKept(w.Combo5, vb::Trim(r.lblIHCostCenter.Caption())); });
  Step(p, [&] { w.Text7.SetText(vb::Trim(r.lblIHStaffQty.Caption())); });
  Step(p, [&] { w.Text8.SetText(vb::Trim(r.lblIHTax.Caption())); });
  // Set as text rather than chosen, so a contractor missing from the list still shows without
  // being added to it.
  Step(p, [&] { w.Combo8.SetText(vb::Trim(r.lblContractor.Caption())); });
  Step(p, [&] { w.Text2.SetText(vb::Trim(r.lblRateHR.Caption())); });
  Step(p, [&] { ChooseKept(w.Combo9, vb::Trim(r.lblConCostCenter.Caption())); });
  Step(p, [&] { w.Text3.SetText(vb::Trim(r.lblConTax.Caption())); });
  w.Picture7.SetVisible(false);
  // The routine window's Picture18 showing marks a multi-item routine. Clearing Check1 makes OK
  // skip the override checks and store "0" as its active flag, and disabling Picture10 locks every
  // control inside it.
  if (r.Picture18.Visible()) {
    w.Check1.SetValue(0);
    w.Check1.SetEnabled(false);
    w.Picture10.SetEnabled(false);
    w.Picture7.SetVisible(true);
  }
  // Modal, so the call returns only once the window has closed.
  Step(p, [&] { w.Show(ui::vbModal); });
}

}  // namespace routines
