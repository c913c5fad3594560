// The parts editor: its design, the callers' layouts, the item lookup,
// adding, removing and editing lines, and the write-back into the arrays.
#include "workorders/frmTools.h"

#include <algorithm>
#include <string>
#include <vector>

#include "core/entry_keys.h"
#include "core/failure.h"
#include "core/frmMain.h"
#include "core/helpers.h"
#include "core/itemlinks.h"
#include "core/lookups.h"
#include "core/pickers.h"
#include "core/program.h"
#include "jet/database.h"
#include "ui/design.h"
#include "ui/driver.h"
#include "vb/format.h"
#include "vb/strings.h"
#include "workorders/frmSearchInv.h"
#include "workorders/frmToolsEdit.h"
#include "workorders/woparts.h"

namespace {

using ui::kNavy;

using vb::Blank;

// Two decimals at least and three at most: 2.5 gives "2.50", 1.23456 gives "1.235". The grid holds
// texts, so whatever is rounded away here is gone when OK reads the line back.
std::string Quantity(double value) {
  return vb::Format(vb::Variant(value), "#####0.00#");
}

// Up to seven decimals, so that a small unit cost keeps its value as grid text: 3 gives "3.00",
// 0.00125 gives "0.00125".
std::string Amount(double value) {
  return vb::Format(vb::Variant(value), "#####0.00#####");
}

// The item number of a list entry "ITEM : description".
std::string ItemNumber(const std::string& entry) {
  // Only the first colon separates, so a colon in the description does no harm: "AB-1 : BOLT: M8"
  // gives "AB-1". An entry without a colon is returned whole, trimmed.
  const size_t colon = entry.find(':');
  return vb::Trim(colon == std::string::npos ? entry : entry.substr(0, colon));
}

}  // namespace

// clang-format off
frmTools::frmTools(core::Program& p) : Form(p.Driver(), "frmTools"), p_(p) {
  SetCaption("Tools & Parts");
  SetBorderStyle(ui::vbFixedDialog);
  SetStartUpPosition(ui::vbStartUpScreen);
  SetMinButton(false);
  SetMaxButton(false);
  SetShowInTaskbar(false);
  Move(0, 0, 9180, 8160);
  // The constructor only places and wires the controls. Pictures wait for Form_Load, and the
  // caller's layout for Open.
  Design();
  BindHandlers();
  BindKeys();
}

