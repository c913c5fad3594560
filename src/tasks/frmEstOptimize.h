// "Estimation Analysis": the chart of a task's last closed work orders'
// actual completion times, their running mean and the estimate, with the
// mean, median, maximum and minimum and a verdict on the estimate. Opened
// modally from the Task Manager (its previous and next buttons walk the
// Task Manager's grid) and from the task window (tasks::ShowEstimation).
#pragma once

#include <string>

#include "ui/chart.h"
#include "ui/controls.h"
#include "ui/dialogs.h"
#include "ui/form.h"

namespace core {
class Program;
}

class frmEstOptimize : public ui::Form {
 public:
  explicit frmEstOptimize(core::Program& p);

  ui::PictureBox Picture2{this, "Picture2"};  // background, the main window's fade
  ui::Shape Shape1{this, "Shape1"};
  ui::PictureBox Picture4{this, "Picture4"};  // the logo box
  ui::PictureBox Picture1{this, "Picture1"};  // the logo

  ui::Chart m1{this, "m1"};
  ui::CommandButton Command1{this, "Command1"};  // previous task
  ui::CommandButton Command3{this, "Command3"};  // next task

  // --- The statistics panel: caption, value in minutes, hours and minutes ---
  ui::PictureBox Picture3{this, "Picture3"};
  ui::Label Label1{this, "Label1"}, Label4{this, "Label4"}, Label12{this, "Label12"};    // mean
  ui::Label Label2{this, "Label2"}, Label5{this, "Label5"}, Label13{this, "Label13"};    // median
  ui::Label Label3{this, "Label3"}, Label6{this, "Label6"}, Label14{this, "Label14"};    // max
  ui::Label Label8{this, "Label8"}, Label7{this, "Label7"}, Label15{this, "Label15"};    // min
  ui::Label Label9{this, "Label9"}, Label10{this, "Label10"}, Label11{this, "Label11"};  // estimate
  ui::Label Label16{this, "Label16"};  // the verdict

  // --- The key of the three series ---
  ui::PictureBox Picture5{this, "Picture5"};
  ui::Shape Shape2{this, "Shape2"}, Shape3{this, "Shape3"}, Shape4{this, "Shape4"};
  ui::Label Label17{this, "Label17"}, Label18{this, "Label18"}, Label19{this, "Label19"};

  ui::CheckBox Check1{this, "Check1"};  // "Show original estimates."
  ui::CheckBox Check2{this, "Check2"};  // "Include Skipped Work Orders"
  ui::CommandButton cmdClip{this, "cmdClip"};
  ui::CommandButton Command2{this, "Command2"};
  ui::CommonDialog CommonDialog1{this, "CommonDialog1"};

  void Form_Load();
  void Form_Resize();
  void Command1_Click();
  void Command3_Click();
  void cmdClip_Click();

  // Computes the analysis for the current source and shows it.
  void Compute();

 private:
  void Design();
  // Reads and charts; the figures then shown.
  struct Shown;
  bool Fill(Shown& shown);
  void ShowVerdict(const Shown& shown);
  // Moves the Task Manager's current row by `step` and computes again.
  void Walk(long step);
  // The banner's and the statistics panel's pictures, across their boxes.
  void ShadeAcross();
  core::Program& p_;
};
