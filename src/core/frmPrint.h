// "Print (Print Preview)": the print window that shows the page file
// tbltmp.htm in a browser as a maximised preview, or, when the printout is
// direct, sits off screen and prints the page as soon as it is activated.
// Every page writer shows its page through ShowPrintPage.
#pragma once

#include <functional>
#include <string>

#include "core/hooks.h"
#include "ui/controls.h"
#include "ui/form.h"
#include "ui/htmlview.h"

namespace core {
class Program;

// The print window's calls into the subsystems that come after it.
struct PrintHooks : HookGroup<PrintHooks> {
  // SetWOStatus with "P" for an order that has no status yet (the queue).
  Hook<void(const std::string& woNum)> markPrinted{this, "PrintHooks::markPrinted"};
  // PrintWOAttachments of the open order (the work-order subsystem).
  Hook<void(const std::string& woNum)> printWOAttachments{this, "PrintHooks::printWOAttachments"};
  // Whether the bulk print window shows: every printout is then direct.
  Hook<bool()> bulkPrintVisible{this, "PrintHooks::bulkPrintVisible"};
};

// The waits of printing: PrintWOPage's wait for the page to load and the
// pauses of attachment printing. Unset, each waits the real time while
// letting events run; tests set their own clock.
struct PrintClock {
  std::function<void(int ms)> wait;
};
// Waits `ms` milliseconds through the print clock.
void PrintWait(Program& p, int ms);

// Whether the next page prints at once: the preview bypass (PRINTPREV) is
// ticked or the bulk print window shows.
bool PrintIsDirect(Program& p);

// Shows the page file in the print window, modally: its size label, the
// browser on the page, lblWONum (the order that the print marks printed;
// "" for a report page), and either off screen with PrintDirect 1 (it
// prints at once) or maximised with PrintDirect 0. The page prints under
// `documentName`, what it shows (the report's title, else the caption of
// the window it comes from, as its workbook would be named); "" prints it
// under the page's own title.
void ShowPrintPage(Program& p, const std::string& woNum, const std::string& documentName);

// Prints the print window's page, with the printer dialog when `dialog`
// (which also drops the request for the order's attachments); marks the
// order of lblWONum printed; hides the window. The page is given up to 5
// seconds to finish loading first.
void PrintWOPage(Program& p, bool dialog);
}  // namespace core

class frmPrint : public ui::Form {
 public:
  explicit frmPrint(core::Program& p);

  ui::PictureBox Picture1{this, "Picture1"};  // the tool bar
  ui::PictureBox Picture3{this, "Picture3"};  // print
  ui::PictureBox Picture4{this, "Picture4"};  // print through the printer dialog
  ui::PictureBox Picture7{this, "Picture7"};  // e-mail
  ui::PictureBox Picture2{this, "Picture2"};  // close
  ui::HtmlView wb{this, "wb"};
  ui::PictureBox Picture6{this, "Picture6"};  // the status bar
  ui::Label lblWONum{this, "lblWONum"};
  ui::Label Label1{this, "Label1"};  // the page's size

  void Form_Activate();
  void Form_Resize();
  void Form_KeyDown(int& key, int shift);
  void Picture3_Click();
  void Picture4_Click();
  void Picture7_Click();
  void Picture2_Click();

 private:
  void Layout();
  // Closes the window and lets events run 100 times.
  void Close();
  void PrintAttachmentsIfAsked();
  core::Program& p_;
};
