// The bar-code window.
#include "history/frmBarCode.h"

#include "core/failure.h"
#include "core/frmMain.h"
#include "core/pickers.h"
#include "core/program.h"
#include "history/queue_locate.h"
#include "jet/database.h"
#include "ui/design.h"
#include "ui/driver.h"
#include "vb/strings.h"

// Takes a scanned or typed work order number, checks that it exists in OpenWO and has
// LocateInQueue look it up in the queue. Return in the box does the same as OK. The main window's
// grid is hidden during the work, and each way out of Command1_Click puts back the visibility it
// had before. The window closes only when the order was located; otherwise it stays open for
// another number.
frmBarCode::frmBarCode(core::Program& p) : Form(p.Driver(), "frmBarCode"), p_(p) {
  core::DesignDialogFrame(*this, "Bar-Code Input Scan", 4320, 1740);
  // clang-format off
  ui::Design(Label1).Clear().Bold().Caption("Scan Work Order #:").At(120, 150, 1800, 255);
  ui::Design(Text1).Tip("Work order number.").At(1980, 105, 2055, 315);
  ui::Design(Command1).Caption("OK").Tip("Find the work order.").At(1980, 720, 975, 375);
  ui::Design(Command5).Caption("Close").Tip("Close window.").At(3060, 720, 975, 375);
  // clang-format on

  Load = [this] { Form_Load(); };
  Command1.Click = [this] { Command1_Click(); };
  Text1.KeyDown = [this](int& key, int shift) { Text1_KeyDown(key, shift); };
  Text1.KeyPress = [this](int& key) { Text1_KeyPress(key); };
  Text1.GotFocus = [this] { Text1_GotFocus(); };
  Command5.Click = [this] { Command5_Click(); };
}

void frmBarCode::Form_Load() {
  core::Guard(p_, [&] { SetPicture(core::FadePicture(p_)); });
}

void frmBarCode::Command1_Click() {
  static constexpr core::Failure kFail{"PV271", "Retrieval Error",
                                       "Could not retrieve data from database."};
  frmMain& m = p_.Form<frmMain>();
  // Remembered because the grid may have been hidden already, in which case it must stay so.
  const bool gridShown = m.MF1.Visible();
  core::Guard(p_, [&] { m.MF1.SetVisible(false); });
  bool known = false, found = false;
  std::string number;
  const bool read = core::RetrySilently(p_, [&] {
    // The box itself is changed, then the number is trimmed and upper-cased: " ab'12 " is looked
    // up as "AB`12". Repeating this on a retry changes nothing more.
    Text1.SetText(vb::Replace(Text1.Text(), "'", "`"));
    number = vb::UCase(vb::Trim(Text1.Text()));
    jet::Database db = p_.OpenData(core::kQTasks);
    known = !db.OpenRecordset("Select WONum from OpenWO where WONum = ?", {number}).Eof();
  });
  if (!read) {
    core::Guard(p_, [&] { m.MF1.SetVisible(gridShown); });
    core::ReportFailure(p_, kFail);
    return;
  }
  if (!known) {
    // The message below still shows the number, which was copied out of the box earlier.
    core::Guard(p_, [&] { Text1.SetText(""); });
    core::Guard(p_, [&] { m.MF1.SetVisible(gridShown); });
    p_.Driver().MsgBox("Work Order #" + number + " does not exist.", ui::vbOKOnly | ui::vbCritical,
                       "Number Not Found");
    core::Guard(p_, [&] { Text1.SetFocus(); });
    return;
  }
  found = history::LocateInQueue(p_, number, false);
  if (found) core::Guard(p_, [&] { ui::Unload(*this); });
  core::Guard(p_, [&] { m.MF1.SetVisible(gridShown); });
}

void frmBarCode::Text1_KeyDown(int& keyCode, int) {
  if (keyCode != ui::vbKeyReturn) return;
  // Zero uses the key up, so Return is not handled a second time.
  keyCode = 0;
  Command1_Click();
}

void frmBarCode::Text1_KeyPress(int& keyAscii) {
  // Drops the bar before it reaches the box; other characters pass unchanged.
  if (keyAscii == '|') keyAscii = 0;
}

void frmBarCode::Text1_GotFocus() {
  core::Guard(p_, [&] {
    // Selects the present text, so the next scan replaces it instead of being added to it.
    Text1.SetSelStart(0);
    Text1.SetSelLength(vb::Len(vb::Trim(Text1.Text())));
  });
}

void frmBarCode::Command5_Click() {
  core::Guard(p_, [&] { ui::Unload(*this); });
}

namespace history {

void ShowBarCode(core::Program& p) {
  core::Guard(p, [&] { p.Form<frmBarCode>().Show(ui::vbModal); });
}

}  // namespace history
