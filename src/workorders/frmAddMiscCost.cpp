// The miscellaneous cost dialog of the costs window.
#include "workorders/frmAddMiscCost.h"

#include "core/entry_keys.h"
#include "core/failure.h"
#include "core/pickers.h"
#include "core/program.h"
#include "ui/design.h"
#include "ui/driver.h"
#include "vb/format.h"
#include "vb/strings.h"
#include "workorders/frmCosts.h"

namespace {
using ui::Design;
}

// Lays out the dialog, places the logo and wires the keys. Enter moves from item to quantity to
// cost, and in the cost field it does the same as OK.
frmAddMiscCost::frmAddMiscCost(core::Program& p) : Form(p.Driver(), "frmAddMiscCost"), p_(p) {
  core::DesignDialogFrame(*this, "Add Miscellaneous Cost", 5400, 2955);
  // clang-format off
  Design(Picture1).At(0, 0, 5400, 2955).Picture(core::FadePicture(p));
  Design(Picture2).In(Picture1).At(3720, 120, 1560, 600);
  Design(Label1).In(Picture1).Caption("Item:").Clear().At(240, 840, 1200, 255);
  Design(txtItem).In(Picture1).At(1440, 810, 3720, 285);
  Design(Label2).In(Picture1).Caption("Quantity:").Clear().At(240, 1200, 1200, 255);
  Design(txtQty).In(Picture1).At(1440, 1170, 1200, 285);
  Design(Label4).In(Picture1).Caption("Cost per Unit:").Clear().At(240, 1560, 1200, 255);
  Design(txtCost).In(Picture1).At(1440, 1530, 1200, 285);
  // Hidden store for the index of the entry being edited; -1 stands for a new one. Command4_Click
  // reads it to choose between appending and overwriting.
  Design(Label3).In(Picture1).Caption("-1").Hidden();
  Design(Command4).In(Picture1).Caption("OK").At(2880, 2040, 1080, 390);
  Design(Command2).In(Picture1).Caption("Cancel").At(4080, 2040, 1080, 390);
  // clang-format on
  // The logo box ends as far inside the window's right edge as the fields;
  // with large fonts it moves down and, drawn there, ends above the first.
  core::Guard(p, [&] {
    // There are 1440 twips to an inch, so 12 per pixel means 120 dots per inch, the large font
    // setting; the usual 96 gives 15.
    if (p.Driver().TwipsPerPixelX() == 12) {
      Picture2.Move(Width() - Picture2.Width() - 200, 360);
    } else {
      Picture2.SetLeft(ScaleWidth() - Picture2.Width() - 120);
    }
  });
  core::ShowLogoIn(p, Picture2);
  core::NameKeys(txtItem);
  core::DecimalKeys(txtQty);
  core::DecimalKeys(txtCost);
  for (ui::TextBox* t : {&txtItem, &txtQty, &txtCost}) core::SelectOnFocus(*t);
  core::OnEnter(txtItem, [this] { core::Guard(p_, [&] { txtQty.SetFocus(); }); });
  core::OnEnter(txtQty, [this] { core::Guard(p_, [&] { txtCost.SetFocus(); }); });
  core::OnEnter(txtCost, [this] { Command4_Click(); });
  Command4.Click = [this] { Command4_Click(); };
  Command2.Click = [this] { core::Guard(p_, [&] { ui::Unload(*this); }); };
}

// Checks the fields, then stores the entry in the costs window's lists. A blank item or quantity
// puts the focus back in its field and leaves the dialog open with nothing stored.
void frmAddMiscCost::Command4_Click() {
  const std::string item = vb::UCase(vb::Trim(txtItem.Text()));
  if (item.empty()) {
    core::Guard(p_, [&] { txtItem.SetFocus(); });
    return;
  }
  const std::string qty = txtQty.Text();
  if (vb::Trim(qty).empty()) {
    core::Guard(p_, [&] { txtQty.SetFocus(); });
    return;
  }
  std::string cost = txtCost.Text();
  // A blank cost is allowed and counts as zero, so List5 also gets a figure for it.
  if (vb::Trim(cost).empty()) cost = "0";
  frmCosts& c = p_.Form<frmCosts>();
  // Item "bolts", quantity "3" and cost "2.5" give "BOLTS, Qty. 3 @ 2.50". Just this line shows
  // the rounded cost; List5 keeps "2.5" as typed.
  const std::string line =
      item + ", Qty. " + qty + " @ " + vb::Format(vb::Variant(vb::Val(cost)), "0.00");
  const int index = static_cast<int>(vb::Val(Label3.Caption()));
  core::Guard(p_, [&] {
    // One entry is spread over four lists at the same index: the line to show, the item, the
    // quantity and the cost. They must grow and change together, or an index would pair one
    // entry's text with another's figures.
    if (index < 0) {
      c.List2.AddItem(line);
      c.List3.AddItem(item);
      c.List4.AddItem(qty);
      c.List5.AddItem(cost);
    } else {
      c.List2.SetList(index, line);
      c.List3.SetList(index, item);
      c.List4.SetList(index, qty);
      c.List5.SetList(index, cost);
    }
  });
  // Follows the change to the lists, since totals worked out earlier would miss this entry.
  core::Guard(p_, [&] { c.RecalcCostTotals(); });
  core::Guard(p_, [&] { ui::Unload(*this); });
}
