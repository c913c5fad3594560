// A small site for the task tests: the upgraded databases with a few
// employees and classes, cost centres, contractors, task types and one
// complete task, 000045, that the window can load and save as it is; and
// the steps of opening the task window as a user does.
#pragma once

#include <sqlite3.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/picklists.h"
#include "core/settings.h"
#include "program/install_all.h"
#include "support/lookup_site.h"
#include "tasks/frmWOSetup.h"
#include "tasks/tasks.h"
#include "ui/testing.h"

namespace test {

// Runs SQL the database layer does not speak (triggers) on a site's file.
inline void RawSql(const std::filesystem::path& file, const std::string& sql) {
  jet::CloseCached(file.string());
  sqlite3* db = nullptr;
  if (sqlite3_open(file.c_str(), &db) != SQLITE_OK) throw std::runtime_error("cannot open");
  char* error = nullptr;
  const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
  const std::string message = error ? error : "";
  sqlite3_free(error);
  sqlite3_close(db);
  if (rc != SQLITE_OK) throw std::runtime_error(message + " in: " + sql);
}

struct TaskSite : LookupSite {
  explicit TaskSite(SiteOptions o = {}) : LookupSite(o) {
    InstallAll(p());
    core::Settings& s = p().Get<core::Settings>();
    s.PriorityName3 = "(3) NORMAL";
    s.IndLogging = true;
    s.DefTaxMisc = 1;
    for (const char* name : {"ANN O'NEIL", "BO CHEN", "CARL DIAZ"})
      Add(site, EMPS{.EmpNo = std::string(name, 3), .EmpName = name});
    for (const char* cls : {"MECHANIC", "ELECTRICIAN", "MILLWRIGHT'S"})
      Add(site, uClass{.Class = cls});
    Exec(site.qtasks(), "INSERT INTO tType (TaskType) VALUES ('PREVENTIVE')");
    Exec(site.qtasks(), "INSERT INTO Projects (prjName) VALUES ('PLANT 2')");
    if (o.addIns) {
      for (const char* cc : {"9000-MAINT", "9100-CONTRACT"})
        Exec(equip(), "INSERT INTO CostCenters (Account) VALUES (?)", {std::string(cc)});
      for (const char* name : {"ACME LIFTS", "O'BRIEN & SONS"})
        Add(site, Listing{.Company_Name = name});
    }
    Add(site, qTasks{.TaskNum = "000045",
                     .TaskDesc = "CHECK PUMP",
                     .TaskType = "PREVENTIVE",
                     .Project = "",
                     .Priority = "(3) NORMAL",
                     .EstTime = "75",
                     .TaskNotes = "Notes",
                     .TaskStatus = "0",
                     .Resp = "0",
                     .Class = "MECHANIC",
                     .AssignTo = "",
                     .IHCostC = "9000-MAINT",
                     .StaffQty = "2",
                     .IHTax = "0",
                     .Contractor = "",
                     .RateHR = "",
                     .ConCostC = "NONE",
                     .ConTax = "",
                     .WorkInst = "1. Check.",
                     .FreqType = "1",
                     .FreqAmount = "30",
                     .MeterUnit = "",
                     .SuspendWO = "0",
                     .SuspendStart = "",
                     .SuspendEnd = "",
                     .SafetyInst = "Gloves.",
                     .UpdatedOn = "01/02/2024",
                     .UpdatedBy = "BO CHEN",
                     .TaxOpt = "3",
                     .TaxMisc = "1",
                     .MultiItem = "N"});
    Add(site, Parts{.TaskNum = "000045",
                    .Part = "SEAL",
                    .PartQty = "2",
                    .PartCost = "4.5",
                    .Inventoried = 0});
    Add(site, Attach{.TaskNum = "000045",
                     .AttachTitle = "MANUAL",
                     .AttachPath = "/DOCS/PUMP.PDF",
                     .AttachPic = "6"});
  }

  // Opens a task for editing; `act` plays the user in the shown window (it
  // must close it).
  bool Edit(const std::string& task, std::function<void(frmWOSetup&)> act, bool canSave = true) {
    driver.OnModalOnce<frmWOSetup>(std::move(act));
    return tasks::OpenTask(p(), task, canSave);
  }
  // Opens a task, lets `act` change it, and saves.
  bool EditAndSave(const std::string& task, std::function<void(frmWOSetup&)> act) {
    return Edit(task, [act = std::move(act)](frmWOSetup& w) {
      act(w);
      ui::testing::Click(w.Command1);
      if (w.IsLoaded()) ui::testing::Click(w.Command2);
    });
  }

  // Everything a save of one task writes.
  std::vector<std::string> Snapshot(const std::string& task) {
    std::vector<std::string> out;
    for (const char* sql :
         {"SELECT * FROM qTasks WHERE TaskNum = ?", "SELECT * FROM Parts WHERE TaskNum = ?",
          "SELECT * FROM Attach WHERE TaskNum = ?", "SELECT * FROM BypassOC WHERE TaskNum = ?",
          "SELECT WONum, EstTime FROM OpenWO WHERE TaskNum = ?",
          "SELECT RoutNum, LastCount FROM rTasks WHERE TaskNum = ?"}) {
      for (const std::string& row : Rows(site.qtasks(), sql, {task})) out.push_back(row);
      out.push_back("--");
    }
    return out;
  }
  std::string Column(const std::string& task, const std::string& column) {
    const auto rows =
        Rows(site.qtasks(), "SELECT " + column + " FROM qTasks WHERE TaskNum = ?", {task});
    return rows.empty() ? "<none>" : rows.front();
  }
};

}  // namespace test
