// The costs window: its fill, its totals, the miscellaneous lines and the
// save.
#include "workorders/frmCosts.h"

#include "core/entry_keys.h"
#include "core/failure.h"
#include "core/frmDataZoom.h"
#include "core/frmMain.h"
#include "core/hours_minutes.h"
#include "core/lookups.h"
#include "core/pickers.h"
#include "core/picklists.h"
#include "core/program.h"
#include "core/rights.h"
#include "core/row_changes.h"
#include "core/settings.h"
#include "jet/database.h"
#include "ui/design.h"
#include "ui/driver.h"
#include "vb/format.h"
#include "vb/strings.h"
#include "workorders/frmAddMiscCost.h"
#include "workorders/frmMax.h"
#include "workorders/lines.h"
#include "workorders/zoom_window.h"

namespace workorders {

namespace {

using core::Step;

// Two decimals, so 7.5 becomes "7.50". RecalcCostTotals reads labour and material back from boxes
// filled this way and therefore adds the rounded amounts.
std::string Money(double v) {
  return vb::Format(vb::Variant(v), "0.00");
}

// "DESCRIPTION, Qty. q @ cost".
std::string CostLine(const std::string& part, const std::string& qty, const std::string& cost) {
  // "filter", "2" and "4.50" give "FILTER, Qty. 2 @ 4.50". This is display text for List1 and
  // List2; the sums and the save work from the separate values.
  return vb::UCase(vb::Trim(part)) + ", Qty. " + qty + " @ " + cost;
}

// Val reads the leading number and gives 0 for blank or non-numeric text, so an empty box counts
// as zero and raises no error.
double Number(const std::string& text) {
  return vb::Val(vb::Trim(text));
}

// The order's fields the save writes, in the user's words.
constexpr core::EditField kCostFields[] = {
    {"IHCostC", "Charge to Cost Center"},
    {"ConCostC", "Charge to Cost Center"},
    {"IHTax", "Tax Rate"},
    {"ConTax", "Tax Rate"},
    {"TaxOpt", "Tax Options"},
    {"TaxMisc", "Tax Miscellaneous Items"},
    {"RateHR", "Rate per Hour"},
};

// Those fields as the save writes them from what the window shows: the
// contracted or the in-house cost centre and tax rate by "Contract Work",
// the rate as "0.00".
core::FieldValues CostFields(frmCosts& f) {
  // The choice picks the column names as well as the values: contract work fills ConCostC and
  // ConTax, in-house work IHCostC and IHTax. The other pair is absent from the result, so the save
  // does not touch it.
  const bool contract = f.Check1.Value() == 1;
  // Text7 shows the rate with its sign, the column holds the bare number: "7.5%" is written as
  // "7.5", and a blank rate as "0".
  std::string tax = vb::Trim(vb::Replace(f.Text7.Text(), "%", ""));
  if (tax.empty()) tax = "0";
  const bool labour = f.chkTaxLabor.Value() == 1, parts = f.chkTaxParts.Value() == 1;
  // Labour counts 2 and parts 1, so both together are "3" and neither is "0". LoadWOCosts decodes
  // the same values; the two places must stay in step. Miscellaneous items have their own column,
  // TaxMisc.
  const char* option = labour && parts ? "3" : labour ? "2" : parts ? "1" : "0";
  return {{contract ? "ConCostC" : "IHCostC", vb::Trim(f.Combo1.Text())},
          {contract ? "ConTax" : "IHTax", tax},
          {"TaxOpt", std::string(option)},
          {"TaxMisc", std::string(f.chkTaxMisc.Value() == 1 ? "1" : "0")},
          {"RateHR", vb::Trim(Money(vb::Val(f.Text6.Text())))}};
}

}  // namespace

// Fills the window in two passes: first the order's row, with time, rate, labour, tax and cost
// centre, then its part lines. The totals come after both, because they are worked out from the
// boxes and lists filled here. If the order's row cannot be read, the part lines and totals are
// left alone.
void LoadWOCosts(core::Program& p, const std::string& woNum, const std::string& employee,
                 const std::string& className, const std::string& staff) {
  static constexpr core::Failure kLoad{"PV196", "Retrieval Failure",
                                       "Could not retrieve data from database."};
  frmCosts& f = p.Form<frmCosts>();
  f.Label8.SetCaption(woNum);
  double taxRate = 0;
  std::string costCenter;
  const bool loaded = core::Retry(p, kLoad, [&] {
    jet::Database db = p.OpenData(core::kQTasks);
    jet::Recordset rs = db.OpenRecordset(
        "Select ConCostC, IHCostC, IHTax, ConTax, RateHR, StaffQty, Resp,cmpMin, TaxOpt, TaxMisc "
        "from OpenWO where WONum = ?",
        {woNum});
    auto col = [&](const char* name) { return vb::Trim(core::FieldText(rs.Value(name))); };
    // The leading "0" turns a blank column into "0", while "90" becomes "090" and still reads as
    // 90. The plain minutes go to the hidden Text4, and Text10 shows them as hours and minutes.
    const double minutes = vb::Val("0" + col("CmpMin"));
    f.Text4.SetText(vb::Format(vb::Variant(minutes)));
    const core::HoursMinutes hm = core::SplitStoredMinutes(col("CmpMin"));
    f.Text10.SetText(std::to_string(hm.hours) + " HRS. " + std::to_string(hm.minutes) + " MINS.");
    f.chkTaxMisc.SetValue(vb::Val("0" + col("TaxMisc")) == 1 ? 1 : 0);
    double rate = 0, labour = 0;
    // Resp "1" marks contract work: the rate comes from the order itself, and the staff quantity
    // is shown as 1 and does not enter the sum. A rate of 40 for 90 minutes gives 40 * 90 / 60 =
    // 60.00.
    if (col("Resp") == "1") {
      f.Check1.SetValue(1);
      f.Text5.SetText("1");
      rate = vb::Val(col("RateHR"));
      const std::string tax = col("ConTax");
      f.Text7.SetText((tax.empty() ? "0" : tax) + "%");
      taxRate = vb::Val(tax) / 100;
      labour = rate * minutes / 60;
      costCenter = col("ConCostC");
    } else {
      // In-house work ignores the order's RateHR. The employee's own rate is used if there is a
      // record with that name, else the average wage of the class, else the rate stays 0.
      f.Check1.SetValue(0);
      jet::Database users = p.OpenFile(p.Paths.UserDbFolder, core::kUserDb);
      jet::Recordset emp =
          users.OpenRecordset("Select Rate from EMPS where EmpName = ?", {employee});
      // Finding the record decides, not the rate in it: an employee with a blank rate gives 0 and
      // does not fall through to the class wage.
      if (!emp.Eof()) {
        rate = vb::Val("0" + vb::Trim(core::FieldText(emp.Value(0))));
      } else {
        jet::Database parm = p.OpenData(core::kQMParm);
        jet::Recordset wage =
            parm.OpenRecordset("SELECT AvgWage from ClassWage where ClassName = ?", {className});
        if (!wage.Eof()) rate = vb::Val(vb::Trim(core::FieldText(wage.Value(0))));
      }
      f.Text5.SetText(vb::Format(vb::Variant(vb::Val(col("StaffQty")))));
      const std::string tax = col("IHTax");
      f.Text7.SetText((tax.empty() ? "0" : tax) + "%");
      taxRate = vb::Val(tax) / 100;
      // The multiplier is the staff figure passed in by the caller. Two people at 20 an hour for
      // 90 minutes come to 2 * 20 * 90 / 60 = 60.00.
      labour = Number(staff) * rate * minutes / 60;
      costCenter = col("IHCostC");
    }
    f.Text6.SetText(Money(rate));
    f.Text1.SetText(Money(labour));
    // The tax options, kept for step 8.
    const std::string opt = col("TaxOpt");
    // The reverse of the code in CostFields: "3" ticks both boxes, "2" labour, "1" parts, and
    // anything else, a blank included, neither.
    f.chkTaxLabor.SetValue(opt == "3" || opt == "2" ? 1 : 0);
    f.chkTaxParts.SetValue(opt == "3" || opt == "1" ? 1 : 0);
    // Keeps the row as it was read. Command21_Click hands it to SaveChangedFields, which needs it
    // to tell the user's changes from those made at another workstation.
    f.loaded = core::StoredRow::Of(rs);
  });
  if (!loaded) return;
  // A blank cost centre is shown as "NONE", which also keeps an untouched order from being stopped
  // by the save's test for an empty cost centre.
  Step(p, [&] { f.Combo1.SetText(costCenter.empty() ? "NONE" : costCenter); });
  double material = 0, misc = 0;
  Step(p, [&] {
    // The window may still hold an earlier order's lines, and AddItem would append to them.
    // miscAsRead is emptied along with the lists because it describes the same lines.
    for (ui::ListBox* l : {&f.List1, &f.List2, &f.List3, &f.List4, &f.List5}) l->Clear();
    f.miscAsRead.clear();
    jet::Database db = p.OpenData(core::kQTasks);
    jet::Recordset rs = db.OpenRecordset("Select * from WOParts where WONum = ?", {woNum});
    for (; !rs.Eof(); rs.MoveNext()) {
      const std::string part = core::FieldText(rs.Value("Part"));
      const std::string qty = core::FieldText(rs.Value("PartQty"));
      const std::string cost = core::FieldText(rs.Value("PartCost"));
      const std::string line =
          CostLine(part, vb::Trim(qty), vb::Format(vb::Variant(Number(cost)), "#####0.00#####"));
      const double amount = Number(cost) * Number(qty);
      // Inventoried "2" marks a miscellaneous line; any other value counts as material. List2 to
      // List5 get one entry each per miscellaneous line, so one index finds its display text,
      // description, quantity and cost. This alignment must be kept wherever the lists are
      // changed.
      if (vb::Trim(core::FieldText(rs.Value("Inventoried"))) == "2") {
        f.List2.AddItem(line);
        f.List3.AddItem(part);
        f.List4.AddItem(qty);
        f.List5.AddItem(cost);
        // The stored form of the line, kept apart from the lists the user edits, so that the save
        // can work out what was removed and added.
        f.miscAsRead.push_back(StoredLine(rs, kPartColumns));
        misc += amount;
      } else {
        f.List1.AddItem(line);
        material += amount;
      }
    }
  });
  Step(p, [&] { f.Label18.SetCaption(std::to_string(f.List1.ListCount())); });
  Step(p, [&] { f.Text2.SetText(Money(material)); });
  Step(p, [&] { f.Text3.SetText(Money(misc)); });
  // Needs the labour, material and tax rate boxes, the tax options and the hidden lists, all
  // filled by now. It also works out the miscellaneous total again from the lists.
  Step(p, [&] { f.RecalcCostTotals(); });
  Step(p, [&] { f.Label19.SetCaption(std::to_string(f.List2.ListCount())); });
  (void)taxRate;  // the same rate Text7 now shows
  // Comes last because CostFields reads the finished window. It passes on the values as the window
  // words them, for example the rate as "0.00" and a blank tax rate as "0", which can differ from
  // the stored text although nobody has edited anything.
  Step(p, [&] { f.loaded.ShowAs(CostFields(f)); });
}

// Opens the window for one order, to edit or just to look. The list of cost centres is loaded
// before LoadWOCosts, which then sets the order's own centre in that box.
void ShowCosts(core::Program& p, const std::string& woNum, const std::string& employee,
               const std::string& className, const std::string& staff,
               const CostsOpening& opening) {
  frmCosts& f = p.Form<frmCosts>();
  Step(p, [&] { core::LoadCostCenters(p, {&f.Combo1}); });
  LoadWOCosts(p, woNum, employee, className, staff);
  const bool edit = opening.editing;
  // The Save button's visibility doubles as the window's edit flag: List2_DblClick and
  // Text7_GotFocus test it, so it must be set before the window is shown.
  Step(p, [&] { f.Command21.SetVisible(edit); });
  for (ui::Control* c : std::initializer_list<ui::Control*>{&f.Combo1, &f.Command1, &f.Command10,
                                                            &f.Picture12, &f.Picture17}) {
    Step(p, [&] { c->SetEnabled(edit); });
  }
  // The hourly rate can be typed for contract work alone; for in-house work it comes from the
  // employee or the class. This reads Check1 and so has to follow LoadWOCosts.
  Step(p, [&] { f.Text6.SetLocked(!(edit && f.Check1.Value() == 1)); });
  // The caller's pointer is put back before the modal Show, which does not return until this
  // window is closed.
  if (opening.waiting) Step(p, [&] { opening.waiting->SetMousePointer(ui::vbDefault); });
  Step(p, [&] { f.Show(ui::vbModal); });
}

}  // namespace workorders

