// HtmlView: the embedded web browser that shows (and prints) a page.
//
// Navigate records where to go and tells the driver, which loads the page;
// DocumentComplete fires once it has loaded. A driver that loads in the
// background (the Qt one) calls SetCompletesAsync(true) when it attaches and
// NotifyDocumentComplete when the page is in; otherwise (the headless
// driver, tests) the page counts as loaded at once and DocumentComplete
// fires inside Navigate.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ui/control.h"

namespace ui {

// ExecWB commands and options.
enum OleCmdId : int { OLECMDID_PRINT = 6, OLECMDID_PRINTPREVIEW = 7 };
enum OleCmdExecOpt : int {
  OLECMDEXECOPT_DODEFAULT = 0,
  OLECMDEXECOPT_PROMPTUSER = 1,
  OLECMDEXECOPT_DONTPROMPTUSER = 2,
  OLECMDEXECOPT_SHOWHELP = 3,
};

class HtmlView : public Control {
 public:
  HtmlView(Form* form, std::string name, int index = -1);
  ~HtmlView() override;
  std::string_view TypeName() const override { return "WebBrowser"; }

  // Goes to a file path or an address ("http://...", "file:///...").
  void Navigate(std::string_view target);
  // Where the browser is: an address, a path given as "file://" + its
  // absolute form; "" before the first navigation.
  const std::string& LocationURL() const { return url_; }
  // The path or address as navigated (what the driver loads and prints).
  const std::string& Target() const { return target_; }
  bool Busy() const { return busy_; }
  // Loads the current page again.
  void Refresh();
  // Stops loading; DocumentComplete does not fire for the stopped page.
  void Stop();
  // Back to the previous page; the original's error -2147467259 when there
  // is none.
  void GoBack();
  // OLECMDID_PRINT prints the page through the driver, with the printer
  // dialog unless the option is OLECMDEXECOPT_DONTPROMPTUSER.
  // OLECMDID_PRINTPREVIEW has no preview in the driver and prints with the
  // dialog. Other commands, or no page, raise the original's error.
  void ExecWB(int command, int option);
  // The name the page prints under (what it shows: a report's title, a
  // window's caption), in the printer's queue and in the name of the PDF
  // file it becomes without a printer; "" names it by its title.
  const std::string& DocumentName() const { return documentName_; }
  void SetDocumentName(std::string v) { documentName_ = std::move(v); }

  Event<const std::string&> DocumentComplete;  // URL

  // Whether the page shows as it prints: laid out on sheets of the
  // printer's paper (a print preview), not as a browser window lays it out.
  // Set at design time; a driver without a screen ignores it.
  bool ShowsSheets() const { return sheets_; }
  void SetShowsSheets(bool v) { sheets_ = v; }

  // --- For the driver ---
  bool CompletesAsync() const { return async_; }
  void SetCompletesAsync(bool v) { async_ = v; }
  void NotifyDocumentComplete();

 private:
  void Load();

  std::string target_;
  std::string url_;
  std::vector<std::string> history_;  // earlier targets, oldest first
  std::string documentName_;
  bool busy_ = false;
  bool async_ = false;
  bool sheets_ = false;
};

}  // namespace ui
