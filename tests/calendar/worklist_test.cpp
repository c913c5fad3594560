// Work lists: who sees which list, the user's own list at start-up, showing
// and clearing a list in the main window, and the management, naming and
// associations windows.
#include <gtest/gtest.h>

#include <algorithm>

#include "balance_site.h"
#include "calendar/frmAddToWorkList.h"
#include "calendar/frmInputBoxWL.h"
#include "calendar/frmWorkList.h"
#include "calendar/frmWorkListMgmt.h"
#include "core/frmMain.h"
#include "core/main_command_hooks.h"
#include "core/startup.h"

namespace {

using calendar_test::BalanceSite;
using calendar_test::Strings;
namespace t = ui::testing;

// Starts without work lists and signs in a regular user, level 1, with account 7. Tests raise the
// level to 2 where they need an administrator.
struct ListSite : BalanceSite {
  ListSite() {
    test::Exec(site.qtasks(), "Delete from WorkList");
    p().UserInfo.AccessLevel = "1";
    p().UserInfo.AcctID = "7";
    p().UserInfo.FullName = "Robin Regular";
  }
  // Scope "0" makes a public list and "1" a private one, whose owner is an account or employee
  // number. The name is stored as given, without the clean-up the naming window does.
  void List(const std::string& name, const std::string& scope, const std::string& owner = "") {
    test::Exec(site.qtasks(), "Insert into WorkList (WL_Name, Scope, Owner) values (?, ?, ?)",
               {name, scope, owner});
  }
  Strings Lists() {
    return test::Rows(site.qtasks(), "Select WL_Name, Scope, Owner from WorkList order by WL_Name");
  }
  // Leaves out orders whose list is blank, so an order taken off its list disappears from the
  // result.
  Strings Members() {
    return test::Rows(site.qtasks(),
                      "Select WONum, WorkList from OpenWO where WorkList <> '' order by WONum");
  }
};

// Sorted, so the comparison does not depend on the order in which the combo box was filled.
Strings Entries(const ui::ComboBox& c) {
  Strings all;
  for (int i = 0; i < c.ListCount(); ++i) all.push_back(c.List(i));
  std::sort(all.begin(), all.end());
  return all;
}

// Opens the selection window as the main window's work-list button does.
void WithSelection(ListSite& f, const std::function<void(frmWorkList&)>& body) {
  // The handler has to be in place before the window is shown, since it runs during the modal
  // call. Applying a list closes the window by itself, hence the check before Command15.
  f.driver.OnModalOnce<frmWorkList>([&](frmWorkList& w) {
    body(w);
    if (w.Visible()) t::Click(w.Command15);
  });
  f.p().Get<core::MainCommandHooks>().showWorkList(true);
}

TEST(CalendarWorkLists, EachUserSeesPublicListsAndTheirOwnPrivateOnes) {
  struct Case {
    const char* name;
    const char* level;
    bool approver;
    Strings lists;
  };
  // MINE belongs to account 7 and THEIRS to account 8, so only an approver or an administrator
  // sees the latter. OLD has a blank scope and counts as public. The list stored as "public" is
  // expected in upper case.
  const Case cases[] = {
      {"regular", "1", false, {"MINE", "OLD", "PUBLIC"}},
      {"approver", "1", true, {"MINE", "OLD", "PUBLIC", "THEIRS"}},
      {"administrator", "2", false, {"MINE", "OLD", "PUBLIC", "THEIRS"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ListSite f;
    f.List("public", "0");
    f.List("MINE", "1", "7");
    f.List("THEIRS", "1", "8");
    f.List("OLD", "");
    f.p().UserInfo.AccessLevel = c.level;
    if (c.approver)
      test::Exec(f.site.qtasks(), "Insert into WOApprovers (UserName) values ('Robin Regular')");
    WithSelection(f, [&](frmWorkList& w) { EXPECT_EQ(Entries(w.Combo2), c.lists); });
  }
}

// Only private lists of the signed-in user count. ALPHA CREW wins although ZULU CREW was inserted
// first, and AARDVARK, first by name, is passed over as a public list with another owner. Without
// such a list the result is empty.
TEST(CalendarWorkLists, TheUsersOwnListIsTheFirstByName) {
  ListSite f;
  core::StartUpHooks& h = f.p().Get<core::StartUpHooks>();
  EXPECT_EQ(h.getUserWorkList(), "");
  f.List("ZULU CREW", "1", "7");
  f.List("ALPHA CREW", "1", "7");
  f.List("AARDVARK", "0", "8");
  EXPECT_EQ(h.getUserWorkList(), "ALPHA CREW");
}

TEST(CalendarWorkLists, ShowAllIsBarredOnlyForRegularUsersKeptOnTheirList) {
  struct Case {
    const char* level;
    bool noClear, atStart, enabled;
  };
  // The button is disabled only when all three conditions meet: level 1, no clearing, and the list
  // shown at start. Each further row changes one of them and expects it enabled.
  const Case cases[] = {{"1", true, true, false},
                        {"1", true, false, true},
                        {"1", false, true, true},
                        {"2", true, true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.level) + (c.noClear ? " noclear" : "") +
                 (c.atStart ? " atstart" : ""));
    ListSite f;
    f.p().UserInfo.AccessLevel = c.level;
    core::Settings& s = f.p().Get<core::Settings>();
    s.WorkListNoClear = c.noClear;
    s.WorkListAtStart = c.atStart;
    WithSelection(f, [&](frmWorkList& w) { EXPECT_EQ(w.Command2.Enabled(), c.enabled); });
  }
}

TEST(CalendarWorkLists, ApplyingTwiceMovesThePanelOnceAndClearingPutsItBack) {
  ListSite f;
  f.List("NIGHT", "0");
  f.List("DAY", "0");
  frmMain& m = f.p().Form<frmMain>();
  int refills = 0;
  // Replaces the queue's loading with a counter, so the test can tell how often the main window
  // was asked to refill.
  f.p().Get<core::StartUpHooks>().loadWOQueue = [&] { ++refills; };
  // Taken before a list is applied, as the position and height that clearing has to restore.
  const int top = m.Picture17.Top(), height = m.Picture17.Height();
  for (const char* list : {"NIGHT", "DAY"}) {
    WithSelection(f, [&](frmWorkList& w) {
      w.Combo2.SetListIndex(w.Combo2.FindExact(list));
      t::Click(w.Command3);
      EXPECT_FALSE(w.Visible());
    });
    EXPECT_EQ(m.lblWorkList.Caption(), list);
    EXPECT_TRUE(m.Picture27.Visible());
    // The panel makes room of 330 for the list's name. After the second list it must still be at
    // top + 330, not top + 660, or clearing could not put it back.
    EXPECT_EQ(m.Picture17.Top(), top + 330);
  }
  // One refill for each list applied; clearing the list below adds the third.
  EXPECT_EQ(refills, 2);
  WithSelection(f, [&](frmWorkList& w) {
    // The window opens again on the list now in force.
    EXPECT_EQ(w.Combo2.Text(), "DAY");
    t::Click(w.Command2);
  });
  EXPECT_FALSE(m.Picture27.Visible());
  EXPECT_FALSE(m.lblWorkList.Visible());
  EXPECT_EQ(m.Picture17.Top(), top);
  EXPECT_EQ(m.Picture17.Height(), height);
  EXPECT_EQ(refills, 3);
}

// Opens the management window on `list`.
void WithMgmt(ListSite& f, const std::string& list,
              const std::function<void(frmWorkListMgmt&)>& body) {
  // Registered first because the windows nest: Command1, clicked inside the selection window's
  // handler, opens the management window while that handler is still running.
  f.driver.OnModalOnce<frmWorkListMgmt>([&](frmWorkListMgmt& w) {
    body(w);
    if (w.Visible()) t::Click(w.Command15);
  });
  WithSelection(f, [&](frmWorkList& w) {
    w.Combo2.SetListIndex(w.Combo2.FindExact(list));
    t::Click(w.Command1);
  });
}

TEST(CalendarWorkLists, NamingAList) {
  ListSite f;
  f.p().UserInfo.AccessLevel = "2";
  Add(f.site, test::EMPS{.EmpNo = "77", .EmpName = "Sam Hill"});
  struct Case {
    const char* name;
    std::string text;
    bool isPrivate;
    std::string owner;
    std::string message;  // "" for none
  };
  // Names are trimmed, put in upper case and given a backtick for the apostrophe, so the first two
  // cases both become O`NEIL CREW and the second is refused. The third stores nothing and shows no
  // message; the fourth can then use the same name.
  const Case cases[] = {
      {"public, lower case with an apostrophe", "  o'neil crew ", false, "", ""},
      {"the same name in other letters", "O'NEIL Crew", false, "",
       "This work list already exists!"},
      {"private without an owner", "NIGHTS", true, " ", ""},
      {"private", "NIGHTS", true, "SAM HILL", ""},
  };
  WithMgmt(f, "", [&](frmWorkListMgmt& w) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name);
      if (!c.message.empty()) f.driver.ExpectMsgBox(c.message);
      f.driver.OnModalOnce<frmInputBoxWL>([&](frmInputBoxWL& d) {
        // The owner box starts disabled; the private cases click Option2 before they choose an
        // owner.
        EXPECT_FALSE(d.Combo1.Enabled());
        d.Text2.SetText(c.text);
        if (c.isPrivate) {
          t::Click(d.Option2);
          d.Combo1.SetListIndex(d.Combo1.FindExact(c.owner));
        }
        t::Click(d.Command2);
        // A refused name leaves the window open, so it is closed here to let the next case open a
        // new one.
        if (d.Visible()) t::Click(d.Command1);
      });
      t::Click(w.Command10);
    }
    EXPECT_EQ(w.Combo2.Text(), "NIGHTS");
  });
  // The owner is stored as the employee number, 77, and not as the name chosen in the box.
  EXPECT_EQ(f.Lists(), (Strings{"NIGHTS|1|77", "O`NEIL CREW|0|"}));
  // The last box is still the duplicate warning, so the private list without an owner was turned
  // down silently.
  EXPECT_EQ(f.driver.MsgBoxes().back().Title, "Duplicate");
}

