// The automatic approval settings window: its fillers, the rule's load,
// the class and employee boxes that clear each other, and the save.
#include "approvals/frmAutoApprove.h"

#include "approvals/frmApprovals.h"
#include "core/entry_keys.h"
#include "core/failure.h"
#include "core/frmMain.h"
#include "core/itemlinks.h"
#include "core/lookups.h"
#include "core/pickers.h"
#include "core/picklists.h"
#include "core/program.h"
#include "core/rights.h"
#include "core/settings.h"
#include "history/frmCloseWO.h"
#include "jet/database.h"
#include "ui/design.h"
#include "ui/driver.h"
#include "vb/strings.h"

namespace {

using core::Step;

using vb::Blank;

// The fillers share one title and text, so the code alone tells which of them failed.
core::Failure Retrieval(const char* code, unsigned flags = 0) {
  return {code, "Retrieval Failure", "Could not retrieve data from database.", flags};
}

// The widths of AutoApprove's columns that the boxes write.
// The colours of the window's fading picture at the heights of the boxes
// that lie on it, so that no grey block stands out around their captions.
constexpr ui::Color kFadeTop = ui::RGB(254, 254, 255);
constexpr ui::Color kFadeOptions = ui::RGB(252, 253, 254);
constexpr ui::Color kFadeTaxes = ui::RGB(241, 244, 248);

// Longest texts in characters. The contractor box gets no SetMaxLength below; its KeyPress handler
// applies kContractorWidth instead.
constexpr int kStaffQtyWidth = 5, kTaxWidth = 7, kRateWidth = 10, kContractorWidth = 75;

// A drop-down list shows `value` when it holds it; else it stays empty.
void ShowIfListed(ui::ComboBox& list, const std::string& value) {
  // The comparison is exact, including case. The lists are filled in upper case, so only an
  // upper-case stored value is found.
  for (int i = 0; i < list.ListCount(); ++i) {
    if (list.List(i) == value) {
      list.SetListIndex(i);
      return;
    }
  }
}

// A cost-centre list shows `value` ("NONE" when empty), added when missing.
void ShowCostCenter(ui::ComboBox& list, const std::string& value) {
  const std::string v = value.empty() ? "NONE" : value;
  for (int i = 0; i < list.ListCount(); ++i) {
    if (list.List(i) == v) {
      list.SetListIndex(i);
      return;
    }
  }
  // A stored cost centre that has left the table is still shown, and the next save writes it back
  // instead of losing it. The added entry is the last one, hence the count less one.
  list.AddItem(v);
  list.SetListIndex(list.ListCount() - 1);
}

}  // namespace

