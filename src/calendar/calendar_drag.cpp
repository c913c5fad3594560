// Rescheduling and deleting by drag and drop: a bar pressed with the left
// button starts a drag; dropped on a day cell it moves there and the
// order's due date is written; dropped on the trash the order is deleted
// after a question. A move the live file does not take puts the bar back.
#include <string>

#include "calendar/frmCalSched.h"
#include "core/failure.h"
#include "core/program.h"
#include "history/transfer.h"
#include "jet/database.h"
#include "ui/driver.h"
#include "vb/format.h"
#include "vb/strings.h"

namespace {

using core::Step;

constexpr core::Failure kMoveFailure{"PV418", "Update Failed", "Could not update database."};
constexpr core::Failure kDeleteFailure{"PV419", "Update Failed", "Could not update database."};

// The text is the whole message; both callers return right after it, leaving the bar and its order
// as they were.
void Prohibited(core::Program& p, const char* text) {
  Step(p, [&] { p.Driver().MsgBox(text, ui::vbOKOnly | ui::vbExclamation, "Prohibited"); });
}

}  // namespace

// The label's tag holds the bar's order number, put there by LoadBar, so either button names the
// pressed order in lblSelWONum. The right button sets the menu's caption before opening it,
// because the menu shows whatever it holds at that moment.
void frmCalSched::lblWODesc_MouseDown(int index, int button, int, float, float) {
  if (button == ui::vbLeftButton) {
    DragBarIndex = index;
    Step(p_, [&] { lblWODesc[index].Drag(ui::vbBeginDrag); });
    Step(p_, [&] { lblSelWONum.SetCaption(lblWODesc[index].Tag()); });
  } else if (button == ui::vbRightButton) {
    DragBarIndex = index;
    Step(p_, [&] { menWODetail.SetCaption(lblWODesc[index].Caption()); });
    Step(p_, [&] { lblSelWONum.SetCaption(lblWODesc[index].Tag()); });
    Step(p_, [&] { PopupMenu(menWOPopup); });
  }
}

// Goes through bars_ by bar number, so a dropped bar takes its place among the day's bars by
// number, not at the foot. With CalBarTop 100 and CalBarPitch 200 the first bar sits at 300 and
// the next at 500, the same tops DrawWorkOrderView gives.
void frmCalSched::RestackDay(long cell) {
  const calendar::Geometry& g = p_.Get<calendar::Geometry>();
  long offset = g.CalBarTop + g.CalBarPitch;
  for (long n = 1; n <= BarCount(); ++n) {
    if (bars_[n - 1].cell != cell) continue;
    bars_[n - 1].top = offset;
    // A bar without controls just has its new top recorded; LoadBar reads it from bars_ once the
    // bar comes into view.
    if (picWOBg.Exists(static_cast<int>(n))) {
      Step(p_, [&] { picWOBg[static_cast<int>(n)].SetTop(static_cast<int>(offset)); });
    }
    offset += g.CalBarPitch;
  }
  // A bar moved up from below the cell's bottom shows now.
  Step(p_, [&] { ShowVisibleBars(); });
}

void frmCalSched::picMain_DragDrop(int index, ui::Control& source) {
  if (source.Name() != "lblWODesc") return;
  const long n = source.Index();
  if (n < 1 || n > BarCount()) return;
  if (IsForecastBar(n)) {
    Prohibited(p_, "You cannot make changes to a forecasted work order.");
    return;
  }
  const long oldCell = BarCell(n);
  // The picture's container, its tag and both cell fields change together. The tag keeps the form
  // LoadBar writes, so bar 4 in cell 9 has "9|4". The same steps with the old cell undo the move.
  auto place = [&](long cell) {
    Step(p_, [&] {
      ui::PictureBox& bg = picWOBg[static_cast<int>(n)];
      bg.SetContainer(&picMain[static_cast<int>(cell)]);
      bg.SetTag(std::to_string(cell) + "|" + std::to_string(n));
      bars_[n - 1].cell = cell;
      bars_[n - 1].captionCell = cell;
    });
  };
  place(index);
  // The new day makes room for the bar and the old one closes the gap it left.
  RestackDay(index);
  RestackDay(oldCell);
  Step(p_, [&] { p_.Driver().DoEvents(); });
  Step(p_, [&] { picWait.SetVisible(true); });
  const bool written =
      UpdateWODueDate(lblWODesc[static_cast<int>(n)].Tag(), lblDate[index].Caption());
  // A bar dropped on its own cell has not moved, so a failed write leaves nothing to put back.
  if (!written && oldCell != index) {
    place(oldCell);
    RestackDay(oldCell);
    RestackDay(index);
  }
  Step(p_, [&] { picWait.SetVisible(false); });
}

