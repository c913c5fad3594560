// The snap indicators' passes. Which pass runs is decided once, from the
// item's check mark; a failed attempt runs the same pass again, and the
// check marks change only when a pass completes.
#include "queue/snap.h"

#include <optional>
#include <set>
#include <unordered_map>
#include <vector>

#include "core/failure.h"
#include "core/frmMain.h"
#include "core/helpers.h"
#include "core/lookups.h"
#include "core/pictures.h"
#include "core/program.h"
#include "core/settings.h"
#include "jet/database.h"
#include "queue/views.h"
#include "ui/driver.h"
#include "vb/datetime.h"
#include "vb/strings.h"

namespace queue {

namespace {

// Swaps the completion percentages of the listed orders for small pictures, and back. Each menu
// handler reads its item's check mark, picks a pass and gives it to RunPass, which runs it with
// retries inside a PassFrame. The two painting passes load what they need into maps keyed by
// case-folded numbers, then walk the grid rows. Both draw in column 2, so switching one indicator
// on unchecks the other, and RestorePass serves to switch off either. GetActivityAgeDays applies
// the age rules of Ages to a single order, with queries of its own.
constexpr core::Failure kHealth{"PV373", "Retrieval Failure", "Could not update database."};
constexpr core::Failure kAssets{"PV392", "Retrieval Failure", "Could not update database."};
// Marks an age that cannot be worked out. It is compared with the health limits like any other
// age, so it falls past the last band only while HEALTH3 is not above it.
constexpr int32_t kAgeUnknown = 32767;

using core::FieldText;

using core::Step;

// Numbers and items are compared as the database compares them.
using ByKey = std::unordered_map<std::string, std::string>;

using core::StoredDate;

// A date in the future gives a negative number, which HealthPass places in the first band whose
// limit exceeds it.
int32_t DaysSince(vb::Date d) {
  return static_cast<int32_t>(vb::DateDiff("d", d, vb::Today()));
}

// The listed numbers, rows 1 on.
std::vector<std::string> ListedNumbers(frmMain& m) {
  // Row 0 holds the headers, so element r - 1 of the result belongs to grid row r. The passes rely
  // on this offset.
  std::vector<std::string> numbers;
  for (long r = 1; r < m.MF1.Rows(); ++r) numbers.push_back(m.MF1.TextMatrix(r, 0));
  return numbers;
}

// The frame around both passes: the panel hidden, the row changes quiet,
// the grid's place kept.
class PassFrame {
 public:
  // The top row and current row are noted before a pass runs, because Paint and RestorePass move
  // the current cell through the whole list.
  explicit PassFrame(core::Program& p)
      : p_(p), m_(p.Form<frmMain>()), quiet_(p), top_(m_.MF1.TopRow()), row_(m_.MF1.Row()) {
    Step(p_, [&] { m_.SetMousePointer(ui::vbHourglass); });
    Step(p_, [&] { p_.Driver().DoEvents(); });
    Step(p_, [&] { m_.Picture3.SetVisible(false); });
  }
  ~PassFrame() {
    Step(p_, [&] { m_.MF1.SetTopRow(top_); });
    Step(p_, [&] { m_.MF1.SetRow(row_); });
    Step(p_, [&] { m_.MF1.SetCol(0); });
    // Columns 0 to 3 are selected again. ColSel has to come after Row and Col, since setting
    // either of those collapses the selection to one cell.
    Step(p_, [&] { m_.MF1.SetColSel(3); });
    Step(p_, [&] { m_.Picture3.SetVisible(true); });
    Step(p_, [&] { m_.SetMousePointer(ui::vbDefault); });
  }
  PassFrame(const PassFrame&) = delete;
  PassFrame& operator=(const PassFrame&) = delete;

