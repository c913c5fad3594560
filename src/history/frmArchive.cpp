// The archiving window. The run is attempted once: a failure ends it with
// PV351, and the batches moved before it stay moved, each whole in the
// archive.
#include "history/frmArchive.h"

#include <optional>

#include "core/failure.h"
#include "core/pickers.h"
#include "core/pictures.h"
#include "core/program.h"
#include "history/archive.h"
#include "history/cutoff_date.h"
#include "ui/design.h"
#include "ui/driver.h"
#include "vb/strings.h"

namespace {

using ui::Design;

// Takes a cut-off date through to one archiving run. The calendar button fills Text1 for display
// and the hidden Text3 for the run. The archive button checks Text1, reads the date from Text3,
// counts the orders, asks for confirmation and passes date, path and a repaint callback to
// ArchiveOrders. Both boxes must change together, since the file name and the messages use Text1
// while the orders are chosen by Text3.
constexpr long kArchiveLimit = 32767;

}  // namespace

frmArchive::frmArchive(core::Program& p) : Form(p.Driver(), "frmArchive"), p_(p) {
  core::DesignDialogFrame(*this, "Archive Work Orders", 7200, 5160);
  // clang-format off
  Design(Picture9).Border(0).At(0, 0, 7200, 5160);
  Design(Picture5).In(Picture9).Border(0).At(5520, 120, 1455, 735);
  Design(Picture2).In(Picture5).Border(0).AutoSize().At(0, 0, 1455, 735);
  Design(Label3).In(Picture9).Clear().Bold().Wrap().Fore(ui::RGB(192, 0, 0))
      .Caption("WARNING - This feature should be used during low usage times and/or when all "
               "users are out of the system. Once a work order has been archived, it can no "
               "longer be edited or returned back into the work order history. Archived work "
               "orders can still be viewed for reference purposes. ")
      .At(240, 960, 6720, 1215);
  Design(Label2).In(Picture9).Clear()
      .Caption("Archive all work orders that have been closed BEFORE the following date:")
      .At(240, 2280, 6720, 255);
  Design(Text1).In(Picture9).Tip("Archive date.").At(240, 2580, 1575, 315);
  Design(Text3).In(Picture9).Hidden().At(1920, 2580, 1215, 315);
  Design(Command29).In(Picture9).Caption("...").Tip("Select a date.").At(1860, 2580, 375, 315);
  Design(Label1).In(Picture9).Clear().Wrap()
      .Caption("Archived filename: WO_ARCHIVE_{BEFORE DATE}_{DATE/TIME}.MDB will be created in "
               "this location:")
      .At(240, 3060, 6720, 435);
  Design(Text2).In(Picture9).At(240, 3540, 6720, 315);
  Design(Command4).In(Picture9).Caption("CLICK TO ARCHIVE WORK ORDERS").Bold()
      .At(240, 4080, 3495, 495);
  Design(lblGo).In(Picture9).Clear().Bold().Fore(ui::RGB(192, 0, 0)).Hidden()
      .Caption("ARCHIVING IN PROCESS...").At(3900, 4200, 2175, 255);
  Design(Command2).In(Picture9).Caption("Close").Tip("Close window.").At(6120, 4080, 855, 495);
  // clang-format on
  Text1.SetLocked(true);
  // Two, two and four digits with two separators make 2 + 2 + 4 + 2 = 10 characters. The lock
  // above keeps typing from setting Text1 apart from Text3.
  Text1.SetMaxLength(10);
  Text2.SetLocked(true);

  Load = [this] { Form_Load(); };
  Command29.Click = [this] { Command29_Click(); };
  Command4.Click = [this] { Command4_Click(); };
  Command2.Click = [this] { Command2_Click(); };
}