frmAutoApprove::frmAutoApprove(core::Program& p) : Form(p.Driver(), "frmAutoApprove"), p_(p) {
  SetCaption("Automatic Approval");
  SetBorderStyle(3);
  SetWidth(9600);
  SetHeight(6900);
  // clang-format off
  d(Picture1).Border(0).At(120, 120, 1500, 600);
  d(Check1).Caption("(1) EMERGENCY").Back(kFadeTop).Tip("Automatically approve (1) EMERGENCY work requests.").At(1800, 120, 1800, 255);
  d(Check2).Caption("(2) HIGH").Back(kFadeTop).Tip("Automatically approve (2) HIGH work requests.").At(3700, 120, 1800, 255);
  d(Check3).Caption("(3) NORMAL").Back(kFadeTop).Tip("Automatically approve (3) NORMAL work requests.").At(5600, 120, 1800, 255);
  d(Check4).Caption("(4) LOW").Back(kFadeTop).Tip("Automatically approve (4) LOW work requests.").At(7500, 120, 1800, 255);
  d(Option4).Caption("In-House Staff").Back(kFadeOptions).Tip("Select for in-house staff.").At(120, 840, 2200, 255);
  d(Option3).Caption("Contracted Work").Back(kFadeOptions).Tip("Select for contracted work.").At(4800, 840, 2200, 255);

  // Controls placed in a frame count their position from the frame's corner: Label6 at 120, 240
  // stands at about 240, 1380 on the window.
  d(FRAME4).At(120, 1140, 4560, 3900);
  d(Label6).In(FRAME4).Caption("Class:").Clear().At(120, 240, 1500, 255);
  d(Combo6).In(FRAME4).Style(2).Tip("Class of Employee.").At(1700, 240, 2800, 315);
  d(Label7).In(FRAME4).Caption("Assign To:").Clear().At(120, 700, 1500, 255);
  d(Combo7).In(FRAME4).Style(2).Tip("Account to assign task to.").At(1700, 700, 2800, 315);
  d(Label5).In(FRAME4).Caption("Cost Center:").Clear().At(120, 1160, 1500, 255);
  d(Combo5).In(FRAME4).Style(2).Tip("Cost Center.").At(1700, 1160, 2300, 315);
  d(Command9).In(FRAME4).Caption("...").Tip("Click to display lookup window.").At(4060, 1160, 440, 315);
  d(Label8).In(FRAME4).Caption("Staff Quantity:").Clear().At(120, 1620, 1500, 255);
  d(Text7).In(FRAME4).Tip("Quantity of staff members assigned to this task.").At(1700, 1620, 900, 315);
  d(Label9).In(FRAME4).Caption("Tax Rate (%):").Clear().At(120, 2080, 1500, 255);
  d(Text8).In(FRAME4).Tip("Tax rate %.").At(1700, 2080, 900, 315);
  d(Label10).In(FRAME4).Caption("(i.e. 1.5 = 1.5%)").Clear().At(2700, 2080, 1800, 255);

  d(FRAME5).At(4800, 1140, 4560, 3900);
  d(Label11).In(FRAME5).Caption("Contractor:").Clear().At(120, 240, 1500, 255);
  // Has no Style(2), unlike the other combo boxes here, so a contractor who is not in the list can
  // be typed.
  d(Combo8).In(FRAME5).Tip("Name of contractor.").At(1700, 240, 2300, 315);
  d(Command12).In(FRAME5).Caption("...").Tip("Click to view contractor details.").At(4060, 240, 440, 315);
  d(Label12).In(FRAME5).Caption("Rate (per Hour):").Clear().At(120, 700, 1500, 255);
  d(Text2).In(FRAME5).Tip("Charge rate per hour.").At(1700, 700, 1200, 315);
  d(Label13).In(FRAME5).Caption("Cost Center:").Clear().At(120, 1160, 1500, 255);
  d(Combo9).In(FRAME5).Style(2).Tip("Cost Center.").At(1700, 1160, 2300, 315);
  d(Command10).In(FRAME5).Caption("...").Tip("Click to display lookup window.").At(4060, 1160, 440, 315);
  d(Label14).In(FRAME5).Caption("Tax Rate (%):").Clear().At(120, 1620, 1500, 255);
  d(Text3).In(FRAME5).Tip("Tax rate %.").At(1700, 1620, 900, 315);

  d(chkTaxLabor).Caption("Tax Labor").Back(kFadeTaxes).At(120, 5160, 1800, 255);
  d(chkTaxParts).Caption("Tax Parts").Back(kFadeTaxes).At(2000, 5160, 1800, 255);
  d(Command16).Caption("&Save").Tip("Save approvals.").At(6840, 5880, 1200, 375);
  d(Command2).Caption("&Close").Tip("Close approvals menu.").At(8160, 5880, 1200, 375);
  // clang-format on
  Text7.SetMaxLength(kStaffQtyWidth);
  Text8.SetMaxLength(kTaxWidth);
  Text2.SetMaxLength(kRateWidth);
  Text3.SetMaxLength(kTaxWidth);
  // Set before the handlers are attached below, so no click handler runs for it. FRAME5 is
  // therefore disabled by hand to match the in-house choice.
  Option4.SetValue(true);
  FRAME5.SetEnabled(false);

  Load = [this] { Form_Load(); };
  Unload = [this](bool& cancel) { Form_Unload(cancel); };
  Option4.Click = [this] { Option4_Click(); };
  Option3.Click = [this] { Option3_Click(); };
  Combo6.Click = [this] { Combo6_Click(); };
  Combo7.Click = [this] { Combo7_Click(); };
  Combo6.KeyDown = [this](int& key, int shift) { Combo6_KeyDown(key, shift); };
  Combo7.KeyDown = [this](int& key, int shift) { Combo7_KeyDown(key, shift); };
  // Gives the employee list at least one entry as soon as a key is pressed in the class box.
  Combo6.KeyPress = [this](int&) {
    if (Combo7.ListCount() == 0) Combo7.AddItem("SYSTEM");
  };
  Combo8.KeyDown = [this](int& key, int) {
    if (key == ui::vbKeyF2) Command12_Click();
  };
  Combo5.KeyDown = [this](int& key, int) {
    if (key == ui::vbKeyF2) Command9_Click();
  };
  Combo9.KeyDown = [this](int& key, int) {
    if (key == ui::vbKeyF2) Command10_Click();
  };
  // Setting the key to 0 drops it. At 75 characters only control keys still pass, so that the text
  // can be shortened. Quotes and bars are refused, and small letters become capitals: 'a' is 97,
  // less 32 gives 65, 'A'.
  Combo8.KeyPress = [this](int& key) {
    if (key >= core::kControlKeysBelow && vb::Len(Combo8.Text()) >= kContractorWidth) key = 0;
    if (key == '\'' || key == '|') key = 0;
    if (key >= 'a' && key <= 'z') key -= 'a' - 'A';
  };
  for (ui::TextBox* box : {&Text2, &Text3, &Text8, &Text7}) core::SelectOnFocus(*box);
  // Text7 is left out because a staff quantity is a whole number; its own handler below takes
  // digits only.
  for (ui::TextBox* box : {&Text2, &Text3, &Text8}) core::DecimalKeys(*box);
  // Without a class the quantity cannot be typed at all, control keys included: a single employee
  // counts as one person, which Combo7_Click fills in.
  Text7.KeyPress = [this](int& key) {
    if (Blank(Combo6.Text()) || !(key < core::kControlKeysBelow || (key >= '0' && key <= '9')))
      key = 0;
  };
  Command9.Click = [this] { Command9_Click(); };
  Command10.Click = [this] { Command10_Click(); };
  Command12.Click = [this] { Command12_Click(); };
  Command16.Click = [this] { Command16_Click(); };
  Command2.Click = [this] { Step(p_, [&] { ui::Unload(*this); }); };
}

