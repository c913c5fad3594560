// The associations window: its grid of association rows, the fields of one
// association, and the write-back of the grid as the routine window's
// association lines.
#include "routines/frmMIRoutine.h"

#include <vector>

#include "core/failure.h"
#include "core/frmBigLogo.h"
#include "core/helpers.h"
#include "core/itemlinks.h"
#include "core/lookups.h"
#include "core/option_store.h"
#include "core/pickers.h"
#include "core/picklists.h"
#include "core/pictures.h"
#include "core/program.h"
#include "core/shared.h"
#include "jet/database.h"
#include "routines/assignment.h"
#include "routines/frmAddRoutine.h"
#include "ui/constants.h"
#include "ui/design.h"
#include "ui/driver.h"
#include "vb/strings.h"

namespace {

// The middle dot as its two UTF-8 bytes; the contractor's key filter in BindKeys refuses the same
// character as code 0xB7.
constexpr const char* kMIRoutineDot = "\xC2\xB7";
constexpr core::Failure kItems{"PV358", "Retrieval Failure", "Could not retrieve data from database."};
// The assignee list after a class choice, the class list after the Delete
// key, the class list after an assignee choice.
constexpr routines::Assignment::Codes kMIRoutineAssignmentCodes{"PV359", "PV360", "PV361"};
using ui::kBlack;
using ui::kWhite;

using core::Step;

using vb::Blank;

// The item of an item text: the part before its first ":", trimmed.
std::string MIRoutineKeyOf(const std::string& itemText) {
  // The first colon decides, so "P-10 : PUMP" gives "P-10"; a text without a colon is taken whole.
  // List entries and grid cells come down to the same key this way, which AssocExists compares and
  // ShowAssocPicture searches by.
  const size_t colon = itemText.find(':');
  return vb::Trim(colon == std::string::npos ? itemText : itemText.substr(0, colon));
}

// The minutes of an estimate cell ("125 MINUTES", "1 MINUTE").
std::string MinutesOf(const std::string& cell) {
  // The plural has to go first: taking " MINUTE" out of "125 MINUTES" would leave "125S".
  std::string s = vb::Replace(cell, " MINUTES", "");
  s = vb::Replace(s, " MINUTE", "");
  return vb::Trim(s);
}

// The responsibility cell of an association: IH·class·employee·cost
// centre·staff, or CW·contractor·rate·cost centre. For the eye only: the
// fields are kept apart in the window's lines.
std::string ResponsibilityText(const routines::AssocLine& l) {
  // Empty fields keep their place: class FITTER, no employee, cost centre NONE and quantity 1 read
  // "IH·FITTER··NONE·1", with two dots side by side. Flx1_SelChange takes the fields from lines_,
  // not from this text.
  std::string text = l.contracted ? "CW" : "IH";
  const std::vector<const std::string*> fields =
      l.contracted ? std::vector<const std::string*>{&l.contractor, &l.rateHR, &l.conCostC}
                   : std::vector<const std::string*>{&l.cls, &l.assignTo, &l.ihCostC, &l.staffQty};
  for (const std::string* f : fields) text += kMIRoutineDot + *f;
  return text;
}

// One column of Flx1. Its place in kColumns is the column number that the row code uses as a bare
// index, so a reordered table means changing those calls too.
struct ColumnSpec {
  const char* header;
  int width;
};
constexpr ColumnSpec kColumns[] = {{"#", 330},           {"ITEM TYPE", 1020}, {"ITEM", 1890},
                                   {"RESPONSIBILITY", 1665}, {"ESTIMATE", 1320},
                                   {"TOOLS/PARTS?", 1275}};

}  // namespace

