// The calendar's forecast: the panel of spans, the progress panel with its
// animation, and the window's forecast copy of QTASKS, generated into by a
// forecast run and read by the views until the window closes.
#pragma once

#include <memory>

#include "ui/controls.h"
#include "ui/form.h"

class frmCalSched;

namespace core {
class Program;
}
namespace generation {
class ForecastCopy;
}

namespace calendar {

class CalForecastPanel {
 public:
  // `form` is the calendar window, which holds the panel.
  explicit CalForecastPanel(ui::Form& form);
  ~CalForecastPanel();

 private:
  ui::Form* form_;  // first: the controls below belong to it

 public:
  ui::Label lblFC1{form_, "lblFC1"}, lblFC2{form_, "lblFC2"}, lblFC3{form_, "lblFC3"},
      lblFC4{form_, "lblFC4"};
  ui::OptionButton OptFC1{form_, "OptFC1"}, OptFC2{form_, "OptFC2"}, OptFC3{form_, "OptFC3"},
      OptFC4{form_, "OptFC4"}, OptFC5{form_, "OptFC5"}, OptFC6{form_, "OptFC6"},
      OptFC7{form_, "OptFC7"}, OptFC8{form_, "OptFC8"}, OptFC9{form_, "OptFC9"};
  ui::CommandButton cmdGenForecast{form_, "cmdGenForecast"};
  ui::CommandButton cmdCloseForecast{form_, "cmdCloseForecast"};
  // The progress panel.
  ui::Label lblSplash{form_, "lblSplash"};
  ui::PictureBox fcMain{form_, "fcMain"};
  ui::PictureBox fc1{form_, "fc1"}, fc2{form_, "fc2"}, fc3{form_, "fc3"};
  ui::ProgressBar pb1{form_, "pb1"};

  long ForecastDays = 0;

  void Command5_Click();
  void cmdCloseForecast_Click();
  void cmdGenForecast_Click();
  void Timer1_Timer();
  // Removes the window's forecast copy, if it made one.
  void RemoveCopy();
  bool HasCopy() const { return copy_ != nullptr; }

 private:
  frmCalSched& W();
  core::Program& P();
  void Design();

  std::unique_ptr<generation::ForecastCopy> copy_;
  int frame_ = 0;
};

}  // namespace calendar