void frmArchive::Form_Load() {
  core::Guard(p_, [&] {
    Picture9.SetPicture(core::ProgramPicture(p_, core::kPicPanel));
    Picture9.SetBackColor(core::kPanelFootColour);
  });
  core::Guard(p_, [&] {
    // 12 twips per pixel is 1440 / 12 = 120 dots per inch; at other scales the designed layout
    // stays. The return leaves only this lambda, so the logo and the folder below are still set.
    if (p_.Driver().TwipsPerPixelX() != 12) return;
    // At the designed sizes the frame lands at 7200 - 1455 - 200 = 5545 and ends at 360 + 735 =
    // 1095. The warning then runs from 1155 to 2235, just above the prompt at 2280.
    Picture5.Move(Width() - Picture5.Width() - 200, 360);
    // The warning starts below the lower logo box, in the room its larger
    // lines leave above the date prompt.
    Label3.Move(Label3.Left(), Picture5.Top() + Picture5.Height() + 60, Label3.Width(), 1080);
  });
  core::Guard(p_, [&] { core::ShowLogoIn(p_, Picture2); });
  // For display only: the run takes the folder from p_.DataFolder again.
  core::Guard(p_, [&] { Text2.SetText(p_.DataFolder); });
}

void frmArchive::Command29_Click() {
  history::PickCutOffDate(p_, Text1, Text3, "PV350");
}

// ArchiveOrders is reached only with a date shown, a count within the limit and a Yes; each
// earlier exit returns before it.
void frmArchive::Command4_Click() {
  static constexpr core::Failure kFailed{"PV351", "Archive Process Failed",
                                         "Archive processing has failed."};
  if (vb::Trim(Text1.Text()).empty()) {
    core::Guard(p_, [&] { Text1.SetFocus(); });
    return;
  }
  const std::optional<vb::Date> cutOff = history::CutOffDate(Text3);
  // The run is attempted once.
  auto once = [&](auto&& work) {
    // On failure the notice is hidden before the report, and the caller must return on false.
    // Hiding does no harm in the counting step, where the notice is not yet shown.
    if (core::RetrySilently(p_, 1, work)) return true;
    core::Guard(p_, [&] { lblGo.SetVisible(false); });
    core::ReportFailure(p_, kFailed);
    return false;
  };

  long count = 0;
  // Without a date in Text3 the count stays 0 and the next test ends the run, so *cutOff further
  // down is reached only with a value.
  if (!once([&] { count = cutOff ? history::CountArchivable(p_, *cutOff) : 0; })) return;
  if (count == 0) {
    p_.Driver().MsgBox(
        "There are no work orders that were closed before the " + vb::Trim(Text1.Text()) + " date.",
        ui::vbOKOnly | ui::vbInformation, "Cannot Archive");
    return;
  }
  // A count of exactly 32767 still runs; 32768 is refused.
  if (count > kArchiveLimit) {
    p_.Driver().MsgBox(
        "Please select an earlier date. The number of work orders that would be archived would "
        "exceed the limitations for an archive file.",
        ui::vbOKOnly | ui::vbCritical, "Limit Reached");
    return;
  }
  // No is the default button, so a stray Enter does not start the run.
  if (p_.Driver().MsgBox("There are " + std::to_string(count) +
                             " work orders that will be archived.\r\nAre you sure you want to "
                             "continue?",
                         ui::vbYesNo | ui::vbDefaultButton2 | ui::vbQuestion,
                         "Ready to Archive") != ui::vbYes)
    return;

  // The run keeps this handler busy, so the notice is painted now instead of waiting for the
  // message loop.
  core::Guard(p_, [&] {
    lblGo.SetVisible(true);
    lblGo.Refresh();
  });
  // The name is built once, before the run, so the time in it is that of the start.
  const std::string path =
      core::JoinPath(p_.DataFolder, history::ArchiveFileName(Text1.Text(), vb::Now()));
  auto repaint = [this] { core::Guard(p_, [&] { Refresh(); }); };
  if (!once([&] { history::ArchiveOrders(p_, *cutOff, path, repaint); })) return;

  // Hidden before the modal message, or the window behind it would still announce a run in
  // process.
  core::Guard(p_, [&] {
    lblGo.SetVisible(false);
    lblGo.Refresh();
  });
  core::WriteHostLog(p_, "Archiving work orders function was performed.");
  p_.Driver().MsgBox("Archiving process has completed successfully.",
                     ui::vbOKOnly | ui::vbInformation, "Success");
}

void frmArchive::Command2_Click() {
  core::Guard(p_, [&] { ui::Unload(*this); });
}

namespace history {

void ShowArchive(core::Program& p) {
  core::Guard(p, [&] { p.Form<frmArchive>().Show(ui::vbModal); });
}

}  // namespace history