// Positions after In() count from that container's corner, not the window's. The two entry panels
// stand side by side: Picture3 ends at 120 + 4350 = 4470 and Picture6 begins at 4590. Open moves
// some of these controls, so its numbers depend on the ones here.
void frmTools::Design() {
  d(Picture7).Border(0).At(0, 0, 9180, 960);
  // In a caption "&&" shows one ampersand, while a single one marks the access key. The two add
  // buttons therefore read "&Add" and "A&dd", to answer to different keys.
  d(Label1).In(Picture7).Caption("TOOLS && PARTS").Clear().Bold().Size(10).At(240, 360, 4000, 285);
  d(Picture4).In(Picture7).Border(0).At(6900, 60, 1920, 840);
  d(Picture2).In(Picture4).Border(0).At(0, 0, 1920, 840);

  d(Picture3).Border(1).At(120, 1080, 4350, 2280);
  d(Picture16).In(Picture3).Border(0).At(0, 0, 4350, 300);
  d(Label2).In(Picture16).Caption("INVENTORIED ITEMS").Clear().Bold().Fore(kNavy)
      .At(90, 45, 4000, 225);
  d(Label5).In(Picture3).Caption("Item:").Clear().At(90, 420, 600, 255);
  d(Combo1).In(Picture3).Style(2).Tip("Select an active item.").At(720, 390, 3060, 315);
  d(cmdSearch).In(Picture3).Caption("...").Tip("Search inventory.").At(3840, 390, 420, 315);
  d(Label6).In(Picture3).Caption("Quantity:").Clear().At(90, 840, 800, 255);
  d(Text1).In(Picture3).Align(ui::vbRightJustify)
      .Tip("Enter quantity of item required for this task.").At(960, 810, 1080, 315);
  Text1.SetMaxLength(9);
  d(Command10).In(Picture3).Caption("&Add").Tip("Click to add selected item to requirements.")
      .At(3180, 780, 1080, 375);
  d(Picture5).In(Picture3).Border(0).At(90, 1260, 4170, 900);
  d(Label11).In(Picture5).Caption("Item Type:").Clear().At(90, 120, 1000, 255);
  d(Label3).In(Picture5).Clear().Bold().At(1140, 120, 2940, 255);
  d(Label12).In(Picture5).Caption("Std. Cost:").Clear().At(90, 480, 1000, 255);
  d(Label4).In(Picture5).Clear().Bold().At(1140, 480, 2940, 255);

  d(Picture6).Border(1).At(4590, 1080, 4350, 2280);
  d(Picture8).In(Picture6).Border(0).At(0, 0, 4350, 300);
  d(Label7).In(Picture8).Caption("NON-INVENTORIED ITEMS").Clear().Bold().Fore(kNavy)
      .At(90, 45, 4000, 225);
  d(Label13).In(Picture6).Caption("Item:").Clear().At(90, 420, 1200, 255);
  d(txtItem).In(Picture6).Tip("Enter the description of the item.").At(1320, 390, 2940, 315);
  txtItem.SetMaxLength(70);
  d(Label14).In(Picture6).Caption("Quantity:").Clear().At(90, 840, 1200, 255);
  d(txtQty).In(Picture6).Align(ui::vbRightJustify).Tip("Enter the quantity of the item.")
      .At(1320, 810, 1080, 315);
  txtQty.SetMaxLength(9);
  d(Label15).In(Picture6).Caption("Cost per Unit:").Clear().At(90, 1260, 1200, 255);
  d(txtCost).In(Picture6).Align(ui::vbRightJustify).Tip("Enter the cost of the item.")
      .At(1320, 1230, 1080, 315);
  txtCost.SetMaxLength(10);
  d(cmdNonInv).In(Picture6).Caption("A&dd")
      .Tip("Click to add non-inventoried item to requirements.").At(3180, 1200, 1080, 375);

  d(Label10).Caption("Assigned Tools && Parts:").Clear().Bold().At(120, 3480, 8000, 255);
  d(Picture1).Border(0).At(120, 3720, 8820, 2820);
  d(Flx1).In(Picture1).At(0, 0, 8820, 2820);
  Flx1.SetSelectionMode(1);
  d(Label17).Caption("Note: Material costs may change depending on the cost of inventoried items "
                     "being consumed.").Clear().At(120, 6600, 7500, 255);
  d(Label18).Caption("Records:").Clear().Align(ui::vbRightJustify).At(7560, 6600, 900, 255);
  d(Label19).Caption("0").Clear().Bold().Tip("Displays the number of tools & parts records.")
      .At(8520, 6600, 420, 255);

  d(Command8).Caption("&Remove").Tip("Delete the selected tool/part.").At(90, 7020, 1080, 375);
  d(Command3).Caption("De&tails").Tip("Click for details about the selected inventoried item.")
      .At(1260, 7020, 1080, 375);
  d(Command1).Caption("&OK").Tip("Click to save tools & parts.").At(6660, 7020, 1080, 375);
  d(Command2).Caption("&Close").Tip("Click to close the tools & parts window.")
      .At(7860, 7020, 1080, 375);
}
// clang-format on

void frmTools::BindHandlers() {
  Load = [this] { Form_Load(); };
  Activate = [this] { Form_Activate(); };
  // Form_Unload leaves the cancel flag alone, so it never keeps the window open; its work is
  // putting PartCount back.
  Unload = [this](bool& cancel) { Form_Unload(cancel); };
  Combo1.Click = [this] { Combo1_Click(); };
  cmdSearch.Click = [this] { cmdSearch_Click(); };
  Command10.Click = [this] { Command10_Click(); };
  cmdNonInv.Click = [this] { cmdNonInv_Click(); };
  Command8.Click = [this] { Command8_Click(); };
  Command3.Click = [this] { Command3_Click(); };
  Command1.Click = [this] { Command1_Click(); };
  Command2.Click = [this] { Command2_Click(); };
  Flx1.Click = [this] { Flx1_Click(); };
  Flx1.DblClick = [this] { Flx1_DblClick(); };
}