frmMIRoutine::frmMIRoutine(core::Program& p) : Form(p.Driver(), "frmMIRoutine"), p_(p) {
  core::DesignDialogFrame(*this, "Multi-Item Associations & Responsibilities", 8520, 8445);
  // clang-format off
  d(Picture3).Border(0).At(0, 0, 8520, 8445);
  d(Picture2).In(Picture3).Border(0).AutoSize().At(6500, 120);
  d(Picture18).In(Picture3).Border(1).At(120, 840, 4000, 1300);
  d(capItemHead).In(Picture18).Caption("ASSOCIATED ITEM").Bold().At(0, 0, 3940, 255);
  d(capType).In(Picture18).Caption("Item Type:").Clear().At(120, 360, 1000, 255);
  d(Combo4).In(Picture18).Style(2).Tip("Type of routine classification.").At(1200, 330, 2600, 315);
  d(capItem).In(Picture18).Caption("Item:").Clear().At(120, 780, 1000, 255);
  d(Combo10).In(Picture18).Tip("Item to associate routine.").At(1200, 750, 2300, 315);
  d(Command5).In(Picture18).Caption("...").At(3540, 750, 315, 315);
  d(Picture19).In(Picture3).Border(1).At(4200, 840, 4080, 3060);
  d(capResp).In(Picture19).Caption("RESPONSIBILITY").Bold().At(0, 0, 4020, 255);
  d(Option4).In(Picture19).Caption("In-House Staff").Tip("Select for in-house staff.").At(120, 330, 1800, 255);
  d(Option3).In(Picture19).Caption("Contracted Work").Tip("Select for contracted work.").At(2040, 330, 1900, 255);
  // Each field of the two sides has its caption above it.
  d(FRAME4).In(Picture19).At(60, 660, 1950, 2280);
  d(capClass).In(FRAME4).Caption("Class:").Clear().At(60, 60, 1800, 210);
  d(Combo6).In(FRAME4).Tip("Employee class.").At(60, 270, 1800, 315);
  d(capAssign).In(FRAME4).Caption("Assign To:").Clear().At(60, 600, 1800, 210);
  d(Combo7).In(FRAME4).Tip("Assign to account.").At(60, 810, 1800, 315);
  d(capCostIn).In(FRAME4).Caption("Cost Center:").Clear().At(60, 1140, 1800, 210);
  d(Combo5).In(FRAME4).Tip("Cost Center.").At(60, 1350, 1440, 315);
  d(Command9).In(FRAME4).Caption("...").At(1540, 1350, 315, 315);
  d(capQty).In(FRAME4).Caption("Quantity of Staff:").Clear().At(60, 1680, 1800, 210);
  d(Text7).In(FRAME4).Tip("Quantity of staff members assigned to this task.").At(60, 1890, 600, 315);
  d(FRAME5).In(Picture19).At(2040, 660, 1920, 2280);
  d(capContractor).In(FRAME5).Caption("Contractor:").Clear().At(60, 60, 1800, 210);
  d(Combo8).In(FRAME5).Tip("Name of contractor.").At(60, 270, 1440, 315);
  d(Command12).In(FRAME5).Caption("...").At(1540, 270, 315, 315);
  d(capRate).In(FRAME5).Caption("Rate (per Hour):").Clear().At(60, 600, 1800, 210);
  d(Text2).In(FRAME5).Tip("Charge rate per hour.").At(60, 810, 1000, 315);
  d(capCostOut).In(FRAME5).Caption("Cost Center:").Clear().At(60, 1140, 1800, 210);
  d(Combo9).In(FRAME5).Tip("Cost Center.").At(60, 1350, 1440, 315);
  d(Command10).In(FRAME5).Caption("...").At(1540, 1350, 315, 315);
  d(Picture5).In(Picture3).Border(1).At(120, 2220, 4000, 900);
  d(capEstimate).In(Picture5).Caption("ESTIMATED TIME TO COMPLETE").Bold().At(0, 0, 3940, 255);
  d(capHours).In(Picture5).Caption("Hours:").Clear().Align(ui::vbRightJustify).At(240, 465, 900, 255);
  d(Text9).In(Picture5).Tip("Hours").At(1200, 420, 600, 315);
  d(capMinutes).In(Picture5).Caption("Minutes:").Clear().Align(ui::vbRightJustify).At(1800, 465, 940, 255);
  d(Text10).In(Picture5).Tip("Minutes").At(2800, 420, 600, 315);
  d(Image1).In(Picture3).Stretch().At(120, 3200, 1200, 700);
  d(Image3).Hidden();
  d(Image4).Hidden();
  d(capGrid).In(Picture3).Caption("ASSOCIATIONS").Bold().At(120, 3960, 8160, 255);
  d(Flx1).In(Picture3).At(120, 4230, 8160, 2800);
  d(Label51).In(Picture3).Caption("0").Clear().At(120, 7080, 1000, 255);
  d(lblNote).In(Picture3).Caption("Any changes to associations will impact any OPEN work orders for this routine.")
      .Clear().At(1200, 7080, 7000, 255);
  d(Command1).In(Picture3).Caption("&Add").At(1320, 3300, 900, 375);
  d(Command6).In(Picture3).Caption("&Update").At(2280, 3300, 900, 375);
  d(Command3).In(Picture3).Caption("&Remove").At(3240, 3300, 900, 375);
  d(Command4).In(Picture3).Caption("&OK").At(6060, 7500, 1000, 420);
  d(Command2).In(Picture3).Caption("&Close").At(7180, 7500, 1000, 420);
  // clang-format on
  Option4.SetValue(true);
  // Option4 is selected before its Click handler is attached, so ChooseSide has not run and the
  // contract frame is switched off here to match.
  FRAME5.SetEnabled(false);
  Text9.SetMaxLength(3);
  Text10.SetMaxLength(2);
  Text2.SetMaxLength(10);
  Text7.SetMaxLength(3);
  Image3.SetPicture(core::ProgramPicture(p_, core::kPicAssetNo));
  Image4.SetPicture(core::ProgramPicture(p_, core::kPicMissingAsset));

  Load = [this] { Form_Load(); };
  Command1.Click = [this] { Command1_Click(); };
  Command6.Click = [this] { Command6_Click(); };
  Command3.Click = [this] { Command3_Click(); };
  Command4.Click = [this] { Command4_Click(); };
  // Unloads without SetAssociations, so the edits in the grid are dropped and the routine window
  // keeps the associations it had; only Command4_Click hands them over.
  Command2.Click = [this] { Step(p_, [&] { ui::Unload(*this); }); };
  Command5.Click = [this] { Command5_Click(); };
  Command12.Click = [this] { Command12_Click(); };
  Command9.Click = [this] { core::LookupCostCenter(p_, Combo5, Combo9, {}); };
  Command10.Click = [this] { core::LookupCostCenter(p_, Combo9, Combo5, {}); };
  Flx1.SelChange = [this] { Flx1_SelChange(); };
  Combo4.Click = [this] { Combo4_Click(); };
  Combo10.Click = [this] { ShowAssocPicture(Combo4.Text(), Combo10.Text()); };
  Combo6.Click = [this] { Combo6_Click(); };
  Combo7.Click = [this] { Combo7_Click(); };
  Option4.Click = [this] { Assign().ChooseSide(true); };
  Option3.Click = [this] { Assign().ChooseSide(false); };
  Image1.Click = [this] { core::ShowImageZoom(p_, Image1.GetPicture()); };
  BindKeys();
}