namespace {
using ui::Design;
}

frmCosts::frmCosts(core::Program& p) : Form(p.Driver(), "frmCosts"), p_(p) {
  core::DesignDialogFrame(*this, "Associated Costs", 9600, 8715);
  const ui::Picture fade = core::FadePicture(p);
  // clang-format off
  // The header band runs from edge to edge, with no frame of its own.
  Design(Picture1).Border(0).At(0, 0, 9600, 840).Picture(fade);
  Design(Label1).In(Picture1).Caption("Work Order #").Clear().Bold().At(240, 300, 1200, 255);
  Design(Label8).In(Picture1).Clear().Bold().At(1440, 300, 2400, 255);
  Design(Picture2).In(Picture1).At(7680, 120, 1680, 600);
  Design(Picture3).In(Picture2).At(0, 0, 1680, 600);

  Design(Label2).Caption("LABOR COSTS").Bold().At(240, 960, 3000, 255);
  Design(Label4).Caption("Time Worked:").At(240, 1320, 1500, 255);
  // Lies hidden under Text10 at the same place and holds the worked time as plain minutes.
  Design(Text4).At(1800, 1290, 900, 285).Hidden();
  Design(Text10).At(1800, 1290, 2400, 285);
  Design(Label5).Caption("Quantity of Staff:").At(240, 1680, 1500, 255);
  Design(Text5).At(1800, 1650, 900, 285);
  Design(Label6).Caption("Rate per Hour:").At(240, 2040, 1500, 255);
  Design(Text6).At(1800, 2010, 1200, 285);
  Design(Check1).Caption("Contract Work").At(3240, 2040, 1800, 255);
  Design(Label7).Caption("Total Labor Cost:").At(240, 2400, 1500, 255);
  Design(Text1).At(1800, 2370, 1200, 285);

  Design(Label9).Caption("MATERIAL COSTS").Bold().At(240, 2880, 3000, 255);
  Design(Label18).At(3360, 2880, 600, 255);
  Design(List1).At(240, 3180, 4320, 1500);
  Design(Label10).Caption("Total Material Cost:").At(240, 4800, 1800, 255);
  Design(Text2).At(2160, 4770, 1200, 285);

  Design(Picture17).At(4800, 2880, 4560, 2280);
  Design(Label11).In(Picture17).Caption("MISCELLANEOUS COSTS").Bold().At(0, 0, 3000, 255);
  Design(Label19).In(Picture17).At(3120, 0, 600, 255);
  Design(List2).In(Picture17).At(0, 300, 4500, 1200);
  // Together with List4 and List5 this carries the description, quantity and cost behind each line
  // of List2, under the same index.
  Design(List3).In(Picture17).Hidden();
  Design(List4).In(Picture17).Hidden();
  Design(List5).In(Picture17).Hidden();
  Design(Command10).In(Picture17).Caption("Add").At(0, 1560, 900, 330);
  Design(Command1).In(Picture17).Caption("Remove").At(960, 1560, 900, 330);
  Design(Label12).Caption("Total Misc. Cost:").At(4800, 5280, 1800, 255);
  Design(Text3).At(6720, 5250, 1200, 285);

  Design(Label13).Caption("Sub-Total:").At(240, 5760, 1800, 255);
  Design(Text16).At(2160, 5730, 1200, 285);
  Design(Label14).Caption("Charge to Cost Center:").At(240, 6120, 1800, 255);
  Design(Combo1).At(2160, 6090, 2400, 315);
  Design(Label15).Caption("Tax Rate:").At(240, 6480, 1800, 255);
  Design(Text7).At(2160, 6450, 900, 285);
  Design(Label16).Caption("Total Tax:").At(240, 6840, 1800, 255);
  Design(Text8).At(2160, 6810, 1200, 285);
  Design(Label17).Caption("Total Cost for Work Order:").At(240, 7200, 1920, 255);
  Design(Text9).At(2160, 7170, 1200, 285);
  Design(Picture12).At(4800, 5760, 4560, 1080);
  Design(chkTaxLabor).In(Picture12).Caption("Tax Labor").At(0, 0, 3000, 255);
  Design(chkTaxParts).In(Picture12).Caption("Tax Parts").At(0, 330, 3000, 255);
  Design(chkTaxMisc).In(Picture12).Caption("Tax Miscellaneous Items").At(0, 660, 3000, 255);

  Design(Command21).Caption("Save").At(4800, 7800, 1080, 390);
  Design(Command20).Caption("Copy").At(5940, 7800, 1080, 390);
  Design(Command3).Caption("Print").At(7080, 7800, 1080, 390);
  Design(Command2).Caption("Close").At(8220, 7800, 1080, 390);
  // clang-format on
  for (ui::TextBox* t : {&Text4, &Text10, &Text5, &Text1, &Text2, &Text3, &Text16, &Text8, &Text9})
    t->SetLocked(true);
  core::DecimalKeys(Text6);
  core::DecimalKeys(Text7);
  // Room for five characters and the percent sign, as in "12.75%". Text7_GotFocus lowers it to 5
  // while the sign is off.
  Text7.SetMaxLength(6);
  Text7.GotFocus = [this] { Text7_GotFocus(); };
  Text7.LostFocus = [this] { Text7_LostFocus(); };
  core::Guard(p, [&] {
    // At 120 dpi the logo box is placed from the window's right edge, with a margin of 200 twips.
    // For a width of 9600 that is left 9600 - 1680 - 200 = 7720.
    if (p.Driver().TwipsPerPixelX() == 12) Picture2.Move(Width() - Picture2.Width() - 200, 360);
  });
  core::Guard(p, [&] { core::ShowLogoIn(p, Picture3); });
  // Read-only accounts print only with right 12.
  Command3.SetEnabled(!(core::IsReadOnlyAccount(p) && !core::HasRight(p, 12)));
  // A set TaxLock keeps the user from changing the three tax boxes. Their stored values still
  // count in the totals and are still passed to the save.
  const bool taxLocked = p.Get<core::Settings>().TaxLock != 0;
  for (ui::CheckBox* c : {&chkTaxLabor, &chkTaxParts, &chkTaxMisc}) {
    c->SetEnabled(!taxLocked);
    c->Click = [this] { RecalcCostTotals(); };
  }
  Command10.Click = [this] { Command10_Click(); };
  Command1.Click = [this] { Command1_Click(); };
  List2.DblClick = [this] { List2_DblClick(); };
  List1.DblClick = [this] { List1_DblClick(); };
  // The Delete key must honour the same switch as the Remove button, which ShowCosts disables when
  // the order is opened just for viewing.
  List2.KeyDown = [this](int& key, int) {
    if (key == ui::vbKeyDelete && Command1.Enabled()) Command1_Click();
  };
  Command21.Click = [this] { Command21_Click(); };
  Command20.Click = [this] { Command20_Click(); };
  Command3.Click = [this] { Command3_Click(); };
  Command2.Click = [this] { core::Guard(p_, [&] { ui::Unload(*this); }); };
}

