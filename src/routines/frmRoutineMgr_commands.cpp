// The Routine Manager's commands, its grid's selection, mouse and keys, its
// filter, its search and its links to other windows.
#include <string>
#include <vector>

#include "core/failure.h"
#include "core/frmBigLogo.h"
#include "core/frmMain.h"
#include "core/lookups.h"
#include "core/option_store.h"
#include "core/picklists.h"
#include "core/pickers.h"
#include "core/pictures.h"
#include "core/program.h"
#include "core/registry.h"
#include "core/rights.h"
#include "core/routine_links.h"
#include "core/settings.h"
#include "core/shared.h"
#include "history/frmViewAssoc.h"
#include "jet/database.h"
#include "queue/frmWOSearch.h"
#include "routines/bulk_copy.h"
#include "routines/frmAddRoutine.h"
#include "routines/frmRoutineMgr.h"
#include "routines/hooks.h"
#include "routines/routine_list.h"
#include "routines/routine_lists.h"
#include "routines/routine_manager.h"
#include "routines/routine_numbers.h"
#include "routines/routine_openers.h"
#include "routines/routine_record.h"
#include "tasks/frmTaskMgr.h"
#include "tasks/hourglass.h"
#include "tasks/manager_window.h"
#include "tasks/task_manager.h"
#include "ui/driver.h"
#include "vb/datetime.h"
#include "vb/format.h"
#include "vb/strings.h"

namespace {

// Commands take their target from the grid's current row: they read its cells and hand the routine
// number to an opener, a dialog or the deletion. A filter or sort choice is written to
// program-wide state first and LoadRoutineList is called after it, so that order must be kept.
// Flx1_SelChange ties the buttons and the item picture to the current row, and the keys and the
// double click consult those buttons before they run a command. Some windows are opened through
// hooks that receive their input as arguments or through shared state set just before the call.
constexpr long kLastCol = routines::kRoutineCols - 1;
// The filter banner's room above the grid.
constexpr int kBannerRoom = 220;

}  // namespace

std::string frmRoutineMgr::SelectedRoutine() {
  SelectRow(0, kLastCol);
  // Row 0 is the header, so its column title is never returned as a routine number. A blank cell
  // in a data row gives "" as well, and callers treat both as nothing selected.
  if (Flx1.Row() == 0) return "";
  return vb::Trim(Flx1.TextMatrix(Flx1.Row(), routines::kColRoutine));
}

// Leaves the grid's selection as it is, where SelectedRoutine first widens it to the whole row.
// The message belongs to the header row only; a blank number cell returns "" silently.
std::string frmRoutineMgr::SelectedRoutineOrSay() {
  if (Flx1.Row() == 0) {
    core::Guard(p_, [&] {
      p_.Driver().MsgBox("You must first select a routine before performing this function.",
                         ui::vbOKOnly | ui::vbInformation, "No Routine Selected");
    });
    return "";
  }
  return vb::Trim(Flx1.TextMatrix(Flx1.Row(), routines::kColRoutine));
}

