// "Activity Log History": every log row of one open or closed work order,
// newest first, with a detail panel in which a row is corrected, the
// deletion of a row (or of a timespan's marks) and the timespan editor, as
// far as the caller allows.
#pragma once

#include <string>
#include <vector>

#include "ui/controls.h"
#include "ui/flexgrid.h"
#include "ui/form.h"
#include "ui/lists.h"

namespace core {
class Program;
}

class frmActivityHistory : public ui::Form {
 public:
  explicit frmActivityHistory(core::Program& p);

  ui::PictureBox Picture1{this, "Picture1"};  // banner strip
  ui::PictureBox Picture2{this, "Picture2"};  // lower banner strip
  ui::PictureBox Picture3{this, "Picture3"};  // the logo
  ui::Label Label1{this, "Label1"};           // "Work Order #"
  ui::Label lblWONum{this, "lblWONum"};
  ui::Label Label9{this, "Label9"};  // "Activity Log History:"
  ui::Label Label10{this, "Label10"};
  ui::Label Label25{this, "Label25"};  // the multi-item banner
  ui::Label lblMode{this, "lblMode"};
  ui::FlexGrid Flx1{this, "Flx1"};

  ui::Label Label2{this, "Label2"};  // "Created On:"
  ui::TextBox Text6{this, "Text6"};
  ui::Label Label3{this, "Label3"};  // "Logged by:"
  ui::ComboBox Combo1{this, "Combo1"};
  ui::Label Label4{this, "Label4"};  // "Time Worked:"
  ui::TextBox Text4{this, "Text4"};
  ui::Label Label5{this, "Label5"};  // "Hours"
  ui::TextBox Text5{this, "Text5"};
  ui::Label Label6{this, "Label6"};  // "Minutes"
  ui::Label Label7{this, "Label7"};  // "Downtime:"
  ui::TextBox Text2{this, "Text2"};
  ui::Label Label8{this, "Label8"};  // "Hours"
  ui::TextBox Text3{this, "Text3"};
  ui::Label Label11{this, "Label11"};  // "Minutes"
  ui::Label Label12{this, "Label12"};  // "Notes:" (click to zoom)
  ui::TextBox Text1{this, "Text1"};

  ui::Label Label29{this, "Label29"};  // "Completion Percentage:"
  ui::Label Label30{this, "Label30"};
  ui::Label Label35{this, "Label35"};  // "Time Estimate:"
  ui::Label Label36{this, "Label36"};
  ui::Label Label47{this, "Label47"};  // "Time Worked:"
  ui::Label Label48{this, "Label48"};
  ui::Label Label51{this, "Label51"};  // "Total Downtime:"
  ui::Label Label52{this, "Label52"};

  ui::CommandButton Command4{this, "Command4"};    // save the row
  ui::CommandButton Command21{this, "Command21"};  // delete the row
  ui::CommandButton cmdModTS{this, "cmdModTS"};    // "Modify Timespan"
  ui::CommandButton Command2{this, "Command2"};    // close

  void LoadForm(const std::string& strWN, int bytTypes);
  void UpdateIndicators();

  void Form_Load();
  void Form_Activate();
  void Form_Resize();
  void ShowLogRowDetails();
  void Command4_Click();
  void Command21_Click();
  void cmdModTS_Click();

  const std::string& WONum() const { return wo_; }
  int Closed() const { return closed_; }

 private:
  // A log row as it was read: every column, so that a change or a deletion
  // finds exactly this row among the order's rows.
  struct LoadedRow {
    std::vector<std::string> columns;  // in the order of kRowColumns
  };

  void DesignGrid();
  void DesignDetails();
  void BindHandlers();
  void RowChanged();
  void ShowModTSButton();
  void Reload(long row);
  const LoadedRow* Loaded(long row) const;
  bool Editable(long row) const;

  core::Program& p_;
  std::string wo_;
  int closed_ = 0;
  std::vector<LoadedRow> rows_;  // by grid row - 1
};

namespace activity {

// The callers' protocol: when the order has no log rows, "No activity logs
// exist."; otherwise the window loaded on the order with the edit and
// delete buttons shown or hidden and lblMode ("1" lets the detail fields be
// edited), shown modally.
void ShowActivityHistory(core::Program& p, const std::string& woNum, int closed, bool editButtons,
                         const std::string& lblMode);

}  // namespace activity
