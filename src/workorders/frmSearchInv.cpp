// The inventory search window.
#include "workorders/frmSearchInv.h"

#include "core/failure.h"
#include "core/itemlinks.h"
#include "core/lookups.h"
#include "core/pickers.h"
#include "core/program.h"
#include "jet/database.h"
#include "ui/driver.h"
#include "ui/lists.h"
#include "vb/format.h"
#include "vb/strings.h"

frmSearchInv::frmSearchInv(core::Program& p) : Form(p.Driver(), "frmSearchInv"), p_(p) {
  core::DesignDialogFrame(*this, "Search Inventory", 10500, 6600);
  Picture1.SetBorderStyle(0);
  Picture1.Move(8600, 300, 1700, 1000);
  Label1.SetCaption("Enter Search Word/Phrase:");
  Label1.Move(120, 120, 3000, 255);
  Text1.Move(120, 390, 5000, 315);
  cmdSearch.SetCaption("&Search");
  // Enter in the search box starts the search, as Escape closes the window through the Cancel
  // button below.
  cmdSearch.SetDefault(true);
  cmdSearch.Move(5240, 360, 1095, 375);
  Label2.SetCaption("Search Results:  (Double-click on an item to select)");
  Label2.Move(120, 900, 6000, 255);
  Flx1.Move(120, 1170, 10140, 4200);
  Flx1.SetSelectionMode(1);
  lblCNT.SetCaption("0");
  lblCNT.Move(120, 5520, 1500, 255);
  cmdDetails.SetCaption("&Details");
  cmdDetails.Move(7980, 5520, 1095, 375);
  cmdClose.SetCaption("&Close");
  cmdClose.SetCancel(true);
  cmdClose.Move(9165, 5520, 1095, 375);
  // The panel for the "Searching..." text, seen only while cmdSearch_Click runs.
  Picture4.SetVisible(false);
  Picture4.Move(3000, 2700, 4200, 600);

  Load = [this] { Form_Load(); };
  cmdSearch.Click = [this] { cmdSearch_Click(); };
  Flx1.DblClick = [this] { Flx1_DblClick(); };
  cmdDetails.Click = [this] { cmdDetails_Click(); };
  cmdClose.Click = [this] { cmdClose_Click(); };
}

void frmSearchInv::Form_Load() {
  core::Guard(p_, [&] {
    if (p_.Driver().TwipsPerPixelX() == 12) Picture1.Move(Width() - 200 - Picture1.Width(), 360);
  });
  core::Guard(p_, [&] { SetUpGrid(); });
}

// Brings the grid back to its heading row alone. It runs on loading and before each search, so
// results never add up across searches. The heading is row 0, and results begin at row 1.
void frmSearchInv::SetUpGrid() {
  Flx1.Clear();
  Flx1.SetRows(1);
  Flx1.SetCols(4);
  Flx1.SetFixedCols(0);
  static constexpr struct {
    const char* header;
    long width;
  } kColumns[] = {{"Item (PN)", 2600}, {"Description", 4000}, {"Item Type", 1900}, {"Cost", 1500}};
  for (long c = 0; c < 4; ++c) {
    Flx1.SetTextMatrix(0, c, kColumns[c].header);
    Flx1.SetColWidth(c, kColumns[c].width);
  }
}