void frmRoutineMgr::Command10_Click() {
  core::Program& p = p_;
  frmAddRoutine& w = p.Form<frmAddRoutine>();
  core::Guard(p, [&] { core::LoadItemTypes(p, {&w.Combo1}); });
  core::Guard(p, [&] { routines::LoadRoutineTaskList(p, w); });
  core::Guard(p, [&] { core::LoadMeterTypes(p, &w.Combo4); });
  core::Guard(p, [&] { w.Frame1.SetEnabled(false); });
  core::Guard(p, [&] { w.Picture9.SetVisible(false); });
  core::Guard(p, [&] { w.Picture10.SetVisible(false); });
  for (ui::Control* c : {static_cast<ui::Control*>(&w.Text2), static_cast<ui::Control*>(&w.Command29),
                         static_cast<ui::Control*>(&w.Command3)})
    core::Guard(p, [&] { c->SetEnabled(true); });
  core::Guard(p, [&] { w.Command13.SetEnabled(false); });
  core::Guard(p, [&] {
    // One reading of the date feeds both boxes, so they cannot differ around midnight. Text2 shows
    // it in the program's date format, while Text22 holds the fixed month-first form, 03/05/2024
    // for 5 March 2024.
    const vb::Variant today(vb::Today());
    w.Text2.SetText(vb::Format(today, p.Flags.DateFmt));
    w.Text22.SetText(vb::Format(today, "mm/dd/yyyy"));
  });
  core::Guard(p, [&] { w.Label17.SetCaption("N/A"); });
  for (ui::Label* l : {&w.lblCat1, &w.lblCat2, &w.lblCat3, &w.lblCat4, &w.lblClass,
                       &w.lblAssignTo, &w.lblIHCostCenter, &w.lblIHStaffQty, &w.lblIHTax,
                       &w.lblContractor, &w.lblRateHR, &w.lblConCostCenter, &w.lblConTax})
    core::Guard(p, [&] { l->SetCaption(""); });
  core::Guard(p, [&] { w.lblORActive.SetCaption("0"); });
  core::Guard(p, [&] { w.lblResp.SetCaption("0"); });
  core::Guard(p, [&] { w.Combo2.Clear(); });
  w.SetModes("NEW", "EDIT");
  core::Guard(p, [&] { w.Text1.SetText(routines::GetNextRoutNum(p)); });
  core::Guard(p, [&] { w.Text6.SetText("0"); });
  core::Guard(p, [&] { core::ShowLogoIn(p, w.Picture1); });
  core::Guard(p, [&] { Flx1.SetColSel(kLastCol); });
  core::Guard(p, [&] { w.Combo1.SetText("EQUIPMENT"); });
  const core::Settings& s = p.Get<core::Settings>();
  // Only a setting of exactly 1 gives "1"; any other value gives "0". The caption carries the flag
  // as text.
  core::Guard(p, [&] { w.lblTaxLabor.SetCaption(s.DefTaxLabor == 1 ? "1" : "0"); });
  core::Guard(p, [&] { w.lblTaxParts.SetCaption(s.DefTaxParts == 1 ? "1" : "0"); });
  core::Guard(p, [&] { w.Check6.SetEnabled(s.ProjReqOn); });
  core::Guard(p, [&] { w.SetAssociations({}); });
  // The Task Manager's task last: its choice sets the window up for it.
  routines::ChooseGenByTask(p, w);
  // A modal Show returns only after the window is closed, so all the preparation has to come
  // before it.
  core::Guard(p, [&] { w.Show(ui::vbModal); });
}

void frmRoutineMgr::Command1_Click() {
  const std::string num = SelectedRoutine();
  // Silent while the header row is current; the bulk copy and the analyzer show a message in the
  // same case.
  if (num.empty()) return;
  routines::OpenRoutineCopy(p_, vb::UCase(num));
}

void frmRoutineMgr::Command11_Click() {
  const std::string num = SelectedRoutine();
  if (num.empty()) return;
  routines::OpenRoutineForEdit(p_, vb::UCase(num));
}

void frmRoutineMgr::Command8_Click() {
  const std::string num = SelectedRoutine();
  if (num.empty()) return;
  // Starts as No, so the deletion needs a definite Yes.
  int answer = ui::vbNo;
  core::Guard(p_, [&] {
    answer =
        p_.Driver().MsgBox("Are you sure you want to delete routine #" + num + "?",
                           ui::vbYesNo | ui::vbExclamation | ui::vbDefaultButton2, "Confirmation");
  });
  if (answer == ui::vbYes) {
    const long row = Flx1.Row();
    // Passes true here, where no list load follows in this method; the bulk delete passes false
    // and loads the list once itself after its last routine.
    routines::DeleteRoutine(p_, num, true);
    core::Guard(p_, [&] { SetFocus(); });
    // The row above the deleted one becomes current: 5 gives 4, while 1 stays 1 so that the
    // selection does not land on the header.
    core::Guard(p_, [&] { Flx1.SetRow(row > 1 ? row - 1 : 1); });
  }
  SelectRow(0, kLastCol);
}