// Enter walks through each panel and ends in its add: Combo1 to Text1 to Command10_Click, and
// txtItem to txtQty to txtCost to cmdNonInv_Click.
void frmTools::BindKeys() {
  for (ui::TextBox* box : {&Text1, &txtItem, &txtQty, &txtCost}) core::SelectOnFocus(*box);
  for (ui::TextBox* box : {&Text1, &txtQty, &txtCost}) core::DecimalKeys(*box);
  core::NameKeys(txtItem);
  auto focus = [this](ui::Control& c) { core::Guard(p_, [&] { c.SetFocus(); }); };
  core::OnEnter(Text1, [this] {
    // The handler is called directly, not through the button, so the button's state has to be
    // tested here. Without that, Enter would add lines for a caller who opened the editor with
    // canEdit off.
    if (Command10.Enabled()) Command10_Click();
  });
  core::OnEnter(txtCost, [this] {
    if (cmdNonInv.Enabled()) cmdNonInv_Click();
  });
  core::OnEnter(txtItem, [this, focus] { focus(txtQty); });
  core::OnEnter(txtQty, [this, focus] { focus(txtCost); });
  Combo1.KeyDown = [this, focus](int& key, int) {
    if (key == ui::vbKeyReturn) focus(Text1);
    if (key == ui::vbKeyF2) cmdSearch_Click();
  };
  Flx1.KeyDown = [this](int& key, int) {
    // Both tests are needed: the read-only layout hides Command8 without disabling it, and canEdit
    // off disables it without hiding it.
    if (key == ui::vbKeyDelete && Command8.Visible() && Command8.Enabled()) Command8_Click();
  };
}

void frmTools::Form_Load() {
  core::Guard(p_, [&] {
    const ui::Picture fade = core::FadePicture(p_);
    for (ui::PictureBox* box : {&Picture7, &Picture16, &Picture8}) box->SetPicture(fade);
  });
  core::Guard(p_, [&] {
    // When the main window is not loaded the pointer is null and Picture5 simply keeps its plain
    // background.
    if (const frmMain* m = p_.IfLoaded<frmMain>()) Picture5.SetPicture(m->Picture15.GetPicture());
  });
  core::Guard(p_, [&] { Combo1.SetDropHeight(390); });
  core::Guard(p_, [&] { core::SetDropWidth(Combo1, 480); });
  core::Guard(p_, [&] {
    // 12 twips per pixel means 120 dots per inch (1440 / 12). The logo box then goes to 9180 - 200
    // - 1920 = 7060 from the left and 360 from the top, instead of the designed 6900 and 60.
    if (p_.Driver().TwipsPerPixelX() == 12)
      Picture4.Move(Picture7.Width() - 200 - Picture4.Width(), 360);
  });
  core::Guard(p_, [&] { core::ShowLogoIn(p_, Picture2); });
}

void frmTools::Form_Activate() {
  // Only the first activation counts, because the window can be activated again later, for example
  // after a dialog. With 3 lines at opening and 2 added since, a second pass would record 5, and
  // closing without OK would leave PartCount at 5.
  if (activated_) return;
  activated_ = true;
  countAtActivation_ = std::to_string(p_.Get<workorders::PartArrays>().PartCount);
  if (opening_.focusClose) core::Guard(p_, [&] { Command2.SetFocus(); });
}

// However the window closes without OK (its close button, the window's own
// close box), the lines stay as the caller prepared them.
void frmTools::Form_Unload(bool&) {
  // After OK the arrays and their count belong together and must stay. Before the first activation
  // no count has been recorded, and the initial "0" would make the caller's lines disappear.
  if (written_ || !activated_) return;
  // Putting the count back is enough: adding, removing and editing lines change the grid but not
  // the array texts, which only Command1_Click rewrites.
  p_.Get<workorders::PartArrays>().PartCount = static_cast<int16_t>(vb::Val(countAtActivation_));
}