void frmAutoApprove::Form_Load() {
  Step(p_, [&] { SetPicture(core::FadePicture(p_)); });
  Step(p_, [&] { core::ShowLogoIn(p_, Picture1); });
  // 12 twips per pixel means 120 DPI; the four priority captions then take a smaller font.
  if (p_.Driver().TwipsPerPixelX() == 12) {
    for (ui::CheckBox* c : {&Check1, &Check2, &Check3, &Check4}) Step(p_, [&] { c->SetFontSize(7); });
  }
}

void frmAutoApprove::Form_Unload(bool&) {
  // The flag is shared program state. Left set, it would make the next LoadAutoApproveStaff return
  // without filling anything.
  p_.Get<core::PickLists>().EmpListBusy = 0;
}

// Refilling also drops the chosen employee, which is how a class click and the Delete key clear
// that box. The Clear is inside the block given to Retry, so a repeated run starts from an empty
// list and adds no name twice.
void frmAutoApprove::FillEmployees(const char* code) {
  core::Retry(p_, Retrieval(code), [&] {
    Combo7.Clear();
    jet::Database db = p_.OpenFile(p_.Paths.UserDbFolder, core::kUserDb);
    jet::Recordset rs = core::OpenEmployees(p_, db);
    for (; !rs.Eof(); rs.MoveNext())
      Combo7.AddItem(vb::UCase(vb::Trim(core::FieldText(rs["EmpName"]))));
  });
}

// Serves as the way to clear the chosen class, too. The flags go into the failure report, which
// lets the Delete key pass kReportNoLog while the employee click reports with no flags.
void frmAutoApprove::FillClasses(const char* code, unsigned flags) {
  core::Retry(p_, Retrieval(code, flags), [&] {
    Combo6.Clear();
    jet::Database db = p_.OpenFile(p_.Paths.UserDbFolder, core::kUserDb);
    jet::Recordset rs = db.OpenRecordset("SELECT * from uClass");
    for (; !rs.Eof(); rs.MoveNext()) Combo6.AddItem(vb::UCase(core::FieldText(rs["Class"])));
  });
}

