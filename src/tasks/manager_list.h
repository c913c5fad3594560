// What the Task Manager's list and the Routine Manager's list share: the
// list colours kept as decimal texts in the settings, the grid reset to its
// header row with the header cells white on dark grey, a row painted
// across, and the grid's panel hidden while the list fills.
#pragma once

#include <string>

#include "core/program.h"
#include "ui/controls.h"
#include "ui/flexgrid.h"

namespace tasks {

// A colour kept as a decimal text (the settings' colours); black when the
// text holds no colour.
ui::Color SettingColor(const std::string& text);

// The grid emptied to its header row, `cols` columns wide, with `back` as
// its empty area and the colour of the header's grid lines.
void ResetListGrid(ui::FlexGrid& g, long cols, ui::Color back);
// Column `col`'s header and width, its cells aligned left and centred.
void WriteListHeader(ui::FlexGrid& g, long col, const std::string& header, long width);
// The cells of the current row, from column 0 to the last, in `back` and
// `fore`.
void PaintCurrentRow(ui::FlexGrid& g, ui::Color back, ui::Color fore);
// The header row white on dark grey.
void PaintListHeader(ui::FlexGrid& g);

// The grid's panel hidden and the grid's redraw off, while the list fills.
void HideListForFill(ui::PictureBox& panel, ui::FlexGrid& g);
// After a fill, whether or not it succeeded: a filled list's number of rows
// in `count`, the panel shown again and the redraw on.
void ShowFilledList(core::Program& p, bool filled, ui::Label& count, ui::PictureBox& panel,
                    ui::FlexGrid& g);

}  // namespace tasks