void frmRoutineMgr::Command5_Click() {
  core::Guard(p_, [&] { p_.Get<routines::RoutineHooks>().manualPost(Flx1); });
}

void frmRoutineMgr::Command3_Click() {
  const std::string num = SelectedRoutineOrSay();
  if (num.empty()) return;
  // At least 1 at this point, because the header row would have returned "" above.
  const long r = Flx1.Row();
  routines::ShowBulkCopy(p_, num, vb::Trim(Flx1.TextMatrix(r, routines::kColType)),
                         vb::Trim(Flx1.TextMatrix(r, routines::kColItem)));
}

// Needs no current row, as nothing from the grid is passed on.
void frmRoutineMgr::Command6_Click() {
  routines::ShowBulkCopyAll(p_);
}

void frmRoutineMgr::Command7_Click() {
  core::Guard(p_, [&] { p_.Get<routines::RoutineHooks>().showGlobalStarts(); });
}

void frmRoutineMgr::cmdHeir_Click() {
  // Val reads the number at the start of the caption and gives 0 for a blank one, so an unfilled
  // count is treated like an empty list.
  if (vb::Val(label2.Caption()) == 0) {
    core::Guard(p_, [&] {
      p_.Driver().MsgBox("Hierarchy view cannot be displayed when no routines exist.",
                         ui::vbOKOnly | ui::vbInformation, "No Routines");
    });
    return;
  }
  core::Guard(p_, [&] {
    // The edit button's enabled state doubles as the right to edit, here as in the bypass viewer
    // and the double click. Code that changes that button therefore changes what these windows
    // allow.
    p_.Get<routines::RoutineHooks>().showRoutineHierarchy(Command11.Enabled());
  });
}

void frmRoutineMgr::Command12_Click() {
  const std::string num = SelectedRoutineOrSay();
  if (num.empty()) return;
  // The hook takes no argument, so the number must be in the shared modes before it is called.
  p_.Get<core::WindowModes>().AnalyzerRoutNum = num;
  core::Guard(p_, [&] { p_.Get<core::RoutineAnalyzerHooks>().showRoutineAnalyzer(); });
}

void frmRoutineMgr::Command9_Click() {
  routines::BypassViewerOpening o;
  o.editAllowed = Command11.Enabled();
  if (p_.Get<core::Settings>().AutoSizeForms) {
    // Three quarters of this window's size after 600 is taken off, with the fraction cut: a width
    // of 12600 gives 9000. Without automatic sizing both fields keep their defaults.
    o.width = static_cast<int>((Width() - 600) * 0.75);
    o.height = static_cast<int>((Height() - 600) * 0.75);
  }
  core::Guard(p_, [&] { o.picture2 = Picture2.GetPicture(); });
  core::Guard(p_, [&] { o.picture5 = Picture5.GetPicture(); });
  core::Guard(p_, [&] { p_.Get<routines::RoutineHooks>().showBypassViewer(o); });
}

void frmRoutineMgr::Command4_Click() {
  // This window is unloaded first only when the Task Manager is already showing; otherwise it
  // stays loaded while the other is opened.
  if (p_.Visible<frmTaskMgr>()) core::Guard(p_, [&] { ui::Unload(*this); });
  tasks::OpenTaskManagerFromRoutineManager(p_);
}

void frmRoutineMgr::Command2_Click() {
  core::Guard(p_, [&] { ui::Unload(*this); });
  // With the Task Manager still showing, the focus is not sent to the queue behind it.
  if (!p_.Visible<frmTaskMgr>()) tasks::FocusQueueGrid(p_);
}

void frmRoutineMgr::Form_QueryUnload(bool&, int) {
  // However the window closes, a reopened one starts unfiltered.
  routines::RoutineListState& state = p_.Get<routines::RoutineListState>();
  // The filter is held by the program and not by the window, so closing alone would not clear it.
  state.filtered = false;
  state.filterType.clear();
  state.filterItem.clear();
}