TEST(CalendarWorkLists, TheListsOrdersCountsAndRemoval) {
  ListSite f;
  f.p().UserInfo.AccessLevel = "2";
  f.List("CREW", "1", "7");
  Add(f.site, test::EMPS{.EmpNo = "7", .EmpName = "Robin Regular"});
  // The estimates add up to 20 + 39 = 59 minutes, the blank one counting as nothing. The
  // completion of 1500 is shown as 999%, and the order on OTHER stays out of the grid.
  f.Order("000901", "03/12/2026", {.PerComp = "100", .EstTime = "20", .WorkList = "CREW"});
  f.Order("000902", "03/12/2026", {.PerComp = "1500", .EstTime = "39", .WorkList = "CREW"});
  f.Order("000903", "03/12/2026", {.PerComp = "40", .EstTime = "", .WorkList = "CREW"});
  f.Order("000904", "03/12/2026", {.WorkList = "OTHER"});
  WithMgmt(f, "CREW", [&](frmWorkListMgmt& w) {
    t::Click(w.Command12);
    EXPECT_EQ(w.Label5.Caption(), "PRIVATE Work List");
    EXPECT_EQ(w.Label6.Caption(), "Robin Regular");
    // The heading row and the three orders on CREW.
    ASSERT_EQ(w.MF1.Rows(), 4);
    EXPECT_EQ(w.MF1.TextMatrix(0, 3), "Task Description");
    EXPECT_EQ(w.MF1.TextMatrix(1, 1), "100%");
    EXPECT_EQ(w.MF1.TextMatrix(2, 1), "999%");
    // The cell colours are those of the current row and column, so both are set before reading.
    // 100% is green; more than that is red with white text.
    w.MF1.SetRow(1);
    w.MF1.SetCol(1);
    EXPECT_EQ(w.MF1.CellBackColor(), ui::RGB(0, 250, 0));
    w.MF1.SetRow(2);
    EXPECT_EQ(w.MF1.CellBackColor(), ui::RGB(255, 0, 0));
    EXPECT_EQ(w.MF1.CellForeColor(), ui::RGB(255, 255, 255));
    EXPECT_EQ(w.lblWOCount.Caption(), "3");
    EXPECT_EQ(w.lblEst.Caption(), "0 Hours 59 Minutes");
    // Removing an order marks its row with *** and leaves it in the grid, so the row numbers and
    // the count of 3 stay as they were.
    w.MF1.SetRow(2);
    t::Click(w.Command1);
    EXPECT_EQ(w.MF1.TextMatrix(2, 0), "000902");
    EXPECT_EQ(w.MF1.TextMatrix(2, 2), "***");
    EXPECT_EQ(w.lblWOCount.Caption(), "3");
    // Deleted behind the window's back, so the grid still shows an order that the table no longer
    // has when it is double-clicked.
    test::Exec(f.site.qtasks(), "Delete from OpenWO where WONum = '000901'");
    w.MF1.SetRow(1);
    f.driver.ExpectMsgBox("Another user has already closed this work order.");
    t::DblClick(w.MF1);
    EXPECT_EQ(f.driver.MsgBoxes().back().Title, "Work Order Removed");
  });
  EXPECT_EQ(f.Members(), (Strings{"000903|CREW", "000904|OTHER"}));
}

