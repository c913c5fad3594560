// The failure-mode and root-cause requirements: the check by task type and
// the window that keeps them.
#include "workorders/frmRCFAReqs.h"

#include <algorithm>
#include <vector>

#include "core/failure.h"
#include "core/lookups.h"
#include "core/pickers.h"
#include "core/program.h"
#include "core/settings.h"
#include "jet/database.h"
#include "ui/constants.h"
#include "ui/design.h"
#include "ui/driver.h"
#include "vb/strings.h"

namespace workorders {

bool IsRCFARequired(core::Program& p, const std::string& taskType, const std::string& code) {
  static constexpr core::Failure kFail{"PV342", "Retrieval Failure",
                                       "Could not retrieve data from database."};
  // Set inside the attempt and read after it. The existence of a matching row is the whole answer;
  // its contents are not looked at.
  bool required = false;
  const bool read = core::Retry(p, kFail, [&] {
    jet::Database db = p.OpenData(core::kQTasks);
    required =
        !db.OpenRecordset("Select * from RCFAReq where RCFAReq = ? and TType = ?", {code, taskType})
             .Eof();
  });
  // A failed read counts as not required, so the caller goes on without asking for a code.
  return read && required;
}

void ShowRCFAReqs(core::Program& p) {
  core::Guard(p, [&] { p.Form<frmRCFAReqs>().Show(ui::vbModal); });
}

}  // namespace workorders

namespace {

// Selects or clears every entry, keeping the current one.
void RCFAReqsSelectAll(ui::ListBox& list, bool on) {
  // Read before the loop and put back after it, since selecting entries in a multi-select list can
  // move the current one.
  const int current = list.ListIndex();
  for (int i = 0; i < list.ListCount(); ++i) list.SetSelected(i, on);
  list.SetListIndex(current);
}

}  // namespace

frmRCFAReqs::frmRCFAReqs(core::Program& p) : Form(p.Driver(), "frmRCFAReqs"), p_(p) {
  core::DesignDialogFrame(*this, "FM/RC Requirements", 8400, 6300);
  // clang-format off
  ui::Design(Picture5).Border(0).At(5880, 120, 2280, 540);
  ui::Design(Label1).Caption("Task Types requiring FAILURE MODE code:").Bold().Clear()
      .At(240, 780, 3840, 255);
  ui::Design(List1).At(240, 1080, 3840, 3960);
  ui::Design(Command4).Caption("Select All").At(240, 5100, 1800, 360);
  ui::Design(Command2).Caption("Clear All").At(2280, 5100, 1800, 360);
  ui::Design(Label2).Caption("Task Types requiring ROOT CAUSE code:").Bold().Clear()
      .At(4320, 780, 3840, 255);
  ui::Design(List2).At(4320, 1080, 3840, 3960);
  ui::Design(Command6).Caption("Select All").At(4320, 5100, 1800, 360);
  ui::Design(Command5).Caption("Clear All").At(6360, 5100, 1800, 360);
  ui::Design(Command3).Caption("Save").Tip("Save the requirements.").At(240, 180, 1200, 390);
  ui::Design(Command1).Caption("Close").Tip("Close without saving.").At(1560, 180, 1200, 390);
  // clang-format on
  for (ui::ListBox* list : {&List1, &List2}) list->SetMultiSelect(1);
  Load = [this] { Form_Load(); };
  Command4.Click = [this] { core::Guard(p_, [&] { RCFAReqsSelectAll(List1, true); }); };
  Command2.Click = [this] { core::Guard(p_, [&] { RCFAReqsSelectAll(List1, false); }); };
  Command6.Click = [this] { core::Guard(p_, [&] { RCFAReqsSelectAll(List2, true); }); };
  Command5.Click = [this] { core::Guard(p_, [&] { RCFAReqsSelectAll(List2, false); }); };
  Command3.Click = [this] { Command3_Click(); };
  Command1.Click = [this] { core::Guard(p_, [&] { ui::Unload(*this); }); };
}

void frmRCFAReqs::Form_Load() {
  Fill();
  // Moved down with large fonts, the logo's panel ends above the lists'
  // captions instead of over them.
  core::Guard(p_, [&] {
    // 12 twips per pixel is 1440 / 12 = 120 dots per inch; at any other setting the panel keeps
    // its designed place.
    if (p_.Driver().TwipsPerPixelX() != 12) return;
    // The panel moves to 200 twips from the right edge with its top at 360. With the captions at
    // 780 the height is limited to 780 - 60 - 360 = 360 instead of 540, so it ends at 720.
    Picture5.Move(Width() - 200 - Picture5.Width(), 360, Picture5.Width(),
                  std::min(Picture5.Height(), Label2.Top() - 60 - 360));
  });
  core::Guard(p_, [&] { core::ShowLogoIn(p_, Picture5); });
}