// True means that the live file changed at least one row. A failed statement and an order with no
// row left both give false, each after its own message, and the caller then undoes the move.
bool frmCalSched::UpdateWODueDate(const std::string& cWONum, const std::string& sDragDate) {
  core::Program& p = p_;
  const std::string number = vb::Trim(cWONum);
  long changed = 0;
  const bool ran = core::RetrySilently(p, 1, [&] {
    // LayoutCells builds the caption as day name, dash, date, so the date is what follows the
    // first dash: "Mon - 03/04/2024" gives "03/04/2024". A caption without a dash gives an empty
    // text, which fails as no date.
    const size_t dash = sDragDate.find('-');
    const std::string text = vb::Trim(dash == std::string::npos ? "" : sDragDate.substr(dash + 1));
    const auto date = vb::ParseDate(text, p.MonthFirst ? vb::DateOrder::MonthFirst
                                                       : vb::DateOrder::DayFirst);
    if (!date) throw std::runtime_error("Type mismatch: \"" + text + "\" is no date");
    // DueOn is matched as text when the views look up their days, so the date goes back in the
    // stored form whatever form the caption shows.
    const std::string stored = vb::Format(vb::Variant(*date), "MM/DD/YYYY");
    {
      jet::Database db(calendar::LiveDataPath(p), p.DbPassword());
      db.Execute("Update OpenWO set DueOn = ? where WONum = ?", {stored, number});
      changed = db.RecordsAffected();
    }
    // With no live row changed the copy is left alone too, so that it does not move an order the
    // live file no longer has.
    if (changed == 0) return;
    // The forecast copy shows the same order: it moves there too.
    if (CalDataPath != calendar::LiveDataPath(p)) {
      core::Guard(p, [&] {
        jet::Database copy(CalDataPath, p.DbPassword());
        copy.Execute("Update OpenWO set DueOn = ? where WONum = ?", {stored, number});
      });
    }
  });
  if (!ran) {
    core::ReportFailure(p, kMoveFailure);
    return false;
  }
  if (changed == 0) {
    Step(p, [&] {
      p.Driver().MsgBox(
          "Another user has already closed this work order. Please refresh your listing.",
          ui::vbOKOnly | ui::vbCritical, "Work Order Removed");
    });
    return false;
  }
  return true;
}

void frmCalSched::picDelete_DragDrop(ui::Control& source) {
  if (source.Name() != "lblWODesc") return;
  const long n = source.Index();
  if (n < 1 || n > BarCount()) return;
  if (IsForecastBar(n)) {
    Prohibited(p_, "You cannot delete a forecasted work order.");
    return;
  }
  const std::string number = lblWODesc[static_cast<int>(n)].Tag();
  // The answer starts as No, so a question that could not be shown deletes nothing.
  int answer = ui::vbNo;
  Step(p_, [&] {
    answer = p_.Driver().MsgBox("Are you sure you want to delete Work Order #" + number + "?",
                                ui::vbYesNo | ui::vbExclamation | ui::vbDefaultButton2,
                                "Delete Work Order?");
  });
  if (answer != ui::vbYes) return;
  Step(p_, [&] { p_.Driver().DoEvents(); });
  Step(p_, [&] { picWait.SetVisible(true); });
  DeleteDragWO(number);
  // The whole view is read again, so the bars show what the file holds whether or not the deletion
  // went through.
  DrawWorkOrderView();
  Step(p_, [&] { picWait.SetVisible(false); });
}

bool frmCalSched::DeleteDragWO(const std::string& cWONum) {
  core::Program& p = p_;
  const std::string number = vb::Trim(cWONum);
  // The order goes as the main window's delete removes it: all its open
  // rows at once, then its part reservations.
  if (!history::DeleteWORows(p, number, kDeleteFailure)) return false;
  core::WriteHostLog(p, "Deleted work order #" + number);
  // While a forecast shows, the view reads CalDataPath, so the order must leave the copy as well
  // or the redraw would bring its bar back.
  if (CalDataPath != calendar::LiveDataPath(p)) {
    core::Guard(p, [&] {
      jet::Database copy(CalDataPath, p.DbPassword());
      copy.Execute("Delete from OpenWO where WONum = ?", {number});
    });
  }
  return true;
}
