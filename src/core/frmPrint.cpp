// The print window and the page print.
#include "core/frmPrint.h"

#include <chrono>
#include <filesystem>
#include <thread>

#include "core/failure.h"
#include "core/frmMain.h"
#include "core/mail_hooks.h"
#include "core/option_store.h"
#include "core/pictures.h"
#include "core/print_page.h"
#include "core/program.h"
#include "core/settings.h"
#include "core/shading.h"
#include "core/shared.h"
#include "ui/design.h"
#include "ui/driver.h"
#include "vb/format.h"
#include "vb/strings.h"

namespace core {

namespace {

void MainPointer(Program& p, int pointer) {
  if (frmMain* m = p.IfLoaded<frmMain>()) Step(p, [&] { m->SetMousePointer(pointer); });
}

}  // namespace

void PrintWait(Program& p, int ms) {
  const PrintClock& clock = p.Get<PrintClock>();
  if (clock.wait) {
    clock.wait(ms);
    return;
  }
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (std::chrono::steady_clock::now() < end) {
    Step(p, [&] { p.Driver().DoEvents(); });
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

bool PrintIsDirect(Program& p) {
  return p.Get<OptionStore>().IsChecked(kBoxNoPrintPreview) ||
         GuardIf(p, [&] { return p.Get<PrintHooks>().bulkPrintVisible(); });
}

void ShowPrintPage(Program& p, const std::string& woNum, const std::string& documentName) {
  frmPrint& f = p.Form<frmPrint>();
  const std::string page = PageFilePath(p);
  f.wb.SetDocumentName(documentName);
  Step(p, [&] {
    const auto size = static_cast<double>(std::filesystem::file_size(page));
    f.Label1.SetCaption(vb::Format(vb::Variant(size), "0,000") + " Bytes");
  });
  Step(p, [&] { f.wb.Navigate(page); });
  f.lblWONum.SetCaption(woNum);
  PrintFlags& flags = p.Get<PrintFlags>();
  if (PrintIsDirect(p)) {
    flags.PrintDirect = 1;
    Step(p, [&] { f.SetTop(-5000); });
    Step(p, [&] { f.SetHeight(200); });
  } else {
    flags.PrintDirect = 0;
    Step(p, [&] { f.SetWindowState(ui::vbMaximized); });
  }
  Step(p, [&] { f.Show(ui::vbModal); });
}

void PrintWOPage(Program& p, bool dialog) {
  frmPrint& f = p.Form<frmPrint>();
  Step(p, [&] { f.SetMousePointer(ui::vbHourglass); });
  MainPointer(p, ui::vbHourglass);
  // Only as long as the page still loads, and never more than 5 seconds.
  for (int waited = 0; waited < 5000 && f.wb.Busy(); waited += 100) PrintWait(p, 100);
  if (dialog) {
    Step(p, [&] { f.wb.ExecWB(ui::OLECMDID_PRINT, ui::OLECMDEXECOPT_DODEFAULT); });
    p.Get<PrintFlags>().PrintAttachments = false;
  } else {
    Step(p, [&] { f.wb.ExecWB(ui::OLECMDID_PRINT, ui::OLECMDEXECOPT_DONTPROMPTUSER); });
  }
  const std::string wo = vb::Trim(f.lblWONum.Caption());
  if (!wo.empty()) Step(p, [&] { p.Get<PrintHooks>().markPrinted(wo); });
  Step(p, [&] { f.Hide(); });
  Step(p, [&] { f.SetMousePointer(ui::vbDefault); });
  MainPointer(p, ui::vbDefault);
}

}  // namespace core

namespace {
using ui::Design;
}

frmPrint::frmPrint(core::Program& p) : Form(p.Driver(), "frmPrint"), p_(p) {
  SetCaption("Print (Print Preview)");
  Move(0, 0, 12000, 9000);
  // The toolbar's pictures stand as far from its bottom border as from its
  // top one; the status bar along the foot of the window's inside.
  // clang-format off
  Design(Picture1).At(0, 0, 12200, 600).Picture(core::ProgramPicture(p, core::kPicFade));
  Design(Picture3).In(Picture1).Tip("Click to send contents to printer.").At(120, 30, 480, 480)
      .Picture(core::ProgramPicture(p, core::ButtonPicture("print")));
  Design(Picture4).In(Picture1).Tip("Print via Printer dialog.").At(660, 30, 480, 480)
      .Picture(core::ProgramPicture(p, core::ButtonPicture("print")));
  Design(Picture7).In(Picture1).Tip("Click to send via email.").At(1200, 30, 480, 480)
      .Picture(core::ProgramPicture(p, core::ButtonPicture("mail")));
  Design(Picture2).In(Picture1).Tip("Click to close print preview.").At(11400, 30, 480, 480)
      .Picture(core::ProgramPicture(p, core::ButtonPicture("close")));
  Design(wb).At(0, 600, 11780, 7645);
  Design(Picture6).At(0, 8245, 12200, 350);
  Design(lblWONum).In(Picture6).Clear().At(120, 30, 3000, 255);
  Design(Label1).In(Picture6).Clear().At(9000, 30, 2400, 255);
  // clang-format on
  // The page shows on sheets as the printer gets them, not as a browser
  // window as wide as the screen would lay it out.
  wb.SetShowsSheets(true);
  // Escape closes the preview as its close button does, whichever control
  // has the focus.
  SetKeyPreview(true);
  KeyDown = [this](int& key, int shift) { Form_KeyDown(key, shift); };
  Activate = [this] { Form_Activate(); };
  Resize = [this] { Form_Resize(); };
  Picture3.Click = [this] { Picture3_Click(); };
  Picture4.Click = [this] { Picture4_Click(); };
  Picture7.Click = [this] { Picture7_Click(); };
  Picture2.Click = [this] { Picture2_Click(); };
}

void frmPrint::Layout() {
  // The status bar ends at the foot of the window's inside.
  const int barTop = ScaleHeight() - Picture6.Height();
  Picture6.Move(Picture6.Left(), barTop, Width() + 200, Picture6.Height());
  // The page and the close button are placed from the inside's right end:
  // the frame a maximised window has differs between window systems.
  wb.Move(0, wb.Top(), ScaleWidth() - 100, barTop - wb.Top());
  // The toolbar's fading picture spans the window however wide the screen
  // makes it.
  Picture1.SetWidth(Width() + 200);
  Picture1.SetPicture(core::ShadeOver(core::ProgramPicture(p_, core::kPicFade), Picture1,
                                      Picture1.Width(), Picture1.Height(), ui::kWhite));
  Picture2.SetLeft(ScaleWidth() - 100 - Picture2.Width());
  // The size caption keeps its place from the bar's right end.
  Label1.SetLeft(Width() - 3000);
}

void frmPrint::Form_Activate() {
  core::Guard(p_, [&] { wb.SetVisible(false); });
  core::Guard(p_, [&] { Layout(); });
  core::Guard(p_, [&] { Refresh(); });
  if (frmMain* m = p_.IfLoaded<frmMain>())
    core::Guard(p_, [&] { m->SetMousePointer(ui::vbDefault); });
  core::Guard(p_, [&] { wb.SetVisible(true); });
  if (p_.Get<core::PrintFlags>().PrintDirect != 1) return;
  core::PrintWOPage(p_, false);
  Close();
  PrintAttachmentsIfAsked();
}

void frmPrint::Form_Resize() {
  if (p_.Get<core::PrintFlags>().PrintDirect == 1) return;
  core::Guard(p_, [&] {
    if (WindowState() != ui::vbMaximized && WindowState() != ui::vbMinimized)
      SetWindowState(ui::vbMaximized);
  });
  // The bars and the page follow the size the window got.
  if (WindowState() != ui::vbMinimized) core::Guard(p_, [&] { Layout(); });
}

void frmPrint::Close() {
  core::Program& p = p_;
  core::Guard(p, [&] { ui::Unload(*this); });
  // Unloaded: only the program is used from here.
  for (int i = 0; i < 100; ++i) core::Guard(p, [&] { p.Driver().DoEvents(); });
}

void frmPrint::PrintAttachmentsIfAsked() {
  core::Program& p = p_;
  if (!p.Get<core::PrintFlags>().PrintAttachments) return;
  std::string wo;
  if (frmMain* m = p.IfLoaded<frmMain>()) wo = m->lblAttachPrintNum.Caption();
  core::Guard(p, [&] { p.Get<core::PrintHooks>().printWOAttachments(wo); });
}

void frmPrint::Picture3_Click() {
  core::Program& p = p_;
  core::PrintWOPage(p, false);
  Close();
  // `this` is gone after Close.
  if (!p.Get<core::PrintFlags>().PrintAttachments) return;
  std::string wo;
  if (frmMain* m = p.IfLoaded<frmMain>()) wo = m->lblAttachPrintNum.Caption();
  core::Guard(p, [&] { p.Get<core::PrintHooks>().printWOAttachments(wo); });
}

void frmPrint::Picture4_Click() {
  core::PrintWOPage(p_, true);
  Close();
}

void frmPrint::Picture7_Click() {
  core::Program& p = p_;
  ui::Driver& d = p.Driver();
  if (p.MailCLOC.empty()) {
    core::Guard(p, [&] {
      d.MsgBox("Cannot send e-mail. The Brisolt add-in needs to be installed.",
               ui::vbOKOnly | ui::vbCritical, "Missing Add-in");
    });
    return;
  }
  if (p.Get<core::Settings>().MailOff) {
    core::Guard(p, [&] {
      d.MsgBox(
          "Your administrator has disabled e-mail capabilities. Please contact your administrator "
          "for assistance.",
          ui::vbOKOnly | ui::vbInformation, "Disabled Feature");
    });
    return;
  }
  core::PrintFlags& flags = p.Get<core::PrintFlags>();
  flags.MailFromPrint = true;
  core::Guard(p, [&] { p.Get<core::MailHooks>().showEMail(lblWONum.Caption()); });
  flags.MailFromPrint = false;
}

void frmPrint::Picture2_Click() {
  Close();
}

void frmPrint::Form_KeyDown(int& key, int shift) {
  if (key != ui::vbKeyEscape || shift != 0) return;
  key = 0;
  Close();
}
