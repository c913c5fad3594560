// The administration window's design state (the folder fields, the three
// pages of option boxes from the store's table of boxes), the Check57/Check58
// pairing, and the window as a view of the option store.
#include "admin/frmAdmin.h"

#include "core/program.h"
#include "vb/error.h"

namespace {

constexpr int kBoxHeight = 255;
constexpr int kPageWidth = 7200;
constexpr int kPageHeight = 6000;

}  // namespace

frmAdmin::frmAdmin(core::Program& p) : Form(p.Driver(), "frmAdmin"), p_(p) {
  SetCaption("Palveron Administration");
  SetBorderStyle(ui::vbFixedDialog);
  SetMaxButton(false);
  SetMinButton(false);
  Move(0, 0, 12000, 9000);

  Frame1.SetCaption(" Databases ");
  Frame1.Move(120, 120, 7500, 1500);
  Label1.SetContainer(&Frame1);
  Label1.SetCaption("Path of Active Database: (QTASKS.MDB)");
  Label1.Move(120, 240, 4000, 255);
  Text1.SetContainer(&Frame1);
  Text1.Move(120, 480, 6600, 285);
  Command8.SetContainer(&Frame1);
  Command8.SetCaption("...");
  Command8.Move(6780, 480, 480, 285);
  Label2.SetContainer(&Frame1);
  Label2.SetCaption("Path of Backup Database: (QTASKS.BAK)");
  Label2.Move(120, 840, 4000, 255);
  Text2.SetContainer(&Frame1);
  Text2.Move(120, 1080, 6600, 285);
  Command9.SetContainer(&Frame1);
  Command9.SetCaption("...");
  Command9.Move(6780, 1080, 480, 285);

  Frame2.SetCaption("System Parameters");
  Frame2.Move(120, 1740, 7500, kPageHeight + 840);
  ui::PictureBox* selectors[3] = {&Picture4, &Picture5, &Picture7};
  ui::Shape* marks[3] = {&Shape2, &Shape3, &Shape4};
  ui::PictureBox* pages[3] = {&Picture3, &Picture6, &Picture8};
  for (int i = 0; i < 3; ++i) {
    selectors[i]->SetContainer(&Frame2);
    selectors[i]->SetBorderStyle(0);
    selectors[i]->Move(120 + i * 1200, 240, 1080, 300);
    marks[i]->SetContainer(&Frame2);
    marks[i]->Move(120 + i * 1200, 540, 1080, 45);
    pages[i]->SetContainer(&Frame2);
    pages[i]->SetBorderStyle(0);
    pages[i]->Move(120, 660, kPageWidth, kPageHeight);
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
  for (const core::OptionBoxDef& d : core::kOptionBoxes) {
    ui::CheckBox& box = *all[d.box - 1];
    boxes_[d.box] = &box;
    box.SetContainer(pages[d.page - 1]);
    box.SetCaption(d.caption);
    box.Move(60, 60 + row[d.page - 1]++ * kBoxHeight, kPageWidth - 120, kBoxHeight);
    box.Click = [this, n = static_cast<int>(d.box)] { BoxClicked(n); };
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

  Picture1.SetVisible(false);
  Picture1.SetAutoSize(true);
  Picture9.SetVisible(false);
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
