// The bulk deletion of history and its window.
#include "history/frmBulkDelete.h"

#include <fmt/format.h>

#include <optional>

#include "core/failure.h"
#include "core/helpers.h"
#include "core/lookups.h"
#include "core/pickers.h"
#include "core/program.h"
#include "history/cutoff_date.h"
#include "jet/database.h"
#include "ui/design.h"
#include "ui/driver.h"
#include "vb/strings.h"

namespace {

using ui::Design;

// The two pairs of texts follow the chosen option. Each option handler puts one pair into Label1
// and Label2 together, so the warning and the prompt above the date name the same direction.
constexpr const char* kAfterText =
    "Performing this function will allow you to permanently delete ALL closed work orders after "
    "a specified date.";
constexpr const char* kBeforeText =
    "Performing this function will allow you to permanently delete ALL closed work orders before "
    "a specified date.";
constexpr const char* kAfterPrompt =
    "Delete all work orders that have been closed after the following date:";
constexpr const char* kBeforePrompt =
    "Delete all work orders that have been closed before the following date:";

}  // namespace

// The starting texts and the preselected Option2 agree on "after". Changing one of them alone
// would open the window with a text that contradicts what the Delete button does.
frmBulkDelete::frmBulkDelete(core::Program& p) : Form(p.Driver(), "frmBulkDelete"), p_(p) {
  core::DesignDialogFrame(*this, "Bulk Delete", 6960, 4860);
  // clang-format off
  Design(Picture2).Border(0).At(0, 0, 6960, 4860);
  Design(Picture5).In(Picture2).Border(0).At(5280, 120, 1455, 735);
  Design(Picture4).In(Picture5).Border(0).AutoSize().At(0, 0, 1455, 735);
  Design(Label1).In(Picture2).Clear().Bold().Wrap().Caption(kAfterText).At(240, 960, 6480, 495);
  Design(Label3).In(Picture2).Clear().Wrap().Fore(ui::RGB(192, 0, 0))
      .Caption("All data will be deleted and you will not be able to recover your information. "
               "Making a backup of your databases is highly recommended before performing this "
               "function.")
      .At(240, 1500, 6480, 675);
  Design(Picture1).In(Picture2).Border(0).At(240, 2280, 6480, 375);
  // The options lie on the white top of their panel's fading picture.
  Design(Option1).In(Picture1).Caption("Before Selected Date").Back(ui::RGB(255, 255, 255))
      .Tip("Delete WO's closed before selected date.").At(0, 60, 2400, 255);
  Design(Option2).In(Picture1).Caption("After Selected Date").Back(ui::RGB(255, 255, 255))
      .Tip("Delete WO's closed after selected date.").At(2640, 60, 2400, 255);
  Design(Label2).In(Picture2).Clear().Caption(kAfterPrompt).At(240, 2820, 6480, 255);
  Design(Text1).In(Picture2).Tip("Delete date.").At(240, 3120, 1575, 315);
  Design(Command29).In(Picture2).Caption("...").Tip("Select a date.").At(1860, 3120, 375, 315);
  Design(Text2).In(Picture2).Hidden().At(2400, 3120, 1215, 315);
  Design(Command1).In(Picture2).Caption("Delete").Tip("Delete work orders.")
      .At(4560, 3840, 1035, 495);
  Design(Command2).In(Picture2).Caption("Close").Tip("Close window.").At(5700, 3840, 1035, 495);
  // clang-format on
  Option2.SetValue(true);
  // Typing is locked out because the deletion goes by Text2, not by this box: a date typed here
  // would change what the user sees but not what gets deleted.
  Text1.SetLocked(true);
  Text1.SetMaxLength(10);

  // The handlers are attached once the design has set its values, so preselecting Option2 above
  // runs none of them.
  Load = [this] { Form_Load(); };
  Option1.Click = [this] { Option1_Click(); };
  Option2.Click = [this] { Option2_Click(); };
  Command29.Click = [this] { Command29_Click(); };
  Text1.KeyDown = [this](int& key, int shift) { Text1_KeyDown(key, shift); };
  Command1.Click = [this] { Command1_Click(); };
  Command2.Click = [this] { Command2_Click(); };
}

void frmBulkDelete::Form_Load() {
  core::Guard(p_, [&] { Picture2.SetPicture(core::FadePicture(p_)); });
  core::Guard(p_, [&] { Picture1.SetPicture(core::FadePicture(p_)); });
  core::Guard(p_, [&] { core::ShowLogoIn(p_, Picture4); });
  core::Guard(p_, [&] {
    // Twelve twips per pixel means 120 dots per inch (1440 / 12), the large-font setting. At other
    // scales the constructor's layout stands.
    if (p_.Driver().TwipsPerPixelX() != 12) return;
    Picture5.Move(Width() - Picture5.Width() - 200, 360);
    // The lower logo box would cover the first line of the text: the two
    // texts move down below it, into the room their larger lines leave.
    Label1.Move(Label1.Left(), Picture5.Top() + Picture5.Height() + 60, Label1.Width(), 435);
    // Each position builds on the one before, so the order of the moves matters. With the logo
    // frame at top 360 and 735 high, Label1 starts at 360 + 735 + 60 = 1155 and Label3 at 1155 +
    // 435 + 60 = 1650. Label3 then ends at 2250, just above the options' panel at 2280.
    Label3.Move(Label3.Left(), Label1.Top() + Label1.Height() + 60, Label3.Width(), 600);
    Option1.SetFontSize(7);
    Option2.SetFontSize(7);
  });
}