// Fills both staff lists from one opening of the user database. After success the busy flag stays
// at 1, and ShowAutoApprove or Form_Unload clears it; a call made in between leaves the lists as
// they are.
void frmAutoApprove::LoadAutoApproveStaff() {
  int& busy = p_.Get<core::PickLists>().EmpListBusy;
  if (busy) return;
  busy = 1;
  // A failed fill leaves the flag clear, so that the next filler runs.
  const bool filled = core::Retry(p_, Retrieval("PV186"), [&] {
    Combo6.Clear();
    Combo7.Clear();
    jet::Database db = p_.OpenFile(p_.Paths.UserDbFolder, core::kUserDb);
    {
      // The inner block ends this recordset before the class query is opened on the same database.
      jet::Recordset rs = core::OpenEmployees(p_, db);
      for (; !rs.Eof(); rs.MoveNext())
        Combo7.AddItem(vb::UCase(core::FieldText(rs["EmpName"])));
    }
    jet::Recordset rs = db.OpenRecordset("SELECT * from uClass");
    for (; !rs.Eof(); rs.MoveNext()) Combo6.AddItem(vb::UCase(core::FieldText(rs["Class"])));
  });
  if (!filled) busy = 0;
}

void frmAutoApprove::LoadAutoApproveCostCenters() {
  core::Retry(p_, Retrieval("PV174"), [&] {
    // Both lists get "NONE" first, so they have an entry to choose even when no cost centres can
    // be read.
    for (ui::ComboBox* c : {&Combo5, &Combo9}) {
      c->Clear();
      c->AddItem("NONE");
    }
    // Leaves only the block, not as a failure: without an equipment folder, "NONE" stays the
    // single entry, which the option handlers then select by themselves.
    if (Blank(p_.EquipDLOC)) return;
    jet::Database db = p_.OpenFile(p_.EquipDLOC, core::kEquipDb);
    jet::Recordset rs = db.OpenRecordset("SELECT * from CostCenters");
    for (; !rs.Eof(); rs.MoveNext()) {
      const std::string account = vb::UCase(vb::Trim(core::FieldText(rs["Account"])));
      Combo5.AddItem(account);
      Combo9.AddItem(account);
    }
  });
}

void frmAutoApprove::LoadAutoApproveContractors() {
  core::Retry(p_, Retrieval("PV173"), [&] {
    Combo8.Clear();
    // Without a contact folder the list stays empty, but a contractor can still be typed.
    if (Blank(p_.ContactDLOC)) return;
    jet::Database db = p_.OpenFile(p_.ContactDLOC, core::kContactDb);
    jet::Recordset rs = db.OpenRecordset("SELECT * from Listing");
    for (; !rs.Eof(); rs.MoveNext())
      Combo8.AddItem(vb::UCase(vb::Trim(core::FieldText(rs["Company_Name"]))));
  });
}