// A KeyPress handler gets the key code by reference, and setting it to 0 drops the key. The number
// boxes let codes below 10 through, which keeps Backspace (8) and Tab (9) working.
void frmMIRoutine::BindKeys() {
  auto digits = [](int& k) {
    if (k < 10 || (k >= '0' && k <= '9')) return;
    k = 0;
  };
  Text9.KeyPress = digits;
  Text10.KeyPress = [this](int& k) {
    if (k < 10) return;
    // The check sees the text before the new digit: after "5" one more digit fits and gives 59 at
    // most, after "6" it is refused, since 60 minutes belong in the hours.
    if (k >= '0' && k <= '9' && vb::Val(Text10.Text()) <= 5) return;
    k = 0;
  };
  Text2.KeyPress = [this](int& k) {
    if (k < 10 || (k >= '0' && k <= '9')) return;
    if (k == '.' && Text2.Text().find('.') == std::string::npos) return;
    k = 0;
  };
  Text7.KeyPress = [this](int& k) {
    // A staff quantity typed here needs a class: while Combo6 is blank every key is dropped,
    // Backspace included.
    if (Blank(Combo6.Text())) {
      k = 0;
      return;
    }
    if (k < 10 || (k >= '0' && k <= '9')) return;
    k = 0;
  };
  // A contractor takes neither the apostrophe, nor "|", nor the middle dot
  // that separates the fields of an association line.
  Combo8.KeyPress = [this](int& k) {
    if (k == '\'' || k == '|' || k == 0xB7) {
      k = 0;
      return;
    }
    // Small letters become capitals by subtracting 32, so 'a' (97) turns into 'A' (65). At 75
    // characters only codes up to 10 still pass, so a full field can be shortened.
    if (k >= 'a' && k <= 'z') k -= 32;
    if (Combo8.Text().size() >= 75 && k > 10) k = 0;
  };
  // t is captured by value because the handlers run long after this loop has ended; it points to a
  // member of the window.
  for (ui::TextBox* t : {&Text2, &Text7, &Text9, &Text10}) {
    t->GotFocus = [this, t] {
      Step(p_, [&] {
        t->SetSelStart(0);
        t->SetSelLength(static_cast<int>(t->Text().size()));
      });
    };
  }
  Combo10.KeyDown = [this](int& k, int) {
    if (k == ui::vbKeyF2) Command5_Click();
  };
  Combo8.KeyDown = [this](int& k, int) {
    if (k == ui::vbKeyF2) Command12_Click();
  };
  Combo5.KeyDown = [this](int& k, int) {
    if (k == ui::vbKeyF2) core::LookupCostCenter(p_, Combo5, Combo9, {});
  };
  Combo9.KeyDown = [this](int& k, int) {
    if (k == ui::vbKeyF2) core::LookupCostCenter(p_, Combo9, Combo5, {});
  };
  Combo6.KeyDown = [this](int& k, int) { Assign().ClassListKeyDown(k); };
}

