// The work-list management window. Deleting a list and freeing its orders is
// one transaction, so no order keeps the name of a list that is gone.
#include "calendar/frmWorkListMgmt.h"

#include "calendar/balance.h"
#include "calendar/balance_util.h"
#include "calendar/frmInputBoxWL.h"
#include "calendar/worklist_windows.h"
#include "core/failure.h"
#include "core/frmMain.h"
#include "core/lookups.h"
#include "core/program.h"
#include "core/shared.h"
#include "jet/database.h"
#include "ui/design.h"
#include "ui/driver.h"
#include "vb/strings.h"
#include "workorders/printout.h"

namespace {

using core::Step;

// Header text and width of one grid column; the position in kColumns is the column number.
struct Column {
  const char* header;
  int width;
};
// The order must match the column numbers written in ShowWorkListOrders. The count of four is also
// repeated as 4 in the loops and SetCols, and as 3 in the ColSel calls, so a new column means
// changing those too.
constexpr Column kColumns[] = {
    {"WO#", 1200}, {"C%", 600}, {"Item", 3200}, {"Task Description", 4200}};

}  // namespace

namespace calendar {

void ShowWorkListMgmt(core::Program& p) {
  Step(p, [&] { p.Form<frmWorkListMgmt>().Show(ui::vbModal); });
}

}  // namespace calendar

frmWorkListMgmt::frmWorkListMgmt(core::Program& p) : Form(p.Driver(), "frmWorkListMgmt"), p_(p) {
  SetCaption("Work List Management");
  SetBorderStyle(ui::vbFixedDialog);
  Move(0, 0, 10000, 8000);
  // clang-format off
  // The fade strips run along the top, above the first caption.
  d(Picture5).Border(0).At(0, 0, 10000, 360);
  d(Picture7).Border(0).At(0, 0, 10000, 360);
  d(Label1).Caption("Select a Work List to view:").At(240, 420, 3000, 255);
  d(Combo2).Style(2).At(240, 720, 5000, 315);
  d(Command12).Caption("Show").At(5340, 690, 900, 375);
  d(Label5).Bold().At(240, 1140, 3000, 255);
  d(Label6).At(3300, 1140, 3000, 255);
  d(MF1).At(240, 1500, 9400, 4800);
  d(Label2).Caption("# of Open Work Orders:").At(240, 6420, 2400, 255);
  d(lblWOCount).At(2700, 6420, 1200, 255);
  d(Label3).Caption("Cumulative Estimated Hours:").At(240, 6720, 2400, 255);
  d(lblEst).At(2700, 6720, 3000, 240);
  d(Command10).Caption("New List").At(5040, 6960, 900, 600);
  d(Command21).Caption("Delete List").At(6000, 6960, 900, 600);
  d(Command1).Caption("Remove").At(6960, 6960, 900, 600);
  d(Command2).Caption("Associate").At(7920, 6960, 900, 600);
  d(Command15).Caption("Close").At(8880, 6960, 900, 600);
  // clang-format on
  Load = [this] { Form_Load(); };
  // Picking a name shows its orders at once; the Show button runs the same method and so reads the
  // list afresh.
  Combo2.Click = [this] { ShowWorkListOrders(); };
  Command12.Click = [this] { ShowWorkListOrders(); };
  Command10.Click = [this] { Command10_Click(); };
  Command21.Click = [this] { Command21_Click(); };
  Command1.Click = [this] { Command1_Click(); };
  Command2.Click = [this] { Command2_Click(); };
  MF1.DblClick = [this] { MF1_DblClick(); };
  Command15.Click = [this] { Step(p_, [&] { ui::Unload(*this); }); };
}

// The grid and the two captions are put in their empty state before the names are loaded, so
// nothing from the designer remains visible until a list is shown.
void frmWorkListMgmt::Form_Load() {
  if (frmMain* m = p_.IfLoaded<frmMain>()) {
    Step(p_, [&] { Picture5.SetPicture(m->picFade.GetPicture()); });
    Step(p_, [&] { Picture7.SetPicture(m->picFade.GetPicture()); });
  }
  Step(p_, [&] { Label5.SetCaption(""); });
  Step(p_, [&] { Label6.SetCaption(""); });
  InitWorkListGrid();
  LoadWorkListNames();
}

// Brings the grid back to a header and one blank row, whatever it held before. ShowWorkListOrders
// relies on that blank row as the place for its first order.
void frmWorkListMgmt::InitWorkListGrid() {
  Step(p_, [&] {
    MF1.Clear();
    MF1.SetRows(2);
    MF1.SetCols(4);
    MF1.SetFixedRows(1);
    MF1.SetFixedCols(0);
    // The bold setting acts on the current cell, so the row is set here and the column inside the
    // loop before it is applied.
    MF1.SetRow(0);
    for (int c = 0; c < 4; ++c) {
      MF1.SetCol(c);
      MF1.SetTextMatrix(0, c, kColumns[c].header);
      MF1.SetCellFontBold(true);
      MF1.SetColWidth(c, kColumns[c].width);
    }
    MF1.SetRow(1);
    MF1.SetCol(0);
    MF1.SetColSel(3);
  });
}