// Works out the totals from what the window holds, without the database. With labour 60, material
// 30, miscellaneous 10, a rate of 10% and labour and miscellaneous taxed, the sub-total is 100.00,
// the taxed base 70, the tax 7.00 and the total 107.00.
void frmCosts::RecalcCostTotals() {
  double misc = 0;
  for (int i = 0; i < List3.ListCount(); ++i) {
    const std::string cost = vb::Trim(List5.List(i)), qty = vb::Trim(List4.List(i));
    // A line whose cost or quantity is not a number adds nothing to the sum, though it stays in
    // the list and is still saved.
    if (vb::IsNumeric(vb::Variant(cost)) && vb::IsNumeric(vb::Variant(qty)))
      misc += vb::Val(cost) * vb::Val(qty);
  }
  Text3.SetText(workorders::Money(misc));
  const double labour = workorders::Number(Text1.Text());
  const double material = workorders::Number(Text2.Text());
  const double subTotal = labour + material + misc;
  Text16.SetText(workorders::Money(subTotal));
  // Text7 carries the percent sign at rest but not while it is being edited, so the sign is
  // removed if present. "7.5%" gives 0.075.
  const double rate = vb::Val(vb::Replace(Text7.Text(), "%", "")) / 100;
  double base = 0;
  if (chkTaxLabor.Value() == 1) base += labour;
  if (chkTaxParts.Value() == 1) base += material;
  if (chkTaxMisc.Value() == 1) base += misc;
  const double tax = rate * base;
  Text8.SetText(workorders::Money(tax));
  Text9.SetText(workorders::Money(subTotal + tax));
}

