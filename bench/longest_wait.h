// The windows' longest wait while a piece of work runs under the Qt driver:
// a timer of 5 ms notes the longest gap between its ticks, which is how long
// a click or a repaint would have waited. And a Qt driver for benchmarks
// that show workbooks: nobody at the screen, so message boxes take their
// first answer, and the workbooks handed to the desktop are noted (and
// removed by whoever reads them) instead of opened.
#pragma once

#include <QElapsedTimer>
#include <QTimer>
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "qtui/qt_driver.h"
#include "ui/constants.h"

namespace bench {

class LongestWait {
 public:
  LongestWait() {
    timer_.setInterval(5);
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      if (running_) longest_ = std::max(longest_, tick_.elapsed());
      tick_.restart();
    });
  }
  // Runs `work` while the timer measures; the longest wait over every run.
  template <class Work>
  void Run(Work work) {
    timer_.start();
    tick_.restart();
    running_ = true;
    work();
    // The wait that the work's end closes counts too.
    longest_ = std::max(longest_, tick_.elapsed());
    running_ = false;
    timer_.stop();
  }
  double Ms() const { return static_cast<double>(longest_); }

 private:
  QTimer timer_;
  QElapsedTimer tick_;
  qint64 longest_ = 0;
  bool running_ = false;
};

class WorkbookQtDriver : public qtui::QtDriver {
 public:
  bool ShellOpen(const std::string& target, const std::string& verb) override {
    if (verb != "open") return false;
    shown.push_back(target);
    return true;
  }
  // The workbooks shown since the last call, their sizes in MB; removed.
  double TakeShownMb() {
    double mb = 0;
    for (const std::string& file : shown) {
      std::error_code error;
      mb += static_cast<double>(std::filesystem::file_size(file, error)) / 1048576.0;
      std::filesystem::remove(file, error);
    }
    shown.clear();
    return mb;
  }
  std::vector<std::string> shown;

 protected:
  int ShowMsgBox(const std::string&, int buttons, const std::string&) override {
    return (buttons & 7) == ui::vbOKOnly ? ui::vbOK : ui::vbCancel;
  }
};

}  // namespace bench
