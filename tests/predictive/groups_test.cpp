// The predictive window's named groups: asset groups saved, refused, kept
// whole on failure, loaded by exact ID and deleted; group results with their
// details; filter groups loaded, saved through the shared dialog and deleted.
#include <gtest/gtest.h>

#include "calendar/frmSaveFilterGroup.h"
#include "pred_site.h"
#include "predictive/frmAssetGpSave.h"

namespace {

using pred_test::Closure;
using pred_test::PredSite;
namespace t = ui::testing;
using Strings = std::vector<std::string>;

Strings GroupRows(PredSite& f) {
  return test::Rows(f.site.qtasks(),
                    "Select [Group], ItemType, gpItem from aGroups order by [Group], gpItem");
}

Strings Selected(const ui::ListBox& list) {
  Strings out;
  for (int i = 0; i < list.ListCount(); ++i)
    if (list.Selected(i)) out.push_back(predictive::EntryId(list.List(i)));
  return out;
}

// Saves the selection under `typed` through the list's menu; `inDialog` acts
// in the dialog before the save button (answers to expect, say).
void SaveGroup(PredSite& f, frmPredictive& w, const std::string& typed,
               const std::function<void(frmAssetGpSave&)>& inDialog = {}) {
  f.driver.OnModalOnce<frmAssetGpSave>([&](frmAssetGpSave& d) {
    EXPECT_EQ(d.Caption(), "Create / Overwrite Group");
    d.Text5.SetText("");
    t::Type(d.Text5, typed);
    if (inDialog) inDialog(d);
    t::Click(d.Command1);
    if (f.p().IfLoaded<frmAssetGpSave>()) t::Click(d.Command2);
  });
  f.driver.ExpectPopup("Save Selections to a Group");
  t::Click(w.List1, ui::vbRightButton);
}

TEST(PredictiveAssetGroups, SavedWholeOrNotAtAllAndLoadedByExactId) {
  PredSite f;
  f.With([&](frmPredictive& w) {
    PredSite::Select(w.List1, {"PUMP-1", "FAN-2"});
    f.driver.ExpectMsgBox("Group has been successfully created.");
    SaveGroup(f, w, "li'ne|, a");  // refused characters, capitals
    const Strings saved = {"LINE A|EQUIPMENT|FAN-2", "LINE A|EQUIPMENT|PUMP-1"};
    EXPECT_EQ(GroupRows(f), saved);

    // Overwrite answered No: the dialog stays open, the group as it was.
    PredSite::Select(w.List1, {"XPUMP-1"});
    f.driver.ExpectMsgBox("Group Exists", ui::vbNo);
    SaveGroup(f, w, "LINE A");
    EXPECT_EQ(GroupRows(f), saved);

    // No selection: the old group stays.
    PredSite::Select(w.List1, {});
    f.driver.ExpectMsgBox("Save Aborted");
    SaveGroup(f, w, "LINE A");
    EXPECT_EQ(GroupRows(f), saved);

    // A failing insert leaves the old group whole.
    test::ExecRaw(f.site.qtasks(),
                  "CREATE TRIGGER refuse BEFORE INSERT ON aGroups WHEN NEW.gpItem = 'FAN-3' "
                  "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    PredSite::Select(w.List1, {"PUMP-10", "FAN-3"});
    f.driver.ExpectMsgBox("Group Exists", ui::vbYes);
    f.driver.ExpectMsgBox("PV399 : Update Failed");
    SaveGroup(f, w, "LINE A");
    EXPECT_EQ(GroupRows(f), saved);
    test::ExecRaw(f.site.qtasks(), "DROP TRIGGER refuse");

    // Loading selects exactly the members: not PUMP-10 (PUMP-1 is its
    // prefix) nor XPUMP-1 (its suffix).
    t::Pick(w.Combo1, "* GROUPS");
    ASSERT_EQ(w.List1.ListCount(), 1);
    w.List1.SetListIndex(0);
    f.driver.ExpectPopup("Load Selected Group Details");
    t::Click(w.List1, ui::vbRightButton);
    EXPECT_EQ(w.Combo1.Text(), "EQUIPMENT");
    EXPECT_EQ(Selected(w.List1), (Strings{"PUMP-1", "FAN-2"}));
    EXPECT_EQ(w.LoadedAssetGroup, "LINE A");

    // Saving again presets the loaded name; a replaced group is "updated".
    f.driver.ExpectMsgBox("Group has been successfully updated.");
    f.driver.OnModalOnce<frmAssetGpSave>([&](frmAssetGpSave& d) {
      EXPECT_EQ(d.Text5.Text(), "LINE A");
      t::Click(d.Command1);
    });
    f.driver.ExpectMsgBox("Group Exists", ui::vbYes);
    f.driver.ExpectPopup("Save Selections to a Group");
    t::Click(w.List1, ui::vbRightButton);

    t::Pick(w.Combo1, "* GROUPS");
    w.List1.SetListIndex(0);
    f.driver.ExpectMsgBox("Are you sure you want to delete the LINE A group?", ui::vbYes);
    f.driver.ExpectPopup("Delete Selected Group");
    t::Click(w.List1, ui::vbRightButton);
    EXPECT_EQ(f.driver.MsgBoxes().back().Title, "Delete Group");
    EXPECT_EQ(w.List1.ListCount(), 0);
    EXPECT_TRUE(GroupRows(f).empty());
  });
}

TEST(PredictiveAssetGroups, GroupRowsSumTheirMembersAndShowTheirDetails) {
  PredSite f;
  // The worked example of one item, and one with N 3, 7 hours, two weeks.
  f.CloseAll({{"PUMP-1", "03/05/2024", "600"},
              {"PUMP-1", "03/21/2024", "840"},
              {"FAN-2", "03/04/2024", "140"},
              {"FAN-2", "03/05/2024", "140"},
              {"FAN-2", "03/12/2024", "140"}});
  for (const auto& [group, item] : std::vector<std::pair<std::string, std::string>>{
           {"G1", "PUMP-1"}, {"G1", "FAN-2"}, {"G2", "FAN-3"}})
    test::Exec(f.site.qtasks(), "Insert into aGroups ([Group], ItemType, gpItem) values (?, ?, ?)",
               {group, "EQUIPMENT", item});
  f.With([&](frmPredictive& w) {
    t::Pick(w.Combo1, "* GROUPS");
    t::Click(w.Check1);
    t::Click(w.Check2);
    t::Click(w.Check3);
    t::Click(w.Command1);
    ASSERT_EQ(w.grdGroup.Rows(), 3);
    EXPECT_TRUE(w.grdGroup.Visible());
    EXPECT_FALSE(w.grd1.Visible());
    EXPECT_EQ(PredSite::Cells(w.grdGroup, 1, 7),
              "5|1,860.00|96.707%|6.20|202.25|1.20|View Details");
    for (long c = 1; c <= 7; ++c)
      EXPECT_EQ(w.grdGroup.StyleAt(1, c).alignment, ui::flexAlignRightCenter) << c;
    EXPECT_EQ(w.grdGroup.StyleAt(1, 7).backColor, ui::RGB(240, 244, 164));
    EXPECT_EQ(PredSite::Cells(w.grdGroup, 2, 7), "||||||View Details");
    EXPECT_EQ(w.grdGroup.StyleAt(2, 3).backColor, ui::RGB(150, 150, 150));

    t::ClickCell(w.grdGroup, 1, 7);
    EXPECT_EQ(w.Label10.Caption(), "Results: G1");
    EXPECT_TRUE(w.Command17.Visible());
    ASSERT_EQ(w.grd1.Rows(), 3);
    EXPECT_EQ(PredSite::Cells(w.grd1, 1, 3), "2|1,440.00|95.455%");
    EXPECT_EQ(PredSite::Cells(w.grd1, 2, 3), "3|420.00|97.959%");
    t::Click(w.Command17);
    EXPECT_EQ(w.Label10.Caption(), "Results:");
    EXPECT_TRUE(w.grdGroup.Visible());
    EXPECT_FALSE(w.Command17.Visible());
  });
}

void AddFilterGroup(PredSite& f, const Strings& v) {
  test::Exec(f.site.qtasks(),
             "Insert into PredGPFilter (GroupName, ItemType, ItemCheck, Items, DateRangeCheck, "
             "BeginOnDate, TaskTypesCheck, TaskTypes, PrioritiesCheck, Priorities, AndOr) values "
             "(?,?,?,?,?,?,?,?,?,?,?)",
             {v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8], v[9], v[10]});
}

TEST(PredictiveFilterGroups, LoadSaveAndDelete) {
  PredSite f;
  AddFilterGroup(f, {"AND SOME", "EQUIPMENT", "0", "PUMP-1\u00B7FAN-2\u00B7", "1", "", "0",
                     "PM\u00B7", "1", "", "A"});
  // An older row: every item whatever Items holds, a day-first begin date.
  AddFilterGroup(f, {"OR ALL", "EQUIPMENT", "1", "PUMP-1\u00B7", "0", "25/03/2024", "1", "", "0",
                     "2\u00B7", "O"});
  f.With([&](frmPredictive& w) {
    ASSERT_EQ(w.Combo2.ListCount(), 2);
    const std::string shownDate = w.Label28.Caption();
    t::Pick(w.Combo2, "OR ALL");
    EXPECT_EQ(w.List1.SelCount(), 5);
    EXPECT_EQ(Selected(w.List3), Strings{"2"});
    EXPECT_EQ(w.Joiner, " OR ");
    EXPECT_EQ(w.Command4.Caption(), "OR");
    EXPECT_TRUE(w.Option2.Value());
    // The begin date the analysis reads; the shown date changes only
    // through the calendar.
    EXPECT_EQ(w.Text1.Text(), "03/25/2024");
    EXPECT_EQ(w.Label28.Caption(), shownDate);
    EXPECT_NE(shownDate, "03/25/2024");

    t::Pick(w.Combo2, "AND SOME");
    EXPECT_EQ(Selected(w.List1), (Strings{"PUMP-1", "FAN-2"}));
    EXPECT_EQ(Selected(w.List2), Strings{"PM"});
    EXPECT_EQ(w.List3.SelCount(), 2);
    EXPECT_EQ(w.Joiner, " AND ");
    EXPECT_TRUE(w.Option1.Value());

    // Saved through the shared dialog, which refreshes the list.
    t::Click(w.Command4);
    f.driver.OnModalOnce<frmSaveFilterGroup>([&](frmSaveFilterGroup& d) {
      EXPECT_EQ(d.Label1.Caption(), "1");
      EXPECT_EQ(d.cboGroup.ListCount(), 2);
      EXPECT_EQ(d.cboGroup.Text(), "AND SOME");
      d.cboGroup.SetText("NEW ONE");
      t::Click(d.cmdSave);
    });
    f.driver.ExpectMsgBox("Group saved successfully.");
    t::Click(w.Command16);
    EXPECT_EQ(w.Combo2.ListCount(), 3);
    EXPECT_EQ(w.Combo2.Text(), "NEW ONE");
    EXPECT_EQ(test::Rows(f.site.qtasks(),
                         "Select ItemType, ItemCheck, Items, DateRangeCheck, TaskTypes, "
                         "PrioritiesCheck, AndOr from PredGPFilter where GroupName = 'NEW ONE'"),
              Strings{"EQUIPMENT|0|PUMP-1\u00B7FAN-2\u00B7|1|PM\u00B7|1|O"});

    f.driver.ExpectMsgBox("Are you sure you want to delete the 'NEW ONE' group?", ui::vbYes);
    f.driver.ExpectMsgBox("Group successfully deleted.");
    t::Click(w.Command8);
    EXPECT_EQ(f.driver.MsgBoxes()[f.driver.MsgBoxes().size() - 2].Title, "Delete Group?");
    EXPECT_EQ(w.Combo2.ListCount(), 2);

    // The begin date is checked before the dialog opens.
    t::Click(w.Option2);
    w.Text1.SetText("soon");
    f.driver.ExpectMsgBox("Invalid Date");
    t::Click(w.Command16);
  });
}

}  // namespace