// The "-1" in Label3 stands for no existing line; List2_DblClick puts the line's index there
// instead. The dialog is modal, so the count is brought up to date after it has closed.
void frmCosts::Command10_Click() {
  frmAddMiscCost& d = p_.Form<frmAddMiscCost>();
  d.Label3.SetCaption("-1");
  core::Guard(p_, [&] { d.Show(ui::vbModal); });
  Label19.SetCaption(std::to_string(List2.ListCount()));
}

// When the window is open for editing, the line's separate values go into the dialog along with
// its index. Otherwise the line's text is just shown in the zoom window. An index below 0 means no
// line is selected.
void frmCosts::List2_DblClick() {
  const int i = List2.ListIndex();
  if (i < 0) return;
  if (Command21.Visible()) {
    frmAddMiscCost& d = p_.Form<frmAddMiscCost>();
    d.Label3.SetCaption(std::to_string(i));
    d.txtItem.SetText(List3.List(i));
    d.txtQty.SetText(List4.List(i));
    d.txtCost.SetText(workorders::Money(vb::Val(List5.List(i))));
    core::Guard(p_, [&] { d.Show(ui::vbModal); });
    return;
  }
  core::Guard(p_, [&] {
    frmDataZoom& z = p_.Form<frmDataZoom>();
    z.Text1.SetText(List2.List(i));
    z.Show(ui::vbModal);
  });
}

