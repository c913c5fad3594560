// Locating a number in the queue grid MF1.
#include "history/queue_locate.h"

#include "core/failure.h"
#include "core/frmMain.h"
#include "core/program.h"
#include "core/startup.h"
#include "ui/driver.h"

namespace history {

// The scan moves the grid's own current row instead of only comparing texts, since the cell font
// calls act on the current cell and ShowSelectedWO is given no row or number.
bool LocateInQueue(core::Program& p, const std::string& number, bool showGrid) {
  frmMain& m = p.Form<frmMain>();
  ui::FlexGrid& g = m.MF1;
  core::Guard(p, [&] { g.SetCellFontUnderline(false); });
  const bool paneShown = m.Picture6.Visible();
  const bool scrollShown = m.VScroll1.Visible();
  // Kept before the scan moves the current row, so that a number that is not found can put the
  // grid back where it was.
  const long row = g.Row(), top = g.TopRow();
  core::Guard(p, [&] { m.Picture6.SetVisible(false); });
  core::Guard(p, [&] { m.VScroll1.SetVisible(false); });
  core::Guard(p, [&] { m.Command13.SetPicture(m.picNoAttach.GetPicture()); });
  core::Guard(p, [&] {
    g.SetCol(0);
    g.SetColSel(3);
  });

  long found = -1;
  core::Guard(p, [&] {
    for (long r = g.FixedRows(); r < g.Rows(); ++r) {
      g.SetRow(r);
      // The match is exact: "1001 " does not find "1001". Leaving the loop here keeps the row
      // current for the underline and ShowSelectedWO below; the rows passed before it lose their
      // underline.
      if (g.TextMatrix(r, 0) == number) {
        found = r;
        break;
      }
      g.SetCellFontUnderline(false);
    }
  });
  if (found < 0) {
    // The row the pane still shows stays current.
    core::Guard(p, [&] {
      g.SetRow(row);
      g.SetTopRow(top);
      g.SetCol(0);
      g.SetColSel(3);
    });
    // Put back to what they were, not simply shown: a pane hidden before the call stays hidden.
    core::Guard(p, [&] { m.Picture6.SetVisible(paneShown); });
    core::Guard(p, [&] { m.VScroll1.SetVisible(scrollShown); });
    core::Guard(p, [&] {
      p.Driver().MsgBox(
          "Cannot display the work order because it does not appear within your work order "
          "queue.\r\n\r\nThis may be due to the work order being unapproved or cannot be "
          "displayed because of your current display filter settings.",
          ui::vbOKOnly | ui::vbInformation, "Work Order View");
    });
    return false;
  }
  core::Guard(p, [&] { g.SetCellFontUnderline(true); });
  core::Guard(p, [&] { g.SetTopRow(found); });
  if (showGrid) core::Guard(p, [&] { g.SetVisible(true); });
  core::Guard(p, [&] { core::ShowSelectedWO(p); });
  core::Guard(p, [&] { m.Picture6.SetVisible(true); });
  return true;
}

}  // namespace history
