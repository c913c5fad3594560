// The routine view's design, its fill and its task button.
#include "routines/frmRoutineView.h"

#include <string>

#include "core/failure.h"
#include "core/lookups.h"
#include "core/pickers.h"
#include "core/pictures.h"
#include "core/program.h"
#include "jet/database.h"
#include "routines/routine_openers.h"
#include "ui/design.h"
#include "ui/driver.h"
#include "vb/strings.h"

namespace {

using ui::kWhite;
// Shows one routine's type, item and task for reading, with a button that opens the task. The
// routine number must be in Label7 before FillRoutineView runs, because that caption is the key of
// its query. The other captions are filled from the record, and Command6_Click reads the task
// number back from Label6, so the labels are the window's own store of the data.
constexpr ui::Color kHeader = ui::RGB(0, 128, 128);

}  // namespace

frmRoutineView::frmRoutineView(core::Program& p) : Form(p.Driver(), "frmRoutineView"), p_(p) {
  core::DesignDialogFrame(*this, "Routine View", 5280, 2970);
  // clang-format off
  d(Picture5).Border(1).At(120, 120, 4920, 1830);
  d(Label18).In(Picture5).Caption("ROUTINE INFORMATION").Bold().Fore(kWhite).Back(kHeader)
      .At(0, 0, 4860, 270);
  d(Label10).In(Picture5).Caption("Routine Number:").Clear().At(120, 390, 1500, 255);
  d(Label7).In(Picture5).Caption("--").Clear().Bold().At(1680, 390, 3000, 255);
  d(Label1).In(Picture5).Caption("Routine Type:").Clear().At(120, 750, 1500, 255);
  d(Label4).In(Picture5).Caption("--").Clear().Bold().At(1680, 750, 3000, 255);
  d(Label3).In(Picture5).Caption("Associated Item:").Clear().At(120, 1110, 1500, 255);
  d(Label5).In(Picture5).Caption("--").Clear().Bold().At(1680, 1110, 3120, 255);
  d(Label2).In(Picture5).Caption("Task Number:").Clear().At(120, 1470, 1500, 255);
  d(Label6).In(Picture5).Caption("--").Clear().Bold().At(1680, 1470, 1500, 255);
  d(Command6).In(Picture5).Style(1)
      .Picture(core::ProgramPicture(p_, core::ButtonPicture("tasks")))
      .Tip("View task information.").At(3240, 1410, 315, 315);
  d(cmdClose).Caption("&Close").Tip("Close window.").At(3840, 2070, 1200, 375);
  // Hidden until WaitNotice shows it, over the routine panel.
  d(Picture4).Border(1).Back(kWhite).At(1320, 840, 2640, 495).Hidden();
  d(Label8).In(Picture4).Caption("Loading... Please wait.").Clear().Bold().At(120, 120, 2400, 255);
  // clang-format on

  Load = [this] { Form_Load(); };
  Command6.Click = [this] { Command6_Click(); };
  cmdClose.Click = [this] { core::Guard(p_, [&] { ui::Unload(*this); }); };
}

void frmRoutineView::Form_Load() {
  core::Guard(p_, [&] { SetPicture(core::FadePicture(p_)); });
  core::Guard(p_, [&] { Picture5.SetPicture(core::FadePicture(p_)); });
}

void frmRoutineView::WaitNotice(bool shown) {
  core::Guard(p_, [&] {
    Picture4.SetVisible(shown);
    Label8.SetVisible(shown);
  });
}

// The task of the routine, to look at only; the wait notice goes again
// whichever way this ends.
void frmRoutineView::Command6_Click() {
  WaitNotice(true);
  // Lets the notice be painted before the work of opening the task begins.
  core::Guard(p_, [&] { p_.Driver().DoEvents(); });
  const std::string task = vb::UCase(vb::Trim(Label6.Caption()));
  bool shown = false;
  if (!task.empty() && !routines::LinksOffForUser(p_)) {
    // The false withholds saving in the task window. The callback takes the notice down and lets
    // the screen repaint.
    shown = routines::ShowTaskWindow(p_, task, false, [&] {
      WaitNotice(false);
      core::Guard(p_, [&] { p_.Driver().DoEvents(); });
    });
  }
  // Covers the ways in which no task window came up: a blank task number, links switched off for
  // the user, or an opening that reported failure.
  if (!shown) WaitNotice(false);
}

namespace routines {

void FillRoutineView(core::Program& p) {
  static constexpr core::Failure kFail{"PV248", "Retrieval Error",
                                       "Could not retrieve data from database."};
  frmRoutineView& v = p.Form<frmRoutineView>();
  // The block can run again after a failure, so it opens the database and sets the captions from
  // the start each time.
  core::Retry(p, kFail, [&] {
    jet::Database qtasks = p.OpenData(core::kQTasks);
    jet::Recordset rs =
        qtasks.OpenRecordset("Select * from rTasks where RoutNum = ?", {v.Label7.Caption()});
    // Set before the record is tested, so a number without a record shows "Unknown" and not the
    // values of a routine viewed earlier.
    for (ui::Label* l : {&v.Label4, &v.Label5, &v.Label6}) l->SetCaption("Unknown");
    if (rs.Eof()) return;
    auto text = [&](const char* column) { return vb::Trim(core::FieldText(rs.Value(column))); };
    const std::string type = text("RoutType");
    const std::string item = text("RoutItem");
    v.Label4.SetCaption(type);
    // Compared in capitals, while the caption keeps the stored spelling. Item P-100 described as
    // Feed pump reads "P-100 : Feed pump"; types other than equipment and inventory show the item
    // alone.
    if (vb::UCase(type) == "EQUIPMENT") {
      v.Label5.SetCaption(item + " : " + core::GetEquipDesc(p, item));
    } else if (vb::UCase(type) == "INVENTORY") {
      v.Label5.SetCaption(item + " : " + core::GetItemDesc(p, item));
    } else {
      v.Label5.SetCaption(item);
    }
    v.Label6.SetCaption(text("TaskNum"));
  });
}

}  // namespace routines