// Shows the stored rule. It has to run after the three list loaders, because class and employee
// can only be selected from filled lists. Nearly every field has its own Step, so that trouble
// with one column does not keep the others from being shown.
void frmAutoApprove::LoadAutoApproveRule() {
  const core::Settings& s = p_.Get<core::Settings>();
  // Optional because the opening may fail inside Step; the boxes then keep their present values.
  std::optional<jet::Database> db;
  Step(p_, [&] { db.emplace(p_.OpenData(core::kQTasks)); });
  if (!db) return;
  jet::Recordset rs;
  bool found = false;
  Step(p_, [&] {
    // Only the first row is used. Saving deletes all rows before it inserts one, so there is one
    // rule at most after a save.
    rs = db->OpenRecordset("Select * from AutoApprove");
    found = !rs.Eof();
  });
  // Also taken when the query itself failed, since found is still false. The window then starts
  // from the default tax settings with no priority ticked.
  if (!found) {
    Step(p_, [&] { chkTaxLabor.SetValue(s.DefTaxLabor == 1 ? ui::vbChecked : ui::vbUnchecked); });
    Step(p_, [&] { chkTaxParts.SetValue(s.DefTaxParts == 1 ? ui::vbChecked : ui::vbUnchecked); });
    for (ui::CheckBox* c : {&Check1, &Check2, &Check3, &Check4})
      Step(p_, [&] { c->SetValue(ui::vbUnchecked); });
    return;
  }
  // Reads the current row through a reference to rs, so it must not be called once the recordset
  // is closed.
  auto f = [&rs](const char* name) { return vb::Trim(core::FieldText(rs[name])); };
  Step(p_, [&] {
    if (vb::Val(f("aaResp")) != 0) {
      Option3.SetValue(true);
    } else {
      Option4.SetValue(true);
      // Option4 is already on from the constructor, so setting it again need not count as a click.
      // The handler is called outright to set the frames and to choose a lone "NONE".
      Option4_Click();
    }
  });
  Step(p_, [&] {
    if (!f("aaClass").empty()) ShowIfListed(Combo6, f("aaClass"));
  });
  Step(p_, [&] {
    if (!f("aaAssignTo").empty()) ShowIfListed(Combo7, f("aaAssignTo"));
  });
  Step(p_, [&] { ShowCostCenter(Combo5, f("aaIHCostC")); });
  Step(p_, [&] { Text7.SetText(f("aaStaffQty")); });
  Step(p_, [&] { Text8.SetText(f("aaIHTax")); });
  Step(p_, [&] { Combo8.SetText(f("aaContractor")); });
  Step(p_, [&] { Text2.SetText(f("aaRateHR")); });
  Step(p_, [&] { ShowCostCenter(Combo9, f("aaConCostC")); });
  Step(p_, [&] { Text3.SetText(f("aaConTax")); });
  Step(p_, [&] {
    // Labor counts 2 and parts 1: "3" ticks both, "2" labor only, "1" parts only, anything else
    // neither. Command16_Click writes the same code.
    const std::string opt = f("aaTaxOpt");
    chkTaxLabor.SetValue(opt == "3" || opt == "2" ? ui::vbChecked : ui::vbUnchecked);
    chkTaxParts.SetValue(opt == "3" || opt == "1" ? ui::vbChecked : ui::vbUnchecked);
  });
  std::string appType;
  // Copied out before the recordset closes, as the boxes are set afterwards.
  Step(p_, [&] { appType = f("AppType"); });
  Step(p_, [&] { rs.Close(); });
  Step(p_, [&] { db->Close(); });
  ui::CheckBox* boxes[] = {&Check1, &Check2, &Check3, &Check4};
  // One character for each priority, in the order of the boxes: "1010" ticks Check1 and Check3.
  // The size test leaves the remaining boxes unticked when the text is shorter than four.
  for (int i = 0; i < 4; ++i) {
    Step(p_, [&] {
      boxes[i]->SetValue(static_cast<int>(appType.size()) > i && appType[i] == '1'
                             ? ui::vbChecked
                             : ui::vbUnchecked);
    });
  }
}

// Switches which side takes input but clears nothing: what was entered for contracted work stays
// there, and a save stores both sides.
void frmAutoApprove::Option4_Click() {
  Step(p_, [&] { FRAME4.SetEnabled(true); });
  Step(p_, [&] { FRAME5.SetEnabled(false); });
  Step(p_, [&] {
    // A single entry can only be "NONE", so it is chosen for the user. With real cost centres
    // present the choice is left open.
    if (Combo5.ListCount() == 1) Combo5.SetListIndex(0);
  });
}

void frmAutoApprove::Option3_Click() {
  Step(p_, [&] { FRAME5.SetEnabled(true); });
  Step(p_, [&] { FRAME4.SetEnabled(false); });
  Step(p_, [&] {
    if (Combo9.ListCount() == 1) Combo9.SetListIndex(0);
  });
}

// A class replaces the employee: the employee list is filled again.
void frmAutoApprove::Combo6_Click() {
  FillEmployees("PV315");
  // Covers a failed fill as well as an empty table: the task can still be given to "SYSTEM".
  if (Combo7.ListCount() == 0) Step(p_, [&] { Combo7.AddItem("SYSTEM"); });
}

