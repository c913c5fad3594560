// A form with one of every control of the window layer, laid out as a tidy
// window, for the Qt driver's tests. It records the events of the controls
// the tests act on, so a run under the Qt driver can be compared with the
// same actions under the headless driver.
#pragma once

#include <string>
#include <vector>

#include "ui/chart.h"
#include "ui/controls.h"
#include "ui/dialogs.h"
#include "ui/flexgrid.h"
#include "ui/form.h"
#include "ui/htmlview.h"
#include "ui/imagelist.h"
#include "ui/lists.h"
#include "ui/menu.h"
#include "ui/timer.h"
#include "ui/treeview.h"

namespace qtui_test {

// The colour of the grid's emergency cells, which the pixel test looks for.
inline constexpr ui::Color kEmergencyBack = ui::RGB(220, 40, 40);

class SampleForm : public ui::Form {
 public:
  // `assets` is a folder holding logo.png (32 x 32) and notes.html.
  SampleForm(ui::Driver& driver, const std::string& assets);

  std::vector<std::string> log;

  ui::Menu mnuFile{this, "mnuFile"};
  ui::Menu mnuFileOpen{this, "mnuFileOpen", mnuFile};
  ui::Menu mnuFileSep{this, "mnuFileSep", mnuFile};
  ui::Menu mnuFileExit{this, "mnuFileExit", mnuFile};
  ui::Menu mnuView{this, "mnuView"};
  ui::Menu mnuViewGrid{this, "mnuViewGrid", mnuView};
  ui::Menu mnuHelp{this, "mnuHelp"};
  ui::Menu mnuHelpAbout{this, "mnuHelpAbout", mnuHelp};

  ui::Label lblName{this, "lblName"};
  ui::TextBox txtName{this, "txtName"};
  ui::Label lblNotes{this, "lblNotes"};
  ui::TextBox txtNotes{this, "txtNotes"};
  ui::Label lblPriority{this, "lblPriority"};
  ui::ComboBox cboPriority{this, "cboPriority"};
  ui::Frame fraStatus{this, "fraStatus"};
  ui::OptionButton optOpen{this, "optOpen"};
  ui::OptionButton optClosed{this, "optClosed"};
  ui::CheckBox chkUrgent{this, "chkUrgent"};
  ui::CheckBox chkPrinted{this, "chkPrinted"};
  ui::ListBox lstTasks{this, "lstTasks"};
  ui::HScrollBar hsbZoom{this, "hsbZoom"};
  ui::Slider sldDays{this, "sldDays"};
  ui::ProgressBar prgLoad{this, "prgLoad"};

  ui::FlexGrid grdOrders{this, "grdOrders"};
  ui::ImageList ImageList1{this, "ImageList1"};
  ui::TreeView tvwItems{this, "tvwItems"};
  ui::Chart chtHours{this, "chtHours"};

  ui::PictureBox picGauge{this, "picGauge"};
  ui::Image imgLogo{this, "imgLogo"};
  ui::Shape shpLamp{this, "shpLamp"};
  ui::Shape shpBox{this, "shpBox"};
  ui::Line linSep{this, "linSep"};
  ui::VScrollBar vsbPage{this, "vsbPage"};
  ui::HtmlView webNotes{this, "webNotes"};

  ui::Label lblStatus{this, "lblStatus"};
  ui::CommandButton cmdOK{this, "cmdOK"};
  ui::CommandButton cmdCancel{this, "cmdCancel"};
  ui::Timer tmrClock{this, "tmrClock"};
  ui::CommonDialog dlgFile{this, "dlgFile"};

 private:
  void Record(ui::Control& c, const char* event, const std::string& detail = {});
  void Watch(ui::Control& c);
  void DrawGauge();
};

}  // namespace qtui_test