// The order matters: InitAssocGrid must have made the header and the blank row before
// LoadAssocGrid inserts between them. The routine window must already be filled, since its
// associations and the state of its Command4 are read here.
void frmMIRoutine::Form_Load() {
  core::Program& p = p_;
  p.Get<core::PickLists>().EmpListBusy = 0;
  for (ui::PictureBox* b : {&Picture3, &Picture18, &Picture19, &Picture5})
    Step(p, [&] { b->SetPicture(core::FadePicture(p)); });
  Step(p, [&] { core::ShowLogoIn(p, Picture2); });
  XLoadTypes();
  Step(p, [&] { core::LoadEmpsAndClasses(p, {.miEmployees = &Combo7, .miClasses = &Combo6}); });
  Step(p, [&] { core::LoadCostCenters(p, {&Combo5, &Combo9}); });
  Step(p, [&] { core::LoadContractors(p, {.miRoutine = &Combo8}); });
  InitAssocGrid();
  LoadAssocGrid();
  Step(p, [&] { Combo4.SetText("EQUIPMENT"); });
  // The right to save is borrowed from the routine window: while its Command4 is disabled, Add,
  // Update, Remove and OK are disabled too, and the rows can only be looked at and left with
  // Close.
  const bool canSave = p.Form<frmAddRoutine>().Command4.Enabled();
  for (ui::CommandButton* b : {&Command1, &Command6, &Command3, &Command4})
    Step(p, [&] { b->SetEnabled(canSave); });
  Step(p, [&] { Combo10.SetDropHeight(330); });
  Step(p, [&] { core::SetDropWidth(Combo10, 400); });
  Step(p, [&] { Combo5.SetDropHeight(280); });
  Step(p, [&] { core::SetDropWidth(Combo5, 280); });
  Step(p, [&] { core::SetDropWidth(Combo9, 280); });
  Step(p, [&] { Combo8.SetDropHeight(210); });
}

void frmMIRoutine::XLoadTypes() {
  Combo4.Clear();
  // These texts are compared letter for letter in LoadAssocGrid, Combo4_Click, ShowAssocPicture
  // and Command5_Click; a new or renamed type needs its entry there as well.
  for (const char* t : {"EQUIPMENT", "INVENTORY", "CONTACT"}) Combo4.AddItem(t);
}

// Sets up the shape that the row arithmetic elsewhere relies on: the header in row 0, associations
// from row 1, one blank row at the end. With n associations the grid has n + 2 rows, so the blank
// one is Rows() - 1.
void frmMIRoutine::InitAssocGrid() {
  Flx1.SetRows(2);
  Flx1.SetCols(6);
  Flx1.SetFixedRows(1);
  Flx1.SetFixedCols(0);
  Flx1.SetBackColorFixed(kBlack);
  Flx1.SetForeColorFixed(kWhite);
  for (long c = 0; c < 6; ++c) {
    Flx1.SetTextMatrix(0, c, kColumns[c].header);
    Flx1.SetColWidth(c, kColumns[c].width);
    Flx1.SetColAlignment(c, ui::flexAlignLeftCenter);
    Flx1.SetFixedAlignment(c, ui::flexAlignLeftCenter);
  }
  Flx1.SetRow(1);
  Flx1.SetCol(0);
  Flx1.SetColSel(5);
  Label51.SetCaption("0");
}