void frmRoutineMgr::cmdShowFilterOptions_Click() {
  core::Pickers& picked = p_.Get<core::Pickers>();
  // Emptied before the prompt, so that a prompt left without a choice cannot pass off an earlier
  // pick as a new one.
  picked.SelValue.clear();
  picked.SelType.clear();
  core::Guard(p_, [&] { core::PromptItem(p_); });
  const std::string item = vb::Trim(picked.SelValue);
  // No choice leaves an existing filter, its banner and the list as they were.
  if (item.empty()) return;
  const std::string type = picked.SelType;
  core::Guard(p_, [&] {
    lblFilter.SetCaption(" Filter has been applied - Filtering on " + item + " (" + type +
                         ") - Click here to remove the filter.");
  });
  core::Guard(p_, [&] { lblFilter.SetVisible(true); });
  routines::RoutineListState& state = p_.Get<routines::RoutineListState>();
  state.filtered = true;
  state.filterType = type;
  state.filterItem = picked.SelValue;
  // The grid makes room only while it still sits at the top, so changing one filter for another
  // does not push it down twice. A height of 5000 becomes 4780 with the top at 220, which keeps
  // the bottom edge in place.
  if (Flx1.Top() == 0) {
    core::Guard(p_, [&] {
      Flx1.Move(Flx1.Left(), kBannerRoom, Flx1.Width(), Flx1.Height() - kBannerRoom);
    });
  }
  routines::LoadRoutineList(p_);
  SelectRow(0, kLastCol);
}

void frmRoutineMgr::lblFilter_Click() {
  routines::RoutineListState& state = p_.Get<routines::RoutineListState>();
  state.filtered = false;
  state.filterType.clear();
  state.filterItem.clear();
  // Undoes the move made when the filter was applied: top 220 returns to 0 and height 4780 to
  // 5000. The test keeps a grid that was never moved from being shifted above its panel.
  if (Flx1.Top() >= kBannerRoom) {
    core::Guard(p_, [&] {
      Flx1.Move(Flx1.Left(), Flx1.Top() - kBannerRoom, Flx1.Width(),
                Flx1.Height() + kBannerRoom);
    });
  }
  routines::LoadRoutineList(p_);
  core::Guard(p_, [&] { lblFilter.SetVisible(false); });
  SelectRow(0, kLastCol);
}

void frmRoutineMgr::Check1_Click() {
  core::SaveRegFlag(p_, "PV_RMMax", Check1.Value());
}

void frmRoutineMgr::Image1_Click() {
  core::Guard(p_, [&] { core::ShowImageZoom(p_, Image1.GetPicture()); });
}

void frmRoutineMgr::menViewTask_Click() {
  if (routines::LinksOffForUser(p_)) return;
  // The routine number serves only as the test for a selected row; the task to open comes from
  // that row's task column.
  if (SelectedRoutineOrSay().empty()) return;
  const std::string task = vb::UCase(vb::Trim(Flx1.TextMatrix(Flx1.Row(), routines::kColTask)));
  // The task's save follows the task rights: right 3, administrators always.
  routines::ShowTaskWindow(p_, task, core::HasRight(p_, 3),
                           [this] { p_.Get<core::PickLists>().EmpListBusy = 0; });
}

// The row is vetted beforehand: Flx1_SelChange enables this menu item only when the item cell
// holds kMultiItemText.
void frmRoutineMgr::menViewAssoc_Click() {
  const std::string num = vb::Trim(Flx1.TextMatrix(Flx1.Row(), routines::kColRoutine));
  core::Guard(p_, [&] {
    frmViewAssoc& v = p_.Form<frmViewAssoc>();
    v.Label1.SetCaption(num);
    v.Show(ui::vbModal, this);
  });
}

