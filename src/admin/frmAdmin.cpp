// The administration window's design state (the folder fields, the three
// pages of option boxes from the store's table of boxes), the Check57/Check58
// pairing, and the window as a view of the option store.
#include "admin/frmAdmin.h"

#include "core/program.h"
#include "ui/design.h"
#include "vb/error.h"

namespace {

constexpr int kBoxHeight = 255;

// One control's design on one line (ui/design.h).
template <class C>
ui::Designer<C> d(C& control) {
  return ui::Design(control);
}

constexpr int kPageWidth = 7200;
constexpr int kPageHeight = 6000;

}  // namespace

frmAdmin::frmAdmin(core::Program& p) : Form(p.Driver(), "frmAdmin"), p_(p) {
  SetCaption("Palveron Administration");
  SetBorderStyle(ui::vbFixedDialog);
  SetMaxButton(false);
  SetMinButton(false);
  Move(0, 0, 12000, 9000);

  // clang-format off
  d(Frame1).Caption(" Databases ").At(120, 120, 7500, 1500);
  d(Label1).In(Frame1).Caption("Path of Active Database: (QTASKS.MDB)").At(120, 240, 4000, 255);
  d(Text1).In(Frame1).At(120, 480, 6600, 285);
  d(Command8).In(Frame1).Caption("...").At(6780, 480, 480, 285);
  d(Label2).In(Frame1).Caption("Path of Backup Database: (QTASKS.BAK)").At(120, 840, 4000, 255);
  d(Text2).In(Frame1).At(120, 1080, 6600, 285);
  d(Command9).In(Frame1).Caption("...").At(6780, 1080, 480, 285);

  d(Frame2).Caption("System Parameters").At(120, 1740, 7500, kPageHeight + 840);
  // clang-format on
  ui::PictureBox* selectors[3] = {&Picture4, &Picture5, &Picture7};
  ui::Shape* marks[3] = {&Shape2, &Shape3, &Shape4};
  ui::PictureBox* pages[3] = {&Picture3, &Picture6, &Picture8};
  for (int i = 0; i < 3; ++i) {
    d(*selectors[i]).In(Frame2).Border(0).At(120 + i * 1200, 240, 1080, 300);
    d(*marks[i]).In(Frame2).At(120 + i * 1200, 540, 1080, 45);
    d(*pages[i]).In(Frame2).Border(0).At(120, 660, kPageWidth, kPageHeight);
  }
  Picture4.Click = [this] { ShowPage(1); };
  Picture5.Click = [this] { ShowPage(2); };
  Picture7.Click = [this] { ShowPage(3); };

  ui::CheckBox* all[60] = {
      &Check1,  &Check2,  &Check3,  &Check4,  &Check5,  &Check6,  &Check7,  &Check8,  &Check9,
      &Check10, &Check11, &Check12, &Check13, &Check14, &Check15, &Check16, &Check17, &Check18,
      &Check19, &Check20, &Check21, &Check22, &Check23, &Check24, &Check25, &Check26, &Check27,
      &Check28, &Check29, &Check30, &Check31, &Check32, &Check33, &Check34, &Check35, &Check36,
      &Check37, &Check38, &Check39, &Check40, &Check41, &Check42, &Check43, &Check44, &Check45,
      &Check46, &Check47, &Check48, &Check49, &Check50, &Check51, &Check52, &Check53, &Check54,
      &Check55, &Check56, &Check57, &Check58, &Check59, &Check60};
  int row[3] = {0, 0, 0};
  for (const core::OptionBoxDef& b : core::kOptionBoxes) {
    ui::CheckBox& box = *all[b.box - 1];
    boxes_[b.box] = &box;
    const int top = 60 + row[b.page - 1]++ * kBoxHeight;
    d(box).In(*pages[b.page - 1]).Caption(b.caption).At(60, top, kPageWidth - 120, kBoxHeight);
    box.Click = [this, n = static_cast<int>(b.box)] { BoxClicked(n); };
  }
  // Showing the estimated time to approvers only means something while it
  // is hidden from the others.
  Check58.SetEnabled(false);
  Text1.Change = [this] {
    if (!showing_) p_.Get<core::OptionStore>().activeFolder.text = Text1.Text();
  };
  Text2.Change = [this] {
    if (!showing_) p_.Get<core::OptionStore>().backupFolder.text = Text2.Text();
  };

  d(Picture1).Hidden().AutoSize();
  d(Picture9).Hidden();
  ShowPage(1);
  ShowOptions();
}

ui::CheckBox& frmAdmin::Check(int n) {
  if (n < 1 || n > 60) throw vb::Error(vb::kErrSubscript);
  return *boxes_[n];
}

void frmAdmin::ShowPage(int page) {
  Picture3.SetVisible(page == 1);
  Shape2.SetVisible(page == 1);
  Picture6.SetVisible(page == 2);
  Shape3.SetVisible(page == 2);
  Picture8.SetVisible(page == 3);
  Shape4.SetVisible(page == 3);
}

void frmAdmin::ShowOptions() {
  const core::OptionStore& admin = p_.Get<core::OptionStore>();
  showing_ = true;
  for (int n = 1; n <= core::kOptionBoxCount; ++n)
    Check(n).SetValue(admin.Value(static_cast<core::OptionBox>(n)));
  Check58.SetEnabled(admin.IsChecked(core::kBoxHideEstimates));
  Text1.SetText(admin.activeFolder.text);
  Text1.SetToolTipText(admin.activeFolder.toolTip);
  Text2.SetText(admin.backupFolder.text);
  Text2.SetToolTipText(admin.backupFolder.toolTip);
  if (admin.foldersLocked) {
    Text1.SetLocked(true);
    Text2.SetLocked(true);
    Command8.SetEnabled(false);
    Command9.SetEnabled(false);
  }
  showing_ = false;
}

void frmAdmin::BoxClicked(int n) {
  if (n == core::kBoxHideEstimates) Check57_Click();
  if (!showing_)
    p_.Get<core::OptionStore>().SetValue(static_cast<core::OptionBox>(n), Check(n).Value());
}

void frmAdmin::Check57_Click() {
  if (Check57.Value() == ui::vbChecked) {
    Check58.SetEnabled(true);
  } else {
    Check58.SetEnabled(false);
    Check58.SetValue(ui::vbUnchecked);
  }
}
