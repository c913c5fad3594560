// Failure-mode and root-cause requirements by task type: the check, and the
// window that shows and saves them.
#include "workorders/frmRCFAReqs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/settings.h"
#include "support/lookup_site.h"
#include "ui/testing.h"

namespace {

using Strings = std::vector<std::string>;
using ui::testing::Click;
using ui::testing::Pick;

// The three types cover each shape of requirement: both codes, R alone and none. The apostrophe in
// PUMP'S ROUND has to survive every lookup and save that carries the type.
struct RcfaSite : test::LookupSite {
  RcfaSite() {
    for (const char* type : {"PUMP'S ROUND", "ELECTRICAL", "SAFETY"})
      Add(site, test::tType{.TaskType = type});
    Add(site, test::RCFAReq{.TType = "PUMP'S ROUND", .RCFAReq = "F"});
    Add(site, test::RCFAReq{.TType = "PUMP'S ROUND", .RCFAReq = "R"});
    Add(site, test::RCFAReq{.TType = "ELECTRICAL", .RCFAReq = "R"});
  }
  Strings Stored() {
    return test::Rows(site.qtasks(), "SELECT TType, RCFAReq FROM RCFAReq ORDER BY TType, RCFAReq");
  }
  // Keeps the list's own row order, so PUMP'S ROUND comes before ELECTRICAL here, whereas Stored
  // sorts by type.
  static Strings Selected(const ui::ListBox& list) {
    Strings s;
    for (int i = 0; i < list.ListCount(); ++i)
      if (list.Selected(i)) s.push_back(list.List(i));
    return s;
  }
};

TEST(FailureRequirements, IsRCFARequired) {
  RcfaSite f;
  const struct {
    const char* type;
    const char* code;
    bool required;
  } kCases[] = {
      {"PUMP'S ROUND", "F", true}, {"PUMP'S ROUND", "R", true}, {"ELECTRICAL", "F", false},
      {"electrical", "R", true},   {"SAFETY", "F", false},      {"NO SUCH TYPE", "R", false},
  };
  for (const auto& c : kCases)
    EXPECT_EQ(workorders::IsRCFARequired(f.p(), c.type, c.code), c.required) << c.type << c.code;
  // The same type and code gave true above, so the false that follows comes from the failed read
  // and not from a missing row.
  test::Broken qtasks(f.site.qtasks());
  f.driver.ExpectMsgBox("PV342 : Retrieval Failure");
  EXPECT_FALSE(workorders::IsRCFARequired(f.p(), "PUMP'S ROUND", "F"));
}

TEST(FailureRequirements, TheWindowShowsAndSavesThem) {
  RcfaSite f;
  f.driver.OnModalOnce<frmRCFAReqs>([](frmRCFAReqs& w) {
    EXPECT_EQ(RcfaSite::Selected(w.List1), Strings{"PUMP'S ROUND"});
    EXPECT_EQ(RcfaSite::Selected(w.List2), (Strings{"PUMP'S ROUND", "ELECTRICAL"}));
    // Only SAFETY is selected again after the root causes are cleared, so the save must also
    // remove the R rows of PUMP'S ROUND and ELECTRICAL. Four F rows and one R row remain.
    Click(w.Command4);  // every type requires a failure mode
    Click(w.Command5);  // none a root cause
    w.List2.SetSelected(w.List2.FindExact("SAFETY"), true);
    Click(w.Command3);
  });
  f.driver.ExpectMsgBox("Requirements have been updated successfully.");
  workorders::ShowRCFAReqs(f.p());
  EXPECT_EQ(f.driver.MsgBoxes().back().Title, "Success");
  // The upgraded site's own type PROJECT is listed too.
  EXPECT_EQ(f.Stored(),
            (Strings{"ELECTRICAL|F", "PROJECT|F", "PUMP'S ROUND|F", "SAFETY|F", "SAFETY|R"}));
  EXPECT_NE(f.LogText().find("Updated FM/RC requirements."), std::string::npos);
}

TEST(FailureRequirements, QuietModeAndAFailedSave) {
  RcfaSite f;
  f.p().Get<core::Settings>().QuietMode = true;
  const Strings before = f.Stored();
  test::ExecRaw(f.site.qtasks(),
                "CREATE TRIGGER refuse BEFORE INSERT ON RCFAReq BEGIN SELECT RAISE(ABORT, "
                "'refused'); END");
  f.driver.OnModalOnce<frmRCFAReqs>([&](frmRCFAReqs& w) {
    Click(w.Command2);
    // Quiet mode drops the success message only; a failure is still reported.
    f.driver.ExpectMsgBox("PV334 : Update Failed");
    Click(w.Command3);
    EXPECT_TRUE(w.Visible());
    // SQLite's ABORT undoes just the refused insert, so unchanged rows mean that the save took
    // back its own earlier changes too.
    EXPECT_EQ(f.Stored(), before);
    test::ExecRaw(f.site.qtasks(), "DROP TRIGGER refuse");
    // Nothing is selected anew: the choices made before the failure must still be in the lists.
    // Command2 cleared the failure modes, which is why only the R rows are left.
    Click(w.Command3);
  });
  workorders::ShowRCFAReqs(f.p());
  // Saved without a message, but written to the log.
  EXPECT_EQ(f.Stored(), (Strings{"ELECTRICAL|R", "PUMP'S ROUND|R"}));
  EXPECT_NE(f.LogText().find("Updated FM/RC requirements."), std::string::npos);
}

}  // namespace