// Only the wording changes here. The direction is not stored: Command1_Click reads it from Option1
// at the moment of deletion.
void frmBulkDelete::Option1_Click() {
  core::Guard(p_, [&] { Label1.SetCaption(kBeforeText); });
  core::Guard(p_, [&] { Label2.SetCaption(kBeforePrompt); });
}

void frmBulkDelete::Option2_Click() {
  core::Guard(p_, [&] { Label1.SetCaption(kAfterText); });
  core::Guard(p_, [&] { Label2.SetCaption(kAfterPrompt); });
}

void frmBulkDelete::Command29_Click() {
  history::PickCutOffDate(p_, Text1, Text2, "PV281");
}

// The calendar opens on F2 as well as from the button, since the box itself takes no typing.
void frmBulkDelete::Text1_KeyDown(int& keyCode, int) {
  if (keyCode == ui::vbKeyF2) Command29_Click();
}

void frmBulkDelete::Command1_Click() {
  if (vb::Trim(Text1.Text()).empty()) {
    core::Guard(p_, [&] { Text1.SetFocus(); });
    return;
  }
  // Text2 holds the date the deletion uses, so a shown date without its stored counterpart ends
  // here and deletes nothing.
  if (vb::Trim(Text2.Text()).empty()) return;
  history::BulkDeleteHistory(p_, vb::Trim(Text2.Text()), Option1.Value());
}

void frmBulkDelete::Command2_Click() {
  core::Guard(p_, [&] { ui::Unload(*this); });
}

namespace history {

// Counts first, asks once, then deletes in one transaction, all inside one Retry body. Each exit
// before the commit leaves `done` false, which skips the log entry and the success message at the
// end.
void BulkDeleteHistory(core::Program& p, const std::string& date, bool before) {
  static constexpr core::Failure kFail{"PV282", "Update Failed", "Could not update database."};
  if (vb::Trim(date).empty()) return;
  // An unreadable date gives no value here. The count then stays 0, and the user gets the "no work
  // orders" message instead of a deletion.
  const std::optional<vb::Date> day = core::StoredDate(date);
  // A row whose close date cannot be read is never chosen, and it keeps
  // its number's lines.
  const std::string chosen = fmt::format("StoredDate(CloseDate) {} ?", before ? "<" : ">");
  // The exact opposite of `chosen`: "<" pairs with ">=" and ">" with "<=". The null test is
  // spelled out because a comparison with null is not true in SQL, so a row with an unreadable
  // date would otherwise fall into neither set.
  const std::string kept = fmt::format(
      "(StoredDate(CloseDate) {} ? or StoredDate(CloseDate) is null)", before ? ">=" : "<=");
  // The Null never reaches a statement: without a day the count is 0 and the body returns before
  // the deletions.
  const jet::Params cut{day ? vb::Variant(*day) : vb::Variant(vb::Null)};

  bool done = false;
  core::Retry(p, kFail, [&] {
    // Reset at the start of the body, so a repeated run does not begin with the outcome of an
    // earlier one.
    done = false;
    jet::Database db = p.OpenData(core::kQWoc);
    long count = 0;
    if (day) {
      jet::Recordset rs = db.OpenRecordset("Select Count(*) from WOC where " + chosen, cut);
      count = rs.Eof() ? 0 : vb::CLng(rs.Value(0));
    }
    if (count == 0) {
      db.Close();
      p.Driver().MsgBox("There are no work orders to delete beyond the selected date.",
                        ui::vbOKOnly | ui::vbQuestion, "No Items to Delete");
      return;
    }
    // No is the default button, so pressing Enter alone does not delete.
    if (p.Driver().MsgBox("You are about to delete " + std::to_string(count) +
                              " work orders from history.\r\nAre you sure you want to do this?",
                          ui::vbYesNo | ui::vbDefaultButton2 | ui::vbExclamation,
                          "Warning!") != ui::vbYes) {
      p.Driver().MsgBox("Bulk delete aborted.", ui::vbOKOnly | ui::vbInformation, "Aborted");
      return;
    }
    // The line deletions carry two date marks, one from `chosen` and one from `kept`, and both
    // take the same date.
    const jet::Params both{cut[0], cut[0]};
    // The line tables go before WOC because their subqueries read it; with the WOC rows gone
    // first, they would find no numbers and leave the lines behind. For example, a number closed
    // on 01/10 and again on 06/20 of one year, deleted before 03/01, loses its first WOC row but
    // keeps its lines, as the second row is in `kept`.
    db.BeginTrans();
    for (const char* lines : {"cParts", "cAttach", "cAudit"})
      db.Execute(fmt::format("Delete from {} where WONum in (Select WONum from WOC where {}) and "
                             "WONum not in (Select WONum from WOC where {})",
                             lines, chosen, kept),
                 both);
    db.Execute("Delete from WOC where " + chosen, cut);
    db.CommitTrans();
    done = true;
  });
  if (!done) return;
  core::WriteHostLog(p, "Deleted closed work orders.");
  p.Driver().MsgBox("Work orders have been deleted.", ui::vbOKOnly | ui::vbInformation, "Success");
}

void ShowBulkDelete(core::Program& p) {
  core::Guard(p, [&] { p.Form<frmBulkDelete>().Show(ui::vbModal); });
}

}  // namespace history