// Material lines can be viewed here but not changed, even while the order is being edited.
void frmCosts::List1_DblClick() {
  const int i = List1.ListIndex();
  if (i < 0) return;
  core::Guard(p_, [&] {
    frmDataZoom& z = p_.Form<frmDataZoom>();
    z.Text1.SetText(List1.List(i));
    z.Show(ui::vbModal);
  });
}

// Takes the same index out of all four lists so that they stay aligned; the index is read once
// beforehand, as removing a line can change the selection. miscAsRead keeps the removed line,
// which is how the save learns that it is gone.
void frmCosts::Command1_Click() {
  const int i = List2.ListIndex();
  if (i < 0) return;
  for (ui::ListBox* l : {&List2, &List3, &List4, &List5})
    core::Guard(p_, [&] { l->RemoveItem(i); });
  RecalcCostTotals();
  Label19.SetCaption(std::to_string(List2.ListCount()));
}

// Takes the sign off so that the user edits the bare number, and does so before the limit drops to
// 5, as "12.75%" would not fit. In a window opened just for viewing it returns at once and unlocks
// nothing.
void frmCosts::Text7_GotFocus() {
  if (!Command21.Visible()) return;
  Text7.SetText(vb::Replace(Text7.Text(), "%", ""));
  Text7.SetLocked(false);
  Text7.SetMaxLength(5);
}