void frmTools::Open(const workorders::ToolsOpening& opening) {
  // Kept for later: Form_Activate reads focusClose, and Command1_Click reads saveOrder.
  opening_ = opening;
  if (opening.readOnly) {
    // Hiding Command1 also changes what a double click does: Flx1_DblClick then shows details
    // instead of editing. In this layout canEdit is not looked at.
    for (ui::Control* c : std::initializer_list<ui::Control*>{&Picture3, &Picture6, &Command1,
                                                              &Command8, &Command10, &cmdNonInv})
      core::Guard(p_, [&] { c->SetVisible(false); });
    // Details takes the place of the hidden Remove button, which was designed at 90.
    core::Guard(p_, [&] { Command3.SetLeft(90); });
    core::Guard(p_, [&] { Label10.SetTop(1080); });
    // The grid's box grows upwards over the space of the hidden panels while its lower edge stays
    // put: 3720 + 2820 and 1305 + 5235 are both 6540, just above the note at 6600.
    core::Guard(p_, [&] { Picture1.Move(Picture1.Left(), 1305, Picture1.Width(), 5235); });
    // Uses the new height of Picture1, so it has to follow the move above: 5235 - 25 = 5210.
    core::Guard(p_, [&] { Flx1.Move(-25, -25, Flx1.Width(), Picture1.Height() - 25); });
  } else {
    // Without the right to save, the panels stay visible but nothing can be added, removed or
    // confirmed; details and close remain usable.
    for (ui::CommandButton* b : {&Command1, &Command10, &Command8, &cmdNonInv})
      core::Guard(p_, [&] { b->SetEnabled(opening.canEdit); });
  }
  if (opening.consumedCaptions) {
    core::Guard(p_, [&] {
      Label17.SetCaption("Note: Displayed costs are actual costs used to consume this work order.");
      Label10.SetCaption(
          "Consumed parts: (Multiple entries of same inventoried part && cost represents "
          "multiple receipts.)");
    });
  }
}

// Highlights one line across its five columns: 0 "YES" or "NO" for inventoried, 1 item, 2
// quantity, 3 unit cost, 4 extended cost. ColSel comes last, since it stretches the selection from
// the cell that Row and Col have set.
void frmTools::SelectLine(long row) {
  core::Guard(p_, [&] {
    Flx1.SetRow(row);
    Flx1.SetCol(0);
    Flx1.SetColSel(4);
  });
}

void frmTools::ShowCount() {
  // The grid has two rows that are no lines, the header and the empty last row: 5 rows show as
  // "3".
  core::Guard(p_, [&] { Label19.SetCaption(std::to_string(Flx1.Rows() - 2)); });
}

// --- The item lookup ---

void frmTools::Combo1_Click() {
  static constexpr core::Failure kLookupFail{"PV133", "Retrieval Failure",
                                             "Could not retrieve data from database."};
  // A failed lookup leaves nothing of the item chosen before.
  core::Guard(p_, [&] {
    Label3.SetCaption("");
    Label4.SetCaption("");
  });
  // Reset before the early return and the lookup, so that a blank choice or a failed lookup cannot
  // lend the previous item's cost to the next line; Command10_Click would then use 0.
  stdCost_ = 0;
  if (Blank(Combo1.Text())) return;
  const std::string item = vb::UCase(ItemNumber(Combo1.Text()));
  core::Retry(p_, kLookupFail, [&] {
    jet::Database db = p_.OpenFile(p_.InvDLOC, core::kInvDb);
    // The item number travels as a parameter, so a quote character in it cannot break the
    // statement.
    jet::Recordset rs = db.OpenRecordset("Select * from qItems where item = ?", {item});
    Label3.SetCaption(vb::Trim(core::FieldText(rs.Value("ItemType"))));
    const double cost = vb::Val(core::FieldText(rs.Value("Cost")));
    const std::string unit = vb::Trim(core::FieldText(rs.Value("UnitofMeasure")));
    const std::string currency = vb::Trim(core::FieldText(rs.Value("Currency")));
    // A cost of 2.5 in USD per EA reads "2.50 USD / EA"; without a unit of measure it is "2.50
    // USD".
    Label4.SetCaption(vb::Trim(Amount(cost)) + " " +
                      (unit.empty() ? currency : currency + " / " + unit));
    // Assigned last, after every field has been read, so a lookup that fails halfway leaves the
    // cost at 0.
    stdCost_ = cost;
  });
}

void frmTools::cmdSearch_Click() {
  core::Guard(p_, [&] {
    frmSearchInv& s = p_.Form<frmSearchInv>();
    // Picture and list pointer have to be set before Show, because a modal Show returns only after
    // the search window has closed.
    s.Picture1.SetPicture(Picture2.GetPicture());
    s.editorItemList = &Combo1;
    s.Show(ui::vbModal);
  });
}

// --- Adding and removing lines ---