// Deleting a list touches two tables: its orders are released and its own row is removed. When the
// orders cannot be updated, the list's row has to stay too, or the orders would name a list that
// no longer exists.
TEST(CalendarWorkLists, DeletingAListFreesItsOrdersOrNothing) {
  for (bool fails : {true, false}) {
    SCOPED_TRACE(fails ? "failing" : "deleted");
    ListSite f;
    f.p().UserInfo.AccessLevel = "2";
    f.List("CREW", "0");
    f.Order("000901", "03/12/2026", {.WorkList = "CREW"});
    if (fails) {
      test::ExecRaw(f.site.qtasks(),
                    "CREATE TRIGGER refuse BEFORE UPDATE ON OpenWO BEGIN "
                    "SELECT RAISE(ABORT, 'refused'); END");
    }
    f.driver.ExpectMsgBox("Delete Work List?", ui::vbYes);
    f.driver.ExpectMsgBox(fails ? "PV422 : Update Failed"
                                : "Work list has been successfully deleted.");
    WithMgmt(f, "CREW", [&](frmWorkListMgmt& w) { t::Click(w.Command21); });
    EXPECT_EQ(f.Lists(), fails ? Strings{"CREW|0|"} : Strings{});
    EXPECT_EQ(f.Members(), fails ? Strings{"000901|CREW"} : Strings{});
  }
}

