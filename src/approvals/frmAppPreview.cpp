/*
 * Shows the waiting orders of OpenWO in a grid inside a modal window, without changing them.
 * ShowAppPreview sets the logo and background and shows the form; the Load handler then fills the
 * grid through LoadPreviewGrid. While filling, the grid has one empty row after the last order,
 * which the count allows for and which is removed at the end.
 */
#include "approvals/frmAppPreview.h"

#include <optional>

#include "approvals/frmApprovals.h"
#include "core/failure.h"
#include "core/lookups.h"
#include "core/pickers.h"
#include "core/program.h"
#include "jet/database.h"
#include "ui/design.h"
#include "vb/datetime.h"
#include "vb/format.h"
#include "vb/strings.h"

namespace {

constexpr core::Failure kPreviewFailure{"PV391", "Retrieval Failure",
                                        "Could not retrieve data from database."};

constexpr const char* kHeadings[4] = {"WO#", "Description", "Item", "Generated On"};
// Widths, headings and the cells in LoadPreviewGrid share one column order. The widths add up to
// 10100, within the grid's 10400.
constexpr long kWidths[4] = {1200, 3800, 3000, 2100};

}  // namespace

frmAppPreview::frmAppPreview(core::Program& p) : Form(p.Driver(), "frmAppPreview"), p_(p) {
  SetCaption("Approval Queue View");
  SetBorderStyle(3);
  SetWidth(10800);
  SetHeight(6900);
  // clang-format off
  d(Picture9).Border(0).At(0, 0, 10800, 6900);
  d(Picture2).Border(0).At(120, 120, 1500, 600);
  // The emblem lies on the white top of the background, whatever its size.
  d(Picture5).Border(0).Back(ui::RGB(255, 255, 255)).At(9000, 120, 1500, 600);
  d(Label32).In(Picture9).Caption("These are work orders that are currently awaiting approval:").Clear().Bold().At(120, 840, 7000, 255);
  d(MF1).At(120, 1140, 10400, 4500);
  d(Label51).In(Picture9).Caption("0").Clear().Tip("Unapproved work order count.").At(120, 5760, 1200, 255);
  d(Command15).Caption("&Close").At(9300, 5760, 1200, 375);
  // clang-format on
  Load = [this] { Form_Load(); };
  Command15.Click = [this] { UnloadForm(); };
}

void frmAppPreview::Form_Load() {
  core::Guard(p_, [&] { Picture9.SetPicture(core::FadePicture(p_)); });
  core::Guard(p_, [&] { Picture5.SetPicture(p_.Form<frmApprovals>().Picture5.GetPicture()); });
  LoadPreviewGrid();
}

void frmAppPreview::SetupPreviewGrid() {
  MF1.Clear();
  MF1.SetRows(2);
  MF1.SetCols(4);
  MF1.SetFixedRows(1);
  MF1.SetFixedCols(0);
  for (long c = 0; c < 4; ++c) {
    MF1.SetTextMatrix(0, c, kHeadings[c]);
    // Row and Col pick the current cell, which the bold setting acts on, so they must be set
    // first.
    MF1.SetRow(0);
    MF1.SetCol(c);
    MF1.SetCellFontBold(true);
    MF1.SetColWidth(c, kWidths[c]);
    MF1.SetColAlignment(c, ui::flexAlignLeftCenter);
  }
  MF1.SetRow(1);
  MF1.SetCol(0);
  MF1.SetColSel(3);
}

void frmAppPreview::LoadPreviewGrid() {
  core::Retry(p_, kPreviewFailure, [&] {
    // Hidden while it is filled; the last step, outside the Retry, shows it again even when
    // reading failed. The setup is inside, so each attempt starts from an empty grid.
    MF1.SetVisible(false);
    SetupPreviewGrid();
    jet::Database db = p_.OpenData(core::kQTasks);
    jet::Recordset rs =
        db.OpenRecordset("Select * from OpenWO where ReqApproval = '1' order by WONUM asc");
    long k = 1;
    for (; !rs.Eof(); rs.MoveNext(), ++k) {
      // Row k already exists as the empty row; adding another first keeps one spare. Three orders
      // take Rows from 2 to 5, with rows 1 to 3 filled and row 4 empty.
      MF1.SetRows(MF1.Rows() + 1);
      auto f = [&rs](const char* name) { return vb::Trim(core::FieldText(rs[name])); };
      const std::string generated = f("WOGenDate");
      // The stored text is read month first, so 03/04 is March 4, and is shown in the user's
      // format. Text that is no date appears as stored.
      const std::optional<vb::Date> date = vb::ParseDate(generated, vb::DateOrder::MonthFirst);
      const std::string cells[4] = {
          f("WONum"), f("TaskDesc"), f("RoutItem"),
          date ? vb::Format(vb::Variant(*date), p_.Flags.DateFmt) : generated};
      for (long c = 0; c < 4; ++c) {
        MF1.SetTextMatrix(k, c, cells[c]);
        MF1.SetRow(k);
        MF1.SetCol(c);
        MF1.SetCellFontBold(false);
        MF1.SetCellAlignment(ui::flexAlignLeftCenter);
      }
    }
  });
  core::Guard(p_, [&] {
    MF1.SetRow(1);
    MF1.SetCol(0);
    MF1.SetColSel(3);
  });
  // Subtracts the heading and the empty row, so it must run before that row is removed: 5 rows
  // give 3, and 2 rows give 0.
  core::Guard(p_, [&] { Label51.SetCaption(std::to_string(MF1.Rows() - 2)); });
  // The empty row goes, and with nothing waiting the heading stands alone.
  core::Guard(p_, [&] {
    if (MF1.Rows() > 1) MF1.SetRows(MF1.Rows() - 1);
  });
  core::Guard(p_, [&] { MF1.SetVisible(true); });
}

namespace approvals {

void ShowAppPreview(core::Program& p) {
  frmAppPreview& w = p.Form<frmAppPreview>();
  core::Guard(p, [&] { core::ShowLogoIn(p, w.Picture2); });
  core::Guard(p, [&] { w.Picture9.SetPicture(core::FadePicture(p)); });
  core::Guard(p, [&] { w.Show(ui::vbModal); });
}

}  // namespace approvals
