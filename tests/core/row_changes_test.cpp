// Comparing an editor's values with the row it loaded and the row as it is
// at the save: which fields are written and which clash, and the sentence
// that names the clashes.
#include <gtest/gtest.h>

#include <span>
#include <string>
#include <vector>

#include "core/lookups.h"
#include "core/row_changes.h"

namespace {

using Strings = std::vector<std::string>;

constexpr core::EditField kFields[] = {{"Priority", "Priority"},
                                       {"WorkInst", "Work Instructions"},
                                       {"DueOn", "Due Date"},
                                       {"FreqType", "Frequency"},
                                       {"FreqAmount", "Frequency"}};

core::StoredRow Row(std::initializer_list<std::pair<const char*, vb::Variant>> values) {
  core::StoredRow row;
  for (const auto& [column, value] : values) row.Set(column, value);
  return row;
}

// Values saved against the row as it is now (`current`): the columns
// written, and the names of those that clash.
struct ChangeCase {
  const char* name;
  core::StoredRow current;
  core::FieldValues values;
  Strings written, clashes;
};

void ExpectChanges(const core::StoredRow& loaded, std::span<const ChangeCase> cases) {
  for (const ChangeCase& c : cases) {
    SCOPED_TRACE(c.name);
    const core::RowChanges changes = core::CompareWithLoaded(loaded, c.current, c.values, kFields);
    Strings written;
    for (const auto& [column, value] : changes.write) written.push_back(column);
    EXPECT_EQ(written, c.written);
    EXPECT_EQ(changes.clashes, c.clashes);
  }
}

TEST(CoreRowChanges, OnlyChangedFieldsAreWrittenAndOnlyChangesByBothClash) {
  const core::StoredRow loaded = Row({{"PRIORITY", "(3) NORMAL"},
                                      {"WorkInst", "Look."},
                                      {"DueOn", vb::Variant(vb::Null)},
                                      {"FreqType", "1"},
                                      {"FreqAmount", "7"}});
  const ChangeCase cases[] = {
      {"nothing changed anywhere",
       loaded,
       {{"Priority", "(3) NORMAL"}, {"WorkInst", "Look."}},
       {},
       {}},
      {"changed here only; a column in any case",
       loaded,
       {{"priority", "(1) EMERGENCY"}, {"WorkInst", "Look."}},
       {"priority"},
       {}},
      {"changed elsewhere only: not written",
       Row({{"Priority", "(2) HIGH"}, {"WorkInst", "Look."}}),
       {{"Priority", "(3) NORMAL"}, {"WorkInst", "Look closer."}},
       {"WorkInst"},
       {}},
      {"changed by both",
       Row({{"Priority", "(2) HIGH"}, {"WorkInst", "Look."}}),
       {{"Priority", "(1) EMERGENCY"}},
       {"Priority"},
       {"Priority"}},
      {"changed by both to the same value",
       Row({{"Priority", "(1) EMERGENCY"}}),
       {{"Priority", "(1) EMERGENCY"}},
       {"Priority"},
       {}},
      {"Null and empty are the same value", Row({{"DueOn", ""}}), {{"DueOn", ""}}, {}, {}},
      {"two columns of one name clash once",
       Row({{"FreqType", "2"}, {"FreqAmount", "1"}}),
       {{"FreqType", "3"}, {"FreqAmount", "5"}},
       {"FreqType", "FreqAmount"},
       {"Frequency"}},
      {"a column the loaded row lacks is written and never clashes",
       Row({{"Class", "MECH"}}),
       {{"Class", "ELEC"}},
       {"Class"},
       {}},
  };
  ExpectChanges(loaded, cases);
  // Without a loaded row everything is written, and nothing can clash.
  const core::RowChanges blind = core::CompareWithLoaded({}, Row({{"Priority", "(2) HIGH"}}),
                                                         {{"Priority", "(3) NORMAL"}}, kFields);
  EXPECT_EQ(blind.write.size(), 1u);
  EXPECT_TRUE(blind.clashes.empty());
}

// A window records what it showed. A field still so was not changed where
// the window showed the stored value in a form of its own or could not show
// it (a blank, or a value in place of one it names with CannotShow); where
// it filled a value in by its rules, the field is its change, written over
// the value it read but never over one another workstation stored since. A
// field the user changed is compared with the stored value for the clash.
TEST(CoreRowChanges, AFieldLeftAsShownIsWrittenOnlyWhereTheWindowFilledItIn) {
  core::StoredRow loaded = Row({{"RateHR", "105.00"},
                                {"Class", "MECHANIC"},
                                {"Priority", "(9) GONE"},
                                {"WorkInst", " look "},
                                {"IHCostC", vb::Variant(vb::Null)},
                                {"StaffQty", ""},
                                {"DueOn", "2"},
                                {"FreqType", "1"},
                                {"FreqAmount", ""}});
  const core::FieldValues shown = {
      {"RateHR", "105"},    {"Class", ""},       {"Priority", "(3) NORMAL"},
      {"WorkInst", "LOOK"}, {"IHCostC", "NONE"}, {"StaffQty", "1"},
      {"DueOn", "25.00"},   {"FreqType", "0"},   {"FreqAmount", "7"}};
  loaded.ShowAs(shown);
  loaded.CannotShow("Priority");
  loaded.CannotShow("FreqType");
  loaded.CannotShow("FreqAmount");  // stored blank: nothing to keep
  const ChangeCase cases[] = {
      {"all as shown: the fills are written",
       loaded,
       shown,
       {"IHCostC", "StaffQty", "DueOn", "FreqAmount"},
       {}},
      {"changed from what was shown",
       loaded,
       {{"Class", "WELDER"}, {"RateHR", "105.00"}, {"IHCostC", "CC-1"}},
       {"Class", "RateHR", "IHCostC"},
       {}},
      {"as shown, changed elsewhere: not written, fills included",
       Row({{"RateHR", "99.00"},
            {"Class", "MILLWRIGHT"},
            {"IHCostC", "CC-2"},
            {"StaffQty", "3"},
            {"DueOn", "30.00"}}),
       {{"RateHR", "105"},
        {"Class", ""},
        {"IHCostC", "NONE"},
        {"StaffQty", "1"},
        {"DueOn", "25.00"}},
       {},
       {}},
      {"a fill that another window stored too, changed here: no clash",
       Row({{"IHCostC", "NONE"}}),
       {{"IHCostC", "CC-1"}},
       {"IHCostC"},
       {}},
      {"a fill changed here and elsewhere",
       Row({{"IHCostC", "CC-2"}}),
       {{"IHCostC", "CC-1"}},
       {"IHCostC"},
       {"IHCostC"}},
      {"changed here and elsewhere",
       Row({{"Priority", "(2) HIGH"}}),
       {{"Priority", "(1) EMERGENCY"}},
       {"Priority"},
       {"Priority"}},
  };
  ExpectChanges(loaded, cases);
  // A column read again is shown as read.
  loaded.Set("RateHR", "110.00");
  EXPECT_EQ(core::CompareWithLoaded(loaded, loaded, {{"RateHR", "110"}}, kFields).write.size(), 1u);
}

TEST(CoreRowChanges, ValuesThatReadTheSame) {
  const struct {
    vb::Variant a, b;
    bool same;
  } cases[] = {
      {"105", "105.00", true},
      {"105", 105.0, true},
      {"", vb::Variant(vb::Null), true},
      {" pump ", "PUMP", true},
      {"0500", "500", true},
      {"-1.50", "-1.5", true},
      {"", "0", false},
      {"1", "1 DAY", false},
      {"NONE", "", false},
      {"1.2.3", "1.2", false},
      {"(3) NORMAL", "(9) GONE", false},
      // Free texts, whose apostrophes the windows store as grave accents.
      {"[Sean O'Brien - 01/05/2026]: Done", "[Sean O`Brien - 01/05/2026]: Done", true},
      {"O'BRIEN", "OBRIEN", false},
      // Stored dates, month first.
      {"01/05/2026", "1/5/2026", true},
      {"01/05/2026", "05/01/2026", false},
      {"01/05/2026", "01/05/2026 10:00:00 AM", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(vb::CStr(c.a) + " | " + core::FieldText(c.b));
    EXPECT_EQ(core::ReadsSame(c.a, c.b), c.same);
    EXPECT_EQ(core::ReadsSame(c.b, c.a), c.same);
  }
}

// A save that writes the whole row again keeps what another user stored in
// the fields it did not change, and changes nothing when they clash.
TEST(CoreRowChanges, AWholeRowKeepsWhatOthersStored) {
  const core::StoredRow loaded = Row({{"Priority", "(3) NORMAL"}, {"WorkInst", "Look."}});
  const core::StoredRow current = Row({{"Priority", "(2) HIGH"}, {"WorkInst", "Look."}});
  core::FieldValues values = {{"Priority", "(3) NORMAL"}, {"WorkInst", "Look closer."}};
  EXPECT_EQ(core::KeepOthersChanges(loaded, current, values, kFields), Strings{});
  EXPECT_EQ(vb::CStr(values[0].second), "(2) HIGH");
  EXPECT_EQ(vb::CStr(values[1].second), "Look closer.");

  core::FieldValues clashing = {{"Priority", "(1) EMERGENCY"}, {"WorkInst", "Look closer."}};
  EXPECT_EQ(core::KeepOthersChanges(loaded, current, clashing, kFields), Strings{"Priority"});
  EXPECT_EQ(vb::CStr(clashing[0].second), "(1) EMERGENCY");
}

TEST(CoreRowChanges, TheSentenceNamesTheFieldsInOrder) {
  auto text = [](const Strings& clashes) {
    return core::ChangedElsewhereText("this work order", "the order", clashes);
  };
  EXPECT_EQ(text({"Priority"}),
            "Another user changed this work order after you opened it: Priority. Close the window "
            "and open the order again to see the changes.");
  EXPECT_NE(text({"Priority", "Due Date"}).find(": Priority and Due Date. Close"),
            std::string::npos);
  EXPECT_NE(text({"Priority", "Work Instructions", "Due Date"})
                .find(": Priority, Work Instructions and Due Date. Close"),
            std::string::npos);
}

}  // namespace