// Every task type in both lists, selected where a requirement is stored.
// A list or a requirement that cannot be read stays empty or unselected.
void frmRCFAReqs::Fill() {
  // The lists are hidden while they fill, and the last block of this method shows them again. Each
  // stage has its own guard, so a failed read does not keep that last block from running.
  core::Guard(p_, [&] {
    List1.SetVisible(false);
    List2.SetVisible(false);
  });
  // Collected from the stored requirements first and matched against the list entries afterwards,
  // once both reads are over.
  std::vector<std::string> failure, cause;
  core::Guard(p_, [&] {
    jet::Database db = p_.OpenData(core::kQTasks);
    jet::Recordset types = db.OpenRecordset("SELECT * from tType");
    for (; !types.Eof(); types.MoveNext()) {
      // Each type goes into both lists at the same step, so an entry has the same position in
      // each.
      const std::string type = vb::Trim(core::FieldText(types.Value("TaskType")));
      List1.AddItem(type);
      List2.AddItem(type);
    }
  });
  core::Guard(p_, [&] {
    jet::Database db = p_.OpenData(core::kQTasks);
    jet::Recordset rs = db.OpenRecordset("Select TType, RCFAReq from RCFAReq");
    for (; !rs.Eof(); rs.MoveNext()) {
      std::string type = core::FieldText(rs.Value(0));
      const std::string code = core::FieldText(rs.Value(1));
      // Either letter case is accepted, and a row with another code is passed over. The first test
      // copies the text and the second moves it; the move has to come last because it gives `type`
      // away.
      if (vb::EqualsNoCase(code, "F")) failure.push_back(type);
      if (vb::EqualsNoCase(code, "R")) cause.push_back(std::move(type));
    }
  });
  // Compares each entry with each stored type, heedless of letter case. A type stored twice just
  // selects its entry again, and one that matches no entry selects nothing.
  auto mark = [&](ui::ListBox& list, const std::vector<std::string>& types) {
    for (int i = 0; i < list.ListCount(); ++i) {
      for (const std::string& type : types) {
        if (vb::EqualsNoCase(type, list.List(i)))
          core::Guard(p_, [&] { list.SetSelected(i, true); });
      }
    }
  };
  mark(List1, failure);
  mark(List2, cause);
  // Runs after the marking, so the lists open with their first entry current. An empty list has no
  // entry 0 and is only shown.
  core::Guard(p_, [&] {
    for (ui::ListBox* list : {&List1, &List2}) {
      if (list->ListCount() > 0) list->SetListIndex(0);
      list->SetVisible(true);
    }
  });
}

// The table is rewritten whole in one transaction: a failed save keeps the
// requirements as they were.
void frmRCFAReqs::Command3_Click() {
  static constexpr core::Failure kFail{"PV334", "Update Failed", "Could not update database."};
  // Gives the texts of the selected entries in list order, and an empty vector when none is
  // selected.
  auto selected = [](const ui::ListBox& list) {
    std::vector<std::string> types;
    for (int i = 0; i < list.ListCount(); ++i) {
      if (list.Selected(i)) types.push_back(list.List(i));
    }
    return types;
  };
  // Taken from the lists before the attempts, so that each attempt writes the same requirements.
  const std::vector<std::string> failure = selected(List1), cause = selected(List2);
  const bool saved = core::Retry(p_, kFail, [&] {
    jet::Database db = p_.OpenData(core::kQTasks);
    db.BeginTrans();
    // Clearing first is what drops the requirements the user deselected and keeps the inserts from
    // doubling those that stay. A type selected in both lists gets two rows: two failure-mode
    // types and one root-cause type make three rows.
    db.Execute("Delete * from RCFAReq");
    for (const std::string& type : failure)
      db.Execute("Insert into RCFAReq (TType, RCFAReq) values (?, 'F')", {type});
    for (const std::string& type : cause)
      db.Execute("Insert into RCFAReq (TType, RCFAReq) values (?, 'R')", {type});
    db.CommitTrans();
  });
  // After a failed save the window stays open with its selections, and nothing is logged.
  if (!saved) return;
  // Quiet mode leaves out only the message; the log entry and the closing below happen either way.
  if (!p_.Get<core::Settings>().QuietMode) {
    core::Guard(p_, [&] {
      p_.Driver().MsgBox("Requirements have been updated successfully.",
                         ui::vbOKOnly | ui::vbInformation, "Success");
    });
  }
  core::WriteHostLog(p_, "Updated FM/RC requirements.");
  core::Guard(p_, [&] { ui::Unload(*this); });
}
