// The pieces the Task Manager's and the Routine Manager's lists share.
#include "tasks/manager_list.h"

#include "core/failure.h"
#include "vb/strings.h"

namespace tasks {

ui::Color SettingColor(const std::string& text) {
  // Val reads the leading number, so a text without one gives 0, which is black.
  const double v = vb::Val(text);
  // The range is checked on the double, before the cast, so a negative or oversized text never
  // reaches it: "16777215" passes, while "16777216" gives 0.
  return v >= 0 && v <= 0xFFFFFF ? static_cast<ui::Color>(v) : 0;
}

void ResetListGrid(ui::FlexGrid& g, long cols, ui::Color back) {
  g.SetFillStyle(ui::flexFillSingle);
  g.SetRows(1);
  g.SetCols(cols);
  g.SetFixedRows(1);
  g.SetFixedCols(0);
  g.Clear();
  g.SetBackColorBkg(back);
  g.SetGridColorFixed(back);
}

void WriteListHeader(ui::FlexGrid& g, long col, const std::string& header, long width) {
  g.SetColWidth(col, width);
  g.SetColAlignment(col, ui::flexAlignLeftCenter);
  g.SetFixedAlignment(col, ui::flexAlignLeftCenter);
  g.SetTextMatrix(0, col, header);
}

void PaintCurrentRow(ui::FlexGrid& g, ui::Color back, ui::Color fore) {
  // Setting the column collapses the selection to one cell, so it comes before ColSel stretches it
  // over the caller's current row.
  g.SetCol(0);
  g.SetColSel(g.Cols() - 1);
  g.SetFillStyle(ui::flexFillRepeat);
  g.SetCellBackColor(back);
  g.SetCellForeColor(fore);
  // Left on repeat, later single-cell writes would spread over the whole selection.
  g.SetFillStyle(ui::flexFillSingle);
}

void PaintListHeader(ui::FlexGrid& g) {
  g.SetRow(0);
  PaintCurrentRow(g, ui::RGB(64, 64, 64), ui::kWhite);
}

void HideListForFill(ui::PictureBox& panel, ui::FlexGrid& g) {
  panel.SetVisible(false);
  g.SetRedraw(false);
}

void ShowFilledList(core::Program& p, bool filled, ui::Label& count, ui::PictureBox& panel,
                    ui::FlexGrid& g) {
  // The header row is not counted, so a grid of one row shows "0".
  if (filled) core::Guard(p, [&] { count.SetCaption(std::to_string(g.Rows() - 1)); });
  core::Guard(p, [&] { panel.SetVisible(true); });
  core::Guard(p, [&] { g.SetRedraw(true); });
}

}  // namespace tasks
