// Filling and showing a workbook as long work (ui::BusyWork): the windows
// answer while its cells are written and while it is saved, the progress
// window says how far the spreadsheet application has come ("12,345 rows
// written", "Saving the workbook..."), and its Cancel stops the export at
// once. Inside long work already running (a report's run) the workbook's
// progress stands in for the run's own while it lives.
//
//   std::unique_ptr<host::excel::Application> app;
//   core::WorkbookWork work(p, "Exporting to Excel", app);
//   try {
//     app = ...; app->ActiveWorkbook().SetTitle("Task Manager");
//     for (...) { ...; work.Step(); }
//     app->SetVisible(true);
//     work.Release(app);
//   } catch (const vb::Cancelled&) { /* nothing shown, no file */ }
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "ui/busy.h"

namespace host::excel {
class Application;
}

namespace core {

class Program;

class WorkbookWork {
 public:
  // `app` is read for the progress whenever the window shows it; it may be
  // empty (not made yet, or already let go). One still there when the
  // work ends (a Cancel) is let go as Release does.
  WorkbookWork(Program& p, std::string title, std::unique_ptr<host::excel::Application>& app);
  ~WorkbookWork();
  WorkbookWork(const WorkbookWork&) = delete;
  WorkbookWork& operator=(const WorkbookWork&) = delete;

  // Lets the windows have their events when their time has come; throws
  // vb::Cancelled once the user has cancelled.
  void Step() { work_->Step(); }
  bool Cancelled() const { return work_->Cancelled(); }

  // Lets the spreadsheet application go: a long workbook's cells take a
  // while to free, so they are freed on a thread of their own
  // (host::excel::InBackground). A finished export waits for them while
  // the windows have their events; a cancelled one, or a Cancel now, does
  // not wait.
  void Release(std::unique_ptr<host::excel::Application>& app);

 private:
  // The words only move forward: once the save has begun they say so
  // until the workbook is let go (the desktop opening the saved file, the
  // caller's last steps), and then that it is closed.
  std::string Progress();
  std::unique_ptr<host::excel::Application>& app_;
  std::optional<ui::BusyWork> own_;
  ui::BusyWork* work_ = nullptr;
  std::function<std::string()> before_;
  bool saveBegan_ = false;
  bool releasing_ = false;
};

}  // namespace core