void frmTools::Command10_Click() {
  // Adds the chosen item as a new line, or offers to change the quantity of the line that already
  // has it. Grid and PartCount move together, the arrays wait for OK.
  workorders::PartArrays& a = p_.Get<workorders::PartArrays>();
  ui::Driver& drv = p_.Driver();
  SelectLine(Flx1.Row());
  if (Blank(Combo1.Text())) {
    core::Guard(p_, [&] { Combo1.SetFocus(); });
    return;
  }
  // Only a negative quantity is turned away. A blank box counts as 0, and the line is added with
  // "0.00".
  if (vb::Val(Text1.Text()) < 0) {
    core::Guard(p_, [&] {
      Text1.SetText("");
      Text1.SetFocus();
    });
    return;
  }
  const double qty = vb::Val(Text1.Text());
  // Lines start at row 1, so 0 can stand for "not found". The whole entry text is compared, not
  // just the item number, and the search stops at the first match.
  long found = 0;
  for (long r = 1; r <= a.PartCount && !found; ++r)
    if (Flx1.TextMatrix(r, 1) == Combo1.Text()) found = r;
  if (!found) {
    core::Guard(p_, [&] {
      // The grid always has PartCount + 2 rows, so the new line goes into the empty last row and
      // the added row becomes the new empty one. With 3 lines: PartCount becomes 4, the rows go
      // from 5 to 6, row 4 is filled and row 5 is empty.
      ++a.PartCount;
      Flx1.SetRows(Flx1.Rows() + 1);
      const long row = a.PartCount;
      Flx1.SetTextMatrix(row, 0, "YES");
      Flx1.SetTextMatrix(row, 1, Combo1.Text());
      Flx1.SetTextMatrix(row, 2, Quantity(qty));
      Flx1.SetTextMatrix(row, 3, Amount(stdCost_));
      // Multiplied from the numbers, not from the rounded texts beside it: 3 at 1.25 gives "3.75".
      Flx1.SetTextMatrix(row, 4, Amount(qty * stdCost_));
    });
    core::Guard(p_, [&] { Text1.SetText(""); });
    SelectLine(a.PartCount);
    ShowCount();
    core::Guard(p_, [&] { Combo1.SetFocus(); });
    return;
  }
  SelectLine(found);
  // Starts as No, which is also the box's default button, so an existing line is overwritten only
  // on an explicit Yes.
  int answer = ui::vbNo;
  core::Guard(p_, [&] {
    answer = drv.MsgBox(
        "This item has already been added to the listing.\r\nWould you like to update the record "
        "to the new quantity?",
        ui::vbYesNo | ui::vbQuestion | ui::vbDefaultButton2, "Duplicate Entry");
  });
  if (answer != ui::vbYes) return;
  // The line keeps its unit cost; its extended cost follows the item's
  // standard cost.
  core::Guard(p_, [&] {
    Flx1.SetTextMatrix(found, 2, Quantity(qty));
    Flx1.SetTextMatrix(found, 4, Amount(qty * stdCost_));
  });
}

