/*
 * Sends the attachments of one work order to the desktop's print handler, one file after another.
 * PrintWOAttachments reads the stored paths before it prints anything, asks the user when the
 * setting calls for it, then sorts each path with AttachPrintKind and passes it to the printer of
 * its kind. The four printers share ShellPrint, which resolves the stored path and judges the
 * shell's answer. Meanwhile FrontDisabled holds the front window disabled, and the progress form
 * counts the paths, printed or not.
 */
#include "workorders/attach_print.h"

#include <optional>
#include <vector>

#include "core/failure.h"
#include "core/frmMain.h"
#include "core/frmPrint.h"
#include "core/lookups.h"
#include "core/program.h"
#include "core/settings.h"
#include "host/shell.h"
#include "jet/database.h"
#include "jet/path.h"
#include "ui/driver.h"
#include "vb/strings.h"
#include "workorders/frmMax.h"
#include "workorders/frmSplashAttach.h"

namespace workorders {

namespace {

using core::Step;

// Hands the file to the shell's print; false when it was not printed.
bool ShellPrint(core::Program& p, const std::string& stored) {
  const std::optional<std::string> file = jet::FindPath(vb::Trim(stored));
  if (!file) return false;
  // By the shell's convention a result above 32 means success and lower values are error codes, so
  // 32 itself counts as not printed.
  return p.Shell().Print(*file) > 32;
}

void NotLaunched(core::Program& p, const char* application) {
  Step(p, [&] {
    p.Driver().MsgBox(std::string("A working copy of ") + application +
                          " could not launched.\r\nTherefore, the attachment cannot be printed at "
                          "this time.",
                      ui::vbOKOnly | ui::vbCritical, "Printing Failed");
  });
}

// The window in front (the zoom window when it shows, else the main
// window) disabled while it lives.
class FrontDisabled {
 public:
  // The window is picked once and kept in front_, so the destructor enables the one that was
  // disabled here, even if another has come to the front by then. With neither window there,
  // front_ stays null and both ends do nothing.
  explicit FrontDisabled(core::Program& p) : p_(p) {
    if (p.Visible<frmMax>()) {
      front_ = &p.Form<frmMax>();
    } else {
      front_ = p.IfLoaded<frmMain>();
    }
    if (front_) Step(p_, [&] { front_->SetEnabled(false); });
  }
  ~FrontDisabled() {
    if (front_) Step(p_, [&] { front_->SetEnabled(true); });
  }
  // A copy's destructor would enable the window while the original still needs it disabled.
  FrontDisabled(const FrontDisabled&) = delete;
  FrontDisabled& operator=(const FrontDisabled&) = delete;

