#include "core/workbook_work.h"

#include "core/program.h"
#include "host/excel.h"
#include "ui/driver.h"

namespace core {

WorkbookWork::WorkbookWork(Program& p, std::string title,
                           const std::unique_ptr<host::excel::Application>& app)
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
  if (!own_) work_->SetProgress(std::move(before_));
}

std::string WorkbookWork::Progress() const {
  return app_ ? app_->Progress() : "Writing the workbook...";
}

}  // namespace core
