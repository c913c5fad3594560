// The administration window's design state: the folder fields, the three
// pages of option boxes and the Check57/Check58 pairing.
#include "admin/frmAdmin.h"

#include "core/program.h"
#include "vb/error.h"

namespace {

struct BoxDesign {
  int page;  // 1 Picture3, 2 Picture6, 3 Picture8
  const char* caption;
};

// Boxes 1 to 60 in order: the page each sits on and its caption.
constexpr BoxDesign kBoxes[60] = {
    {1, "Close system from all non-administrator accounts."},
    {1, "Allow non-administrator accounts to view the task manager."},
    {1, "Allow regular accounts to create / edit / delete tasks from the task manager."},
    {1, "Allow non-administrator accounts to view the routine manager."},
    {1, "Allow regular accounts to create / edit / delete routines from the routine manager."},
    {1, "Allow regular accounts to create a work request."},
    {1, "Allow regular accounts to edit a work order."},
    {1, "Allow regular accounts to close work orders."},
    {1, "Allow regular accounts to delete work orders."},
    {1, "Allow regular accounts to enter meter recordings."},
    {1, "Allow regular accounts to balance work load && use visual scheduler."},
    {1, "Allow read-only accounts to print work orders."},
    {1, "Allow regular accounts to make changes to timing parameters."},
    {1, "Allow regular accounts to modify lookup tables."},
    {1, "Allow non-administrator accounts to access reports && item analyzer."},
    {1, "Allow costs to be viewed by non-administrator accounts."},
    {2, "Automatically generate new work orders on startup."},
    {1, "Allow read-only accounts to create a work request."},
    {1, "Require all system-generated work orders to be approved."},
    {1, "Require all work requests to be approved."},
    {2, "Default by only showing user's assigned work orders."},
    {2, "Maximize to full screen on startup."},
    {2, "Allow read-only accounts to enter an activity log."},
    {2, "Lock activity logs for regular accounts when editing a work order."},
    {2, "Disable activity log entries."},
    {2, "Allow non-administrators to view work orders for other users/classes."},
    {2, "Enable window animations."},
    {2, "Allow non-administrator accounts to refresh work orders."},
    {2, "Allow non-administrator accounts to view work order breakdown."},
    {2, "Allow regular accounts to perform date transfers."},
    {2, "Bypass missing image errors."},
    {2, "Always show all work orders to administrators."},
    {2, "Utilize HTML cursor returns on all printouts."},
    {1, "Disable links to view tasks && routines for non-administrator accounts."},
    {2, "Bypass print preview screen when printing."},
    {2, "Do not display the \"Items Pending\" balloon on startup."},
    {1, "Allow non-administrator accounts to access the performance charts."},
    {2, "Prompt for meter updates when closing work order."},
    {2, "Bypass confirmation messages."},
    {2, "Allow regular accounts to change status indicators."},
    {2, "Prevent activity logs / closure to be performed on ON-HOLD work orders."},
    {2, "Show delta indicators with due date on main work order listing."},
    {3, "Remove time worked when viewing totals on workload balancing graph."},
    {3, "Require Failure Mode selection when closing WO / logging work."},
    {3, "Require Root Cause selection when closing WO / logging work."},
    {3, "Insert date / time stamp into activity log history on work requests."},
    {3, "Utilize individual activity log recording."},
    {3, "Allow non-administrators / non-approvers to edit due date."},
    {3, "Allow regular accounts to skip work orders."},
    {3, "Enable 'Timespan' downtime recording capability."},
    {3, "Enable Work List functionality."},
    {3, "Allow those with Approval Access to modify work lists."},
    {3, "Remove non-operational equipment from selection on work requests."},
    {3, "Enable Project Request functionality."},
    {3, "Only allow administrators to create Project Requests."},
    {3, "Allow regular accounts to access Predictive Analysis menu."},
    {3, "Hide Estimated Time from work orders."},
    {3, "Show Estimated Time for Administrators and users with Approval access."},
    {3, "Display user's private work list on startup."},
    {3, "Prevent users from clearing work lists (to view all open work orders.)"},
};

constexpr int kBoxHeight = 255;
constexpr int kPageWidth = 7200;
constexpr int kPageHeight = 6000;

}  // namespace

frmAdmin::frmAdmin(core::Program& p) : Form(p.Driver(), "frmAdmin") {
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
  for (int n = 1; n <= 60; ++n) {
    ui::CheckBox& box = *all[n - 1];
    boxes_[n] = &box;
    const BoxDesign& d = kBoxes[n - 1];
    box.SetContainer(pages[d.page - 1]);
    box.SetCaption(d.caption);
    box.Move(60, 60 + row[d.page - 1]++ * kBoxHeight, kPageWidth - 120, kBoxHeight);
  }
  // Showing the estimated time to approvers only means something while it
  // is hidden from the others.
  Check58.SetEnabled(false);
  Check57.Click = [this] { Check57_Click(); };

  Picture1.SetVisible(false);
  Picture1.SetAutoSize(true);
  Picture9.SetVisible(false);
  ShowPage(1);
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

void frmAdmin::Check57_Click() {
  if (Check57.Value() == ui::vbChecked) {
    Check58.SetEnabled(true);
  } else {
    Check58.SetEnabled(false);
    Check58.SetValue(ui::vbUnchecked);
  }
}
