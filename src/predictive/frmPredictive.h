// "Predictive Analysis": choose items (or asset groups), the task types and
// priorities of the closed orders that count, AND or OR, and all history or
// history from a begin date; "Analyze" fills the results grid with each
// item's reliability figures (reliability.h), or the group grid with one row
// per asset group. From the results: the weekly detail of one item as grid
// and chart, the averages of the rows, and the export of the grid shown.
// Filter settings and sets of items are kept as named groups.
//
// The window is split over five files: this design and the filters
// (frmPredictive.cpp); the layout on resize (frmPredictive_layout.cpp); the
// analyses (frmPredictive_analysis.cpp); filter and asset groups
// (frmPredictive_groups.cpp); the weekly detail, averages and export
// (frmPredictive_detail.cpp).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "calendar/save_filter_group.h"
#include "core/narrow_places.h"
#include "predictive/reliability.h"
#include "ui/chart.h"
#include "ui/controls.h"
#include "ui/flexgrid.h"
#include "ui/form.h"
#include "ui/lists.h"
#include "ui/menu.h"

namespace core {
class Program;
}

class frmPredictive : public ui::Form {
 public:
  explicit frmPredictive(core::Program& p);

  // --- Decoration ---
  ui::PictureBox Picture5{this, "Picture5"};  // faded background
  ui::Shape Shape1{this, "Shape1"};
  ui::PictureBox Picture6{this, "Picture6"};  // group panel behind the logo
  ui::PictureBox Picture2{this, "Picture2"};  // logo
  ui::PictureBox Picture1{this, "Picture1"};

  // --- Items ---
  ui::Label Label5{this, "Label5"};  // "Item Type:"
  ui::ComboBox Combo1{this, "Combo1"};
  ui::Label Label7{this, "Label7"};  // "Items:"
  ui::ListBox List1{this, "List1"};
  ui::Label Label2{this, "Label2"};    // item count
  ui::Label Label12{this, "Label12"};  // right-click hint
  ui::CheckBox Check1{this, "Check1"};
  ui::ListBox lstHidden{this, "lstHidden"};

  // --- Task types, priorities, joiner ---
  ui::Label Label6{this, "Label6"};  // "Task Types:"
  ui::ListBox List2{this, "List2"};
  ui::Label Label51{this, "Label51"};
  ui::CheckBox Check2{this, "Check2"};
  ui::Label Label8{this, "Label8"};  // "Priorities:"
  ui::ListBox List3{this, "List3"};
  ui::Label Label1{this, "Label1"};
  ui::CheckBox Check3{this, "Check3"};
  ui::CommandButton Command4{this, "Command4"};
  ui::PictureBox Picture3{this, "Picture3"};
  ui::Shape Shape2{this, "Shape2"};

  // --- Date range ---
  ui::PictureBox Picture8{this, "Picture8"};
  ui::Label Label9{this, "Label9"};
  ui::OptionButton Option1{this, "Option1"};
  ui::OptionButton Option2{this, "Option2"};
  ui::Label Label28{this, "Label28"};
  ui::TextBox Text1{this, "Text1"};  // the begin date, "MM/DD/YYYY"
  ui::CommandButton Command29{this, "Command29"};

  // --- Filter groups ---
  ui::Label Label11{this, "Label11"};  // "Filter Group:"
  ui::ComboBox Combo2{this, "Combo2"};
  ui::CommandButton Command16{this, "Command16"};
  ui::CommandButton Command8{this, "Command8"};

  // --- Commands ---
  ui::CommandButton Command1{this, "Command1"};    // Analyze
  ui::CommandButton Command3{this, "Command3"};    // Show Data / Hide Data
  ui::CommandButton Command17{this, "Command17"};  // Return to Groups
  ui::CommandButton Command6{this, "Command6"};
  ui::CommandButton Command7{this, "Command7"};
  ui::CommandButton Command19{this, "Command19"};  // averages
  ui::CommandButton cmdExport{this, "cmdExport"};
  ui::CommandButton Command2{this, "Command2"};  // close

