// The line editor of the parts editor.
#include "workorders/frmToolsEdit.h"

#include "core/entry_keys.h"
#include "core/failure.h"
#include "core/frmDataZoom.h"
#include "core/pickers.h"
#include "core/program.h"
#include "ui/design.h"
#include "ui/driver.h"
#include "ui/flexgrid.h"
#include "vb/format.h"
#include "vb/strings.h"

// clang-format off
frmToolsEdit::frmToolsEdit(core::Program& p) : Form(p.Driver(), "frmToolsEdit"), p_(p) {
  SetCaption("Edit Entry");
  SetBorderStyle(ui::vbFixedDialog);
  SetStartUpPosition(ui::vbStartUpScreen);
  SetMinButton(false);
  SetMaxButton(false);
  SetShowInTaskbar(false);
  Move(0, 0, 5700, 3420);
  d(Picture7).Border(0).At(0, 0, 5700, 960);
  d(Label2).In(Picture7).Caption("EDIT ENTRY").Clear().Bold().Size(10).At(240, 360, 2400, 285);
  d(Picture1).In(Picture7).Border(0).At(3540, 60, 1920, 840);
  d(Picture2).In(Picture1).Border(0).At(0, 0, 1920, 840);
  d(Label1).Clear().Bold().Tip("Click to view the whole item text.").At(240, 1080, 5220, 255);
  d(Label3).Caption("Quantity:").Clear().At(240, 1500, 1200, 255);
  d(txtQty).Align(ui::vbRightJustify).Tip("Enter the quantity of the item.")
      .At(1500, 1470, 1200, 315);
  txtQty.SetMaxLength(9);
  d(Label4).Caption("Cost per Unit:").Clear().At(240, 1920, 1200, 255);
  d(txtCost).Align(ui::vbRightJustify).Tip("Enter the cost of the item.")
      .At(1500, 1890, 1200, 315);
  txtCost.SetMaxLength(10);
  d(Command1).Caption("&Save").Tip("Click to save changes.").At(3180, 2460, 1080, 375);
  d(Command2).Caption("&Cancel").Tip("Click to abort changes.").At(4380, 2460, 1080, 375);

  Load = [this] { Form_Load(); };
  Label1.Click = [this] { Label1_Click(); };
  Command1.Click = [this] { Command1_Click(); };
  Command2.Click = [this] { Command2_Click(); };
  for (ui::TextBox* box : {&txtQty, &txtCost}) {
    core::SelectOnFocus(*box);
    core::DecimalKeys(*box);
  }
  // Enter in the quantity moves to the cost, and Enter in the cost saves, so a line can be edited
  // without the mouse.
  core::OnEnter(txtQty, [this] { core::Guard(p_, [&] { txtCost.SetFocus(); }); });
  core::OnEnter(txtCost, [this] { Command1_Click(); });
}
// clang-format on

void frmToolsEdit::Form_Load() {
  core::Guard(p_, [&] { Picture7.SetPicture(core::FadePicture(p_)); });
  core::Guard(p_, [&] {
    // At 120 dots per inch the logo box moves to 5700 - 200 - 1920 = 3580 from the left and 360
    // from the top, as in the parts editor.
    if (p_.Driver().TwipsPerPixelX() == 12)
      Picture1.Move(Picture7.Width() - 200 - Picture1.Width(), 360);
  });
  core::Guard(p_, [&] { core::ShowLogoIn(p_, Picture2); });
}

void frmToolsEdit::Label1_Click() {
  core::Guard(p_, [&] {
    frmDataZoom& z = p_.Form<frmDataZoom>();
    // The label has room for one line only; the zoom window gets the whole caption before its
    // modal Show.
    z.Text1.SetText(Label1.Caption());
    z.Show(ui::vbModal);
  });
}

// Neither value is tested: blank and 0 are written as 0.00.
void frmToolsEdit::Command1_Click() {
  const double qty = vb::Val(txtQty.Text());
  const double cost = vb::Val(txtCost.Text());
  // Grid and row are copied because the selection is set after Unload; the locals keep naming the
  // same line whatever unloading does to the members.
  ui::FlexGrid* g = grid;
  const long line = row;
  core::Guard(p_, [&] {
    // Without a grid nothing is written, yet the window still closes.
    if (!g) return;
    // The formats match those of the parts editor, so edited and added lines look alike.
    g->SetTextMatrix(line, 2, vb::Format(vb::Variant(qty), "#####0.00#"));
    g->SetTextMatrix(line, 3, vb::Format(vb::Variant(cost), "#####0.00#####"));
    // Here the extended cost follows the cost just typed, not the item's standard cost: 3 at 1.25
    // gives "3.75". It is computed from the unrounded numbers.
    g->SetTextMatrix(line, 4, vb::Format(vb::Variant(qty * cost), "#####0.00#####"));
  });
  core::Guard(p_, [&] { ui::Unload(*this); });
  core::Guard(p_, [&] {
    if (!g) return;
    // Highlights the edited line again across columns 0 to 4, once this window is gone.
    g->SetRow(line);
    g->SetCol(0);
    g->SetColSel(4);
  });
}

void frmToolsEdit::Command2_Click() {
  // The grid is written only in Command1_Click, so leaving this way changes nothing.
  core::Guard(p_, [&] { ui::Unload(*this); });
}