void frmTools::cmdNonInv_Click() {
  workorders::PartArrays& a = p_.Get<workorders::PartArrays>();
  ui::Driver& drv = p_.Driver();
  // Puts the focus on the box that needs input. The tests run in the order of the boxes, so the
  // first one lacking a value gets it.
  auto refuse = [&](ui::TextBox& box) { core::Guard(p_, [&] { box.SetFocus(); }); };
  if (Blank(txtItem.Text())) return refuse(txtItem);
  // A blank quantity reads as 0 and is refused with it. The cost is tested only for being blank,
  // so a typed 0 is accepted for an item that costs nothing.
  if (vb::Val(txtQty.Text()) == 0) return refuse(txtQty);
  if (Blank(txtCost.Text())) return refuse(txtCost);
  const std::string item = vb::Trim(txtItem.Text());
  for (long r = 1; r <= a.PartCount; ++r) {
    if (vb::Trim(Flx1.TextMatrix(r, 1)) != item || Flx1.TextMatrix(r, 0) != "NO") continue;
    SelectLine(r);
    // Unlike in Command10_Click, Yes here adds another line and overwrites nothing. The loop goes
    // on after a Yes, so each further match asks again; a single No leaves grid and entry boxes as
    // they are.
    int answer = ui::vbYes;
    core::Guard(p_, [&] {
      answer = drv.MsgBox(
          "This item has already exists in the listing.\r\nWould you like add it anyways?",
          ui::vbYesNo | ui::vbQuestion, "Duplicate Entry");
    });
    if (answer != ui::vbYes) return;
  }
  const double qty = vb::Val(txtQty.Text());
  const double cost = vb::Val(txtCost.Text());
  core::Guard(p_, [&] {
    // The same row arithmetic as in Command10_Click: the empty last row takes the line and a new
    // empty row follows it. The unit cost is the typed one, since there is no standard cost to
    // look up.
    ++a.PartCount;
    Flx1.SetRows(Flx1.Rows() + 1);
    const long row = a.PartCount;
    Flx1.SetTextMatrix(row, 0, "NO");
    Flx1.SetTextMatrix(row, 1, vb::UCase(item));
    Flx1.SetTextMatrix(row, 2, Quantity(qty));
    Flx1.SetTextMatrix(row, 3, Amount(cost));
    Flx1.SetTextMatrix(row, 4, Amount(qty * cost));
  });
  for (ui::TextBox* box : {&txtItem, &txtQty, &txtCost}) core::Guard(p_, [&] { box->SetText(""); });
  SelectLine(a.PartCount);
  ShowCount();
  core::Guard(p_, [&] { txtItem.SetFocus(); });
}

void frmTools::Command8_Click() {
  workorders::PartArrays& a = p_.Get<workorders::PartArrays>();
  const long row = Flx1.Row();
  // Row 0 is the header. The current cell is tested first, then column 0, which is blank only
  // where no line stands.
  if (row < 1 || Blank(Flx1.Text())) return;
  core::Guard(p_, [&] { Flx1.SetCol(0); });
  // The empty row after the last line is never removed.
  if (Blank(Flx1.TextMatrix(row, 0)) || a.PartCount <= 0) return;
  // The row and the count have to drop together, or the next added line would land in the wrong
  // row. The arrays still hold the removed line until OK rebuilds them.
  core::Guard(p_, [&] { Flx1.RemoveItem(row); });
  --a.PartCount;
  SelectLine(Flx1.Row());
  ShowCount();
}

// --- Details, editing, tooltip ---

void frmTools::Command3_Click() {
  ui::Driver& drv = p_.Driver();
  // Column 0 tells what the row is: blank for the empty last row, "Inv." for the header, "NO" for
  // a free item. Those are answered with a message, and only the rest goes on to the details.
  const std::string kind = vb::Trim(Flx1.TextMatrix(Flx1.Row(), 0));
  if (kind.empty() || kind == "Inv.") {
    core::Guard(p_, [&] {
      drv.MsgBox("You must select an item from the item listing before using this function.",
                 ui::vbOKOnly | ui::vbInformation, "No Item Selected");
    });
    return;
  }
  if (kind == "NO") {
    core::Guard(p_, [&] {
      drv.MsgBox("This function can only be used on inventoried items.",
                 ui::vbOKOnly | ui::vbInformation, "No Details Available");
    });
    return;
  }
  core::ShowInvDetails(p_);
}

void frmTools::Flx1_Click() {
  // Shows the full item text of the clicked row, which may be longer than its column is wide.
  core::Guard(p_, [&] { Flx1.SetToolTipText(Flx1.TextMatrix(Flx1.Row(), 1)); });
}

void frmTools::Flx1_DblClick() {
  // OK being usable stands for the right to edit. Read-only hides it and canEdit off disables it;
  // in both cases the double click shows the details.
  if (Command1.Visible() && Command1.Enabled()) {
    EditLine();
  } else if (Command3.Enabled()) {
    Command3_Click();
  }
}

// Neither the header nor the empty row after the last line is a line.
void frmTools::EditLine() {
  const long row = Flx1.Row();
  if (row < 1 || Blank(Flx1.TextMatrix(row, 0))) return;
  core::Guard(p_, [&] {
    frmToolsEdit& e = p_.Form<frmToolsEdit>();
    // The line editor writes straight into this grid at this row. It is modal, so no line can be
    // added or removed here meanwhile and the row number stays right.
    e.grid = &Flx1;
    e.row = row;
    e.Label1.SetCaption(Flx1.TextMatrix(row, 1));
    e.txtQty.SetText(Flx1.TextMatrix(row, 2));
    e.txtCost.SetText(Flx1.TextMatrix(row, 3));
    e.Show(ui::vbModal);
  });
}