void frmMIRoutine::LoadAssocGrid() {
  core::Program& p = p_;
  lines_ = p.Form<frmAddRoutine>().associations;
  for (size_t i = 0; i < lines_.size(); ++i) {
    const routines::AssocLine& l = lines_[i];
    const long row = static_cast<long>(i) + 1;
    // Inserting here pushes the blank row down instead of filling it: two associations turn 2 rows
    // into 4, with the blank one at index 3. Row i + 1 belongs to lines_[i], which LineAt depends
    // on.
    Flx1.AddItem("", row);
    std::string itemText = l.item;
    // Only the cell gets the description; the line keeps the bare key, and MIRoutineKeyOf cuts the
    // key out of the cell again. A CONTACT is shown as stored.
    if (l.type == "EQUIPMENT") itemText = l.item + " : " + core::GetEquipDesc(p, l.item);
    if (l.type == "INVENTORY") itemText = l.item + " : " + core::GetItemDesc(p, l.item);
    Flx1.SetTextMatrix(row, 0, std::to_string(row));
    Flx1.SetTextMatrix(row, 1, l.type);
    Flx1.SetTextMatrix(row, 2, itemText);
    Flx1.SetTextMatrix(row, 3, ResponsibilityText(l));
    Flx1.SetTextMatrix(row, 4, l.estTime + " MINUTES");
    Flx1.SetTextMatrix(row, 5, "NO");
  }
  Flx1.SetRow(Flx1.Rows() - 1);
  Label51.SetCaption(std::to_string(lines_.size()));
}

const routines::AssocLine* frmMIRoutine::LineAt(long row) const {
  // Testing the lower bound first keeps a negative row from turning into a huge number in the
  // cast. The pointer goes into lines_ and is good only until lines_ is next resized or erased
  // from.
  return row >= 1 && static_cast<size_t>(row) <= lines_.size() ? &lines_[row - 1] : nullptr;
}

// Checks the type, the item and then the chosen side, and puts the focus on the first field found
// blank. Defaults are written only once nothing mandatory is missing. The times are not checked;
// the callers set blank ones to 0.
bool frmMIRoutine::FieldsComplete() {
  if (Blank(Combo4.Text())) {
    Step(p_, [&] { Combo4.SetFocus(); });
    return false;
  }
  if (Blank(Combo10.Text())) {
    Step(p_, [&] { Combo10.SetFocus(); });
    return false;
  }
  if (Option4.Value()) {
    if (Blank(Combo6.Text()) && Blank(Combo7.Text())) {
      Step(p_, [&] { Combo6.SetFocus(); });
      return false;
    }
    if (Blank(Combo5.Text())) Combo5.SetText("NONE");
    // With only a class or only an employee, a blank quantity becomes 1; with both chosen it is
    // left as it is.
    if (Blank(Text7.Text()) && (Blank(Combo6.Text()) || Blank(Combo7.Text()))) Text7.SetText("1");
  } else {
    if (Blank(Combo8.Text())) {
      Step(p_, [&] { Combo8.SetFocus(); });
      return false;
    }
    if (Blank(Text2.Text())) Text2.SetText("0.00");
    if (Blank(Combo9.Text())) Combo9.SetText("NONE");
  }
  return true;
}

// Two associations are the same when type, item key and side agree; class, employee, contractor
// and cost centre are not compared. P-10 in-house for one class blocks P-10 in-house for another,
// but not P-10 as contracted work. A skipRow of 0 skips nothing, since rows start at 1.
bool frmMIRoutine::AssocExists(long skipRow) {
  const std::string type = Combo4.Text();
  const std::string key = MIRoutineKeyOf(Combo10.Text());
  const bool contracted = !Option4.Value();
  const long count = static_cast<long>(vb::Val(Label51.Caption()));
  for (long r = 1; r <= count; ++r) {
    const routines::AssocLine* line = LineAt(r);
    if (r == skipRow || !line) continue;
    if (Flx1.TextMatrix(r, 1) == type && MIRoutineKeyOf(Flx1.TextMatrix(r, 2)) == key &&
        line->contracted == contracted)
      return true;
  }
  return false;
}

