// The common dialog control.
#include "ui/dialogs.h"

#include "ui/driver.h"
#include "ui/errors.h"
#include "ui/form.h"
#include "vb/error.h"
#include "vb/strings.h"

namespace ui {

void CommonDialog::Run(DialogKind kind) {
  if (!Parent()) RaiseError(vb::kErrInvalidCall);
  cancelled_ = !Parent()->GetDriver().ShowCommonDialog(*this, kind);
  if (cancelled_) {
    if (cancelError_) RaiseError(kErrCancelSelected);
    return;
  }
  if ((kind == DialogKind::Open || kind == DialogKind::Save) && !fileName_.empty()) {
    size_t slash = fileName_.find_last_of("/\\");
    fileTitle_ = slash == std::string::npos ? fileName_ : fileName_.substr(slash + 1);
  }
}

void CommonDialog::ShowOpen() {
  Run(DialogKind::Open);
}
void CommonDialog::ShowSave() {
  Run(DialogKind::Save);
}
void CommonDialog::ShowColor() {
  Run(DialogKind::Color);
}
void CommonDialog::ShowFont() {
  Run(DialogKind::Font);
}
void CommonDialog::ShowPrinter() {
  Run(DialogKind::Printer);
}

std::vector<std::pair<std::string, std::string>> CommonDialog::FilterPairs() const {
  std::vector<std::pair<std::string, std::string>> out;
  const std::vector<std::string> parts = vb::Split(filter_, "|");
  for (size_t i = 0; i < parts.size(); i += 2) {
    std::string pattern = i + 1 < parts.size() ? parts[i + 1] : std::string();
    out.emplace_back(parts[i], pattern.empty() ? "*" : pattern);
  }
  return out;
}

void CommonDialog::CopyDesignFrom(const Control& other) {
  Control::CopyDesignFrom(other);
  if (auto* o = dynamic_cast<const CommonDialog*>(&other)) {
    filter_ = o->filter_;
    filterIndex_ = o->filterIndex_;
    initDir_ = o->initDir_;
    dialogTitle_ = o->dialogTitle_;
    defaultExt_ = o->defaultExt_;
    flags_ = o->flags_;
    cancelError_ = o->cancelError_;
  }
}

}  // namespace ui