void frmRoutineMgr::mnuBulkDel_Click() {
  tasks::QuietForTheRun quiet(p_.Get<core::Settings>());
  ui::Driver& d = p_.Driver();
  const long remembered = Flx1.Row();
  core::Guard(p_, [&] { Flx1.SetVisible(false); });
  // The numbers are collected before anything is deleted, so the deletions do not depend on row
  // positions or on marks that a refilled grid may no longer show.
  std::vector<std::string> marked;
  for (long r = 1; r < Flx1.Rows(); ++r)
    if (Marked(r)) marked.push_back(vb::Trim(Flx1.TextMatrix(r, routines::kColRoutine)));
  auto putBack = [&] {
    core::Guard(p_, [&] { Flx1.SetRow(remembered); });
    SelectRow(1, 17);
    core::Guard(p_, [&] { Flx1.SetVisible(true); });
  };
  // Done before either message, so the user answers with the grid visible and the earlier row
  // current.
  putBack();
  if (marked.empty()) {
    quiet.Restore();
    core::Guard(p_, [&] {
      d.MsgBox("There are no marked routines. Press the M key to mark/unmark a routine.",
               ui::vbOKOnly | ui::vbInformation, "No Routines Marked");
    });
    return;
  }
  int answer = ui::vbNo;
  core::Guard(p_, [&] {
    answer = d.MsgBox("Are you sure you want to delete the " + std::to_string(marked.size()) +
                          " marked routines?\r\n(Routines cannot be recovered after they have "
                          "been deleted.)",
                      ui::vbYesNo | ui::vbExclamation | ui::vbDefaultButton2, "Confirmation");
  });
  if (answer != ui::vbYes) return;  // the row stays as put back; QuietMode is restored
  core::Guard(p_, [&] { Flx1.SetVisible(false); });
  // A routine that cannot be deleted is reported by DeleteRoutine; the
  // others are deleted all the same.
  for (const std::string& num : marked) routines::DeleteRoutine(p_, num, false);
  routines::LoadRoutineList(p_);
  core::Guard(p_, [&] { Flx1.SetVisible(true); });
  quiet.Restore();
  // Rows counts the header, so a list emptied by the deletions has one row and the selection goes
  // to 0; with any routine left it goes to row 1.
  core::Guard(p_, [&] { Flx1.SetRow(Flx1.Rows() > 1 ? 1 : 0); });
  SelectRow(1, 17);
}

void frmRoutineMgr::SortBy(int sort) {
  // Stored before the load, which takes no sort argument.
  p_.Get<core::RoutineValues>().RoutMgrSort = sort;
  routines::LoadRoutineList(p_);
  SelectRow(0, kLastCol);
}

void frmRoutineMgr::Flx1_SelChange() {
  if (Filling) return;
  const bool multi = vb::Trim(Flx1.TextMatrix(Flx1.Row(), routines::kColItem)) ==
                     routines::kMultiItemText;
  // Copying is off for a routine with several items and on for the others, subject to the rights
  // applied below.
  for (ui::CommandButton* b : {&Command3, &Command6, &Command1})
    core::Guard(p_, [&] { b->SetEnabled(!multi); });
  core::Guard(p_, [&] { menViewAssoc.SetEnabled(multi); });
  // Must follow the loop, which has just enabled all three buttons whatever the user's rights. It
  // is left out for a routine with several items, so the buttons stay off there.
  if (!multi) routines::SetRoutineMgrRights(p_, *this);
  ShowRoutItemPicture();
}

