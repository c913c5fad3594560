// "Activity Snapshot": the activity-log rows of all open and closed orders
// of the last 24 to 120 hours, with each order's item and task, totals and
// counts of distinct orders, items and accounts, header sorts, the item
// links and an Excel export.
#pragma once

#include <optional>
#include <string>

#include "core/itemlinks.h"
#include "core/narrow_places.h"

#include "ui/controls.h"
#include "ui/flexgrid.h"
#include "ui/form.h"

namespace core {
class Program;
}

class frmActivitySnap : public ui::Form {
 public:
  explicit frmActivitySnap(core::Program& p);

  ui::PictureBox Picture1{this, "Picture1"};  // banner
  ui::PictureBox Picture2{this, "Picture2"};  // the logo
  ui::Shape Shape1{this, "Shape1"};           // banner strip
  ui::OptionButton Option1{this, "Option1"};
  ui::OptionButton Option2{this, "Option2"};
  ui::OptionButton Option3{this, "Option3"};
  ui::OptionButton Option4{this, "Option4"};
  ui::OptionButton Option5{this, "Option5"};
  ui::CheckBox Check1{this, "Check1"};  // "Merge Cells"
  ui::CheckBox Check2{this, "Check2"};  // "Hide System Events"
  ui::FlexGrid Flx1{this, "Flx1"};
  ui::Label lblCount{this, "lblCount"};
  ui::Label Label1{this, "Label1"};  // "Description / Notes:"
  ui::TextBox Text1{this, "Text1"};
  ui::PictureBox Picture3{this, "Picture3"};  // totals panel
  ui::Label Label2{this, "Label2"};           // "Unique Work Orders"
  ui::Label Label7{this, "Label7"};
  ui::Label Label3{this, "Label3"};  // "Unique Items"
  ui::Label Label8{this, "Label8"};
  ui::Label Label4{this, "Label4"};  // "Unique Accounts"
  ui::Label Label12{this, "Label12"};
  ui::Label Label5{this, "Label5"};  // "Total Time Worked"
  ui::Label Label9{this, "Label9"};
  ui::Label Label6{this, "Label6"};  // "Total Downtime"
  ui::Label Label10{this, "Label10"};
  ui::Label lblExport{this, "lblExport"};
  ui::CommandButton cmdExport{this, "cmdExport"};
  ui::CommandButton cmdExit{this, "cmdExit"};

  void Form_Load();
  void Form_Resize();
  void LoadSnapshot();
  void Flx1_DblClick();
  void cmdExport_Click();

 private:
  int Days() const;
  core::NarrowPlaces narrow_;
  void SortNewestFirst();
  void ShowNotes();
  void Display(bool exporting);

  core::Program& p_;
  bool loading_ = false;
  bool sortToggle_ = false;
};

namespace activity {

// The item link's reader while the window is shown: the item of the
// current "Item" cell.
std::optional<std::string> SnapshotItem(core::Program& p, core::ItemKind kind);

}  // namespace activity