// --- OK and close ---

namespace {

// The lines 1 to `count` of the arrays, one text each.
std::vector<std::string> LinesOf(const workorders::PartArrays& a, int count) {
  std::vector<std::string> lines;
  // Lines begin at index 1. A negative count is raised to 0 before the cast, which would otherwise
  // make it a huge number, and the size tests end the list early when an array is shorter than the
  // count.
  for (size_t i = 1; i <= static_cast<size_t>(std::max(count, 0)) && i < a.PartNames.size() &&
                     i < a.PartQtys.size() && i < a.PartCosts.size() && i < a.PartInv.size();
       ++i)
    lines.push_back(a.PartInv[i] + '\t' + a.PartNames[i] + '\t' + a.PartQtys[i] + '\t' +
                    a.PartCosts[i]);
  return lines;
}

}  // namespace

// Rebuilds the arrays from the grid, then either stores them in the open order or reports the
// change to the opener, and closes. The steps depend on their order: the old lines and the count
// must be taken before Clear.
void frmTools::Command1_Click() {
  workorders::PartArrays& a = p_.Get<workorders::PartArrays>();
  // Uses the count from the opening, because PartCount already follows the grid. With 3 lines
  // loaded and one removed, PartCount is 2, but the arrays still hold the 3 old lines to compare
  // with.
  const std::vector<std::string> before = LinesOf(a, static_cast<int>(vb::Val(countAtActivation_)));
  // From here on Form_Unload must not put the old count back over the rebuilt arrays.
  written_ = true;
  // The loop below needs the number of grid lines from before Clear.
  const int16_t count = a.PartCount;
  core::Guard(p_, [&] {
    a.Clear();
    Flx1.SetVisible(false);
  });
  core::Guard(p_, [&] {
    for (long i = 1; i <= count; ++i) {
      // "YES" is stored as "1" and anything else as "0". An inventory line "AB-1 : BOLT" is stored
      // as "AB-1"; the extended cost in column 4 is not written back.
      const bool inventory = Flx1.TextMatrix(i, 0) == "YES";
      const std::string& item = Flx1.TextMatrix(i, 1);
      // Only an inventory line is "ITEM : description"; a free part's text
      // may hold a colon of its own.
      a.Add(inventory ? "1" : "0", inventory ? ItemNumber(item) : vb::Trim(item),
            Flx1.TextMatrix(i, 2), Flx1.TextMatrix(i, 3));
    }
  });
  // The grid has to reappear before saving, since a failed save leaves the window open.
  core::Guard(p_, [&] { Flx1.SetVisible(true); });
  SelectLine(Flx1.Row());
  // The task and request windows keep the lines for their own save: what
  // changed here is unsaved work of theirs.
  if (!opening_.saveOrder && LinesOf(a, a.PartCount) != before) HandChangeToOpener();
  // Lines the order could not take stay on screen.
  if (opening_.saveOrder && !workorders::SaveWOParts(p_)) return;
  core::Guard(p_, [&] { ui::Unload(*this); });
}

void frmTools::Command2_Click() {
  // Nothing is undone here: unloading runs Form_Unload, which restores the count.
  core::Guard(p_, [&] { ui::Unload(*this); });
}

namespace workorders {

void ShowTools(core::Program& p, const ToolsOpening& opening) {
  frmTools& f = p.Form<frmTools>();
  // The layout comes first, because LoadPartsGrid also shows the window modally; set afterwards,
  // it would come only once the user had closed it.
  f.Open(opening);
  LoadPartsGrid(p, PartsEditor{.form = &f,
                               .Combo1 = &f.Combo1,
                               .Flx1 = &f.Flx1,
                               .Label3 = &f.Label3,
                               .Label4 = &f.Label4,
                               .Label19 = &f.Label19,
                               .Picture2 = &f.Picture2});
  // When the grid could not be filled the window never showed: unload it,
  // so the next opening starts from its design again.
  ui::FormSlot<frmTools>& slot = p.Slot<frmTools>();
  // After a normal close the slot is no longer loaded, and nothing is left to do.
  if (slot.Loaded() && !slot.Visible()) slot.Unload();
}

}  // namespace workorders
