// The routine window's test site: an upgraded site with the add-ins, the
// whole program installed, the program's pictures written, and a task of
// every kind the task choice tells apart.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/picklists.h"
#include "core/pictures.h"
#include "core/settings.h"
#include "program/install_all.h"
#include "routines/frmAddRoutine.h"
#include "routines/routine_lists.h"
#include "routines/routine_record.h"
#include "support/lookup_site.h"
#include "ui/form.h"
#include "ui/testing.h"
#include "support/upgraded_site.h"

namespace test {

// The task list's entry of each task.
inline constexpr const char* kDayTask = "000001 : LUBRICATE BEARINGS";
inline constexpr const char* kMonthDayTask = "000002 : CHANGE FILTER";
inline constexpr const char* kYearTask = "000003 : ANNUAL INSPECTION";
inline constexpr const char* kWeekdayTask = "000006 : SAFETY WALK";
inline constexpr const char* kMeterTask = "000004 : OIL CHANGE";
inline constexpr const char* kCascadeTask = "000005 : CLEAN STRAINER";
inline constexpr const char* kMultiItemTask = "000007 : LINE LUBRICATION";
inline constexpr const char* kBypassTask = "000008 : BELT CHECK";

// The entries of a list, in order.
inline std::vector<std::string> Entries(const ui::ComboBox& c) {
  std::vector<std::string> out;
  for (int i = 0; i < c.ListCount(); ++i) out.push_back(c.List(i));
  return out;
}

// What the window shows of a routine and keeps for its save.
inline std::vector<std::string> WindowValues(const frmAddRoutine& w) {
  std::vector<std::string> out;
  auto text = [&](const ui::Control& c, const std::string& value) {
    out.push_back(c.Name() + "=" + value);
  };
  auto check = [&](const ui::CheckBox& c) {
    text(c, std::to_string(c.Value()) + (c.Enabled() ? "" : " off"));
  };
  text(w.Text1, w.Text1.Text());
  text(w.Combo1, w.Combo1.Text() + (w.Combo1.Visible() ? "" : " hidden"));
  text(w.Combo2, w.Combo2.Text() + (w.Combo2.Visible() ? "" : " hidden"));
  for (const ui::ComboBox* c : {&w.Combo3, &w.Combo4, &w.Combo5}) text(*c, c->Text());
  for (const ui::TextBox* t : {&w.Text2, &w.Text22, &w.Text3, &w.Text4, &w.Text5, &w.Text6})
    text(*t, t->Text());
  text(w.txtOC, w.txtOC.Visible() ? w.txtOC.Text() : "hidden");
  for (const ui::CheckBox* c : {&w.Check1, &w.Check2, &w.Check4, &w.Check6, &w.chkPhantom})
    check(*c);
  for (const ui::Label* l :
       {&w.lblCat1, &w.lblCat2, &w.lblCat3, &w.lblCat4, &w.lblORActive, &w.lblTaxLabor,
        &w.lblTaxParts, &w.lblResp, &w.lblClass, &w.lblAssignTo, &w.lblIHCostCenter,
        &w.lblIHStaffQty, &w.lblIHTax, &w.lblContractor, &w.lblRateHR, &w.lblConCostCenter,
        &w.lblConTax, &w.Label51})
    text(*l, l->Caption());
  for (int i = 0; i < w.List1.ListCount(); ++i) text(w.List1, w.List1.List(i));
  return out;
}

struct RoutineSite : LookupSite {
  explicit RoutineSite(SiteOptions options = {}) : LookupSite(options) {
    test::WritePictures(site.appFolder());
    InstallAll(p());
    Add(site, qTasks{.TaskNum = "000001", .TaskDesc = "Lubricate bearings", .FreqType = "1"});
    Add(site, qTasks{.TaskNum = "000002", .TaskDesc = "Change filter", .FreqType = "2"});
    Add(site, qTasks{.TaskNum = "000003", .TaskDesc = "Annual inspection", .FreqType = "3"});
    Add(site, qTasks{.TaskNum = "000004",
                     .TaskDesc = "Oil change",
                     .FreqType = "4",
                     .MeterUnit = " hours "});
    Add(site, qTasks{.TaskNum = "000005", .TaskDesc = "Clean strainer", .FreqType = "5"});
    Add(site, qTasks{.TaskNum = "000006", .TaskDesc = "Safety walk", .FreqType = "6"});
    Add(site, qTasks{.TaskNum = "000007",
                     .TaskDesc = "Line lubrication",
                     .FreqType = "1",
                     .MultiItem = "y"});
    Add(site, qTasks{.TaskNum = "000008", .TaskDesc = "Belt check", .FreqType = "2"});
    Add(site, BypassOC{.TaskNum = "000008", .BypCount = " 3 "});
    Add(site, rTasks{.RoutNum = "000050", .TaskNum = "000008", .LastCount = "2"});
  }