 private:
  core::Program& p_;
  ui::Form* front_ = nullptr;
};

void HideProgress(core::Program& p) {
  // The run can end before it asks for the progress form, as with no attachments or a declined
  // question, hence the test.
  if (frmSplashAttach* s = p.IfLoaded<frmSplashAttach>()) Step(p, [&] { s->Hide(); });
}

}  // namespace

AttachKind AttachPrintKind(std::string_view path) {
  const std::string trimmed = vb::Trim(path);
  const size_t dot = trimmed.rfind('.');
  // "scan.v2.pdf" gives "PDF". A name without a dot is taken whole, so "README" matches no kind,
  // and so does "a.b\file", which gives "B\FILE".
  const std::string ext =
      vb::UCase(vb::Trim(dot == std::string::npos ? trimmed : trimmed.substr(dot + 1)));
  if (ext == "DOC" || ext == "DOCX") return AttachKind::Word;
  if (ext == "XLS" || ext == "XLSX") return AttachKind::Excel;
  if (ext == "PDF") return AttachKind::Pdf;
  if (ext == "VSD") return AttachKind::Visio;
  return AttachKind::None;
}

void PrintWordAttachment(core::Program& p, const std::string& path) {
  if (!ShellPrint(p, path)) NotLaunched(p, "MS WORD\xC2\xAE");
}

void PrintExcelAttachment(core::Program& p, const std::string& path) {
  if (!ShellPrint(p, path)) NotLaunched(p, "MS EXCEL\xC2\xAE");
}

void PrintPDFAttachment(core::Program& p, const std::string& path) {
  Step(p, [&] { ShellPrint(p, path); });
}

void PrintVisioAttachment(core::Program& p, const std::string& path) {
  if (!ShellPrint(p, path)) NotLaunched(p, "VISIO\xC2\xAE");
}

void PrintWOAttachments(core::Program& p, const std::string& woNum) {
  core::Settings& s = p.Get<core::Settings>();
  if (s.AttachPrint == 0) return;
  ui::Driver& d = p.Driver();
  auto events = [&] { Step(p, [&] { d.DoEvents(); }); };
  // Held in an optional so that reset() below can enable the window before a failure is reported;
  // if an exception leaves earlier, the destructor still does it.
  std::optional<FrontDisabled> front(std::in_place, p);
  core::PrintWait(p, 1000);
  const bool ok = core::RetrySilently(p, 1, [&] {
    // Local to the attempt, so that a further one starts from an empty list instead of printing
    // files twice.
    std::vector<std::string> paths;
    {
      // The block closes the recordset and the database before the question and the printing,
      // which can take long.
      jet::Database db = p.OpenData(core::kQTasks);
      jet::Recordset rs =
          db.OpenRecordset("Select * from WOAttach where WONum = ?", {vb::Trim(woNum)});
      for (; !rs.Eof(); rs.MoveNext())
        paths.push_back(vb::Trim(core::FieldText(rs.Value("AttachPath"))));
    }
    if (paths.empty()) return;
    // Of the non-zero settings, 2 alone asks; the others print at once. The second button, No, is
    // the default, so a bare Enter prints nothing.
    if (s.AttachPrint == 2 &&
        d.MsgBox("Would you like to print the attachments?",
                 ui::vbYesNo | ui::vbDefaultButton2 | ui::vbQuestion,
                 "Print Attachments?") != ui::vbYes) {
      return;
    }
    const bool zoom = p.Visible<frmMax>();
    frmSplashAttach& progress = p.Form<frmSplashAttach>();
    if (!zoom) {
      // The loop adds one per path, so with three paths the bar runs from 0 to 3 and ends full.
      progress.PB1.SetValue(0);
      progress.PB1.SetMax(static_cast<double>(paths.size()));
    }
    events();
    for (const std::string& path : paths) {
      const AttachKind kind = AttachPrintKind(path);
      const size_t flag = static_cast<size_t>(kind);
      // The kind's number is a position counted from 1: Excel (2) reads AttachTypes[1], and "1010"
      // prints Word and PDF. A setting too short for a kind leaves it off. None must be excluded
      // first, because 0 - 1 would wrap to a huge index.
      if (kind != AttachKind::None && s.AttachTypes.size() >= flag &&
          s.AttachTypes[flag - 1] == '1') {
        // Shown at the first file that will print, so an order without enabled kinds doesn't flash
        // the window.
        if (!progress.Visible() && !p.Visible<frmMax>()) Step(p, [&] { progress.Show(); });
        switch (kind) {
          case AttachKind::Word: PrintWordAttachment(p, path); break;
          case AttachKind::Excel: PrintExcelAttachment(p, path); break;
          case AttachKind::Pdf: PrintPDFAttachment(p, path); break;
          // None was filtered out above, so this is Visio; a kind added to AttachKind would land
          // here too unless it gets its own case.
          default: PrintVisioAttachment(p, path); break;
        }
        core::PrintWait(p, 1000);
        events();
      }
      // Stands outside the test, so that skipped files also move the bar.
      Step(p, [&] { progress.PB1.SetValue(progress.PB1.Value() + 1); });
      events();
    }
  });
  HideProgress(p);
  front.reset();
  if (!ok) {
    static constexpr core::Failure kPrint{"PV309", "Printing Failure",
                                          "Could not update database."};
    core::ReportFailure(p, kPrint);
  }
  events();
}

}  // namespace workorders