TEST(CalendarWorkLists, AssociationsAddRefuseMoveAndReturn) {
  ListSite f;
  f.p().UserInfo.AccessLevel = "2";
  f.List("CREW", "0");
  f.List("NIGHT", "0");
  f.Order("000901", "03/12/2026", {.WorkList = "CREW"});
  f.Order("000902", "03/12/2026");
  frmMain& m = f.p().Form<frmMain>();
  f.driver.SetScreenSize(19200, 10800);
  // Command2 leads from the management window to the associations window, which is not modal: it
  // is still open after this call returns and is driven directly from here on.
  WithMgmt(f, "NIGHT", [&](frmWorkListMgmt& w) { t::Click(w.Command2); });
  frmAddToWorkList* a = f.p().IfLoaded<frmAddToWorkList>();
  ASSERT_TRUE(a && a->Visible());
  EXPECT_EQ(a->Label10.Caption(), "NIGHT");
  EXPECT_EQ(a->Top(), 80);
  EXPECT_EQ(a->Left(), (19200 - a->Width()) / 2);
  // An order without a list is added at once.
  m.Label9.SetCaption("000902");
  // The main window holds the state the associations window works from: Label9 the order's number,
  // and picBanner whether it is on a list, with the list's name as its tooltip. A hidden banner
  // means no list.
  m.picBanner.SetVisible(false);
  t::Click(a->Command1);
  EXPECT_TRUE(a->picOK.Visible());
  EXPECT_EQ(m.picBanner.ToolTipText(), "NIGHT");
  f.driver.AdvanceTime(1500);
  EXPECT_FALSE(a->picOK.Visible());
  // Already on this list: refused.
  f.driver.ExpectMsgBox("Cannot Add to Work List");
  t::Click(a->Command1);
  // On another list: asked, then moved.
  m.Label9.SetCaption("000901");
  // The question quotes the banner's tooltip as it stands, so the prefix "Worklist: " turns up in
  // the expected text.
  m.picBanner.SetToolTipText("Worklist: CREW");
  m.picBanner.SetVisible(true);
  f.driver.ExpectMsgBox(
      "This work order is currently assigned to the Worklist: CREW work list. Would you like to "
      "move it to the NIGHT?",
      ui::vbYes);
  t::Click(a->Command1);
  EXPECT_EQ(f.Members(), (Strings{"000901|NIGHT", "000902|NIGHT"}));
  f.driver.ExpectMsgBox("Delete Work Order", ui::vbYes);
  // Removes the order still in Label9, 000901, from the list it was just moved to; 000902 keeps
  // its place.
  t::Click(a->Command21);
  EXPECT_FALSE(m.picBanner.Visible());
  EXPECT_EQ(f.Members(), (Strings{"000902|NIGHT"}));
  // Closing returns to the management window on the same list.
  f.driver.OnModalOnce<frmWorkListMgmt>([](frmWorkListMgmt& w) {
    EXPECT_EQ(w.Combo2.Text(), "NIGHT");
    t::Click(w.Command15);
  });
  // The management window opens modally during this click, so its handler had to be registered
  // beforehand.
  t::Click(a->Command3);
  EXPECT_FALSE(f.p().Visible<frmAddToWorkList>());
}