// Reloads the names and selects CurWorkList again. Names are listed in upper case and without a
// check of scope or owner, unlike in the selection window, so private lists of other users appear
// as well.
void frmWorkListMgmt::LoadWorkListNames() {
  Step(p_, [&] { Combo2.Clear(); });
  Step(p_, [&] {
    jet::Database db = p_.OpenData(core::kQTasks);
    jet::Recordset rs = db.OpenRecordset("SELECT WL_Name FROM WorkList");
    for (; !rs.Eof(); rs.MoveNext())
      Combo2.AddItem(vb::UCase(vb::Trim(core::FieldText(rs.Value("WL_Name")))));
  });
  const std::string& current = p_.Get<calendar::WorkListState>().CurWorkList;
  Step(p_, [&] { Combo2.SetListIndex(Combo2.FindExact(current)); });
}

// Reads the list's scope and owner for the captions, then its orders into the grid, adding up
// count and minutes on the way. The grid is hidden meanwhile so that it is not redrawn for each
// cell.
void frmWorkListMgmt::ShowWorkListOrders() {
  static constexpr core::Failure kShow{"PV371", "Retrieval Failure",
                                       "Could not retrieve data from database."};
  core::Program& p = p_;
  const std::string name = vb::Trim(Combo2.Text());
  if (name.empty()) return;
  Step(p, [&] { MF1.SetVisible(false); });
  InitWorkListGrid();
  long count = 0, minutes = 0;
  core::Retry(p, kShow, [&] {
    // The grid and both totals are reset inside the retried body, so a second attempt after a
    // partial read starts from nothing instead of adding the same orders twice.
    InitWorkListGrid();
    count = minutes = 0;
    jet::Database db = p.OpenData(core::kQTasks);
    jet::Recordset list =
        db.OpenRecordset("SELECT Scope, Owner FROM WorkList WHERE WL_Name = ?", {name});
    // Eof is tested before the field is read. A list that is no longer in the table counts as
    // public, and so the owner below is read only when a row was found.
    const bool isPrivate =
        !list.Eof() && vb::Val("0" + vb::Trim(core::FieldText(list.Value("Scope")))) != 0;
    Label5.SetCaption(isPrivate ? "PRIVATE Work List" : "PUBLIC Work List");
    Label6.SetCaption(
        isPrivate ? core::GetEmpName(p, vb::Trim(core::FieldText(list.Value("Owner")))) : "");
    list.Close();
    jet::Recordset rs = db.OpenRecordset(
        "SELECT WONum, PerComp, RoutItem, TaskDesc, EstTime FROM OpenWO WHERE WorkList = ? "
        "ORDER BY WONum",
        {name});
    for (; !rs.Eof(); rs.MoveNext()) {
      // The count doubles as the grid row: the first order gets 1, just below the header. The row
      // already exists, because the grid starts with two rows and one is added after each order.
      const long row = ++count;
      const std::string done = vb::Trim(core::FieldText(rs.Value("PerComp")));
      const double percent = vb::Val(done);
      MF1.SetTextMatrix(row, 0, vb::Trim(core::FieldText(rs.Value("WONum"))));
      // Values above 999 are cut to "999%" for display, so 1250 shows as 999%. Other values keep
      // their stored text, and the colours below are chosen by the number, not by this text.
      MF1.SetTextMatrix(row, 1, percent > 999 ? "999%" : done + "%");
      MF1.SetTextMatrix(row, 2, vb::Trim(core::FieldText(rs.Value("RoutItem"))));
      MF1.SetTextMatrix(row, 3, vb::Trim(core::FieldText(rs.Value("TaskDesc"))));
      MF1.SetRow(row);
      for (int c = 0; c < 4; ++c) {
        MF1.SetCol(c);
        MF1.SetCellFontBold(false);
        MF1.SetCellAlignment(ui::flexAlignLeftCenter);
      }
      // The loop above leaves the current cell in column 3, so it is moved back to the percentage
      // before colouring. Exactly 100 turns green and anything above it red; lower values keep the
      // grid's own colours.
      MF1.SetCol(1);
      if (percent == 100) {
        MF1.SetCellBackColor(ui::RGB(0, 250, 0));
        MF1.SetCellForeColor(ui::RGB(0, 0, 0));
      } else if (percent > 100) {
        MF1.SetCellBackColor(ui::RGB(255, 0, 0));
        MF1.SetCellForeColor(ui::RGB(255, 255, 255));
      }
      // A blank estimate counts as 0 through the leading "0", and a fraction is dropped for each
      // order before adding: 12.5 and 10.5 give 22, not 23.
      minutes += static_cast<long>(vb::Val("0" + core::FieldText(rs.Value("EstTime"))));
      MF1.SetRows(MF1.Rows() + 1);
    }
  });
  Step(p, [&] { lblWOCount.SetCaption(std::to_string(count)); });
  Step(p,
       [&] { lblEst.SetCaption(calendar::balance::HoursMinutes(minutes, " Hours ", " Minutes")); });
  Step(p, [&] {
    MF1.SetRow(1);
    MF1.SetCol(0);
    MF1.SetColSel(3);
  });
  // Removes the spare row left after the last order. Three orders take the grid from 2 rows to 5,
  // and this brings it to 4: the header and the three orders.
  Step(p, [&] { MF1.SetRows(MF1.Rows() - 1); });
  // The result of Retry is not a condition for these last steps, so the grid comes back into view
  // after a failed read too.
  Step(p, [&] { MF1.SetVisible(true); });
}

