// The user's input refused where the user cannot act: a disabled or hidden
// control, one inside a disabled or hidden container, or one on a disabled
// or hidden form takes no click, key, choice, scroll or drop.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "ui/controls.h"
#include "ui/flexgrid.h"
#include "ui/form.h"
#include "ui/headless_gtest.h"
#include "ui/input.h"
#include "ui/lists.h"
#include "ui/treeview.h"

namespace {

class GreyPanel : public ui::Form {
 public:
  explicit GreyPanel(ui::Driver& d) : Form(d, "frmPanel") {
    Frame1.Move(0, 0, 9000, 6000);
    for (ui::Control* c : std::initializer_list<ui::Control*>{
             &cmdSave, &txtNote, &chkDone, &optA, &cboKind, &lstItems, &HScroll1, &MF1, &TV1}) {
      c->SetContainer(&Frame1);
    }
    cmdSave.Move(100, 100, 1200, 400);
    txtNote.Move(100, 600, 2000, 300);
    chkDone.Move(100, 1000, 1500, 300);
    optA.Move(100, 1400, 1500, 300);
    cboKind.Move(100, 1800, 2000, 300);
    lstItems.Move(100, 2200, 2000, 900);
    HScroll1.Move(100, 3200, 2000, 250);
    MF1.Move(2500, 100, 4000, 1500);
    TV1.Move(2500, 1700, 3000, 2000);
    cmdOK.Move(7000, 5000, 1200, 400);
    cmdOK.SetDefault(true);
    cmdCancel.Move(7000, 5500, 1200, 400);
    cmdCancel.SetCancel(true);
    cboKind.AddItem("A");
    cboKind.AddItem("B");
    lstItems.AddItem("one");
    lstItems.AddItem("two");
    MF1.SetRows(5);
    MF1.SetCols(3);
    TV1.Nodes.Add({}, ui::tvwLast, "K1", "Node");
  }
  ui::Frame Frame1{this, "Frame1"};
  ui::CommandButton cmdSave{this, "cmdSave"};
  ui::TextBox txtNote{this, "txtNote"};
  ui::CheckBox chkDone{this, "chkDone"};
  ui::OptionButton optA{this, "optA"};
  ui::ComboBox cboKind{this, "cboKind"};
  ui::ListBox lstItems{this, "lstItems"};
  ui::HScrollBar HScroll1{this, "HScroll1"};
  ui::FlexGrid MF1{this, "MF1"};
  ui::TreeView TV1{this, "TV1"};
  ui::CommandButton cmdOK{this, "cmdOK"};
  ui::CommandButton cmdCancel{this, "cmdCancel"};
};

// Every event of the panel's controls, as "control event"; with `refused`,
// only the events of a control (or the form) that the user cannot act on.
struct InputEventLog {
  InputEventLog(GreyPanel& f, bool refused) : refused_(refused) {
    for (ui::Control* c : f.Controls()) {
      const std::string n = c->Name();
      c->Click = [this, c, n] { Add(*c, n + " Click"); };
      c->DblClick = [this, c, n] { Add(*c, n + " DblClick"); };
      c->MouseDown = [this, c, n](int, int, float, float) { Add(*c, n + " MouseDown"); };
      c->MouseUp = [this, c, n](int, int, float, float) { Add(*c, n + " MouseUp"); };
      c->MouseMove = [this, c, n](int, int, float, float) { Add(*c, n + " MouseMove"); };
      c->KeyDown = [this, c, n](int&, int) { Add(*c, n + " KeyDown"); };
      c->KeyPress = [this, c, n](int&) { Add(*c, n + " KeyPress"); };
      c->KeyUp = [this, c, n](int&, int) { Add(*c, n + " KeyUp"); };
      c->DragDrop = [this, c, n](ui::Control&, float, float) { Add(*c, n + " DragDrop"); };
      c->DragOver = [this, c, n](ui::Control&, float, float, int) { Add(*c, n + " DragOver"); };
    }
    f.txtNote.Change = [this, &f] { Add(f.txtNote, "txtNote Change"); };
    f.cboKind.Change = [this, &f] { Add(f.cboKind, "cboKind Change"); };
    f.HScroll1.Change = [this, &f] { Add(f.HScroll1, "HScroll1 Change"); };
    f.MF1.RowColChange = [this, &f] { Add(f.MF1, "MF1 RowColChange"); };
    f.TV1.NodeClick = [this, &f](const ui::NodePtr&) { Add(f.TV1, "TV1 NodeClick"); };
    f.TV1.Expand = [this, &f](const ui::NodePtr&) { Add(f.TV1, "TV1 Expand"); };
    f.KeyDown = [this, &f](int&, int) { AddForForm(f, "form KeyDown"); };
    f.KeyPress = [this, &f](int&) { AddForForm(f, "form KeyPress"); };
  }
  void Add(const ui::Control& c, std::string e) {
    if (!refused_ || !ui::AcceptsInput(c)) events.push_back(std::move(e));
  }
  void AddForForm(const ui::Form& f, std::string e) {
    if (!refused_ || !ui::AcceptsInput(f)) events.push_back(std::move(e));
  }
  std::vector<std::string> events;