 private:
  core::Program& p_;
  frmMain& m_;
  // Members are destroyed after the destructor's body, so row changes are still quiet while the
  // old row is put back.
  QuietRowChanges quiet_;
  long top_, row_;
};

// Column 2 of a row: its picture, and its text unless `keepText`.
void Paint(ui::FlexGrid& g, long row, const ui::Picture& picture, bool keepText) {
  // Text and picture go to the current cell, so row and column must be set first.
  g.SetRow(row);
  g.SetCol(2);
  if (!keepText) g.SetText("");
  g.SetCellPicture(picture);
}

// The stored completion of every listed row back in column 2.
void RestorePass(core::Program& p) {
  frmMain& m = p.Form<frmMain>();
  ui::FlexGrid& g = m.MF1;
  // Pictures are removed in a loop of their own, because a cell holds picture and text side by
  // side and writing the percentage would not take the picture away.
  for (long r = 1; r < g.Rows(); ++r) {
    g.SetRow(r);
    g.SetCol(2);
    g.SetCellPicture(ui::Picture());
  }
  ByKey percent;
  jet::Database db = p.OpenData("QTASKS.MDB");
  for (jet::Recordset rs = db.OpenRecordset("Select WONum, PerComp from OpenWO"); !rs.Eof();
       rs.MoveNext()) {
    // With a repeated number emplace keeps the first row read.
    percent.emplace(vb::FoldCase(FieldText(rs["WONum"])), FieldText(rs["PerComp"]));
  }
  for (long r = 1; r < g.Rows(); ++r) {
    const auto it = percent.find(vb::FoldCase(g.TextMatrix(r, 0)));
    // A stored 75 shows as "75%"; a listed number that OpenWO does not have gets an empty cell.
    g.SetTextMatrix(r, 2, it == percent.end() ? std::string() : it->second + "%");
  }
}

// The activity age of every order, from two queries.
struct Ages {
  // Built inside the pass, so a retry reads both queries afresh.
  explicit Ages(jet::Database& db) {
    for (jet::Recordset rs = db.OpenRecordset(
             "Select WONum, Max(StoredDate(LogDate)) as YDate, Count(*) as N from Ind_Audit "
             "group by WONum");
         !rs.Eof(); rs.MoveNext()) {
      const vb::Variant y = rs["YDate"];
      // An order whose log has no readable date is still entered, with nullopt. That keeps it
      // apart from an order without any log entry: the first has an unknown age, the second falls
      // back to its generation date.
      logged.emplace(vb::FoldCase(FieldText(rs["WONum"])),
                     y.isNull() || y.isEmpty() ? std::optional<vb::Date>()
                                               : std::optional<vb::Date>(vb::CDate(y)));
    }
    for (jet::Recordset rs = db.OpenRecordset("Select WONum, WOGenDate from OpenWO"); !rs.Eof();
         rs.MoveNext()) {
      generated.emplace(vb::FoldCase(FieldText(rs["WONum"])), FieldText(rs["WOGenDate"]));
    }
  }
  int32_t Of(const std::string& woNum) const {
    const std::string key = vb::FoldCase(woNum);
    // The log wins over the generation date even when its date is unreadable. An order generated
    // 40 days ago and logged 3 days ago has age 3.
    if (const auto it = logged.find(key); it != logged.end()) {
      return it->second ? DaysSince(*it->second) : kAgeUnknown;
    }
    const auto it = generated.find(key);
    // A number found in neither map counts as age 0, not as unknown, so it raises no notice.
    if (it == generated.end()) return 0;
    const std::optional<vb::Date> d = StoredDate(it->second);
    return d ? DaysSince(*d) : kAgeUnknown;
  }
  // The latest readable log time per order; nullopt when none is readable.
  std::unordered_map<std::string, std::optional<vb::Date>> logged;
  ByKey generated;
};

bool HealthPass(core::Program& p, bool& errors) {
  frmMain& m = p.Form<frmMain>();
  const core::Settings& s = p.Get<core::Settings>();
  ui::FlexGrid& g = m.MF1;
  jet::Database db = p.OpenData("QTASKS.MDB");
  const Ages ages(db);
  const ui::Picture hot = core::ProgramPicture(p, core::kPicHealthHot);
  const ui::Picture warm = core::ProgramPicture(p, core::kPicHealthWarm);
  const ui::Picture cold = core::ProgramPicture(p, core::kPicHealthCold);
  const ui::Picture frozen = core::ProgramPicture(p, core::kPicHealthFrozen);
  const ui::Picture none = core::ProgramPicture(p, core::kPicHealthNone);
  // The flag belongs to the caller and outlives an attempt; without the reset, a failed attempt
  // could leave its mark on the one that succeeds.
  errors = false;
  const std::vector<std::string> numbers = ListedNumbers(m);
  for (long r = 1; r <= static_cast<long>(numbers.size()); ++r) {
    const int32_t age = ages.Of(numbers[r - 1]);
    if (age == kAgeUnknown) errors = true;
    // The first limit above the age decides, so the limits must ascend. With 7, 14, 30 and 60, age
    // 6 is hot, 7 is warm, 59 is frozen and 60 is past all bands.
    if (age < s.Health0) {
      Paint(g, r, hot, false);
    } else if (age < s.Health1) {
      Paint(g, r, warm, false);
    } else if (age < s.Health2) {
      Paint(g, r, cold, false);
    } else if (age < s.Health3) {
      Paint(g, r, frozen, false);
    } else {
      // Past the last band the cell keeps the text it has, whereas the four bands blank it.
      Paint(g, r, none, true);
    }
  }
  return true;
}

void AssetPass(core::Program& p) {
  frmMain& m = p.Form<frmMain>();
  ui::FlexGrid& g = m.MF1;
  // Checked before any file is opened; the throw ends the attempt, and a pass that never succeeds
  // is reported as PV392.
  if (vb::Trim(p.EquipDLOC).empty())
    throw std::runtime_error("The equipment add-in is not installed.");
  jet::Database equip = p.OpenFile(p.EquipDLOC, "qEInfo.mdb");
  std::set<std::string> down;
  for (jet::Recordset rs =
           equip.OpenRecordset("Select Op_Status from OpStatus where OpState = '0'");
       !rs.Eof(); rs.MoveNext()) {
    // Status names are trimmed here and where they are looked up, but not case-folded, unlike the
    // numbers and items used as keys.
    down.insert(vb::Trim(FieldText(rs["Op_Status"])));
  }
  ByKey status;
  for (jet::Recordset rs = equip.OpenRecordset("Select e_ID, e_Status from Equip"); !rs.Eof();
       rs.MoveNext()) {
    status.emplace(vb::FoldCase(FieldText(rs["e_ID"])), FieldText(rs["e_Status"]));
  }
  ByKey items;
  jet::Database db = p.OpenData("QTASKS.MDB");
  // Only equipment orders enter the map, so an order of another type gets the missing-asset
  // picture, as does one whose item is not in Equip.
  for (jet::Recordset rs =
           db.OpenRecordset("Select WONum, RoutItem from OpenWO where RoutType = 'EQUIPMENT'");
       !rs.Eof(); rs.MoveNext()) {
    items.emplace(vb::FoldCase(FieldText(rs["WONum"])), FieldText(rs["RoutItem"]));
  }
  const ui::Picture missing = core::ProgramPicture(p, core::kPicMissingAsset);
  const ui::Picture no = core::ProgramPicture(p, core::kPicAssetNo);
  const ui::Picture none = core::ProgramPicture(p, core::kPicHealthNone);
  const std::vector<std::string> numbers = ListedNumbers(m);
  for (long r = 1; r <= static_cast<long>(numbers.size()); ++r) {
    const auto item = items.find(vb::FoldCase(numbers[r - 1]));
    if (item == items.end()) {
      Paint(g, r, missing, false);
      continue;
    }
    const auto state = status.find(vb::FoldCase(item->second));
    if (state == status.end()) {
      Paint(g, r, missing, false);
      continue;
    }
    const std::string st = vb::Trim(state->second);
    if (st.empty()) continue;
    // Any status outside the set of state '0' counts as working, including one that OpStatus does
    // not list at all. The percentage is blanked either way.
    Paint(g, r, down.count(st) ? no : none, false);
  }
}

// Runs one pass under the retry convention; the check marks are the
// caller's, set only after a pass that completed.
bool RunPass(core::Program& p, const core::Failure& failure, const std::function<void()>& pass) {
  bool ok = false;
  {
    // All attempts share one frame, so the place restored is the one before the first attempt. The
    // inner block closes the frame before ReportFailure, so the pointer and panel are reset by the
    // time the failure is shown.
    PassFrame frame(p);
    ok = core::RetrySilently(p, pass);
  }
  if (!ok) core::ReportFailure(p, failure);
  return ok;
}

}  // namespace

int32_t GetActivityAgeDays(core::Program& p, jet::Database& qtasks, const std::string& woNum) {
  try {
    jet::Recordset rs = qtasks.OpenRecordset(
        "Select Max(StoredDate(LogDate)) as YDate, Count(*) as N from Ind_Audit where WONum = ?",
        {woNum});
    // An aggregate without grouping returns one row even when no entry matches, so N can be read
    // without testing Eof. N = 0 leads on to the generation date.
    if (vb::Val(FieldText(rs["N"])) > 0) {
      const vb::Variant y = rs["YDate"];
      if (y.isNull() || y.isEmpty()) return kAgeUnknown;
      return DaysSince(vb::CDate(y));
    }
    rs = qtasks.OpenRecordset("Select WOGenDate from OpenWO where WONum = ?", {woNum});
    if (rs.Eof()) return 0;
    const std::optional<vb::Date> d = StoredDate(FieldText(rs["WOGenDate"]));
    return d ? DaysSince(*d) : kAgeUnknown;
  } catch (...) {
    // An error is recorded and turned into the unknown age, so callers see a number and no
    // exception.
    p.RecordError();
    return kAgeUnknown;
  }
}

void ShowActivityHealth(core::Program& p) {
  frmMain& m = p.Form<frmMain>();
  if (m.menHealth.Checked()) {
    if (RunPass(p, kHealth, [&] { RestorePass(p); }))
      Step(p, [&] { m.menHealth.SetChecked(false); });
    return;
  }
  bool errors = false;
  // A failed pass leaves both check marks as they were, so the next click tries the same pass
  // again.
  if (!RunPass(p, kHealth, [&] { HealthPass(p, errors); })) return;
  Step(p, [&] { m.menSNWA.SetChecked(false); });
  Step(p, [&] { m.menHealth.SetChecked(true); });
  // Reached only after the pass has completed; the orders of unknown age have been painted like
  // the rest, and the notice tells the user about them.
  if (errors) {
    Step(p, [&] {
      p.Driver().MsgBox(
          "The system experienced issues trying to generate the activity health analysis of one "
          "or more work orders.",
          ui::vbOKOnly | ui::vbInformation, "Notice - Errors Occurred");
    });
  }
}

void ShowNonWorkingAssets(core::Program& p) {
  frmMain& m = p.Form<frmMain>();
  if (m.menSNWA.Checked()) {
    // The restore is the same as for the health indicator, but its failure is reported under this
    // indicator's code, PV392.
    if (RunPass(p, kAssets, [&] { RestorePass(p); })) Step(p, [&] { m.menSNWA.SetChecked(false); });
    return;
  }
  if (!RunPass(p, kAssets, [&] { AssetPass(p); })) return;
  Step(p, [&] { m.menHealth.SetChecked(false); });
  Step(p, [&] { m.menSNWA.SetChecked(true); });
}

void BindSnapMenu(core::Program& p, frmMain& m) {
  // The handlers hold a reference to the program, which must therefore outlive the menu.
  m.menHealth.Click = [&p] { ShowActivityHealth(p); };
  m.menSNWA.Click = [&p] { ShowNonWorkingAssets(p); };
}

}  // namespace queue