  // --- Results ---
  ui::Label Label10{this, "Label10"};  // "Results:"
  ui::FlexGrid grd1{this, "grd1"};
  ui::FlexGrid grdGroup{this, "grdGroup"};
  ui::PictureBox Picture14{this, "Picture14"};
  ui::FlexGrid grd2{this, "grd2"};
  ui::Chart m1{this, "m1"};
  ui::PictureBox Picture7{this, "Picture7"};
  ui::CommandButton Command12{this, "Command12"}, Command13{this, "Command13"},
      Command14{this, "Command14"}, Command15{this, "Command15"}, Command11{this, "Command11"},
      Command9{this, "Command9"}, Command10{this, "Command10"}, Command5{this, "Command5"};
  ui::Label Label4{this, "Label4"};

  // The pictures of "Next Prediction": none, then by number of occurrences.
  ui::PictureBox Picture9{this, "Picture9"}, Picture10{this, "Picture10"},
      Picture11{this, "Picture11"}, Picture12{this, "Picture12"}, Picture13{this, "Picture13"};

  // --- Waiting and exporting ---
  ui::PictureBox picWait{this, "picWait"};
  ui::Label lblWait{this, "lblWait"};
  ui::ProgressBar pb1{this, "pb1"};
  ui::Label Label3{this, "Label3"};
  ui::PictureBox Picture4{this, "Picture4"};

  // --- Averages ---
  ui::PictureBox Picture15{this, "Picture15"};
  ui::Label Label19{this, "Label19"}, Label13{this, "Label13"}, Label16{this, "Label16"},
      Label14{this, "Label14"}, Label17{this, "Label17"}, Label15{this, "Label15"},
      Label22{this, "Label22"}, Label21{this, "Label21"}, Label18{this, "Label18"},
      Label20{this, "Label20"};
  ui::CommandButton Command18{this, "Command18"};
  ui::CommandButton Command20{this, "Command20"};

  // --- The item list's pop-up menu ---
  ui::Menu menGroup{this, "menGroup"};
  ui::Menu menSaveGroup{this, "menSaveGroup", menGroup};
  ui::Menu menLoadGroup{this, "menLoadGroup", menGroup};
  ui::Menu menDeleteGroup{this, "menDeleteGroup", menGroup};

  // --- Window values ---
  std::string Joiner = " AND ";
  double WeekHours = predictive::kWeekHours;
  std::string DetailItem;
  double AxisMax = 0;
  std::string LoadedAssetGroup;

  // --- Filters and lists (frmPredictive.cpp) ---
  void Form_Load();
  void FillPredItemTypes();
  void LoadPredItemList();
  void LoadPredTaskTypes();
  void LoadPredPriorities();
  void LockPredFilters();
  void UnlockPredFilters();
  void SelectAll(ui::ListBox& list, bool on);
  void CheckAll_Click(ui::CheckBox& box, ui::ListBox& list);
  void Command4_Click();
  void Command29_Click();
  void Command1_Click();
  void List1_MouseDown(int button);
  void grd1_Click();

  // --- Layout (frmPredictive_layout.cpp) ---
  void Form_Resize();

  // --- Analyses (frmPredictive_analysis.cpp) ---
  // Each reads the history as long work with a Cancel; false when the user
  // cancelled it (the caller puts the window back as it was).
  bool AnalyzeReliability(const std::string& groupMarker);
  bool AnalyzeAssetGroups();
  void GridMouseDown(ui::FlexGrid& grid);
  void GridDblClick(ui::FlexGrid& grid);

  // --- Groups (frmPredictive_groups.cpp) ---
  void LoadPredFilterGroups(const std::string& group);
  void LoadPredFilterGroup();
  void Command16_Click();
  void Command8_Click();
  // The window's settings as a PredGPFilter row (the save dialog reads them).
  calendar::PredFilterGroupRow GroupValues() const;
  void SaveAssetGroupMenu();
  void LoadAssetGroup();
  void DeleteAssetGroup();
  void LoadAssetGroupItems(const std::string& group);
  void grdGroup_Click();
  void Command17_Click();

