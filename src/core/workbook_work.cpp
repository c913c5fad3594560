/*
 * Runs a workbook export as long work, either under a BusyWork of its own or inside the one
 * already running. In the second case it swaps in its own progress callback and puts the former
 * one back at the end. Letting the application go hands it to a background thread, and the caller
 * steps the windows until that thread is done or the work is cancelled.
 */
#include "core/workbook_work.h"

#include <atomic>
#include <chrono>
#include <thread>

#include "core/program.h"
#include "host/excel.h"
#include "ui/driver.h"
#include "vb/error.h"

namespace core {

WorkbookWork::WorkbookWork(Program& p, std::string title,
                           std::unique_ptr<host::excel::Application>& app)
    : app_(app) {
  work_ = p.Driver().RunningWork();
  if (work_) {
    before_ = work_->SetProgress([this] { return Progress(); });
  } else {
    own_.emplace(p.Driver(), std::move(title), [this] { return Progress(); });
    work_ = &*own_;
  }
}

WorkbookWork::~WorkbookWork() {
  // Before the callback is put back, since the wait in Release still shows this object's progress.
  Release(app_);
  if (!own_) work_->SetProgress(std::move(before_));
}

void WorkbookWork::Release(std::unique_ptr<host::excel::Application>& app) {
  if (!app) return;
  // Shared with the thread, because after a Cancel this function returns while the thread may
  // still have to set it.
  auto gone = std::make_shared<std::atomic<bool>>(false);
  host::excel::InBackground(
      [doomed = std::shared_ptr<host::excel::Application>(std::move(app)), gone]() mutable {
        doomed.reset();
        gone->store(true);
      });
  if (work_->Cancelled()) return;
  releasing_ = true;
  try {
    while (!gone->load()) {
      work_->Step();
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  } catch (const vb::Cancelled&) {
  }
}

std::string WorkbookWork::Progress() {
  static constexpr const char* kSaving = "Saving the workbook...";
  if (releasing_) return "Closing the workbook...";
  if (saveBegan_) return kSaving;
  if (!app_) return "Writing the workbook...";
  std::string words = app_->Progress();
  saveBegan_ = words == kSaving;
  return words;
}

}  // namespace core