// An employee replaces the class, with one person to staff.
void frmAutoApprove::Combo7_Click() {
  FillClasses("PV316");
  // Needed because the refill has just removed the class, and without a class the quantity box
  // accepts no typing.
  Step(p_, [&] { Text7.SetText("1"); });
}

// A drop-down list has no text to erase, so Delete clears the choice by filling the list again.
// Calling Combo6_Click then clears the employee too, which leaves both boxes open.
void frmAutoApprove::Combo6_KeyDown(int& key, int) {
  if (key != ui::vbKeyDelete) return;
  FillClasses("PV303", core::kReportNoLog);
  Combo6_Click();
}

// Clears the employee alone; the class list and the quantity stay as they are.
void frmAutoApprove::Combo7_KeyDown(int& key, int) {
  if (key != ui::vbKeyDelete) return;
  FillEmployees("PV317");
}

void frmAutoApprove::Command9_Click() {
  // The list on the clicked button's side goes first and the other second; Command10_Click passes
  // them the other way round. The callback fills both lists again.
  core::LookupCostCenter(p_, Combo5, Combo9, [this] { LoadAutoApproveCostCenters(); });
}

void frmAutoApprove::Command10_Click() {
  core::LookupCostCenter(p_, Combo9, Combo5, [this] { LoadAutoApproveCostCenters(); });
}

void frmAutoApprove::Command12_Click() {
  p_.Get<core::ItemLinks>().ContactSource = 1;
  // An empty box opens no details, though ContactSource has been set by then.
  if (Blank(Combo8.Text())) return;
  Step(p_, [&] { core::ShowContactDetails(p_); });
}