  // --- Detail, averages, export (frmPredictive_detail.cpp) ---
  void Command3_Click();
  void ShowItemDetail();
  void ShowWeeklyDetail(const std::string& itemId, const std::string& itemText);
  void ChartButton(int which);
  void m1_PointSelected(int point);
  void Command19_Click();
  void Command20_Click();
  void cmdExport_Click();

  // The filter as the analyses read it; nullopt after a message about a
  // missing selection or an invalid begin date (with the focus placed).
  std::optional<predictive::ClosureFilter> CheckedFilter();
  // The filter without the checks (the weekly detail).
  predictive::ClosureFilter CurrentFilter() const;
  // The begin date of Text1: "MM/DD/YYYY", or a day-first text when only
  // that reading works.
  std::optional<vb::Date> BeginDate() const;
  // The "Invalid Date" refusal of a begin date that is not a date.
  void RefuseBeginDate();

 private:
  // The data range row under the item list, as designed, and the line a
  // second row of it takes; the hint above it.
  static constexpr int kRangeWidth = 6280, kRangeTop = 3660, kRangeHeight = 420, kRangeLine = 360;
  static constexpr int kHintWidth = 4000, kHintHeight = 255;
  // Where the data range's parts go in a narrow window.
  struct RangePlaces {
    struct Part {
      int left, top, width;
    };
    Part label, all, begin, date, button;
    bool twoLines;
  };
  RangePlaces NarrowRange(int width) const;
  void NoteDesign();
  void PlaceFilters(int width);
  void PlaceBottomRow(int width, int height);
  void PlaceResults();
  int ListRoom(const ui::ListBox& list, int height) const;
  int GiveResultsRoom(long need, int gridBottom);
  void PlaceBanner(int give);
  void PlaceResultButtons();
  void PlaceChart();
  void Design();
  void DesignGrids();
  void ChartButtonsVisible(bool shown);
  void WaitPanel(bool shown);
  void WriteItemRow(long row, const predictive::Figures& f);
  // What an analysis changes in the window before its long read, put back
  // when the user cancels it: the window then reads as before the analysis.
  struct ShownBefore {
    bool averages, returnButton, groupGrid, groupPanel, results, chart, weekly, wait, showData;
    int labelBack;
    std::string label, showDataCaption, showDataTip, detailItem, loadedGroup;
  };
  ShownBefore Shown() const;
  void PutBack(const ShownBefore& before);
  // The qualifying closures of `ids`, read as long work; nullopt when the
  // user cancelled the read.
  std::optional<predictive::ClosureSummary> ReadSummary(const predictive::ClosureFilter& filter,
                                                        const std::vector<std::string>& ids);
  core::Program& p_;
  core::NarrowPlaces narrow_;
  // The designed tops of the controls under the banner that move up when
  // the window gives the results room: by what the banner gives, and by what
  // the task types (Tasks) or both filter lists (Lists) give besides.
  enum class Under { Banner, Tasks, Lists };
  struct DesignTop {
    ui::Control* control;
    int top;
    Under under;
  };
  std::vector<DesignTop> designTops_;
  int itemsTop_ = 0, tasksHeight_ = 0, prioritiesHeight_ = 0, gridTop_ = 0, bannerGive_ = 0;
  // "Analyze", "Show Data" and "Return to Groups" stand in the bottom row,
  // where the results need the width beside them.
  bool resultsInRow_ = false;
  // The chart reaches down to the bottom row ("Change view size.").
  bool bigChart_ = false;
  // What the detail's chart and grid lie over, hidden while they show.
  std::vector<ui::Control*> covered_;
  bool sortAscending_ = false;
  bool headerPressed_ = false;
};

namespace predictive {

// The predictive window, modal over the main window.
void ShowPredictive(core::Program& p);

}  // namespace predictive
