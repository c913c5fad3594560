// The pick-list fillers: procedures that clear lists of lookup values
// (projects, priorities, cost centres, contractors, employees, classes, item
// types...) and fill them again from their tables, on every call.
//
// A filler takes the lists it fills: the window that shows them passes its
// own controls when it opens, and the lookup editors pass the lists of the
// windows that are loaded after a value was added or deleted. A list left
// null is skipped. The zoom window's lists (of frmMax) are recognised by
// their form: while that form is visible, the fillers that must not disturb
// an open edit leave them alone.
//
// Every filler that reads a table follows the retry convention with its own
// code, the title "Retrieval Failure" and the sentence "Could not retrieve
// data from database."; a failed attempt clears its lists again, and after
// the report the lists keep what the last attempt added.
#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "jet/recordset.h"

namespace jet {
class Database;
}
namespace ui {
class ComboBox;
class Label;
class ListBox;
class ListControl;
}  // namespace ui

namespace core {

class Program;
struct Failure;

// The fillers' shared state, p.Get<PickLists>().
struct PickLists {
  // 1 while the employee lists of the open windows are filled: every
  // employee-list filler returns at once while it is 1 and sets it when it
  // fills. The windows that show such lists set it to 0 when they unload,
  // and the commands that open them set it to 0 first.
  int EmpListBusy = 0;
};

// The employee query of every employee list: all employees, or with a site
// folder only those of the current site (CurSiteID) whose role there is not
// -1. Column EmpName.
jet::Recordset OpenEmployees(Program& p, jet::Database& usersDb);

// Lists that take the same entries.
using ListTargets = std::vector<ui::ListControl*>;

// The common fill of lists from one column of a query: under the retry
// convention with `failure`, each attempt clears the lists, opens the
// database with `open` and adds every row's value in capitals (and trimmed
// when `trim`).
void FillColumn(Program& p, const Failure& failure, const ListTargets& lists,
                const std::function<jet::Database()>& open, std::string_view sql,
                std::string_view column, bool trim);

// Meter types of MetTypes (PV170); the routine window's meter type Combo4
// of frmAddRoutine.
void LoadMeterTypes(Program& p, ui::ComboBox* meterTypes);
// Task types of tType (PV171); task type Combo1 of frmEditHistory.
void LoadHistTaskTypes(Program& p, ui::ComboBox* taskTypes);
// Project names (PV172); the project lists Combo3 of frmMax (whether or not
// it is shown) and Combo3 of frmEditHistory.
void LoadProjects(Program& p, const ListTargets& lists);
// One blank entry, then the values of routine category n, 1 to 4 (PV298);
// category list Combo<n> of frmRoutineXtra.
void LoadRoutCategories(Program& p, int category, ui::ComboBox* list);

struct ContractorLists {
  ui::ComboBox* routineXtra = nullptr;   // contractor Combo8 of frmRoutineXtra
  ui::ComboBox* miRoutine = nullptr;     // contractor Combo8 of frmMIRoutine
  ui::ComboBox* zoomAssignee = nullptr;  // assignee Combo4 of frmMax
};
// The contact add-in's companies (PV173); without that add-in the lists are
// left empty and no database is opened.
void LoadContractors(Program& p, const ContractorLists& lists);

// "NONE", then the equipment add-in's cost centres (PV174); the lists
// Combo5 and Combo9 of frmRoutineXtra and of frmMIRoutine and "Charge to
// Cost Center:" Combo1 of frmCosts. Without the equipment add-in they hold
// "NONE" alone.
void LoadCostCenters(Program& p, const ListTargets& lists);
// The equipment add-in's units (PV175); frequency unit Combo3 of frmFreq.
// Without the equipment add-in the list is not touched.
void LoadUnits(Program& p, ui::ComboBox* units);
// Safety templates (PV180) into List1 of frmSafety, their count into its
// Label51; the first entry is selected.
void LoadSafetyTemplates(Program& p, ui::ListBox* templates, ui::Label* count);
// "EQUIPMENT", "INVENTORY", "CONTACT", whatever add-ins are installed; the
// item type lists Combo1 of frmAddRoutine, Combo4 of frmWorkRequest, Combo1
// of frmBulkCopy, Combo1 and Combo4 of frmBulkCopyAll. Never reports.
void LoadItemTypes(Program& p, const ListTargets& lists);

struct PriorityLists {
  ui::ComboBox* zoom = nullptr;        // priority Combo2 of frmMax
  ui::ComboBox* history = nullptr;     // Combo2 of frmEditHistory
  ui::ComboBox* taskWindow = nullptr;  // Combo4 of frmWOSetup: takes PriorityName3
};
// Priorities of tPrior (PV185).
void LoadPriorities(Program& p, const PriorityLists& lists);

struct EmpClassLists {
  ui::ComboBox* xtraEmployees = nullptr;  // Combo7 of frmRoutineXtra
  ui::ComboBox* xtraClasses = nullptr;    // Combo6 of frmRoutineXtra
  ui::ComboBox* miEmployees = nullptr;    // Combo7 of frmMIRoutine
  ui::ComboBox* miClasses = nullptr;      // Combo6 of frmMIRoutine
  ui::ComboBox* zoomClasses = nullptr;    // class Combo1 of frmMax
  ui::ComboBox* closeUser = nullptr;      // user Combo12 of frmCloseWO: takes FullName
};
// Employees and classes (PV186), under the EmpListBusy rule.
void LoadEmpsAndClasses(Program& p, const EmpClassLists& lists);

struct AssigneeLists {
  ui::ComboBox* assignees = nullptr;  // assignee Combo4 of frmMax
  ui::ComboBox* classes = nullptr;    // class Combo1 of frmMax
};
// The zoom window's assignment lists when its "CONTRACTED" box changes:
// mode 1 the contractors (PV250); any other mode the employees and the
// classes, each list ending with a blank entry (PV251). Ignores
// EmpListBusy.
void LoadAssigneeList(Program& p, int mode, const AssigneeLists& lists);

}  // namespace core