// The input window reports through the shared WorkListMark. It is cleared first so that a name
// left from an earlier call is not taken for a new list; if it is still empty afterwards, the
// names are not reloaded.
void frmWorkListMgmt::Command10_Click() {
  calendar::WorkListState& st = p_.Get<calendar::WorkListState>();
  st.WorkListMark.clear();
  Step(p_, [&] { p_.Form<frmInputBoxWL>().Show(ui::vbModal); });
  if (!st.WorkListMark.empty()) LoadWorkListNames();
  // LoadWorkListNames has just selected CurWorkList, so the selection is moved to the new list
  // only after it.
  Step(p_, [&] { Combo2.SetListIndex(Combo2.FindExact(st.WorkListMark)); });
}

void frmWorkListMgmt::Command21_Click() {
  static constexpr core::Failure kDelete{"PV422", "Update Failed", "Could not update database."};
  core::Program& p = p_;
  const std::string name = vb::Trim(Combo2.Text());
  if (name.empty()) return;
  // Starts as No, so the list is kept if the question could not be shown. The second button, No,
  // is also the default for the Enter key.
  int answer = ui::vbNo;
  Step(p, [&] {
    answer = p.Driver().MsgBox(
        "Are you sure you want to delete the " + name +
            " work list? The associated work orders will not be deleted, just the associations.",
        ui::vbYesNo | ui::vbExclamation | ui::vbDefaultButton2, "Delete Work List?");
  });
  if (answer == ui::vbNo) return;
  const bool deleted = core::Retry(p, kDelete, [&] {
    jet::Database db = p.OpenData(core::kQTasks);
    db.BeginTrans();
    db.Execute("DELETE FROM WorkList WHERE WL_Name = ?", {name});
    // Orders refer to their list by name, so the same name frees them. Without this, a later list
    // with that name would take over the old orders.
    db.Execute("UPDATE OpenWO SET WorkList = '' WHERE WorkList = ?", {name});
    db.CommitTrans();
  });
  if (!deleted) return;
  // The grid may still show the deleted list's orders, so it is emptied before the names are read
  // again.
  InitWorkListGrid();
  LoadWorkListNames();
  Step(p, [&] {
    p.Driver().MsgBox("Work list has been successfully deleted.", ui::vbOKOnly | ui::vbInformation,
                      "Success");
  });
}

// Takes the order in the current row off its list and leaves the row in place. The header row and
// the blank row of an empty grid have no order and only get the highlight back.
void frmWorkListMgmt::Command1_Click() {
  const long row = MF1.Row();
  const std::string wo = row < 1 ? std::string() : vb::Trim(MF1.TextMatrix(row, 0));
  auto selectRow = [&] {
    Step(p_, [&] {
      MF1.SetCol(0);
      MF1.SetColSel(3);
    });
  };
  if (row < 1 || wo.empty()) return selectRow();
  // The row is marked removed only once the order has left the list.
  const std::string notStored =
      "Work order " + wo + " was not removed from the " + vb::Trim(Combo2.Text()) + " work list.";
  // An empty list name is what marks an order as belonging to none, the same value that deleting a
  // list writes.
  const bool stored =
      calendar::StoreOrderWorkList(p_, {"PV425", "Update Failed", notStored}, wo, "");
  if (stored) {
    // Column 0 keeps the order number so the user can see which one was removed. The count and
    // hours below the grid are not recalculated here; they change when the list is shown again.
    for (int c = 1; c <= 3; ++c) Step(p_, [&] { MF1.SetTextMatrix(row, c, "***"); });
  }
  selectRow();
}

void frmWorkListMgmt::Command2_Click() {
  // Read before the unload, since the associations window opened afterwards needs the name.
  const std::string list = Combo2.Text();
  if (vb::Trim(list).empty()) return;
  Step(p_, [&] { ui::Unload(*this); });
  calendar::ShowAssociations(p_, list, true);
}

void frmWorkListMgmt::MF1_DblClick() {
  core::Program& p = p_;
  const std::string wo = vb::Trim(MF1.TextMatrix(MF1.Row(), 0));
  // The grid is a snapshot, and the order may have been closed since it was filled. Its existence
  // is therefore checked again before printing, and the user is told when it is gone.
  if (core::WOExists(p, wo)) {
    core::PrintFlags& flags = p.Get<core::PrintFlags>();
    // PrintAttachments is shared by the whole program, so it is switched on for this one printout
    // and off again afterwards. If it stayed on, later printouts that read it would include
    // attachments too.
    flags.PrintAttachments = true;
    Step(p, [&] { workorders::PrintWO(p, wo, 0); });
    flags.PrintAttachments = false;
    return;
  }
  calendar::TellOrderClosed(p);
}