// Update rewrites the selected row; Add fills the blank last row and then appends a new one, so
// the grid keeps its shape. Callers run FieldsComplete and AssocExists first.
void frmMIRoutine::WriteAssocRow(bool inPlace) {
  const long row = inPlace ? Flx1.Row() : Flx1.Rows() - 1;
  Flx1.SetTextMatrix(row, 0, std::to_string(row));
  Flx1.SetTextMatrix(row, 1, Combo4.Text());
  Flx1.SetTextMatrix(row, 2, Combo10.Text());
  // 2 hours and 5 minutes become 5 + 2 * 60 = 125; only this total is kept, and Flx1_SelChange
  // divides it into hours and minutes again.
  const long total = static_cast<long>(vb::Val(Text10.Text()) + vb::Val(Text9.Text()) * 60);
  // A fresh line instead of the old one changed, so a row switched from in-house to contracted
  // keeps no class or employee.
  routines::AssocLine l;
  l.type = Combo4.Text();
  l.item = MIRoutineKeyOf(Combo10.Text());
  l.contracted = !Option4.Value();
  if (l.contracted) {
    l.contractor = vb::Trim(Combo8.Text());
    l.rateHR = vb::Trim(Text2.Text());
    l.conCostC = vb::Trim(Combo9.Text());
  } else {
    l.cls = vb::Trim(Combo6.Text());
    l.assignTo = vb::Trim(Combo7.Text());
    l.ihCostC = vb::Trim(Combo5.Text());
    l.staffQty = vb::Trim(Text7.Text());
  }
  l.estTime = std::to_string(total);
  Flx1.SetTextMatrix(row, 3, ResponsibilityText(l));
  Flx1.SetTextMatrix(row, 4, std::to_string(total) + (total == 1 ? " MINUTE" : " MINUTES"));
  // On Add with 3 associations the blank row is 4 while lines_ holds 3, so it grows before the
  // store at index 3. On Update the size stays.
  if (static_cast<size_t>(row) > lines_.size()) lines_.resize(static_cast<size_t>(row));
  lines_[static_cast<size_t>(row) - 1] = std::move(l);
  Flx1.SetTextMatrix(row, 5, "NO");
  if (!inPlace) {
    Flx1.AddItem("");
    Flx1.SetRow(row);
  }
  Flx1.SetCol(0);
  Flx1.SetColSel(5);
  Label51.SetCaption(std::to_string(Flx1.Rows() - 2));
}

void frmMIRoutine::Command1_Click() {
  if (!FieldsComplete()) return;
  if (AssocExists(0)) {
    Step(p_, [&] {
      p_.Driver().MsgBox("There is already an association with this item, item type, and "
                         "responsibility.",
                         ui::vbOKOnly | ui::vbCritical, "Association Exists");
    });
    return;
  }
  if (Blank(Text9.Text())) Text9.SetText("0");
  if (Blank(Text10.Text())) Text10.SetText("0");
  WriteAssocRow(false);
  Step(p_, [&] { Combo10.SetFocus(); });
}

void frmMIRoutine::Command6_Click() {
  const std::string number = Flx1.TextMatrix(Flx1.Row(), 0);
  // An empty number means the blank last row and "#" the header; neither holds an association to
  // update.
  if (number.empty() || number == "#") return;
  if (!FieldsComplete()) return;
  if (Blank(Text9.Text())) Text9.SetText("0");
  if (Blank(Text10.Text())) Text10.SetText("0");
  // The row's own number is skipped, otherwise changing only its estimate or class would find the
  // row itself and be refused.
  if (AssocExists(Flx1.Row())) {
    Step(p_, [&] {
      p_.Driver().MsgBox("There is already an association with this item, item type, and "
                         "responsibility.",
                         ui::vbOKOnly | ui::vbCritical, "Association Exists");
    });
    return;
  }
  WriteAssocRow(true);
  Step(p_, [&] { Combo10.SetFocus(); });
}