TEST(CalendarWorkLists, AnAdditionOrRemovalNotStoredIsReportedAndNotShown) {
  ListSite f;
  f.p().UserInfo.AccessLevel = "2";
  f.List("CREW", "0");
  f.Order("000901", "03/12/2026", {.WorkList = "CREW"});
  f.Order("000902", "03/12/2026");
  test::ExecRaw(f.site.qtasks(),
                "CREATE TRIGGER refuse BEFORE UPDATE ON OpenWO BEGIN "
                "SELECT RAISE(ABORT, 'refused'); END");
  // The last box names what was not stored, then the error.
  auto told = [&](const std::string& sentence) {
    // A failed ASSERT leaves only this lambda, not the test, but it keeps back() from being called
    // on an empty list.
    ASSERT_FALSE(f.driver.MsgBoxes().empty());
    // rfind with position 0 finds the sentence only at the very start of the prompt, with the
    // error in brackets on the next line.
    EXPECT_EQ(f.driver.MsgBoxes().back().Prompt.rfind(sentence + "\r\n(", 0), 0u)
        << f.driver.MsgBoxes().back().Prompt;
  };
  WithMgmt(f, "CREW", [&](frmWorkListMgmt& w) {
    t::Click(w.Command12);
    w.MF1.SetRow(1);
    f.driver.ExpectMsgBox("PV425 : Update Failed");
    t::Click(w.Command1);
    told("Work order 000901 was not removed from the CREW work list.");
    // The row gets its *** only once the removal is stored, so after the failure it must still
    // look like a member.
    EXPECT_NE(w.MF1.TextMatrix(1, 2), "***");
    t::Click(w.Command2);
  });
  frmAddToWorkList* a = f.p().IfLoaded<frmAddToWorkList>();
  ASSERT_TRUE(a);
  frmMain& m = f.p().Form<frmMain>();
  m.Label9.SetCaption("000902");
  m.picBanner.SetVisible(false);
  f.driver.ExpectMsgBox("PV423 : Update Failed");
  t::Click(a->Command1);
  told("Work order 000902 was not added to the CREW work list.");
  EXPECT_FALSE(a->picOK.Visible());
  EXPECT_FALSE(m.picBanner.Visible());

  // The order is put back on CREW in the main window's display, so the removal has something to
  // act on. After the refused update the banner has to stay visible, because the order is still on
  // the list.
  m.Label9.SetCaption("000901");
  m.picBanner.SetToolTipText("Worklist: CREW");
  m.picBanner.SetVisible(true);
  f.driver.ExpectMsgBox("Delete Work Order", ui::vbYes);
  f.driver.ExpectMsgBox("PV424 : Update Failed");
  t::Click(a->Command21);
  told("Work order 000901 was not removed from the CREW work list.");
  EXPECT_TRUE(m.picBanner.Visible());
  EXPECT_EQ(f.Members(), Strings{"000901|CREW"});
  // The failure also goes to the host's log, under the same code as in the message box.
  EXPECT_NE(f.site.HostLogErrors().find("ERROR: PV424 : Update Failed"), std::string::npos);

  // An order closed meanwhile is not shown as added either.
  test::ExecRaw(f.site.qtasks(), "DROP TRIGGER refuse");
  // No order 000999 exists, so an update matches no row and raises no error. The window has to
  // notice that nothing changed, and report it, instead of showing the order as added.
  m.Label9.SetCaption("000999");
  m.picBanner.SetVisible(false);
  f.driver.ExpectMsgBox("Another user has already closed this work order.");
  t::Click(a->Command1);
  EXPECT_EQ(f.driver.MsgBoxes().back().Title, "Work Order Removed");
  EXPECT_FALSE(a->picOK.Visible());
  EXPECT_FALSE(m.picBanner.Visible());
}

}  // namespace
