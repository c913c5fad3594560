// Writing a task: one transaction (a step that fails leaves the task as it
// was, a new task is never half written), one row per new number however
// many workstations save it, what two workstations saving one task each
// keep, the defaults a task saved as it is takes, values with apostrophes
// stored as they are, the open orders' estimate, the routines' occurrence
// counts, and the delete.
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "common/processes.h"
#include "core/shared.h"
#include "jet/database.h"
#include "support/workstations.h"
#include "tasks/hooks.h"
#include "tasks/task_site.h"
#include "workorders/attachments.h"
#include "workorders/frmAttach.h"
#include "workorders/frmTools.h"
#include "workorders/woparts.h"

namespace {

using test::Rows;
using test::TaskSite;
using ui::testing::Click;
using ui::testing::Pick;
using ui::testing::Type;
using Strings = std::vector<std::string>;

constexpr const char* kUpdated = "Task Successfully updated.";

// What a user enters for a new task in the window (the instructions and
// the frequency as their windows leave them).
void EnterNewTask(frmWOSetup& w, const char* description) {
  Type(w.Text5, description);
  Pick(w.Combo1, "PREVENTIVE");
  Pick(w.Combo6, "MECHANIC");
  w.Text6.SetText("1. Look.");
  w.Text11.SetText("1");
  w.Text12.SetText("7");
}

// A new task as another workstation's save writes it.
tasks::TaskSave NewTask(const std::string& number, const std::string& description) {
  tasks::TaskSave s;
  s.isNew = true;
  s.row.TaskNum = number;
  s.row.TaskDesc = description;
  s.row.TaxOpt = "3";
  s.row.TaxMisc = "1";
  s.row.MultiItem = "N";
  return s;
}

TEST(TaskSave, AStepThatFailsLeavesTheTaskAsItWas) {
  TaskSite f;
  Add(f.site, test::rTasks{.RoutNum = "000007", .TaskNum = "000045", .LastCount = "2"});
  Add(f.site, test::OpenWO{.WONum = "000100", .TaskNum = "000045", .EstTime = "75"});
  test::Exec(f.site.qtasks(),
             "INSERT INTO BypassOC (TaskNum, BypCount, AssocTask, Message) VALUES ('000045', "
             "'3', '', '')");
  const Strings before = f.Snapshot("000045");
  // The last step fails: the routines' counts, after the row, the lines and
  // the rule.
  test::RawSql(f.site.qtasks(),
               "CREATE TRIGGER refuse BEFORE UPDATE ON rTasks BEGIN SELECT RAISE(ABORT, "
               "'refused'); END");
  f.driver.ExpectMsgBox("PV177 : Update Failed");
  f.EditAndSave("000045", [&](frmWOSetup& w) {
    Type(w.Text5, "NEW TEXT");
    Type(w.Text9, "3");
    Click(w.Check1);
    w.chkOC.SetValue(ui::vbUnchecked);
    f.p().Get<workorders::PartArrays>().Add("0", "RAG", "1", "0.5");
    f.p().Get<workorders::AttachArrays>().Clear();
  });
  EXPECT_EQ(f.Snapshot("000045"), before);
  EXPECT_NE(f.LogText().find("ERROR: PV177 : Update Failed"), std::string::npos);
  test::RawSql(f.site.qtasks(),
               "DROP TRIGGER refuse; CREATE TRIGGER refuse BEFORE INSERT ON Parts BEGIN SELECT "
               "RAISE(ABORT, 'refused'); END");

  // A new task is not half written: after the failure its number is still
  // free, and the same save succeeds once the refusal is gone.
  test::Exec(f.site.qtasks(), "UPDATE Counters SET TaskNum = '000046'");
  auto newTask = [&](bool failing) {
    f.driver.OnModalOnce<frmWOSetup>([&](frmWOSetup& w) {
      EnterNewTask(w, "NEW PUMP CHECK");
      f.p().Get<workorders::PartArrays>().Add("0", "RAG", "1", "0.5");
      Click(w.Command1);
      if (failing) Click(w.Command2);
    });
    tasks::OpenNewTask(f.p());
  };
  f.driver.ExpectMsgBox("PV177 : Update Failed");
  newTask(true);
  EXPECT_EQ(f.Snapshot("000046"), (Strings{"--", "--", "--", "--", "--", "--"}));
  EXPECT_EQ(Rows(f.site.qtasks(), "SELECT TaskNum FROM Counters").at(0), "000046");
  test::RawSql(f.site.qtasks(), "DROP TRIGGER refuse");
  f.driver.ExpectMsgBox("Task Successfully created.");
  newTask(false);
  EXPECT_EQ(f.Column("000046", "TaskDesc"), "NEW PUMP CHECK");
  EXPECT_EQ(Rows(f.site.qtasks(), "SELECT Part FROM Parts WHERE TaskNum = '000046'"),
            Strings{"RAG"});
  EXPECT_EQ(Rows(f.site.qtasks(), "SELECT TaskNum FROM Counters").at(0), "000047");
}

// Another workstation saved a task under the number this window offers.
TEST(TaskSave, ANumberSavedMeanwhileIsRefusedAndTheWindowStays) {
  TaskSite f;
  test::Exec(f.site.qtasks(), "UPDATE Counters SET TaskNum = '000050'");
  f.driver.OnModalOnce<frmWOSetup>([&](frmWOSetup& w) {
    EXPECT_EQ(w.Text1.Text(), "000050");
    EXPECT_EQ(tasks::WriteTask(f.p(), NewTask("000050", "SAVED ELSEWHERE"), {}, {}),
              tasks::WriteResult::Written);
    EnterNewTask(w, "MINE");
    f.driver.ExpectMsgBox("This task number already exists!");
    Click(w.Command1);
    EXPECT_EQ(f.driver.MsgBoxes().back().Title, "Duplicate Found");
    EXPECT_TRUE(w.Visible());
    EXPECT_TRUE(w.Text1.HasFocus());
    Click(w.Command2);
  });
  tasks::OpenNewTask(f.p());
  EXPECT_EQ(Rows(f.site.qtasks(), "SELECT TaskDesc FROM qTasks WHERE TaskNum = '000050'"),
            Strings{"SAVED ELSEWHERE"});
}

// Two processes save the same new numbers at the same moments: each number
// gets one row, written by one of them; the other is told it exists.
TEST(TaskSave, TwoProcessesSavingOneNewNumberLeaveOneRow) {
  TaskSite f;
  constexpr int kNumbers = 400;
  test::ExpectOneWriterPerNumber(f.site.root(), kNumbers, [&](int id, int i) {
    const tasks::TaskSave s = NewTask(std::to_string(200000 + i), "FROM " + std::to_string(id));
    return tasks::WriteTask(f.p(), s, {}, {}) == tasks::WriteResult::Written;
  });
  EXPECT_EQ(Rows(f.site.qtasks(),
                 "SELECT count(*) FROM qTasks WHERE TaskNum >= '200000' AND TaskNum < '300000'"),
            Strings{std::to_string(kNumbers)});
  EXPECT_EQ(Rows(f.site.qtasks(),
                 "SELECT count(*) FROM (SELECT TaskNum FROM qTasks GROUP BY "
                 "TaskNum HAVING count(*) > 1)"),
            Strings{"0"});
}

// Task 000045 open here and on another workstation: `first` edits it there
// and saves, then `second` edits it here and saves. `refusal` is what the
// refusal says after "Another user changed ", or "" when this save goes
// through and closes the window.
void SaveOnBothWorkstations(TaskSite& f, const std::function<void(frmWOSetup&)>& first,
                            const std::function<void(frmWOSetup&)>& second,
                            const std::string& refusal) {
  f.Edit("000045", [&](frmWOSetup& w) {
    ASSERT_EQ(test_processes::AsAnotherWorkstation([&] {
                first(w);
                Click(w.Command1);
                return w.IsLoaded() ? 1 : 0;
              }),
              0);
    second(w);
    if (!refusal.empty())
      f.driver.ExpectMsgBox("Another user changed " + refusal +
                            " Close the window and open the task again to see the changes.");
    Click(w.Command1);
    EXPECT_EQ(w.IsLoaded(), !refusal.empty());
    if (w.IsLoaded()) {
      EXPECT_EQ(f.driver.MsgBoxes().back().Title, "Task Changed");
      Click(w.Command2);
    }
  });
  EXPECT_TRUE(f.driver.VerifyAllExpectationsUsed());
}

// Two workstations have the task open; the first saves in another process,
// then this one: each keeps what the other changed, and a field changed by
// both refuses the later save, which keeps its window.
TEST(TaskSave, TwoWorkstationsKeepEachOthersChanges) {
  using Edit = std::function<void(frmWOSetup&)>;
  auto priority = [](const char* level) -> Edit {
    return [=](frmWOSetup& w) { Pick(w.Combo4, level); };
  };
  auto description = [](const char* text) -> Edit {
    return [=](frmWOSetup& w) { w.Text5.SetText(text); };
  };
  auto hours = [](const char* text) -> Edit {
    return [=](frmWOSetup& w) { w.Text9.SetText(text); };
  };
  auto both = [](Edit a, Edit b) -> Edit {
    return [=](frmWOSetup& w) {
      a(w);
      b(w);
    };
  };
  struct Case {
    const char* name;
    Edit first, second;
    const char* row;      // TaskDesc, Priority and EstTime afterwards
    const char* clashes;  // "" when the second save goes through
  };
  const Case cases[] = {
      {"priority, then description", priority("(1) EMERGENCY"), description("CHECK PUMP SEALS"),
       "CHECK PUMP SEALS|(1) EMERGENCY|75", ""},
      {"estimate, then priority", hours("2"), priority("(2) HIGH"), "CHECK PUMP|(2) HIGH|135", ""},
      {"priority, then priority", priority("(1) EMERGENCY"), priority("(2) HIGH"),
       "CHECK PUMP|(1) EMERGENCY|75", "Priority"},
      {"description and priority, then priority and description",
       both(description("FIRST"), priority("(1) EMERGENCY")),
       both(priority("(2) HIGH"), description("SECOND")), "FIRST|(1) EMERGENCY|75",
       "Description and Priority"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TaskSite f;
    f.p().Get<core::Settings>().QuietMode = true;
    SaveOnBothWorkstations(
        f, [&](frmWOSetup& w) { c.first(w); }, [&](frmWOSetup& w) { c.second(w); },
        *c.clashes ? "this task after you opened it: " + std::string(c.clashes) + "." : "");
    EXPECT_EQ(f.Column("000045", "TaskDesc & '|' & Priority & '|' & EstTime"), c.row);
  }
}

// The same for the task's lines and bypass rule: a save writes only the
// parts and attachments its window added, changed or removed, so the other
// workstation's stay, and a line both changed or removed refuses the later
// save by name.
TEST(TaskSave, TwoWorkstationsKeepEachOthersLines) {
  using Edit = std::function<void(TaskSite&, frmWOSetup&)>;
  auto addPart = [](const char* part) -> Edit {
    return [=](TaskSite& f, frmWOSetup&) {
      f.p().Get<workorders::PartArrays>().Add("0", part, "1", "2.5");
    };
  };
  auto sealQty = [](const char* qty) -> Edit {
    return [=](TaskSite& f, frmWOSetup&) { f.p().Get<workorders::PartArrays>().PartQtys[1] = qty; };
  };
  const Edit noParts = [](TaskSite& f, frmWOSetup&) {
    f.p().Get<workorders::PartArrays>().Clear();
  };
  const Edit noAttachments = [](TaskSite& f, frmWOSetup&) {
    f.p().Get<workorders::AttachArrays>().Clear();
  };
  const Edit addAttachment = [](TaskSite& f, frmWOSetup&) {
    f.p().Get<workorders::AttachArrays>().Add("Wiring", "/docs/wiring.pdf", "6");
  };
  auto rule = [](const char* count) -> Edit {
    return [=](TaskSite&, frmWOSetup& w) {
      w.chkOC.SetValue(ui::vbChecked);
      w.lblOCCount.SetCaption(count);
    };
  };
  // The parts editor and the attachment window closed with OK: they show
  // the lines in their own format and give them back.
  const Edit editorsOk = [](TaskSite& f, frmWOSetup& w) {
    f.driver.OnModalOnce<frmTools>([](frmTools& t) { Click(t.Command1); });
    Click(w.Command7);
    f.driver.OnModalOnce<frmAttach>([](frmAttach& a) { Click(a.Command1); });
    Click(w.Command5);
  };
  const Edit description = [](TaskSite&, frmWOSetup& w) { w.Text5.SetText("RENAMED"); };
  struct Case {
    const char* name;
    Edit first, second;
    Strings lines;         // parts, attachments and bypass counts afterwards
    const char* refusal;   // "" when the second save goes through
    bool renamed = false;  // the second save's description is stored
  };
  const Case cases[] = {
      {"a part added, then the description",
       addPart("PIN"),
       description,
       {"SEAL|2", "PIN|1", "MANUAL", "--"},
       "",
       true},
      {"a part added on each",
       addPart("PIN"),
       addPart("GEAR"),
       {"SEAL|2", "PIN|1", "GEAR|1", "MANUAL", "--"},
       ""},
      {"the parts removed, then the description", noParts, description, {"MANUAL", "--"}, "", true},
      {"an attachment added, then the other removed",
       addAttachment,
       noAttachments,
       {"SEAL|2", "WIRING", "--"},
       ""},
      {"a rule switched on, then the description",
       rule("3"),
       description,
       {"SEAL|2", "MANUAL", "--", "3"},
       "",
       true},
      {"a part changed, then removed",
       sealQty("3"),
       noParts,
       {"SEAL|3", "MANUAL", "--"},
       "the parts of this task after you opened it: SEAL."},
      {"a part changed, then the lines shown and given back",
       sealQty("3"),
       editorsOk,
       {"SEAL|3", "MANUAL", "--"},
       ""},
      {"a part changed on each",
       sealQty("3"),
       sealQty("4"),
       {"SEAL|3", "MANUAL", "--"},
       "the parts of this task after you opened it: SEAL."},
      {"the attachments removed on each",
       noAttachments,
       noAttachments,
       {"SEAL|2", "--"},
       "the attachments of this task after you opened it: MANUAL."},
      {"both kinds removed on each",
       [&](TaskSite& f, frmWOSetup& w) {
         noParts(f, w);
         noAttachments(f, w);
       },
       [&](TaskSite& f, frmWOSetup& w) {
         sealQty("5")(f, w);
         noAttachments(f, w);
       },
       {"--"},
       "the parts and attachments of this task after you opened it: SEAL and MANUAL."},
      {"a rule switched on each",
       rule("3"),
       rule("4"),
       {"SEAL|2", "MANUAL", "--", "3"},
       "this task after you opened it: Occurrence Bypass."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TaskSite f;
    f.p().Get<core::Settings>().QuietMode = true;
    SaveOnBothWorkstations(
        f, [&](frmWOSetup& w) { c.first(f, w); }, [&](frmWOSetup& w) { c.second(f, w); },
        c.refusal);
    Strings lines = Rows(f.site.qtasks(), "SELECT Part, PartQty FROM Parts ORDER BY rowid");
    for (const std::string& title :
         Rows(f.site.qtasks(), "SELECT AttachTitle FROM Attach ORDER BY rowid"))
      lines.push_back(title);
    lines.push_back("--");
    for (const std::string& count : Rows(f.site.qtasks(), "SELECT BypCount FROM BypassOC"))
      lines.push_back(count);
    EXPECT_EQ(lines, c.lines);
    EXPECT_EQ(f.Column("000045", "TaskDesc"), c.renamed ? "RENAMED" : "CHECK PUMP");
  }
}

// Another workstation deletes the task this window shows: the save refuses
// and keeps the window, and the task stays deleted with its lines.
TEST(TaskSave, ATaskDeletedElsewhereIsNotSavedAgain) {
  TaskSite f;
  f.Edit("000045", [&](frmWOSetup& w) {
    ASSERT_EQ(test_processes::AsAnotherWorkstation(
                  [&] { return tasks::DeleteTask(f.p(), "000045", false) ? 0 : 1; }),
              0);
    w.Text5.SetText("RENAMED");
    f.p().Get<workorders::PartArrays>().Add("0", "PIN", "1", "2.5");
    f.driver.ExpectMsgBox("Another user has deleted this task. Cannot save the task.");
    Click(w.Command1);
    EXPECT_EQ(f.driver.MsgBoxes().back().Title, "Task Removed");
    EXPECT_TRUE(w.IsLoaded());
    Click(w.Command2);
  });
  EXPECT_TRUE(f.driver.VerifyAllExpectationsUsed());
  EXPECT_EQ(f.Snapshot("000045"), (Strings{"--", "--", "--", "--", "--", "--"}));
}

// A stored task opened and saved as it is: where it stores a blank the save
// writes the window's defaults ("NONE" as cost centre, one staff, no time);
// where the window shows the stored value in a form of its own or cannot
// show it (a priority no longer listed, half a minute), the stored value
// stays; and a value another workstation stored after the window opened
// stays, without a clash.
TEST(TaskSave, ATaskSavedAsItIsTakesTheDefaultsWhereItStoresBlanks) {
  struct Case {
    const char* name;
    const char* stored;     // "Column = 'value', ..." set before the window opens
    const char* meanwhile;  // the same, by another workstation once it is open
    const char* columns;
    const char* expected;
  } cases[] = {
      {"in-house: a cost centre, one staff, no time", "IHCostC = '', StaffQty = Null, EstTime = ''",
       "", "IHCostC, StaffQty, EstTime", "NONE|1|0"},
      {"contracted: a cost centre; the rate as stored",
       "Resp = '1', Contractor = 'ACME LIFTS', RateHR = '105.00', ConCostC = ''", "",
       "ConCostC, RateHR", "NONE|105.00"},
      {"a priority no longer listed, a staff in a form of its own, half a minute",
       "Priority = '(9) GONE', StaffQty = '2.50', EstTime = '30.5'", "",
       "Priority, StaffQty, EstTime", "(9) GONE|2.50|30.5"},
      {"stored elsewhere meanwhile", "IHCostC = '', StaffQty = ''",
       "IHCostC = '9100-CONTRACT', StaffQty = '4'", "IHCostC, StaffQty", "9100-CONTRACT|4"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TaskSite f;
    auto set = [&](const char* values) {
      if (*values)
        test::Exec(f.site.qtasks(),
                   std::string("UPDATE qTasks SET ") + values + " WHERE TaskNum = '000045'");
    };
    set(c.stored);
    f.driver.ExpectMsgBox(kUpdated);
    f.EditAndSave("000045", [&](frmWOSetup&) { set(c.meanwhile); });
    EXPECT_TRUE(f.driver.VerifyAllExpectationsUsed());
    EXPECT_EQ(Rows(f.site.qtasks(),
                   std::string("SELECT ") + c.columns + " FROM qTasks WHERE TaskNum = '000045'"),
              Strings{c.expected});
  }
}

TEST(TaskSave, ValuesWithApostrophesAreStored) {
  struct Case {
    const char* what;
    std::function<void(TaskSite&, frmWOSetup&)> act;
    const char* table;
    const char* column;
    const char* stored;
  };
  const Case cases[] = {
      {"full name", [](TaskSite& f, frmWOSetup&) { f.p().UserInfo.FullName = "Ann O'Neil"; },
       "qTasks", "UpdatedBy", "Ann O'Neil"},
      {"contractor",
       [](TaskSite&, frmWOSetup& w) {
         Click(w.Option3);
         Pick(w.Combo8, "O'BRIEN & SONS");
         Type(w.Text2, "55");
       },
       "qTasks", "Contractor", "O'BRIEN & SONS"},
      {"class", [](TaskSite&, frmWOSetup& w) { Pick(w.Combo6, "MILLWRIGHT'S"); }, "qTasks", "Class",
       "MILLWRIGHT'S"},
      {"attachment path",
       [](TaskSite& f, frmWOSetup&) {
         f.p().Get<workorders::AttachArrays>().Add("plan", "/docs/o'neil's plan.pdf", "6");
       },
       "Attach", "AttachPath", "/DOCS/O'NEIL'S PLAN.PDF"},
      {"typed description",
       [](TaskSite&, frmWOSetup& w) {
         w.Text5.SetText("");
         Type(w.Text5, "operator's check");
       },
       "qTasks", "TaskDesc", "OPERATOR`S CHECK"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TaskSite f;
    f.driver.ExpectMsgBox(kUpdated);
    f.EditAndSave("000045", [&](frmWOSetup& w) { c.act(f, w); });
    const Strings stored = Rows(f.site.qtasks(), std::string("SELECT ") + c.column + " FROM " +
                                                     c.table + " WHERE TaskNum = '000045'");
    EXPECT_NE(std::find(stored.begin(), stored.end(), c.stored), stored.end());
  }
}

TEST(TaskSave, TheEstimateReachesTheOpenOrdersOnlyWhenAsked) {
  TaskSite f;
  Add(f.site,
      test::OpenWO{.WONum = "000100", .RoutNum = "000007", .TaskNum = "000045", .EstTime = "75"});
  Add(f.site,
      test::OpenWO{.WONum = "000101", .RoutNum = "N/A", .TaskNum = "000045", .EstTime = "10"});
  Add(f.site,
      test::OpenWO{.WONum = "000102", .RoutNum = "000008", .TaskNum = "000046", .EstTime = "10"});
  const auto estimates = [&] {
    return Rows(f.site.qtasks(), "SELECT WONum, EstTime FROM OpenWO ORDER BY WONum");
  };
  f.driver.ExpectMsgBox(kUpdated);
  f.EditAndSave("000045", [](frmWOSetup& w) {
    Type(w.Text9, "2");
    Type(w.Text10, "\b0");
  });
  EXPECT_EQ(f.Column("000045", "EstTime"), "120");
  EXPECT_EQ(estimates(), (Strings{"000100|75", "000101|10", "000102|10"}));

  f.driver.ExpectMsgBox(kUpdated);
  f.EditAndSave("000045", [](frmWOSetup& w) {
    Type(w.Text9, "1");
    Type(w.Text10, "\b30");
    Click(w.Check1);
  });
  EXPECT_EQ(f.Column("000045", "EstTime"), "90");
  EXPECT_EQ(estimates(), (Strings{"000100|90", "000101|90", "000102|10"}));
}

// A routine's place in its bypass cycle is kept unless the rule it counts
// for is switched on or off or gets another count.
TEST(TaskSave, RoutineCountsRestartOnlyWhenTheBypassRuleChanges) {
  TaskSite f;
  Add(f.site, test::rTasks{.RoutNum = "000007", .TaskNum = "000045", .LastCount = "2"});
  Add(f.site, test::rTasks{.RoutNum = "000008", .TaskNum = "000046", .LastCount = "1"});
  const auto counts = [&] {
    return Rows(f.site.qtasks(), "SELECT RoutNum, LastCount FROM rTasks ORDER BY RoutNum");
  };
  auto setRule = [](bool on, const char* count) {
    return [=](frmWOSetup& w) {
      w.chkOC.SetValue(on ? ui::vbChecked : ui::vbUnchecked);
      w.lblOCCount.SetCaption(count);
    };
  };
  struct Step {
    const char* what;
    std::function<void(frmWOSetup&)> act;
    Strings counts;
  };
  const Step steps[] = {
      {"rule switched on", setRule(true, "3"), {"000007|", "000008|1"}},
      {"counted meanwhile", nullptr, {}},
      {"description edited",
       [](frmWOSetup& w) { Type(w.Text5, "OTHER"); },
       {"000007|2", "000008|1"}},
      {"notes of the rule edited",
       [](frmWOSetup& w) { w.lblOCMessage.SetCaption("x"); },
       {"000007|2", "000008|1"}},
      {"count changed", setRule(true, "4"), {"000007|", "000008|1"}},
      {"counted meanwhile", nullptr, {}},
      {"rule switched off", setRule(false, ""), {"000007|", "000008|1"}},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    if (!s.act) {
      test::Exec(f.site.qtasks(), "UPDATE rTasks SET LastCount = '2' WHERE RoutNum = '000007'");
      continue;
    }
    f.driver.ExpectMsgBox(kUpdated);
    f.EditAndSave("000045", s.act);
    EXPECT_EQ(counts(), s.counts);
  }
}

TEST(TaskDelete, ATaskInUseIsRefusedAndAFreeOneGoesWhole) {
  TaskSite f;
  Add(f.site, test::rTasks{.RoutNum = "000007", .TaskNum = "000045"});
  test::Exec(f.site.qtasks(),
             "INSERT INTO BypassOC (TaskNum, BypCount, AssocTask, Message) VALUES ('000045', "
             "'3', '', '')");
  const Strings before = f.Snapshot("000045");
  int refills = 0;
  f.p().Get<tasks::TaskHooks>().refillTaskManager = [&](bool) { ++refills; };

  f.driver.ExpectMsgBox("Cannot delete task #000045-- it's currently assigned to a routine.");
  EXPECT_FALSE(tasks::DeleteTask(f.p(), "000045", true));
  EXPECT_EQ(f.driver.MsgBoxes().back().Title, "Active Task");
  EXPECT_EQ(f.Snapshot("000045"), before);
  EXPECT_EQ(refills, 0);

  test::Exec(f.site.qtasks(), "DELETE FROM rTasks");
  f.driver.ExpectMsgBox("Task successfully deleted.");
  EXPECT_TRUE(tasks::DeleteTask(f.p(), "000045", true));
  EXPECT_EQ(f.Snapshot("000045"), (Strings{"--", "--", "--", "--", "--", "--"}));
  EXPECT_EQ(refills, 1);

  // Quietly, and without the refresh the bulk delete does once at its end.
  Add(f.site, test::qTasks{.TaskNum = "000046", .TaskDesc = "X"});
  f.p().Get<core::Settings>().QuietMode = true;
  EXPECT_TRUE(tasks::DeleteTask(f.p(), "000046", false));
  EXPECT_EQ(f.Column("000046", "TaskDesc"), "<none>");
  EXPECT_EQ(refills, 1);
}

}  // namespace
