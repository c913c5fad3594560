// The common dialog control.
#include "ui/dialogs.h"

#include "ui/driver.h"
#include "ui/errors.h"
#include "ui/form.h"
#include "vb/error.h"
#include "vb/strings.h"

namespace ui {

// Puts up the common dialogs through the driver and tidies the file name that comes back. Each
// Show method goes through Run, which raises an error without a parent form, pauses long work
// while the dialog stands, then handles cancelling before any file name. SaveExtension reads its
// patterns through FilterPairs.
void CommonDialog::Run(DialogKind kind) {
  if (!Parent()) RaiseError(vb::kErrInvalidCall);
  {
    // The inner block ends the Question before the answer is handled, so paused work has resumed
    // by the time a cancel raises its error.
    Driver::Question question(Parent()->GetDriver());
    cancelled_ = !Parent()->GetDriver().ShowCommonDialog(*this, kind);
  }
  if (cancelled_) {
    if (cancelError_) RaiseError(kErrCancelSelected);
    return;
  }
  if (kind == DialogKind::Save && !fileName_.empty()) {
    const size_t slash = fileName_.find_last_of("/\\");
    const std::string name = slash == std::string::npos ? fileName_ : fileName_.substr(slash + 1);
    const std::string extension = SaveExtension(filterIndex_);
    // Only the part after the last slash is tested, so a dot in a folder's name does not count,
    // while "report.v2" stays as typed.
    if (!name.empty() && name.find('.') == std::string::npos && !extension.empty())
      fileName_ += "." + extension;
  }
  // Must follow the extension step, so that "wo_count" saved as CSV gives the title
  // "wo_count.csv".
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

std::string CommonDialog::SaveExtension(int index) const {
  const auto pairs = FilterPairs();
  // No index chosen means the first pair, as the dialogs show it.
  const size_t at = index >= 1 ? static_cast<size_t>(index) - 1 : 0;
  // An index past the last pair falls through to DefaultExt, as does a pattern with a wildcard
  // after "*.", such as "*.*".
  if (at < pairs.size()) {
    const std::string first = vb::Trim(vb::Split(pairs[at].second, ";").front());
    if (first.size() > 2 && first.compare(0, 2, "*.") == 0 &&
        first.find_first_of("*?", 2) == std::string::npos)
      return first.substr(2);
  }
  std::string ext = vb::Trim(defaultExt_);
  if (!ext.empty() && ext.front() == '.') ext.erase(0, 1);
  return ext;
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