// The limit goes back to 6 first, since five typed characters and the sign need that room. Blank
// becomes "0%", "7.5" becomes "7.5%", and a text that already ends in the sign stays as it is.
void frmCosts::Text7_LostFocus() {
  const std::string t = vb::Trim(Text7.Text());
  Text7.SetMaxLength(6);
  Text7.SetText(t.empty() ? "0%" : (vb::Right(t, 1) == "%" ? t : t + "%"));
}

// Checks the cost centre, gathers the fields and lines from the window, writes both in one
// transaction and then reports the outcome. The window closes only after a successful save; in the
// other cases it stays open with the user's entries.
void frmCosts::Command21_Click() {
  static constexpr core::Failure kSave{"PV113", "Update Failure", "Could not update database."};
  const std::string costCenter = vb::Trim(Combo1.Text());
  if (costCenter.empty()) {
    core::Guard(p_, [&] {
      p_.Driver().MsgBox("Invalid Cost Center.", ui::vbOKOnly | ui::vbCritical, "Missing Field");
    });
    core::Guard(p_, [&] { Combo1.SetFocus(); });
    return;
  }
  // Puts the typed rate into the two-decimal form, so the box shows the value that CostFields is
  // about to take from it.
  Text6.SetText(workorders::Money(vb::Val(Text6.Text())));
  const core::FieldValues fields = workorders::CostFields(*this);
  const std::string n = Label8.Caption();
  std::string task;
  // The task number comes from the zoom window if that is loaded; otherwise the lines are built
  // with an empty task.
  if (frmMax* z = p_.IfLoaded<frmMax>()) task = z->Label24.Caption();
  core::Lines edited;
  for (int i = 0; i < List3.ListCount(); ++i)
    edited.push_back({n, task, List3.List(i), List4.List(i), List5.List(i), "2"});
  // Limits the merge to the miscellaneous lines, marked 2 like the edited ones above, so the
  // order's material lines are left alone.
  const core::LineSet misc = workorders::OrderPartLines(n, "Inventoried = 2");
  std::vector<std::string> clashes, fieldClashes;
  core::FieldsSaved fieldsSaved = core::FieldsSaved::Written;
  const bool saved = core::Retry(p_, kSave, [&] {
    jet::Database db = p_.OpenData(core::kQTasks);
    // The order's cost settings and its miscellaneous lines change together:
    // a failure keeps the old lines. Of the fields, only those changed here
    // are written; of the lines, only those removed and added here, so that
    // what another workstation stored meanwhile stays.
    db.BeginTrans();
    try {
      fieldsSaved = core::SaveChangedFields(db, "OpenWO", "WONum", n, loaded, fields,
                                            workorders::kCostFields, fieldClashes);
      // The order is gone or its fields clash, so the lines are not tried at all. The return
      // leaves just the lambda, without an exception; fieldsSaved carries the reason out to the
      // messages below.
      if (fieldsSaved != core::FieldsSaved::Written) {
        db.Rollback();
        return;
      }
      const core::LineMerge merge =
          core::SaveLines(db, misc, miscAsRead,
                          core::KeepStoredTexts(miscAsRead, edited, workorders::SamePartLine));
      clashes = workorders::LineNames(merge.clashes, workorders::kPartName);
      // A clash in the lines also takes back the fields written just before, as both belong to the
      // same transaction.
      if (!clashes.empty()) {
        db.Rollback();
        return;
      }
      db.CommitTrans();
    } catch (...) {
      // Undoes the partial work and passes the exception on, so that Retry sees the failure. A
      // further attempt then begins with a new transaction.
      db.Rollback();
      throw;
    }
  });
  if (!saved) return;
  // The messages wait until the transaction has ended, so no changes are held open while the user
  // reads them.
  if (fieldsSaved == core::FieldsSaved::Removed) {
    core::Guard(p_, [&] {
      p_.Driver().MsgBox(
          "Another user has already closed this work order. Cannot update work order.",
          ui::vbOKOnly | ui::vbCritical, "Work Order Removed");
    });
    return;
  }
  if (fieldsSaved == core::FieldsSaved::Changed) {
    return core::ShowChangedElsewhere(p_, "the costs of this work order", "the order", fieldClashes,
                                      "Work Order Changed");
  }
  if (!clashes.empty()) {
    return core::ShowChangedElsewhere(p_, "the miscellaneous costs of this work order", "the order",
                                      clashes, "Work Order Changed");
  }
  // Reached only after the commit, so the log does not record a save that was rolled back.
  core::WriteHostLog(p_, "Updated Costs on WO#" + n);
  core::Guard(p_, [&] { ui::Unload(*this); });
}