  frmAddRoutine& Window() { return p().Form<frmAddRoutine>(); }

  // The window with its lists filled, as the load and the new-routine
  // command fill them before it shows.
  frmAddRoutine& Filled() {
    frmAddRoutine& w = Window();
    core::LoadItemTypes(p(), {&w.Combo1});
    routines::LoadRoutineTaskList(p(), w);
    core::LoadMeterTypes(p(), &w.Combo4);
    return w;
  }

  // The window filled for a new routine under `number`, as the Routine
  // Manager's new command leaves it: the tax holders preset, no tax.
  frmAddRoutine& NewRoutine(const std::string& number) {
    frmAddRoutine& w = Filled();
    w.Text1.SetText(number);
    w.lblTaxLabor.SetCaption("0");
    w.lblTaxParts.SetCaption("0");
    w.SetModes("NEW", "EDIT");
    return w;
  }

  // Runs `act` in the routine window the next time it is shown modally,
  // and closes the window afterwards when `act` left it open.
  void OnWindow(std::function<void(frmAddRoutine&)> act) {
    driver.OnModalOnce<frmAddRoutine>([act = std::move(act)](frmAddRoutine& w) {
      act(w);
      if (!w.IsUnloaded()) ui::Unload(w);
    });
  }
  // Shows the window modally, running `act` in it.
  void InWindow(std::function<void(frmAddRoutine&)> act) {
    OnWindow(std::move(act));
    Window().Show(ui::vbModal);
  }

  // The stored routine: its 39 columns as "name=value", then its
  // associations; empty when there is no such routine.
  std::vector<std::string> Stored(const std::string& number) {
    std::string columns;
    for (const routines::RoutineColumn& c : routines::RoutineColumns())
      columns += std::string(columns.empty() ? "" : " & '|' & ") + "'" + c.name + "=' & " + c.name;
    std::vector<std::string> out =
        Rows(site.qtasks(), "SELECT " + columns + " FROM rTasks WHERE RoutNum = ?", {number});
    for (const std::string& line :
         Rows(site.qtasks(), "SELECT * FROM rMultiItem WHERE miRoutNum = ? ORDER BY miRoutItem",
              {number}))
      out.push_back(line);
    return out;
  }
  // One column of the stored routine.
  std::string Column(const std::string& number, const std::string& column) {
    const std::vector<std::string> rows =
        Rows(site.qtasks(), "SELECT " + column + " FROM rTasks WHERE RoutNum = ?", {number});
    return rows.empty() ? "--" : rows.front();
  }
};

// The routine site with two items, a contact and two meters, for windows
// that are saved: confirmations off, individual logging on (no multi-item
// notice).
struct RoutineItemsSite : RoutineSite {
  explicit RoutineItemsSite(SiteOptions options = {}) : RoutineSite(options) {
    Add(site, Equip{.e_ID = "PUMP-1", .e_Desc = "Feed pump", .e_DateRetired = ""});
    Add(site, Equip{.e_ID = "FAN-3", .e_Desc = "Roof fan", .e_DateRetired = ""});
    Add(site, Listing{.Company_Name = "O'NEIL PUMPS"});
    Add(site, MetTypes{.MeterType = "HOURMETER"});
    Add(site, MetTypes{.MeterType = "ODOMETER"});
    core::Settings& s = p().Get<core::Settings>();
    s.IndLogging = true;
    s.QuietMode = true;
  }
};

// Chooses the item type, the item and the task as the user does.
inline void ChooseItemAndTask(frmAddRoutine& w, const char* type, const char* item,
                              const char* task) {
  ui::testing::Pick(w.Combo1, type);
  ui::testing::Pick(w.Combo2, item);
  ui::testing::Pick(w.Combo3, task);
}

}  // namespace test