void frmRoutineMgr::ShowRoutItemPicture() {
  if (Flx1.Row() == 0) return;
  // Ties an item type to the place of its picture path: a pointer to the Program member holding
  // the database folder, the file, the query by item, and the code shown when the item is not
  // found.
  struct Source {
    const char* type;
    std::string core::Program::*folder;
    const char* file;
    const char* sql;
    const char* code;
  };
  static const Source kSources[] = {
      {"CONTACT", &core::Program::ContactDLOC, core::kContactDb,
       "Select Logo_Path from Listing where Company_Name = ?", "PV209"},
      {"INVENTORY", &core::Program::InvDLOC, core::kInvDb,
       "Select ImagePath from qItems where Item = ?", "PV210"},
      {"EQUIPMENT", &core::Program::EquipDLOC, core::kEquipDb,
       "Select Image from Equip where e_ID = ?", "PV211"},
  };
  const std::string type = Flx1.TextMatrix(Flx1.Row(), routines::kColType);
  const std::string item = routines::KeyOf(Flx1.TextMatrix(Flx1.Row(), routines::kColItem));
  std::string file;
  bool missing = false;
  const Source* source = nullptr;
  // The types differ, so at most one source matches. A blank folder counts as no source, and the
  // file name then stays empty without any database being opened.
  for (const Source& s : kSources)
    if (type == s.type && !vb::Trim(p_.*s.folder).empty()) source = &s;
  if (source) {
    core::Guard(p_, [&] {
      jet::Database db = p_.OpenFile(p_.*source->folder, source->file);
      jet::Recordset rs = db.OpenRecordset(source->sql, {item});
      if (rs.Eof()) {
        // Means that the item has no record. A record with a blank picture path is not missing and
        // goes on to ShowItemPicture with an empty file name.
        missing = true;
        return;
      }
      file = vb::Trim(core::FieldText(rs.Value(0)));
    });
  }
  if (missing) {
    core::Guard(p_, [&] { Image1.SetPicture(Image3.GetPicture()); });
    // Drops the path of an earlier picture, so it is not kept for an item that has none.
    p_.Get<core::PictureZoom>().BigPicPath.clear();
    // The option silences only the message; the substitute picture is shown either way.
    if (!p_.Get<core::OptionStore>().IsChecked(core::kBoxIgnoreMissingImages)) {
      core::Guard(p_, [&] {
        p_.Driver().MsgBox("Could not retrieve data from database.",
                           ui::vbOKOnly | ui::vbCritical,
                           std::string(source->code) + " : Retrieval Failure");
      });
    }
    return;
  }
  core::Guard(p_, [&] {
    core::ShowItemPicture(p_, Image1, file, Image3.GetPicture(), Image4.GetPicture());
  });
}

void frmRoutineMgr::Flx1_DblClick() {
  const long row = Flx1.Row();
  if (row == 0 || vb::Trim(Flx1.TextMatrix(row, routines::kColRoutine)).empty()) return;
  tasks::Hourglass wait(p_);
  core::Guard(p_, [&] { Refresh(); });
  // Whoever may edit gets the edit window. Anyone else gets the view window, and only that route
  // is subject to the links check.
  if (Command11.Enabled()) {
    Command11_Click();
    return;
  }
  if (routines::LinksOffForUser(p_)) return;
  routines::OpenRoutineForView(p_, vb::UCase(vb::Trim(Flx1.TextMatrix(row, 0))));
}

void frmRoutineMgr::Flx1_KeyDown(int& keyCode, int) {
  switch (keyCode) {
    case ui::vbKeyDelete:
      // A key calls the handler directly, past a disabled button, so the button's state has to be
      // tested here. Return does the same with the edit button.
      if (Command8.Enabled()) Command8_Click();
      break;
    case ui::vbKeyReturn:
      if (Command11.Enabled()) Command11_Click();
      break;
    case ui::vbKeyM:
      // Sets or clears the mark that the bulk delete later collects from the rows.
      tasks::ToggleRowMark(p_, Flx1);
      SelectRow(1, 17);
      break;
    default:
      break;
  }
}

void frmRoutineMgr::Flx1_MouseDown(int button, int, float, float) {
  if (button == ui::vbRightButton) core::Guard(p_, [&] { PopupMenu(menPopup); });
}

void frmRoutineMgr::Form_KeyDown(int& keyCode, int shift) {
  // Tests the Ctrl bit alone, so Ctrl+F works with Shift held too.
  if (keyCode != ui::vbKeyF || !(shift & ui::vbCtrlMask)) return;
  // Zeroing the code uses up the key, so the focused control does not act on it as well.
  keyCode = 0;
  p_.Get<queue::SearchAnswer>().SearchText.clear();
  tasks::SearchByNumber(p_, *this, Flx1,
                        {.caption = "Routine Search",
                         .prompt = "Enter Routine #:",
                         .notFound = "Routine number not found.",
                         .title = "No Routine Found",
                         .lastCol = kLastCol});
}