void frmMIRoutine::Command3_Click() {
  const long row = Flx1.Row();
  // The blank last row has no number and is not removed, which keeps the row arithmetic intact.
  if (Flx1.Rows() <= 1 || Flx1.TextMatrix(row, 0).empty()) return;
  Flx1.SetVisible(false);
  Flx1.RemoveItem(row);
  // Row and line have to go together; a line left behind would give each later row its neighbour's
  // fields.
  if (LineAt(row)) lines_.erase(lines_.begin() + (row - 1));
  for (long r = 1; r < Flx1.Rows() - 1; ++r) Flx1.SetTextMatrix(r, 0, std::to_string(r));
  // With 3 associations, removing row 3 leaves 4 rows and min(3, 3) selects the blank one;
  // removing row 1 selects the association that moved up.
  Flx1.SetRow(std::min(row, Flx1.Rows() - 1));
  Flx1.SetCol(1);
  Flx1.SetColSel(5);
  Label51.SetCaption(std::to_string(Flx1.Rows() - 2));
  Flx1.SetVisible(true);
}

void frmMIRoutine::Command4_Click() {
  const long count = static_cast<long>(vb::Val(Label51.Caption()));
  // Gathers the lines of the numbered rows only, so the blank row is not handed over; with no
  // associations an empty list is passed.
  std::vector<routines::AssocLine> lines;
  for (long row = 1; row <= count; ++row)
    if (const routines::AssocLine* line = LineAt(row)) lines.push_back(*line);
  p_.Form<frmAddRoutine>().SetAssociations(std::move(lines));
  Step(p_, [&] { ui::Unload(*this); });
}

// The reverse of WriteAssocRow: brings the selected row back into the fields for Update. The
// header and the blank row return before any field is touched.
void frmMIRoutine::Flx1_SelChange() {
  const long row = Flx1.Row();
  if (Flx1.TextMatrix(row, 0).empty() || row < 1) return;
  // The type goes first because Combo4_Click empties and refills the item list, so an item set
  // earlier could be lost.
  Step(p_, [&] { Combo4.SetText(Flx1.TextMatrix(row, 1)); });
  Step(p_, [&] { Combo10.SetText(Flx1.TextMatrix(row, 2)); });
  const long total = static_cast<long>(vb::Val(MinutesOf(Flx1.TextMatrix(row, 4))));
  Text9.SetText(std::to_string(total / 60));
  Text10.SetText(std::to_string(total % 60));
  auto setIf = [&](ui::ComboBox& c, const std::string& v) {
    if (!v.empty()) Step(p_, [&] { c.SetText(v); });
  };
  if (const routines::AssocLine* l = LineAt(row); l && !l->contracted) {
    Option4.SetValue(true);
    setIf(Combo6, l->cls);
    setIf(Combo7, l->assignTo);
    setIf(Combo5, l->ihCostC);
    Text7.SetText(l->staffQty);
  } else if (l) {
    Option3.SetValue(true);
    setIf(Combo8, l->contractor);
    Text2.SetText(l->rateHR);
    setIf(Combo9, l->conCostC);
  }
  ShowAssocPicture(Flx1.TextMatrix(row, 1), Flx1.TextMatrix(row, 2));
}

void frmMIRoutine::Combo4_Click() {
  core::Program& p = p_;
  const std::string type = Combo4.Text();
  // The folder is a pointer to a member of core::Program, so the table can be static while the
  // current value is read through p.*s.folder. A blank folder opens no database and leaves the
  // list empty.
  struct Source {
    const char* type;
    std::string core::Program::*folder;
    const char* file;
    const char* sql;
    const char* first;
    const char* second;
  } static const kSources[] = {
      {"EQUIPMENT", &core::Program::EquipDLOC, core::kEquipDb,
       "SELECT e_ID, e_Desc from Equip where trim(e_DateRetired)=''", "e_ID", "e_Desc"},
      {"CONTACT", &core::Program::ContactDLOC, core::kContactDb, "SELECT * from Listing",
       "Company_Name", nullptr},
      {"INVENTORY", &core::Program::InvDLOC, core::kInvDb, "Select Item, Desc from qItems", "Item",
       "Desc"},
  };
  core::Retry(p, kItems, [&] {
    Combo10.Clear();
    for (const Source& s : kSources) {
      if (type != s.type || Blank(p.*s.folder)) continue;
      jet::Database db = p.OpenFile(p.*s.folder, s.file);
      for (jet::Recordset rs = db.OpenRecordset(s.sql); !rs.Eof(); rs.MoveNext()) {
        std::string entry = core::FieldText(rs.Value(s.first));
        if (s.second) entry += " : " + core::FieldText(rs.Value(s.second));
        Combo10.AddItem(vb::UCase(vb::Trim(entry)));
      }
    }
  });
}