 private:
  bool refused_;
};

// Everything the user can do to the panel's controls, through the window
// layer's entry points that both drivers use.
void ActOnEveryControl(GreyPanel& f) {
  for (ui::Control* c : f.Controls()) {
    ui::UserMouseDown(*c, ui::vbLeftButton, 0, 10, 10);
    ui::UserMouseMove(*c, ui::vbLeftButton, 0, 20, 20);
    ui::UserMouseUp(*c, ui::vbLeftButton, 0, 20, 20);
    ui::UserDblClick(*c);
    ui::UserDragOver(*c, f.cmdOK, 10, 10, ui::vbOver);
    ui::UserDragDrop(*c, f.cmdOK, 10, 10);
  }
  f.txtNote.UserTypeChar('x');
  f.txtNote.UserSetText("typed");
  f.chkDone.UserToggle();
  f.cboKind.UserPick(1);
  f.cboKind.UserSetText("typed");
  f.cboKind.UserTypeChar('x');
  f.lstItems.UserClickItem(1);
  f.HScroll1.UserScroll(5);
  f.MF1.UserClickCell(2, 1);
  f.MF1.UserDblClickCell(2, 1);
  f.MF1.UserKeyDown(ui::vbKeyDelete, 0);
  f.MF1.UserKeyPress('x');
  f.MF1.UserNavigate(ui::vbKeyDown, 0);
  f.MF1.UserScroll(2, 1);
  f.TV1.UserClickNode(f.TV1.Nodes.Item("K1"));
  f.TV1.UserToggle(f.TV1.Nodes.Item("K1"));
  f.TV1.UserEditLabel(f.TV1.Nodes.Item("K1"), "renamed");
  for (int key : {ui::vbKeyReturn, ui::vbKeyEscape, ui::vbKeySpace, ui::vbKeyDelete}) {
    ui::UserKeyStroke(f, key, 0, key == ui::vbKeyDelete ? 0 : key);
    f.UserKeyUp(key, 0);
  }
  ui::UserKeyStroke(f, 'X', 0, 'x');
}

std::string PanelValues(GreyPanel& f) {
  return f.txtNote.Text() + "|" + std::to_string(f.chkDone.Value()) + "|" +
         std::to_string(f.optA.Value()) + "|" + std::to_string(f.cboKind.ListIndex()) + "|" +
         f.cboKind.Text() + "|" + std::to_string(f.lstItems.ListIndex()) + "|" +
         std::to_string(f.HScroll1.Value()) + "|" + std::to_string(f.MF1.Row()) + "," +
         std::to_string(f.MF1.Col()) + "," + std::to_string(f.MF1.TopRow()) + "|" +
         f.TV1.Nodes.Item("K1")->Text() + "|" + std::to_string(f.TV1.Nodes.Item("K1")->Expanded());
}

TEST(UiInput, NothingReachesAControlTheUserCannotActOn) {
  struct Case {
    const char* what;
    std::function<void(GreyPanel&)> block;
  };
  const Case cases[] = {
      {"each control disabled",
       [](GreyPanel& f) {
         for (ui::Control* c : f.Controls()) c->SetEnabled(false);
       }},
      {"each control hidden",
       [](GreyPanel& f) {
         for (ui::Control* c : f.Controls()) {
           if (c != &f.Frame1) c->SetVisible(false);
         }
         f.cmdOK.SetEnabled(false);
       }},
      {"their frame disabled",
       [](GreyPanel& f) {
         f.Frame1.SetEnabled(false);
         f.cmdOK.SetEnabled(false);
         f.cmdCancel.SetEnabled(false);
       }},
      {"their frame hidden",
       [](GreyPanel& f) {
         f.Frame1.SetVisible(false);
         f.cmdOK.SetVisible(false);
         f.cmdCancel.SetVisible(false);
       }},
      {"the form disabled", [](GreyPanel& f) { f.SetEnabled(false); }},
      {"the form hidden", [](GreyPanel& f) { f.Hide(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ui::TestDriver driver;
    GreyPanel f(driver);
    f.Show();
    f.txtNote.SetFocus();  // the focus stays on a control greyed after it got it
    c.block(f);
    InputEventLog log(f, true);
    const std::string before = PanelValues(f);
    ActOnEveryControl(f);
    EXPECT_EQ(log.events, std::vector<std::string>{});
    EXPECT_EQ(PanelValues(f), before);
  }
}

TEST(UiInput, TheSameInputReachesControlsTheUserCanActOn) {
  ui::TestDriver driver;
  GreyPanel f(driver);
  f.Show();
  InputEventLog log(f, false);
  const std::string before = PanelValues(f);
  ActOnEveryControl(f);
  EXPECT_NE(PanelValues(f), before);
  for (const char* e :
       {"cmdSave Click", "chkDone Click", "cboKind Click", "lstItems Click", "HScroll1 Change",
        "MF1 Click", "TV1 NodeClick", "cmdOK Click", "cmdCancel Click", "Frame1 DragDrop"}) {
    EXPECT_NE(std::find(log.events.begin(), log.events.end(), e), log.events.end()) << e;
  }
}

}  // namespace
