// The Item Analyzer, "Item Analyzer": everything the history says about one
// item, compiled section by section when an item or a work-order kind is
// chosen. The window is modeless beside the main window; a compile yields
// while its forecasts run, and a newer choice or closing the window stops
// the older compile before it writes another cell.
#pragma once

#include <array>
#include <functional>
#include <string>

#include "charts/item_analyzer_data.h"
#include "ui/chart.h"
#include "ui/controls.h"
#include "ui/flexgrid.h"
#include "ui/form.h"
#include "ui/input.h"
#include "ui/lists.h"

namespace core {
class Program;
}

namespace charts {
// The next due dates of the routines grid's routines, in their order, as the
// forecast answers each ("X" unknown routine, "*" nothing within a year,
// else a date).
struct ItemAnalyzerForecast {
  std::function<std::vector<std::string>(core::Program&, const std::vector<std::string>&)> nextDues;
};
}  // namespace charts

class frmChartPerform : public ui::Form {
 public:
  explicit frmChartPerform(core::Program& p);
  ~frmChartPerform() override;

  ui::PictureBox Picture1{this, "Picture1"};  // banner
  ui::PictureBox Picture3{this, "Picture3"};  // logo
  ui::Label Label1{this, "Label1"};           // "Item Type:"
  ui::ComboBox Combo1{this, "Combo1"};
  ui::Label Label2{this, "Label2"};  // "Item:"
  ui::ComboBox Combo2{this, "Combo2"};
  ui::Frame Frame1{this, "Frame1"};
  ui::OptionButton Option5{this, "Option5"};
  ui::OptionButton Option6{this, "Option6"};
  ui::OptionButton Option7{this, "Option7"};
  ui::Label Label8{this, "Label8"};
  ui::PictureBox Picture12{this, "Picture12"};

  // Summary.
  std::array<ui::Label, 6> Caption{{{this, "Label21"},
                                    {this, "Label22"},
                                    {this, "Label23"},
                                    {this, "Label28"},
                                    {this, "Label29"},
                                    {this, "Label19"}}};
  ui::Label Label14{this, "Label14"};  // Closed WO's
  ui::Label Label20{this, "Label20"};  // Skipped WO's
  ui::Label Label13{this, "Label13"};  // Open WO's
  ui::Label Label12{this, "Label12"};  // Timespan?
  ui::Label Label18{this, "Label18"};  // Tasks
  ui::Shape Shape7{this, "Shape7"};
  ui::Label Label17{this, "Label17"};  // Operational?
  ui::Label Label30{this, "Label30"};  // "Closure Summaries:"
  std::array<ui::Label, 3> ShareCaption{{{this, "Label31"}, {this, "Label32"}, {this, "Label33"}}};
  ui::Label Label24{this, "Label24"};  // Met Schedule
  ui::Label Label25{this, "Label25"};  // Met + OT Var %
  ui::Label Label26{this, "Label26"};  // Late %

  // Snapshot, routines and breakdown.
  ui::Label Label7{this, "Label7"};
  ui::FlexGrid MF2{this, "MF2"};
  ui::PictureBox picClose{this, "picClose"};
  ui::PictureBox picSkip{this, "picSkip"};
  ui::PictureBox picWR{this, "picWR"};
  ui::Label Label9{this, "Label9"};  // "Routines"
  ui::CheckBox Check1{this, "Check1"};
  ui::FlexGrid MF1{this, "MF1"};
  ui::Frame Frame2{this, "Frame2"};
  ui::OptionButton Option1{this, "Option1"};
  ui::OptionButton Option2{this, "Option2"};
  ui::OptionButton Option3{this, "Option3"};
  ui::OptionButton Option4{this, "Option4"};
  ui::FlexGrid MF3{this, "MF3"};

  // Histograms.
  ui::PictureBox picLg{this, "picLg"};
  ui::PictureBox picLgIn{this, "picLgIn"};
  ui::Chart cht1{this, "cht1"};
  ui::Chart cht2{this, "cht2"};
  ui::Chart CHT3{this, "CHT3"};
  ui::PictureBox Picture2{this, "Picture2"};
  ui::PictureBox Picture7{this, "Picture7"};
  ui::Label Label4{this, "Label4"};
  ui::PictureBox Picture4{this, "Picture4"};
  ui::PictureBox Picture8{this, "Picture8"};
  ui::Label Label27{this, "Label27"};
  ui::PictureBox Picture5{this, "Picture5"};
  ui::PictureBox Picture10{this, "Picture10"};
  ui::Label Label6{this, "Label6"};
  ui::CommandButton Command1{this, "Command1"};  // "Close Chart"
  ui::CommandButton Command2{this, "Command2"};  // close

  void Form_Load();
  void Combo1_Click();
  void Combo2_Click();
  void Kind_Click();
  void Breakdown_Click();
  void Check1_Click();
  void Enlarge(int chart);
  void Command1_Click();

  // Selects the item type and the entry equal to `item` (any case), which
  // compiles; "Missing Item" for an entry the list lacks.
  void Preset(const std::string& itemType, const std::string& item);

  charts::ItemRef Item() const;
  int Enlarged() const { return enlarged_; }

 private:
  // Each compile has its number; a section stops when a newer compile or
  // the window's closing has taken over.
  bool Stale(long compile) const { return compile != compile_ || closing_; }
  void CompileAll();
  void CompileRoutines(long compile);
  void CompileSnapshot();
  void CompileHistograms();
  void CompileSummary();
  void CompileBreakdown();
  void Wait(bool on);

  core::Program& p_;
  long compile_ = 0;
  bool closing_ = false;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  int enlarged_ = 0;
  // A small chart: as wide as its caption tab and as high as its panel.
  static constexpr int kSmallChartWidth = 1900, kSmallChartHeight = 2175;
};

namespace charts {
// Opens the Item Analyzer on an item, modeless and owned by the main
// window, or modally.
void ShowItemAnalyzer(core::Program& p, const std::string& itemType, const std::string& item,
                      bool modal);
}  // namespace charts
