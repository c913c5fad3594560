// HtmlView: navigation state, history and printing through the driver.
#include "ui/htmlview.h"

#include <filesystem>

#include "ui/driver.h"
#include "ui/form.h"
#include "vb/error.h"

namespace ui {

namespace {

// The browser's way of writing a local path as an address.
std::string ToUrl(const std::string& target) {
  if (target.find("://") != std::string::npos || target.rfind("about:", 0) == 0) return target;
  std::error_code ec;
  std::filesystem::path p = std::filesystem::absolute(target, ec);
  // The error_code overload reports failure through ec, so a path that can't be made absolute is
  // used as given.
  if (ec) p = target;
  return "file://" + p.lexically_normal().generic_string();
}

}  // namespace

HtmlView::HtmlView(Form* form, std::string name, int index)
    : Control(form, std::move(name), index) {
  SetWidth(4800);
  SetHeight(3600);
}

HtmlView::~HtmlView() = default;

void HtmlView::Navigate(std::string_view target) {
  // The first navigation leaves no history entry, so GoBack after it raises. Going to A, then B,
  // leaves A as the only entry.
  if (!target_.empty()) history_.push_back(target_);
  target_.assign(target);
  Load();
}

void HtmlView::Load() {
  // The address and the busy flag are set before Changed, so whatever reacts to it sees the new
  // page as loading.
  url_ = ToUrl(target_);
  busy_ = true;
  Changed(Prop::Text);
  if (!async_) NotifyDocumentComplete();
}

void HtmlView::NotifyDocumentComplete() {
  // A second notice, or one arriving after Stop, finds busy_ false and fires nothing.
  if (!busy_) return;
  busy_ = false;
  // A handler may call Navigate, which overwrites url_; the copy keeps the event's argument
  // intact.
  std::string url = url_;
  Fire(DocumentComplete, url);
}

void HtmlView::Refresh() {
  if (target_.empty()) return;
  Load();
}

void HtmlView::Stop() {
  if (!busy_) return;
  busy_ = false;
  Changed(Prop::Other);
}

void HtmlView::GoBack() {
  if (history_.empty()) throw vb::Error(-2147467259, "Unspecified error", "WebBrowser");
  // The page being left isn't pushed, so there is no way forward again.
  target_ = std::move(history_.back());
  history_.pop_back();
  Load();
}

void HtmlView::ExecWB(int command, int option) {
  if ((command != OLECMDID_PRINT && command != OLECMDID_PRINTPREVIEW) || target_.empty() ||
      !Parent()) {
    throw vb::Error(-2147221248, "Method 'ExecWB' of object 'IWebBrowser2' failed", "WebBrowser");
  }
  // A preview prompts even with OLECMDEXECOPT_DONTPROMPTUSER; a plain print prompts with every
  // option but that one.
  bool prompt = command == OLECMDID_PRINTPREVIEW || option != OLECMDEXECOPT_DONTPROMPTUSER;
  Parent()->GetDriver().PrintHtml(target_, prompt, documentName_);
}

}  // namespace ui
