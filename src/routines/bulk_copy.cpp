// The bulk copies' shared steps: the copy itself, the stagger of dates, the
// item lists and details, and the windows' openers.
#include "routines/bulk_copy.h"

#include <optional>

#include "core/failure.h"
#include "core/helpers.h"
#include "core/itemlinks.h"
#include "core/lookups.h"
#include "core/picklists.h"
#include "core/pickers.h"
#include "core/program.h"
#include "jet/database.h"
#include "routines/frmBulkCopy.h"
#include "routines/routine_numbers.h"
#include "ui/driver.h"
#include "vb/datetime.h"
#include "vb/format.h"
#include "vb/strings.h"

namespace routines {
namespace {

// The row of a copy: the source's values trimmed, the destination, the
// starting date, today and the user; the meter date, the rollover count
// and the bypass place stay without a value.
constexpr const char* kInsert =
    "Insert into rTasks (RoutNum, RoutType, RoutItem, RoutStart, AutoGen, RoutSuspend, metCurr, "
    "metLast, metRollover, metRollStart, metType, tasknum, RoutedOn, RoutedBy, TimesGen, "
    "CascRoutine, rVariable, EnableOR, ORResp, ORClass, ORAssignTo, ORIHCostC, ORStaffQty, "
    "ORIHTax, ORContractor, ORRateHR, ORConCostC, ORConTax, ORTaxOpt, ORTaxMisc, rCat1, rCat2, "
    "rCat3, rCat4, Phantom, RProj) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
    "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";

// The values are bound by position: the 36 entries below must stay in the order of the column list
// in kInsert, so a new column needs a name, a placeholder and a value at the same place. Number,
// type, item and start come from the plan, RoutedOn and RoutedBy from this run, and TimesGen
// starts again at "0".
void InsertCopy(core::Program& p, jet::Database& qtasks, const PlannedCopy& c,
                const std::string& number, const std::string& today) {
  const RoutineRecord& s = c.source;
  auto t = [](const std::string& v) { return vb::Variant(vb::Trim(v)); };
  qtasks.Execute(kInsert,
                 {number, c.target.type, c.target.item, c.start, t(s.AutoGen), t(s.RoutSuspend),
                  t(s.metCurr), t(s.metLast), t(s.metRollover), t(s.metRollStart), t(s.metType),
                  t(s.TaskNum), today, p.UserInfo.FullName, "0", t(s.CascRoutine),
                  t(s.rVariable), t(s.EnableOR), t(s.ORResp), t(s.ORClass), t(s.ORAssignTo),
                  t(s.ORIHCostC), t(s.ORStaffQty), t(s.ORIHTax), t(s.ORContractor),
                  t(s.ORRateHR), t(s.ORConCostC), t(s.ORConTax), t(s.ORTaxOpt), t(s.ORTaxMisc),
                  t(s.rCat1), t(s.rCat2), t(s.rCat3), t(s.rCat4), t(s.Phantom), t(s.RProj)});
}

// Where the entries of one item type are read from. The folder is a pointer to a Program member,
// so the table can be constant while the path is read at the moment of use. The query's first
// column becomes the key of an entry; a second one, if present, becomes its description.
struct ItemSource {
  const char* type;
  std::string core::Program::*folder;  // the add-in's data folder
  const char* file;
  const char* sql;
};

const ItemSource kSources[] = {
    // In-service equipment only: no retirement date, blank or Null.
    {"EQUIPMENT", &core::Program::EquipDLOC, core::kEquipDb,
     "SELECT e_ID, e_Desc from Equip where Trim(Nz(e_DateRetired, '')) = ''"},
    {"CONTACT", &core::Program::ContactDLOC, core::kContactDb, "SELECT Company_Name from Listing"},
    {"INVENTORY", &core::Program::InvDLOC, core::kInvDb, "Select Item, Desc from qItems"},
};

// Describes the add-in behind an item type for ShowItemDetails: the folder that shows it is
// installed, the message when it is not, and the function that opens its details. This is the
// program folder, not the data folder that ItemSource uses.
struct AddInNotice {
  const char* type;
  std::string core::Program::*folder;  // the add-in's program folder
  const char* text;
  void (*details)(core::Program&);
};

const AddInNotice kAddIns[] = {
    {"INVENTORY", &core::Program::InvCLOC,
     "To assign an Inventory item, you must have\r\nthe TARVENCE add-in installed.",
     core::ShowInvDetails},
    {"CONTACT", &core::Program::ContactCLOC,
     "To assign a Contact item, you must have\r\nthe DASTREL add-in installed.",
     core::ShowContactDetails},
    {"EQUIPMENT", &core::Program::EquipCLOC,
     "To assign an Equipment item, you must have\r\nthe QUENMAR add-in installed.",
     core::ShowEquipDetails},
};

}  // namespace

// Adds days to a stored date and writes it back as mm/dd/yyyy: "01/30/2024" and 7 give
// "02/06/2024". Text that cannot be read as a date is returned unchanged, so a run of copies then
// carries the same text throughout.
std::string AdvanceStoredDate(const std::string& stored, long days) {
  const std::optional<vb::Date> d = core::StoredDate(stored);
  if (!d) return stored;
  return vb::Format(vb::Variant(vb::DateAdd("d", static_cast<double>(days), *d)), "mm/dd/yyyy");
}

// Val reads the leading number and the cast drops any fraction: "7 days" gives 7, "2.9" gives 2
// and blank text gives 0, which leaves all copies on the same date.
long StaggerDays(const std::string& text) {
  return static_cast<long>(vb::Val(vb::Trim(text)));
}

// Makes the planned copies in order and records each as created or skipped. It opens no
// transaction itself; RunCopy wraps it in one, so that a failure halfway leaves none of the copies
// behind.
CopyOutcome MakeCopies(core::Program& p, jet::Database& qtasks,
                       const std::vector<PlannedCopy>& copies,
                       const std::function<void()>& between) {
  CopyOutcome out;
  const std::string today = vb::Format(vb::Variant(vb::Today()), "mm/dd/yyyy");
  for (const PlannedCopy& c : copies) {
    const std::string task = vb::Trim(c.source.TaskNum);
    // Asked anew for each copy, so it also sees rows inserted earlier in this run. If two planned
    // copies bring the same task to the same item, the first is made and the second is skipped.
    const bool taken = !qtasks
                            .OpenRecordset(
                                "SELECT RoutNum from rTasks where RoutType = ? and RoutItem = ? "
                                "and TaskNum = ?",
                                {c.target.type, c.target.item, task})
                            .Eof();
    if (taken) {
      out.skipped.push_back(c.target.type + " " + c.target.item + " (task " + task + ")");
      continue;
    }
    // The number is fetched only after the duplicate test, so a skipped copy uses none. It must be
    // advanced after the insert and before the next fetch, or the following copy would get the
    // same number.
    const std::string number = GetNextRoutNum(qtasks);
    InsertCopy(p, qtasks, c, number, today);
    AdvanceRoutNum(qtasks, number);
    out.created.push_back(number);
    // Called after each copy made, not after a skipped one, while the transaction is still open.
    // An exception from it undoes the whole run.
    if (between) between();
  }
  return out;
}

namespace {

// Runs a copy under the retry convention: each attempt opens QTASKS, takes
// its write lock, reads the sources with `plan` and makes the copies, all
// in one transaction that a failure rolls back.
std::optional<CopyOutcome> RunCopy(
    core::Program& p, const core::Failure& failure,
    const std::function<std::vector<PlannedCopy>(jet::Database&)>& plan,
    const std::function<void()>& between) {
  // Assigned as a whole by each attempt, so the lists of a failed attempt do not mix with those of
  // the next.
  CopyOutcome outcome;
  const bool done = core::Retry(p, failure, [&] {
    jet::Database qtasks = p.OpenData(core::kQTasks);
    // Begun before `plan` reads the sources, so that reading and copying belong to the same
    // transaction.
    qtasks.BeginTrans();
    try {
      outcome = MakeCopies(p, qtasks, plan(qtasks), between);
      qtasks.CommitTrans();
    } catch (...) {
      // A failing rollback is swallowed, so that the `throw` below passes on the error that caused
      // it and the retry reports the real reason.
      try {
        qtasks.Rollback();
      } catch (...) {
      }
      throw;
    }
  });
  // An empty optional means that nothing was copied because the run failed. A run that only
  // skipped copies still returns an outcome.
  if (!done) return std::nullopt;
  return outcome;
}

}  // namespace

// Copies one routine to several items. The source is read once inside the transaction, and each
// target gets the next date: a start of 01/01/2024 with a stagger of 7 and three targets plans
// 01/01, 01/08 and 01/15.
std::optional<CopyOutcome> CopyRoutineTo(core::Program& p, const std::string& routNum,
                                         const std::vector<CopyTarget>& targets,
                                         const std::string& start, long stagger,
                                         const std::function<void()>& between) {
  static constexpr core::Failure kFail{"PV112", "Update Failure", "Could not update database."};
  return RunCopy(
      p, kFail,
      [&](jet::Database& qtasks) {
        jet::Recordset rs =
            qtasks.OpenRecordset("Select * from rTasks where RoutNum = ?", {routNum});
        // Thrown instead of returning an empty plan, which would look like a successful run with
        // nothing to copy.
        if (rs.Eof()) throw jet::Error(3021, "The routine to copy no longer exists.", "Palveron");
        const RoutineRecord source = ReadRoutineRecord(rs);
        std::vector<PlannedCopy> copies;
        std::string date = start;
        for (const CopyTarget& t : targets) {
          copies.push_back({source, t, date});
          // The date moves on for each planned copy. One that is skipped later still uses up its
          // date, so the next copy does not move forward to fill the gap.
          date = AdvanceStoredDate(date, stagger);
        }
        return copies;
      },
      between);
}

// Copies the routines of one item to another, each on the next staggered date. The plan is read to
// its end before the first insert, so new rows cannot turn up among the sources. An item without
// routines gives an empty outcome, not an error.
std::optional<CopyOutcome> CopyItemRoutines(core::Program& p, const CopyTarget& source,
                                            const CopyTarget& target, const std::string& start,
                                            long stagger, const std::function<void()>& between) {
  static constexpr core::Failure kFail{"PV212", "Update Failure", "Could not update database."};
  return RunCopy(
      p, kFail,
      [&](jet::Database& qtasks) {
        std::vector<PlannedCopy> copies;
        std::string date = start;
        for (jet::Recordset rs =
                 qtasks.OpenRecordset("Select * from rTasks where RoutType = ? and RoutItem = ?",
                                      {source.type, source.item});
             !rs.Eof(); rs.MoveNext()) {
          copies.push_back({ReadRoutineRecord(rs), target, date});
          date = AdvanceStoredDate(date, stagger);
        }
        return copies;
      },
      between);
}

namespace {

// A type without a source, or whose data folder is blank, leaves the list empty. Entries read
// before a failure stay in the list, because clearing is a step of its own ahead of the reading.
void FillItemEntries(core::Program& p, const std::string& type, ui::ComboBox& list) {
  core::Guard(p, [&] { list.Clear(); });
  for (const ItemSource& s : kSources) {
    if (type != s.type || vb::Trim(p.*s.folder).empty()) continue;
    core::Guard(p, [&] {
      jet::Database db = p.OpenFile(p.*s.folder, s.file);
      for (jet::Recordset rs = db.OpenRecordset(s.sql); !rs.Eof(); rs.MoveNext()) {
        std::string entry = vb::Trim(core::FieldText(rs.Value(0)));
        // Builds entries such as "P-100 : PUMP", the form that ItemKey takes apart again. The
        // contact query has one column, so its entries are the name alone.
        if (rs.FieldCount() > 1) entry += " : " + vb::Trim(core::FieldText(rs.Value(1)));
        list.AddItem(vb::UCase(vb::Trim(entry)));
      }
    });
  }
}

}  // namespace

// The events are handled once so that the hourglass shows before the reading starts. The pointer
// is reset in a step of its own after the fill.
void FillItemList(core::Program& p, const std::string& type, ui::ComboBox& list) {
  ui::Driver& d = p.Driver();
  core::Guard(p, [&] { d.SetScreenMousePointer(ui::vbHourglass); });
  core::Guard(p, [&] { d.DoEvents(); });
  FillItemEntries(p, type, list);
  core::Guard(p, [&] { d.SetScreenMousePointer(ui::vbDefault); });
}

// Takes the part before the first colon: in "P-100 : Pump" the colon is at position 7, so the left
// 6 characters are kept and trimmed to "P-100". An entry without a colon is used whole.
std::string ItemKey(const std::string& entry) {
  const long colon = vb::InStr(entry, ":");
  return vb::UCase(vb::Trim(colon > 0 ? vb::Left(entry, colon - 1) : entry));
}

// The type is matched trimmed and in capitals, and an unknown type does nothing. The missing
// add-in is reported even when no item is given; with the add-in present, a blank item opens
// nothing. `item` serves only for that test, since the details function receives just the program.
void ShowItemDetails(core::Program& p, const std::string& type, const std::string& item) {
  const std::string kind = vb::UCase(vb::Trim(type));
  for (const AddInNotice& a : kAddIns) {
    if (kind != a.type) continue;
    if (vb::Trim(p.*a.folder).empty()) {
      core::Guard(
          p, [&] { p.Driver().MsgBox(a.text, ui::vbOKOnly | ui::vbCritical, "Missing Add-In"); });
      return;
    }
    if (!vb::Trim(item).empty()) core::Guard(p, [&] { a.details(p); });
    return;
  }
}

// Shows one message for the whole run, with a line for each skipped copy, and none when the list
// is empty.
void ReportSkipped(core::Program& p, const std::vector<std::string>& skipped) {
  if (skipped.empty()) return;
  std::string text =
      "These copies were not made because the destination already has a routine for the task:";
  for (const std::string& s : skipped) text += "\r\n" + s;
  core::Guard(p, [&] {
    p.Driver().MsgBox(text, ui::vbOKOnly | ui::vbExclamation, "Copies Skipped");
  });
}

// The captions, item types and start date are set before Show, because a modal Show returns only
// after the window has closed.
void ShowBulkCopy(core::Program& p, const std::string& routNum, const std::string& type,
                  const std::string& itemText) {
  frmBulkCopy& w = p.Form<frmBulkCopy>();
  core::Guard(p, [&] { w.Label23.SetCaption(routNum); });
  core::Guard(p, [&] { w.Label9.SetCaption(type); });
  core::Guard(p, [&] { w.Label10.SetCaption(itemText); });
  core::Guard(p, [&] { core::LoadItemTypes(p, {&w.Combo1}); });
  w.SetStartToday();
  core::Guard(p, [&] { w.Show(ui::vbModal); });
}

// Fills two type lists, as both the source and the destination item are chosen in this window. As
// in ShowBulkCopy, everything must be set before the modal Show.
void ShowBulkCopyAll(core::Program& p) {
  frmBulkCopyAll& w = p.Form<frmBulkCopyAll>();
  core::Guard(p, [&] { core::LoadItemTypes(p, {&w.Combo1, &w.Combo4}); });
  w.SetStartToday();
  core::Guard(p, [&] { w.Show(ui::vbModal); });
}

}  // namespace routines
