// The picker dialogs and their answers, driven as the user drives them.
#include "core/pickers.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/frmDateRange.h"
#include "core/frmSelCostCenter.h"
#include "core/frmSelCustom.h"
#include "core/frmSelItem.h"
#include "core/frmSelProject.h"
#include "core/frmSelType.h"
#include "core/frmSelUser.h"
#include "core/frmSelUserCont.h"
#include "host/host_calendar.h"
#include "host/host_library.h"
#include "support/lookup_site.h"
#include "ui/testing.h"
#include "vb/datetime.h"

namespace {

using test::Broken;
using test::Exec;
using test::LookupSite;
using ui::testing::Click;
using ui::testing::Pick;
using ui::testing::Type;
using Strings = std::vector<std::string>;

// Copies the entries in list order, so a comparison checks order, doubles and blank entries at
// once, and a failure prints the whole list.
std::vector<std::string> Entries(const ui::ListControl& list) {
  std::vector<std::string> out;
  for (int i = 0; i < list.ListCount(); ++i) out.push_back(list.List(i));
  return out;
}

class CorePickers : public ::testing::Test {
 protected:
  // The clock and the date order belong to the whole process and not to a site. Without this reset
  // the fixed day of one test would reach the next one.
  void TearDown() override {
    vb::ResetClock();
    vb::SetDateOrder(vb::DateOrder::MonthFirst);
  }
  // The program holds one set of answers, which the pickers write and the callers read after the
  // window has closed.
  static core::Pickers& A(LookupSite& f) { return f.p().Get<core::Pickers>(); }
  // Answers left by an earlier use, which a cancelled date picker keeps.
  static void Stale(LookupSite& f) {
    core::Pickers& a = A(f);
    // A marker that no picker writes itself: a field that still holds it was left alone, whereas a
    // cancelled one holds a single space.
    a.SelOK = a.SelValue = a.SelType = a.SelValue3 = a.SelValue4 = "OLD";
    a.SelFromDate = "01/01/2020";
    a.SelToDate = "01/02/2020";
  }
};

TEST_F(CorePickers, CancelAnswersBlanks) {
  struct Case {
    const char* what;
    std::function<void(LookupSite&)> prompt;
    // Most pickers blank the first three fields and leave the last two as they were. The custom
    // category blanks all five, and the date range SelOK alone.
    Strings blanks;  // SelOK, SelValue, SelType, SelValue3, SelValue4
  };
  // One generic handler serves seven forms because they all name their cancel button Command15.
  // The date range has Command2 in its place and needs a handler of its own.
  auto cancel = [](auto& form) { Click(form.Command15); };
  const std::vector<Case> cases = {
      {"item",
       [&](LookupSite& f) {
         // The handler must be in place before the prompt, which does not return until its window
         // has closed.
         f.driver.OnModalOnce<frmSelItem>(cancel);
         core::PromptItem(f.p());
       },
       {" ", " ", " ", "OLD", "OLD"}},
      {"task type",
       [&](LookupSite& f) {
         f.driver.OnModalOnce<frmSelType>(cancel);
         core::PromptTaskType(f.p());
       },
       {" ", " ", " ", "OLD", "OLD"}},
      {"project",
       [&](LookupSite& f) {
         f.driver.OnModalOnce<frmSelProject>(cancel);
         core::PromptProject(f.p());
       },
       {" ", " ", " ", "OLD", "OLD"}},
      {"cost centre",
       [&](LookupSite& f) {
         f.driver.OnModalOnce<frmSelCostCenter>(cancel);
         core::PromptCostCenter(f.p());
       },
       {" ", " ", " ", "OLD", "OLD"}},
      {"user",
       [&](LookupSite& f) {
         f.driver.OnModalOnce<frmSelUser>(cancel);
         core::PromptUser(f.p());
       },
       {" ", " ", " ", "OLD", "OLD"}},
      {"user or contractor",
       [&](LookupSite& f) {
         f.driver.OnModalOnce<frmSelUserCont>(cancel);
         core::PromptUserCont(f.p());
       },
       {" ", " ", " ", "OLD", "OLD"}},
      {"custom category",
       [&](LookupSite& f) {
         f.driver.OnModalOnce<frmSelCustom>(cancel);
         core::PromptCustomCat(f.p());
       },
       {" ", " ", " ", " ", " "}},
      {"date range",
       [&](LookupSite& f) {
         f.driver.OnModalOnce<frmDateRange>([](frmDateRange& w) { Click(w.Command2); });
         core::PromptDateRange(f.p());
       },
       {" ", "OLD", "OLD", "OLD", "OLD"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LookupSite f;
    Stale(f);
    c.prompt(f);
    const core::Pickers& a = A(f);
    // The order of the fields here must match the order in the table's blanks.
    EXPECT_EQ((Strings{a.SelOK, a.SelValue, a.SelType, a.SelValue3, a.SelValue4}), c.blanks);
    // The two dates survive every cancel, that of the date range included, so a caller must look
    // at SelOK before it uses them.
    EXPECT_EQ(a.SelFromDate, "01/01/2020");
    EXPECT_EQ(a.SelToDate, "01/02/2020");
  }
}

TEST_F(CorePickers, ASingleTaskTypeIsPresetAndAnsweredAtOnce) {
  LookupSite f;  // tType holds "PROJECT" alone
  Stale(f);
  f.driver.OnModalOnce<frmSelType>([](frmSelType& w) {
    EXPECT_EQ(w.Caption(), "Task Type Selection");
    // The only type is chosen already when the window opens, so OK can be pressed at once.
    EXPECT_EQ(w.Combo2.Text(), "PROJECT");
    Click(w.Command3);
  });
  core::PromptTaskType(f.p());
  EXPECT_EQ(A(f).SelOK, "x");
  EXPECT_EQ(A(f).SelValue, "PROJECT");
  // An accepted answer leaves SelType empty, neither the old value nor the single space that a
  // cancel writes.
  EXPECT_EQ(A(f).SelType, "");
}

TEST_F(CorePickers, AProjectMayBeTypedAndIsAnsweredInCapitals) {
  LookupSite f;
  Exec(f.site.qtasks(), "INSERT INTO Projects (prjName) VALUES ('North')");
  Exec(f.site.qtasks(), "INSERT INTO Projects (prjName) VALUES ('South')");
  f.driver.OnModalOnce<frmSelProject>([](frmSelProject& w) {
    EXPECT_EQ(Entries(w.Combo2), (Strings{"NORTH", "SOUTH"}));
    // With two projects nothing is chosen beforehand, unlike the single task type above.
    EXPECT_EQ(w.Combo2.Text(), "");
    // The text is in neither entry of the list and has blanks around it: " new wing " is accepted,
    // trimmed and put in capitals.
    Type(w.Combo2, " new wing ");
    Click(w.Command3);
  });
  core::PromptProject(f.p());
  EXPECT_EQ(A(f).SelOK, "x");
  EXPECT_EQ(A(f).SelValue, "NEW WING");
}

TEST_F(CorePickers, WithoutTheEquipmentAddInTheCostCentreListIsEmptyAndOkStays) {
  LookupSite f({.addIns = false});
  Stale(f);
  f.driver.OnModalOnce<frmSelCostCenter>([](frmSelCostCenter& w) {
    EXPECT_EQ(w.Combo2.ListCount(), 0);
    // OK without a choice is refused quietly: the window stays, the list gets the focus and no
    // message is expected. Only the cancel lets the prompt return.
    Click(w.Command3);
    EXPECT_TRUE(w.IsLoaded());
    EXPECT_TRUE(w.Combo2.HasFocus());
    Click(w.Command15);
  });
  core::PromptCostCenter(f.p());
  EXPECT_EQ(A(f).SelOK, " ");
}

TEST_F(CorePickers, AnItemIsAnsweredByItsIdAndKind) {
  LookupSite f;
  Add(f.site, test::Equip{.e_ID = "PUMP-7", .e_Desc = "Feed pump"});
  Add(f.site, test::Equip{.e_ID = "FAN-2", .e_Desc = "Roof fan"});
  Add(f.site, test::Listing{.Company_Name = "Acme"});
  f.driver.OnModalOnce<frmSelItem>([](frmSelItem& w) {
    EXPECT_EQ(w.Caption(), "Item Selection");
    EXPECT_EQ(Entries(w.Combo1), (Strings{"CONTACT", "EQUIPMENT", "INVENTORY"}));
    EXPECT_EQ(w.Combo1.Text(), "EQUIPMENT");
    // The entries stand in the order in which they were added and are not sorted, in capitals, as
    // the id, " : " and the description. Contacts below have their name alone.
    EXPECT_EQ(Entries(w.Combo2), (Strings{"PUMP-7 : FEED PUMP", "FAN-2 : ROOF FAN"}));
    Pick(w.Combo1, "CONTACT");
    EXPECT_EQ(Entries(w.Combo2), Strings{"ACME"});
    // Each change of kind fills the second list anew, so the item is picked only after the kind
    // has been changed back.
    Pick(w.Combo1, "EQUIPMENT");
    Pick(w.Combo2, "PUMP-7 : FEED PUMP");
    Click(w.Command3);
  });
  core::PromptItem(f.p());
  EXPECT_EQ(A(f).SelOK, "x");
  // The answer is the id alone, "PUMP-7" out of "PUMP-7 : FEED PUMP", and SelType tells the caller
  // which kind it belongs to.
  EXPECT_EQ(A(f).SelValue, "PUMP-7");
  EXPECT_EQ(A(f).SelType, "EQUIPMENT");
}

// A kind whose add-in is missing offers no items, not those of the kind
// chosen before.
TEST_F(CorePickers, AKindWithoutItsAddInOffersNothing) {
  LookupSite f;
  Add(f.site, test::Equip{.e_ID = "PUMP-7", .e_Desc = "Feed pump"});
  // An empty location stands for a contact add-in that is not there; it is cleared before the
  // prompt so that the window opens without it.
  f.p().ContactDLOC.clear();
  f.driver.OnModalOnce<frmSelItem>([](frmSelItem& w) {
    EXPECT_EQ(w.Combo2.ListCount(), 1);
    // An item is chosen first, so that the change of kind has something to leave behind. If it
    // stayed, OK would answer PUMP-7 as a contact.
    Pick(w.Combo2, 0);
    Pick(w.Combo1, "CONTACT");
    EXPECT_EQ(w.Combo2.ListCount(), 0);
    Click(w.Command3);
    EXPECT_TRUE(w.IsLoaded());
    Click(w.Command15);
  });
  core::PromptItem(f.p());
  EXPECT_EQ(A(f).SelOK, " ");
}

TEST_F(CorePickers, TheUserListHasABlankFirstEntryAndHistoryNamesOnce) {
  LookupSite f;
  Add(f.site, test::EMPS{.EmpNo = "E1", .EmpName = "Anna"});
  Add(f.site, test::EMPS{.EmpNo = "E2", .EmpName = "Anna"});
  Add(f.site, test::EMPS{.EmpNo = "E3", .EmpName = "Bruno"});
  Add(f.site, test::WOC{.WONum = "000001", .AssignTo = "BRUNO", .ClosedBy = "carl "});
  Add(f.site, test::WOC{.WONum = "000002", .AssignTo = "Dora", .ClosedBy = "ANNA"});
  f.driver.OnModalOnce<frmSelUser>([](frmSelUser& w) {
    // Both employees called Anna are listed, since the employee list is not freed of doubles.
    // Names from the work orders are added only if they are new, compared without regard to case:
    // BRUNO and ANNA add nothing, and "carl " becomes CARL. DORA, assigned in the second record,
    // comes before CARL, who closed the first, so all assignees are gone through before the
    // closers.
    EXPECT_EQ(Entries(w.Combo2), (Strings{"", "ANNA", "ANNA", "BRUNO", "DORA", "CARL"}));
    EXPECT_EQ(w.Combo2.Text(), "");
    Pick(w.Combo2, "DORA");
    Click(w.Command3);
  });
  core::PromptUser(f.p());
  EXPECT_EQ(A(f).SelValue, "DORA");
}

TEST_F(CorePickers, UserOrContractorButNotBoth) {
  LookupSite f;
  Add(f.site, test::EMPS{.EmpNo = "E1", .EmpName = "Anna"});
  Add(f.site, test::uClass{.Class = "mech"});
  Add(f.site, test::Listing{.Company_Name = "Acme"});
  Add(f.site, test::WOC{.WONum = "000001", .AssignTo = "", .ClosedBy = ""});
  // The table holds this one work order, so the update needs no condition. It brings in a class
  // and a contractor that no master table has, to show that both lists draw on the history too.
  Exec(f.site.qwoc(), "UPDATE WOC SET Contractor = 'Bolt', Class = 'ELEC'");
  f.driver.ExpectMsgBox("You must select either a USER/CLASS or CONTRACTOR; not both.");
  f.driver.OnModalOnce<frmSelUserCont>([](frmSelUserCont& w) {
    EXPECT_EQ(w.Caption(), "Select User or Contractor");
    EXPECT_EQ(Entries(w.Combo2), (Strings{"", "ANNA", "MECH", "ELEC"}));
    EXPECT_EQ(Entries(w.Combo1), (Strings{"", "ACME", "BOLT"}));
    // Choosing in one list clears the other.
    Pick(w.Combo2, "ANNA");
    Pick(w.Combo1, "ACME");
    // The other list is cleared to a single space, not to its empty first entry.
    EXPECT_EQ(w.Combo2.Text(), " ");
    // Code that fills both is refused.
    w.Combo2.SetText("MECH");
    Click(w.Command3);
    EXPECT_TRUE(w.IsLoaded());
    EXPECT_TRUE(w.Combo1.HasFocus());
    // The pick clears the class again, which leaves one choice, and the second OK is accepted.
    Pick(w.Combo1, "BOLT");
    EXPECT_EQ(w.Combo2.Text(), " ");
    Click(w.Command3);
  });
  core::PromptUserCont(f.p());
  EXPECT_EQ(f.driver.MsgBoxes()[0].Title, "Invalid Selection");
  EXPECT_EQ(A(f).SelOK, "x");
  // The contractor is answered in SelType and the user or class in SelValue. The one not chosen is
  // empty, so a caller has to look at both.
  EXPECT_EQ(A(f).SelType, "BOLT");
  EXPECT_EQ(A(f).SelValue, "");
}

TEST_F(CorePickers, ADisabledCategoryAnswersEmpty) {
  LookupSite f;
  // The site's own headers are removed first, so the three rows below are all there is. Type 3 is
  // left out on purpose: a category without a row stays enabled and gets a numbered caption.
  Exec(f.site.qtasks(), "DELETE FROM tRoutineHdr");
  for (auto [type, header, enabled] : {std::tuple{"1", " Zone ", "1"},
                                       std::tuple{"2", "Shift", "0"}, std::tuple{"4", "Crew", "1"}})
    Exec(f.site.qtasks(), "INSERT INTO tRoutineHdr (rHdrType, rHeader, rEnabled) VALUES (?, ?, ?)",
         {type, header, enabled});
  Exec(f.site.qtasks(), "INSERT INTO tRtLookup1 (tLookup1) VALUES (' north ')");
  Exec(f.site.qtasks(), "INSERT INTO tRtLookup2 (tLookup2) VALUES ('Night')");
  f.driver.OnModalOnce<frmSelCustom>([](frmSelCustom& w) {
    EXPECT_EQ(w.Label2.Caption(), "Zone:");
    EXPECT_EQ(w.Label2.ForeColor(), 0x800000u);
    EXPECT_EQ(w.Label3.Caption(), "(Disabled Category)");
    EXPECT_EQ(w.Label3.ForeColor(), 0x808080u);
    EXPECT_FALSE(w.Combo2.Enabled());
    EXPECT_EQ(w.Label4.Caption(), "Custom Category (3):");
    EXPECT_TRUE(w.Combo3.Enabled());
    // The list starts with a single space and keeps the case of the stored text, trimmed: " north
    // " shows as "north". The capitals come only with the answer, "NORTH".
    EXPECT_EQ(Entries(w.Combo1), (Strings{" ", "north"}));
    Pick(w.Combo1, "north");
    // The text is a real entry of the second category, put into its disabled box from code. It
    // must not reach the answers, which hold the first category and nothing else.
    w.Combo2.SetText("Night");
    Click(w.Command3);
  });
  core::PromptCustomCat(f.p());
  const core::Pickers& a = A(f);
  EXPECT_EQ((Strings{a.SelOK, a.SelType, a.SelValue, a.SelValue3, a.SelValue4}),
            (Strings{"x", "NORTH", "", "", ""}));
}

TEST_F(CorePickers, DateRangesAnswerInTheWorkstationsOrder) {
  // The default range counts from today, so the day is fixed. Thirty days back from 15 March 2026
  // is 13 February: 15 days in March and 15 in February, which has 28.
  vb::SetClock([] { return vb::DateSerial(2026, 3, 15); });
  for (bool monthFirst : {true, false}) {
    SCOPED_TRACE(monthFirst ? "month first" : "day first");
    LookupSite f;
    f.p().MonthFirst = monthFirst;
    f.driver.OnModalOnce<frmDateRange>([](frmDateRange& w) {
      EXPECT_EQ(w.Caption(), "Select a Date Range");
      EXPECT_EQ(w.Text2.Text(), "02/13/2026");  // the host's display format
      EXPECT_EQ(w.Label2.Caption(), "02/13/2026");
      // The labels hold the dates month first in both passes; only the answers follow the
      // workstation's order.
      EXPECT_EQ(w.Label3.Caption(), "03/15/2026");
      Click(w.Command3);
    });
    core::PromptDateRange(f.p());
    EXPECT_EQ(A(f).SelOK, "x");
    // The same day, 13 February, is answered as 02/13 or as 13/02, depending on MonthFirst.
    EXPECT_EQ(A(f).SelFromDate, monthFirst ? "02/13/2026" : "13/02/2026");
    EXPECT_EQ(A(f).SelToDate, monthFirst ? "03/15/2026" : "15/03/2026");
  }
  LookupSite f;
  f.driver.OnModalOnce<frmDateRange>([](frmDateRange& w) {
    // The future range starts today and ends seven days later, 15 + 7 = 22 March. Only the opening
    // values matter here, so the window is cancelled.
    EXPECT_EQ(w.Label2.Caption(), "03/15/2026");
    EXPECT_EQ(w.Label3.Caption(), "03/22/2026");
    Click(w.Command2);
  });
  core::PromptFutureDateRange(f.p());
}

// Dates typed into the boxes are read in the order of the site's display
// format and answered in the workstation's; a text that is no date keeps
// the window open on its box, and the calendar opens on a typed date.
TEST_F(CorePickers, TypedDatesAreTheRange) {
  vb::SetClock([] { return vb::DateSerial(2026, 3, 15); });
  struct Case {
    bool monthFirst;
    const char* dateFmt;
    const char* from;
    const char* to;
    const char* label;  // the start's hidden value
    const char* answerFrom;
    const char* answerTo;
  };
  const Case cases[] = {
      {true, "MM/DD/YYYY", "3/2/2026", "3/9/26", "03/02/2026", "03/02/2026", "03/09/2026"},
      {false, "DD/MM/YYYY", "3/2/2026", "9/2/2026", "02/03/2026", "03/02/2026", "09/02/2026"},
      {false, "DD.MM.YYYY", "03.02.2026", "09.02.2026", "02/03/2026", "03/02/2026", "09/02/2026"},
  };
  // "3/2/2026" is 2 March in the first row and 3 February in the second, where the hidden label
  // reads 02/03 and the answer 03/02. The first row also has a year of two digits, "26" for 2026,
  // and the last one dots, which the answer turns into slashes.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dateFmt);
    LookupSite f;
    f.p().MonthFirst = c.monthFirst;
    f.p().Flags.DateFmt = c.dateFmt;
    f.driver.ExpectMsgBox("Invalid date entered.");
    f.driver.OnModalOnce<frmDateRange>([&](frmDateRange& w) {
      // No month has the number 31, so this text is no date in either order. Text2 is the box of
      // the start and Text1 that of the end.
      Type(w.Text2, "31/31/2026");
      Type(w.Text1, c.to);
      Click(w.Command3);
      ASSERT_TRUE(w.IsLoaded());
      // The focus goes to the box at fault although the other one was typed last, and no answer
      // has been written yet.
      EXPECT_EQ(w.ActiveControl(), &w.Text2);
      EXPECT_EQ(A(f).SelOK, " ");
      Type(w.Text2, c.from);
      // This second handler waits for the calendar, which F2 opens on top of the range window, so
      // it has to be set while the range window is still running.
      f.driver.OnModalOnce<host::HostCalendarForm>([&](host::HostCalendarForm& cal) {
        // The calendar's text is read in the workstation's order, so the check is on the day it
        // means and not on how it is written.
        EXPECT_EQ(vb::ParseDate(cal.txtDate.Text(),
                                c.monthFirst ? vb::DateOrder::MonthFirst : vb::DateOrder::DayFirst),
                  vb::DateSerial(2026, c.monthFirst ? 3 : 2, c.monthFirst ? 2 : 3));
        Click(cal.cmdCancel);
      });
      ui::testing::PressKey(w.Text2, ui::vbKeyF2);
      // The calendar was cancelled, so the label can only have taken its value from the typed
      // text.
      EXPECT_EQ(w.Label2.Caption(), c.label);
      // Return in the end box does the work of OK: it reads both boxes, and the window closes.
      ui::testing::PressKey(w.Text1, ui::vbKeyReturn);
    });
    // Gives SelOK a known value, so the check after the refused entry can tell that nothing was
    // written.
    A(f).SelOK = " ";
    core::PromptDateRange(f.p());
    EXPECT_EQ(f.driver.MsgBoxes().at(0).Title, "Invalid Date");
    EXPECT_EQ(A(f).SelOK, "x");
    EXPECT_EQ(A(f).SelFromDate, c.answerFrom);
    EXPECT_EQ(A(f).SelToDate, c.answerTo);
  }
}

// A refused range leaves the earlier answers whole; equal dates pass.
TEST_F(CorePickers, AStartAfterTheEndIsRefused) {
  LookupSite f;
  Stale(f);
  f.driver.ExpectMsgBox("Ending date must exceed Starting date.");
  f.driver.OnModalOnce<frmDateRange>([&](frmDateRange& w) {
    // One day too late: 20 March against 19 March. Moving the end to the 20th makes the two equal,
    // which is enough.
    w.SetStart(vb::DateSerial(2026, 3, 20));
    w.SetEnd(vb::DateSerial(2026, 3, 19));
    Click(w.Command3);
    EXPECT_TRUE(w.IsLoaded());
    EXPECT_EQ(A(f).SelFromDate, "01/01/2020");
    // Read while the window is still open: a refusal writes nothing, not even the space that a
    // cancel puts into SelOK.
    EXPECT_EQ(A(f).SelOK, "OLD");
    w.SetEnd(vb::DateSerial(2026, 3, 20));
    Click(w.Command3);
  });
  core::PromptDateRange(f.p());
  EXPECT_EQ(f.driver.MsgBoxes()[0].Title, "Invalid Range");
  EXPECT_EQ(A(f).SelOK, "x");
  EXPECT_EQ(A(f).SelFromDate, "03/20/2026");
  EXPECT_EQ(A(f).SelToDate, "03/20/2026");
}

TEST_F(CorePickers, TheCalendarButtonsTakeThePickedDate) {
  LookupSite f;
  f.driver.OnModalOnce<frmDateRange>([&](frmDateRange& w) {
    w.SetStart(vb::DateSerial(2026, 3, 1));
    w.SetEnd(vb::DateSerial(2026, 3, 31));
    // Cancelled in the host's picker: nothing changes.
    f.driver.OnModalOnce<host::HostCalendarForm>([](host::HostCalendarForm& c) {
      // The host's calendar writes the day without leading zeros, "3/1/2026", while the window's
      // own fields show "03/01/2026" for the same day.
      EXPECT_EQ(c.txtDate.Text(), "3/1/2026");  // opened on the start date
      Click(c.cmdCancel);
    });
    Click(w.Command29);
    EXPECT_EQ(w.Label2.Caption(), "03/01/2026");
    EXPECT_EQ(w.Text2.Text(), "03/01/2026");
    // F2 in the end box opens the end date's picker.
    f.driver.OnModalOnce<host::HostCalendarForm>([](host::HostCalendarForm& c) {
      EXPECT_EQ(c.txtDate.Text(), "3/31/2026");
      // The new date must reach both the hidden label and the box, since the label holds the value
      // and the box is what the user sees and may change.
      c.txtDate.SetText("4/2/2026");
      Click(c.cmdOK);
    });
    ui::testing::PressKey(w.Text1, ui::vbKeyF2);
    EXPECT_EQ(w.Label3.Caption(), "04/02/2026");
    EXPECT_EQ(w.Text1.Text(), "04/02/2026");
    Click(w.Command3);
  });
  core::PromptDateRange(f.p());
  EXPECT_EQ(A(f).SelToDate, "04/02/2026");
}

// A host library whose date picker fails.
class BrokenCalendar : public host::HostLibraryStandIn {
 public:
  using HostLibraryStandIn::HostLibraryStandIn;
  // Error 438 is what an automation call raises when the object lacks the method, as an older
  // library would. Its standard text ends the message checked below.
  std::string qLoadCal(int) override { throw vb::Error(438); }
};

TEST_F(CorePickers, ACalendarThatFailsIsReportedWithTheButtonsCode) {
  LookupSite f;
  // Registered under the library's class name before the prompt, so that the program creates this
  // failing library when a calendar button is pressed.
  f.p().Automation().Register("Qivolib.clsQivo", [&] {
    return std::make_unique<BrokenCalendar>(f.site.sharedProfile(), &f.driver);
  });
  f.driver.ExpectMsgBox("PV229 : DLL Call Failure");
  f.driver.ExpectMsgBox("PV228 : DLL Call Failure");
  f.driver.OnModalOnce<frmDateRange>([](frmDateRange& w) {
    // Each button reports under its own code, PV229 for the start and PV228 for the end, in the
    // order announced above. The window outlives both failures and can still be cancelled.
    Click(w.Command29);
    Click(w.Command1);
    Click(w.Command2);
  });
  core::PromptDateRange(f.p());
  ASSERT_EQ(f.driver.MsgBoxes().size(), 2u);
  EXPECT_EQ(f.driver.MsgBoxes()[0].Prompt,
            "Could not invoke calendar. \r\nEnsure you are using the latest version of the Qivo "
            "DLL.\r\n(Palveron: 438: Object doesn't support this property or method)");
  EXPECT_NE(f.LogText().find("ERROR: PV229 : DLL Call Failure (Palveron)"), std::string::npos);
}

// A list that cannot be filled is reported with the picker's code, and the
// window still opens.
TEST_F(CorePickers, ListFillFailuresCarryThePickersCodes) {
  struct Case {
    const char* title;
    // A function and not a path, because the file belongs to a site that is created only when the
    // row is run.
    std::function<std::filesystem::path(LookupSite&)> file;
    std::function<void(LookupSite&)> prompt;
  };
  auto qtasks = [](LookupSite& f) { return f.site.qtasks(); };
  auto users = [](LookupSite& f) { return f.users(); };
  auto equip = [](LookupSite& f) { return f.equip(); };
  auto cancel = [](auto& w) { Click(w.Command15); };
  const std::vector<Case> cases = {
      {"PV146 : Retrieval Failure", equip,
       [&](LookupSite& f) {
         f.driver.OnModalOnce<frmSelItem>(cancel);
         core::PromptItem(f.p());
       }},
      {"PV278 : Retrieval Failure", qtasks,
       [&](LookupSite& f) {
         f.driver.OnModalOnce<frmSelType>(cancel);
         core::PromptTaskType(f.p());
       }},
      {"PV293 : Retrieval Failure", qtasks,
       [&](LookupSite& f) {
         f.driver.OnModalOnce<frmSelProject>(cancel);
         core::PromptProject(f.p());
       }},
      {"PV314 : Retrieval Failure", equip,
       [&](LookupSite& f) {
         f.driver.OnModalOnce<frmSelCostCenter>(cancel);
         core::PromptCostCenter(f.p());
       }},
      {"PV294 : Retrieval Failure", users,
       [&](LookupSite& f) {
         f.driver.OnModalOnce<frmSelUser>(cancel);
         core::PromptUser(f.p());
       }},
      {"PV325 : Retrieval Failure", users,
       [&](LookupSite& f) {
         f.driver.OnModalOnce<frmSelUserCont>(cancel);
         core::PromptUserCont(f.p());
       }},
      {"PV326 : Retrieval Error", qtasks,
       [&](LookupSite& f) {
         f.driver.OnModalOnce<frmSelCustom>(cancel);
         core::PromptCustomCat(f.p());
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    LookupSite f;
    // The file is broken before the prompt, and the object stays in scope until the window has
    // closed, so the lists are filled from it in that state.
    Broken broken(c.file(f));
    // The title is matched as it stands, and the last row ends in "Error" where the others have
    // "Failure", so the rows cannot share one ending.
    f.driver.ExpectMsgBox(c.title);
    c.prompt(f);
    // One failure gives one message, even in a window with several lists.
    ASSERT_EQ(f.driver.MsgBoxes().size(), 1u);
    // Searching backwards from position 0 tests whether the text begins this way. What follows the
    // bracket is left open, since it depends on the error.
    EXPECT_EQ(f.driver.MsgBoxes()[0].Prompt.rfind("Could not retrieve data from database.\r\n(", 0),
              0u);
    EXPECT_NE(f.LogText().find(std::string("ERROR: ") + c.title + " (Palveron)"),
              std::string::npos);
    EXPECT_EQ(A(f).SelOK, " ");
  }
}

TEST_F(CorePickers, TheInputPromptShowsTheRegisteredDialog) {
  LookupSite f;
  core::PromptInput(f.p());  // nothing registered: nothing happens
  int shown = 0;
  // The dialog is reached through this hook, so the picker code need not know the form. While the
  // hook is empty the prompt returns without doing anything, which is why the count is 1 and not
  // 2.
  f.p().Get<core::PickerHooks>().showInputDialog = [&] { ++shown; };
  core::PromptInput(f.p());
  EXPECT_EQ(shown, 1);
}

}  // namespace