void frmMIRoutine::ShowAssocPicture(const std::string& type, const std::string& item) {
  if (Blank(type) || Blank(item)) return;
  core::Program& p = p_;
  const std::string key = MIRoutineKeyOf(item);
  struct Source {
    const char* type;
    std::string core::Program::*folder;
    const char* file;
    const char* sql;
    const char* field;
    const char* code;
  } static const kSources[] = {
      {"CONTACT", &core::Program::ContactDLOC, core::kContactDb,
       "Select Logo_Path from Listing where Company_Name = ?", "Logo_Path", "PV209"},
      {"INVENTORY", &core::Program::InvDLOC, core::kInvDb,
       "Select ImagePath from qItems where Item = ?", "ImagePath", "PV210"},
      {"EQUIPMENT", &core::Program::EquipDLOC, core::kEquipDb,
       "Select Image from Equip where e_ID = ?", "Image", "PV211"},
  };
  for (const Source& s : kSources) {
    if (type != s.type || Blank(p.*s.folder)) continue;
    Step(p, [&] {
      jet::Database db = p.OpenFile(p.*s.folder, s.file);
      // The bare key is bound to the "?" of the query; the cell text with its description would
      // not match the stored key, and an apostrophe in a name needs no doubling.
      jet::Recordset rs = db.OpenRecordset(s.sql, {key});
      if (rs.Eof()) {
        // Without a record the "no picture" image is shown and BigPicPath is cleared, so the path
        // of an earlier item does not stay in the shared state.
        Image1.SetPicture(Image3.GetPicture());
        p.Get<core::PictureZoom>().BigPicPath.clear();
        if (!p.Get<core::OptionStore>().IsChecked(core::kBoxIgnoreMissingImages)) {
          p.Driver().MsgBox("Could not retrieve data from database.", ui::vbOKOnly | ui::vbCritical,
                            std::string(s.code) + " : Retrieval Failure");
        }
        return;
      }
      core::ShowItemPicture(p, Image1, core::FieldText(rs.Value(s.field)), Image3.GetPicture(),
                            Image4.GetPicture());
    });
    return;
  }
}

routines::Assignment frmMIRoutine::Assign() {
  return routines::Assignment::Of(p_, *this, kMIRoutineAssignmentCodes);
}

void frmMIRoutine::Combo6_Click() {
  Assign().ClassChosen();
}

void frmMIRoutine::Combo7_Click() {
  Assign().AssigneeChosen();
}

// The add-in test comes before the item test, so a missing add-in is reported even with no item
// chosen. It reads the CLOC members while the item list reads the DLOC ones, so a type can list
// its items and still get this message.
void frmMIRoutine::Command5_Click() {
  // Tells the two ways into the contact details apart: 0 from the item field, 1 from the
  // contractor field in Command12_Click. Set before the details are shown.
  p_.Get<core::ItemLinks>().ContactSource = 0;
  struct AddIn {
    const char* type;
    std::string core::Program::*folder;
    const char* text;
    void (*details)(core::Program&);
  } static const kAddIns[] = {
      {"INVENTORY", &core::Program::InvCLOC,
       "To assign an Inventory item, you must have\r\nthe TARVENCE add-in installed.",
       core::ShowInvDetails},
      {"CONTACT", &core::Program::ContactCLOC,
       "To assign a Contact item, you must have\r\nthe DASTREL add-in installed.",
       core::ShowContactDetails},
      {"EQUIPMENT", &core::Program::EquipCLOC,
       "To assign an Equipment item, you must have\r\nthe QUENMAR add-in installed.",
       core::ShowEquipDetails},
  };
  for (const AddIn& a : kAddIns) {
    if (Combo4.Text() != a.type) continue;
    if (Blank(p_.*a.folder)) {
      Step(p_, [&] { p_.Driver().MsgBox(a.text, ui::vbOKOnly | ui::vbCritical, "Missing Add-In"); });
      return;
    }
    if (!Blank(Combo10.Text())) Step(p_, [&] { a.details(p_); });
    return;
  }
}

void frmMIRoutine::Command12_Click() {
  p_.Get<core::ItemLinks>().ContactSource = 1;
  if (!Blank(Combo8.Text())) Step(p_, [&] { core::ShowContactDetails(p_); });
}