void frmAutoApprove::Command16_Click() {
  static constexpr core::Failure kSave{"PV414", "Update Failed", "Could not update database."};
  ui::Driver& dr = p_.Driver();
  // ShowAutoApprove makes the same check before opening. It is repeated here because the account's
  // rights may change while the window is open.
  if (p_.UserInfo.FullName == "SYSTEM" || !core::IsApprover(p_)) {
    Step(p_, [&] {
      dr.MsgBox("You are not authorized to perform this function.",
                ui::vbOKOnly | ui::vbExclamation, "Invalid Access");
    });
    return;
  }
  // Shows the message and then puts the focus on the box to correct. It returns nothing, so
  // "return refuse(...)" ends the save in one statement.
  auto refuse = [&](const char* text, const char* title, ui::Control& box) {
    Step(p_, [&] { dr.MsgBox(text, ui::vbOKOnly | ui::vbCritical, title); });
    Step(p_, [&] { box.SetFocus(); });
  };
  const bool contracted = Option3.Value();
  // Only the chosen side is checked; the other side's values are stored as they stand.
  if (contracted) {
    if (Blank(Combo8.Text()))
      return refuse("A CONTRACTOR must be selected prior to saving task.", "Missing Field",
                    Combo8);
    if (Blank(Text2.Text()))
      return refuse("You must enter a RATE (PER HOUR) value prior to saving task.",
                    "Missing Field", Text2);
    if (Blank(Combo9.Text())) Step(p_, [&] { Combo9.SetText("NONE"); });
    // Val gives 0 for an empty text, so a blank tax rate passes as 0. Both 0 and 100 are accepted.
    const double tax = vb::Val(Text3.Text());
    if (tax < 0 || tax > 100)
      return refuse("Invalid TAX RATE percentage. Valid range is from 0 to 100.", "Invalid Value",
                    Text3);
  } else {
    // One of the two is enough, since choosing either clears the other.
    if (Blank(Combo6.Text()) && Blank(Combo7.Text()))
      return refuse("You must either select a CLASS or an INDIVIDUAL prior to saving task.",
                    "Missing Field", Combo6);
    // A blank quantity means one person. Zero is let through by the next test, which refuses
    // negative numbers only.
    if (Blank(Text7.Text())) Step(p_, [&] { Text7.SetText("1"); });
    if (vb::Val(Text7.Text()) < 0)
      return refuse("Staff QUANTITY cannot be less than zero.", "Invalid Value", Text7);
    if (Blank(Combo5.Text())) Step(p_, [&] { Combo5.SetText("NONE"); });
  }

  std::string appType;
  // The order of the boxes is the storage format: with Check1 and Check3 ticked the text is
  // "1010", which LoadAutoApproveRule reads back by position.
  for (ui::CheckBox* c : {&Check1, &Check2, &Check3, &Check4})
    appType += c->Value() == ui::vbChecked ? "1" : "0";
  const bool labor = chkTaxLabor.Value() == ui::vbChecked;
  const bool parts = chkTaxParts.Value() == ui::vbChecked;
  const std::string taxOpt = labor && parts ? "3" : labor ? "2" : parts ? "1" : "0";
  auto t = [](const std::string& v) { return vb::Trim(v); };
  // Thirteen values for the thirteen question marks below, matched by position alone. A new column
  // needs its value at the same place in both lists.
  const jet::Params values = {appType,
                              contracted ? "1" : "0",
                              t(Combo6.Text()),
                              t(Combo7.Text()),
                              t(Combo5.Text()),
                              t(Text7.Text()),
                              t(Text8.Text()),
                              t(vb::UCase(Combo8.Text())),
                              t(Text2.Text()),
                              t(vb::UCase(Combo9.Text())),
                              t(Text3.Text()),
                              taxOpt,
                              std::to_string(p_.Get<core::Settings>().DefTaxMisc)};
  // The old rule goes only with the new one in place.
  const bool saved = core::Retry(p_, kSave, [&] {
    jet::Database db = p_.OpenData(core::kQTasks);
    // An exception from either statement skips CommitTrans, so the deletion is never committed
    // without the insertion.
    db.BeginTrans();
    db.Execute("Delete from AutoApprove");
    db.Execute(
        "Insert into AutoApprove (AppType, aaResp, aaClass, aaAssignTo, aaIHCostC, aaStaffQty, "
        "aaIHTax, aaContractor, aaRateHr, aaConCostC, aaConTax, aaTaxOpt, aaTaxMisc) values (?, ?, "
        "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
        values);
    db.CommitTrans();
  });
  // The window stays open with its entries, so the user can try again.
  if (!saved) return;
  // Quiet mode drops only this confirmation; the refusals above are shown regardless.
  if (!p_.Get<core::Settings>().QuietMode) {
    Step(p_, [&] {
      dr.MsgBox("Automatic Approval settings successfully saved.",
                ui::vbOKOnly | ui::vbInformation, "Success");
    });
  }
  Step(p_, [&] { ui::Unload(*this); });
}

namespace approvals {

void ShowAutoApprove(core::Program& p) {
  if (p.UserInfo.FullName == "SYSTEM" || !core::IsApprover(p)) {
    Step(p, [&] {
      p.Driver().MsgBox("You are not authorized to perform this function.",
                        ui::vbOKOnly | ui::vbExclamation, "Invalid Access");
    });
    return;
  }
  // Clears a flag left over from elsewhere, which would make LoadAutoApproveStaff return with
  // empty lists.
  p.Get<core::PickLists>().EmpListBusy = 0;
  frmAutoApprove& f = p.Form<frmAutoApprove>();
  f.LoadAutoApproveStaff();
  f.LoadAutoApproveCostCenters();
  f.LoadAutoApproveContractors();
  // Comes last: the list loaders clear their boxes and would wipe out whatever the rule had
  // selected.
  f.LoadAutoApproveRule();
  Step(p, [&] {
    if (frmCloseWO* c = p.IfLoaded<frmCloseWO>()) ui::Unload(*c);
  });
  // The staff loader leaves the flag set on success. It is released before Show, because a modal
  // Show does not return until the window closes.
  p.Get<core::PickLists>().EmpListBusy = 0;
  // The lock only disables the tax boxes. They still show the rule's values, and a save stores
  // them unchanged.
  const bool locked = p.Get<core::Settings>().TaxLock != 0;
  Step(p, [&] { f.chkTaxParts.SetEnabled(!locked); });
  Step(p, [&] { f.chkTaxLabor.SetEnabled(!locked); });
  Step(p, [&] { f.Show(ui::vbModal); });
}

}  // namespace approvals