void frmSearchInv::cmdSearch_Click() {
  const std::string word = vb::UCase(vb::Trim(Text1.Text()));
  // An empty search only returns the focus; the earlier results stay in the grid.
  if (word.empty()) {
    core::Guard(p_, [&] { Text1.SetFocus(); });
    return;
  }
  ui::Driver& d = p_.Driver();
  core::Guard(p_, [&] {
    Picture4.Cls();
    Picture4.Print("Searching... Please wait.");
    Picture4.SetVisible(true);
  });
  // Lets the waiting text be painted before the loop below keeps the window busy.
  core::Guard(p_, [&] { d.DoEvents(); });
  core::Guard(p_, [&] { SetUpGrid(); });
  core::Guard(p_, [&] { d.SetScreenMousePointer(ui::vbHourglass); });
  // Hidden while rows are added. Because every step has its own guard, a failed read still reaches
  // the steps after the loop that restore the pointer and the grid.
  core::Guard(p_, [&] { Flx1.SetVisible(false); });
  core::Guard(p_, [&] {
    jet::Database db = p_.OpenFile(p_.InvDLOC, core::kInvDb);
    jet::Recordset rs = db.OpenRecordset("Select * from qItems order by item asc");
    for (; !rs.Eof(); rs.MoveNext()) {
      const std::string item = vb::Trim(core::FieldText(rs.Value("Item")));
      const std::string desc = vb::Trim(core::FieldText(rs.Value("Desc")));
      // The word is in capitals and the comparison heeds letter case.
      if (vb::InStr(item, word) == 0 && vb::InStr(desc, word) == 0) continue;
      // The leading "0" makes an empty cost read as 0 and leaves 12.5 unchanged as "012.5". The
      // format shows two to seven decimals: 12.5 becomes "12.50", 1.23456 stays as it is.
      std::string cost = vb::Trim(vb::Format(
          vb::Variant(vb::Val("0" + core::FieldText(rs.Value("Cost")))), "#####0.00#####"));
      cost += " ";
      const std::string unit = core::FieldText(rs.Value("UnitofMeasure"));
      if (!vb::Trim(unit).empty()) cost += " / " + unit;
      // The row count before growing is the index of the new row: with only the heading it is 1.
      const long row = Flx1.Rows();
      Flx1.SetRows(row + 1);
      const std::string cells[] = {item, desc, vb::Trim(core::FieldText(rs.Value("ItemType"))),
                                   cost};
      for (long c = 0; c < 4; ++c) {
        Flx1.SetTextMatrix(row, c, cells[c]);
        // The alignment applies to the current cell, so row and column are set before it.
        Flx1.SetRow(row);
        Flx1.SetCol(c);
        Flx1.SetCellAlignment(ui::flexAlignLeftCenter);
      }
    }
  });
  core::Guard(p_, [&] { d.SetScreenMousePointer(ui::vbDefault); });
  // The loop leaves the last result current. Going back to the heading makes cmdDetails_Click do
  // nothing until the user picks a row.
  core::Guard(p_, [&] { Flx1.SetRow(0); });
  core::Guard(p_, [&] { Flx1.SetVisible(true); });
  // The heading row is not counted.
  core::Guard(p_, [&] { lblCNT.SetCaption(std::to_string(Flx1.Rows() - 1)); });
  core::Guard(p_, [&] { Text1.SetText(""); });
  core::Guard(p_, [&] { Text1.SetFocus(); });
  core::Guard(p_, [&] { Picture4.SetVisible(false); });
}

void frmSearchInv::Flx1_DblClick() {
  core::Guard(p_, [&] {
    // Without a target list nothing is handed over and the window just closes. Otherwise item
    // "P100" described as "PUMP" arrives as "P100 : PUMP".
    if (editorItemList)
      editorItemList->SetText(Flx1.TextMatrix(Flx1.Row(), 0) + " : " +
                              Flx1.TextMatrix(Flx1.Row(), 1));
  });
  core::Guard(p_, [&] { ui::Unload(*this); });
}

void frmSearchInv::cmdDetails_Click() {
  // Row 0 is the heading, so a current row below 1 means no result is chosen; a row with a blank
  // item is ignored too.
  if (Flx1.Row() < 1 || vb::Trim(Flx1.TextMatrix(Flx1.Row(), 0)).empty()) return;
  core::ShowInvDetails(p_);
}

void frmSearchInv::cmdClose_Click() {
  core::Guard(p_, [&] { ui::Unload(*this); });
}
