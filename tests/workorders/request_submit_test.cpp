// The work request window's two saves: the request's checks in their order
// and its silent defaults, the entry log's two differences and its
// failure-mode and root-cause rules, the close it hands the new order to,
// and when the entry-log button may be used.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/option_store.h"
#include "core/shared.h"
#include "core/startup.h"
#include "history/install.h"
#include "host/host_calendar.h"
#include "support/rows.h"
#include "vb/strings.h"
#include "workorders/request_site.h"

namespace {

using namespace request_test;
using test::Rows;

// One row of the refusal table. `state` is applied after Fill has made a request that would pass,
// so it spoils that request and `message`, `title` and `focus` describe the answer to that change.
// Where `focus` is nullptr the focus is left unchecked.
struct Refusal {
  const char* what;
  std::function<void(frmWorkRequest&)> state;
  const char* message;
  const char* title;
  ui::Control* (*focus)(frmWorkRequest&);  // nullptr: none
};

// Turns a pointer to a member into a plain function, so a table row can name a control before any
// window exists. Each opened window is then asked for its own control, and the result converts to
// ui::Control* whatever the control's own type.
template <auto Member>
ui::Control* At(frmWorkRequest& w) {
  return &(w.*Member);
}

// Moves a filled request to the contractor side with a contractor and a rate of 60, enough to get
// past those two checks. A caller can then spoil one further value and know that the refusal comes
// from it.
void Contracted(frmWorkRequest& w) {
  Click(w.Option3);
  w.Combo8.SetText("NORTHGATE HYDRAULICS");
  Type(w.Text2, "60");
}

// Drives each check through the real save button, one fault at a time, and shows at the end that
// the refusals left no trace: the work order counter is unchanged and no notice, close or success
// box was recorded.
TEST(WorkRequestChecks, EachRefusalHasItsMessageTitleAndFocus) {
  const Refusal kRefusals[] = {
      {"no priority", [](frmWorkRequest& w) { w.Combo3.SetListIndex(-1); },
       "You must enter a PRIORITY prior to saving work request.", "Missing Field",
       At<&frmWorkRequest::Combo3>},
      {"no task type", [](frmWorkRequest& w) { w.Combo1.SetListIndex(-1); },
       "You must select a TASK TYPE prior to saving work request.", "Missing Field",
       At<&frmWorkRequest::Combo1>},
      {"project type without project", [](frmWorkRequest& w) { Pick(w.Combo1, "PROJECT"); },
       "You must select a PROJECT NAME since your task type is set to PROJECT.", "Missing Field",
       At<&frmWorkRequest::Combo2>},
      {"no item type", [](frmWorkRequest& w) { w.Combo4.SetListIndex(-1); },
       "You must enter an ITEM TYPE prior to saving work request.", "Missing Field",
       At<&frmWorkRequest::Combo4>},
      {"no item", [](frmWorkRequest& w) { w.Combo10.SetListIndex(-1); },
       "You must enter an ITEM prior to saving work request.", "Missing Field",
       At<&frmWorkRequest::Combo10>},
      {"requester SYSTEM", [](frmWorkRequest& w) { w.Combo11.SetText("system"); },
       "Invalid REQUESTED BY value. You cannot use the keyword SYSTEM.", "Invalid Value",
       At<&frmWorkRequest::Combo11>},
      {"no description", [](frmWorkRequest& w) { w.Text6.SetText(" "); },
       "You must enter a DESCRIPTION prior to saving work request.", "Missing Field",
       At<&frmWorkRequest::Text6>},
      {"no details", [](frmWorkRequest& w) { w.Text4.SetText(""); },
       "No DETAILS have been entered.", "Missing Information", At<&frmWorkRequest::Text4>},
      {"hours below zero", [](frmWorkRequest& w) { w.Text9.SetText("-1"); },
       "Invalid value-- must be >= 0", "Invalid Value", At<&frmWorkRequest::Text9>},
      {"minutes below zero", [](frmWorkRequest& w) { w.Text10.SetText("-5"); },
       "Invalid value-- must be >= 0", "Invalid Value", At<&frmWorkRequest::Text10>},
      {"75 minutes pasted", [](frmWorkRequest& w) { w.Text10.SetText("75"); },
       "Worked MINUTES cannot exceed 59. Please adjust value.", "Invalid Value",
       At<&frmWorkRequest::Text10>},
      {"75 downtime minutes", [](frmWorkRequest& w) { w.Text12.SetText("75"); },
       "Downtime MINUTES cannot exceed 59. Please adjust value.", "Invalid Value",
       At<&frmWorkRequest::Text12>},
      {"no contractor", [](frmWorkRequest& w) { Click(w.Option3); },
       "A CONTRACTOR must be selected prior to saving work request.", "Missing Field",
       At<&frmWorkRequest::Combo8>},
      {"no rate",
       [](frmWorkRequest& w) {
         // The contractor is given here but no rate. The row before gives neither and expects the
         // contractor message, so together the two rows also fix which of these checks comes
         // first.
         Click(w.Option3);
         w.Combo8.SetText("NORTHGATE HYDRAULICS");
       },
       "You must enter a RATE (PER HOUR) value prior to saving work request.", "Missing Field",
       At<&frmWorkRequest::Text2>},
      {"negative rate",
       [](frmWorkRequest& w) {
         // Contracted has to run first, because it types the valid rate of 60 that the next line
         // replaces with a negative one.
         Contracted(w);
         w.Text2.SetText("-60");
       },
       "Rate's cannot be set to a negative value.", "Invalid Value", At<&frmWorkRequest::Text2>},
      {"contractor tax of 150",
       [](frmWorkRequest& w) {
         Contracted(w);
         w.Text3.SetText("150");
       },
       "Invalid TAX RATE percentage. Valid range is 0--100.", "Invalid Value",
       At<&frmWorkRequest::Text3>},
      {"neither class nor individual", [](frmWorkRequest& w) { w.Combo6.SetListIndex(-1); },
       "You must either select a CLASS or an INDIVIDUAL prior to saving work request.",
       "Missing Field", At<&frmWorkRequest::Combo6>},
      {"no staff", [](frmWorkRequest& w) { w.Text7.SetText("0"); },
       "Staff Quantity must be greater than zero.", "Invalid Value", At<&frmWorkRequest::Text7>},
      {"negative in-house tax", [](frmWorkRequest& w) { w.Text8.SetText("-2%"); },
       "Rate's cannot be set to a negative value.", "Invalid Value", At<&frmWorkRequest::Text8>},
      {"new timespan without its start", [](frmWorkRequest& w) { Click(w.chkNewTimespan); },
       "You selected to activate a new timespan, but you have not selected an activation date.",
       "Invalid Date", nullptr},
  };
  // One site serves all the rows, so the counter read here covers every refusal below: a row that
  // took a number by mistake would show up in the comparison at the end.
  RequestSite f;
  const std::string counter = f.Counter();
  for (const Refusal& c : kRefusals) {
    SCOPED_TRACE(c.what);
    f.WithRequest([&](frmWorkRequest& w) {
      RequestSite::Fill(w);
      c.state(w);
      // The expectation must stand before the click, since the box is shown and answered while
      // Click is still running.
      f.driver.ExpectMsgBox(c.message);
      Click(w.Command1);
      // The driver's list of boxes keeps growing over the rows, so the last entry is the one this
      // click produced.
      const ui::MsgBoxCall& box = f.driver.MsgBoxes().back();
      EXPECT_EQ(box.Title, c.title);
      EXPECT_EQ(box.Buttons, ui::vbOKOnly | ui::vbCritical);
      if (c.focus) {
        EXPECT_TRUE(c.focus(w)->HasFocus());
      }
      EXPECT_TRUE(w.Visible());
      // A refused save leaves the window open, and WithRequest needs it closed before this
      // function returns, so it is left through the button that does not save.
      Click(w.Command2);
    });
  }
  // No due date: after the message the due date's calendar opens.
  f.WithRequest([&](frmWorkRequest& w) {
    RequestSite::Fill(w);
    w.Text1.SetText("");
    f.driver.ExpectMsgBox("You must select a DUE DATE prior to saving work request.");
    // Both the message and the calendar come up inside the one click on Command1, so the
    // calendar's handler has to be registered beforehand too.
    f.driver.OnModalOnce<host::HostCalendarForm>([](host::HostCalendarForm& c) {
      c.txtDate.SetText("3/21/2025");
      Click(c.cmdOK);
    });
    Click(w.Command1);
    // The date typed as 3/21/2025 comes back with two-digit month and day, and is shown in both
    // Text1 and Text11. The window is still open at this point: picking the date does not resume
    // the save.
    EXPECT_EQ(w.Text1.Text(), "03/21/2025");
    EXPECT_EQ(w.Text11.Text(), "03/21/2025");
    Click(w.Command2);
  });
  EXPECT_EQ(f.Counter(), counter);
  EXPECT_EQ(f.calls, Strings{});
}

// What a request fills in silently, and what passes.
TEST(WorkRequestChecks, TheSilentDefaults) {
  // Each case changes a filled request that must then be saved without any box but the success
  // message. `stored` is the saved row joined by "|", with an empty field as nothing between two
  // bars. Fill's 1 hour and 30 minutes give an EstTime of 1 * 60 + 30 = 90.
  const struct {
    const char* what;
    std::function<void(frmWorkRequest&)> state;
    std::string stored;  // ReqBy, EstTime, Resp, ConCostC, ConTax, IHCostC, StaffQty, IHTax
  } kCases[] = {
      {"blank requester, hours and minutes",
       [](frmWorkRequest& w) {
         // With the requester blank, the current user's name is stored, in upper case like a typed
         // one. Blank hours and minutes count as zero, so EstTime is 0 rather than empty.
         w.Combo11.SetText("");
         w.Text9.SetText("");
         w.Text10.SetText("");
       },
       "LUKAS CASTILLO|0|0|||NONE|1|"},
      {"contractor: cost centre NONE, a pasted 1.5%",
       [](frmWorkRequest& w) {
         // On the contractor side Resp is 1 and the three in-house fields stay empty. The percent
         // sign is dropped, so "1.5%" is stored as 1.5.
         Contracted(w);
         w.Text3.SetText("1.5%");
       },
       "FATIMA BRENNAN|90|1|NONE|1.5|||"},
      {"in-house: staff 1, cost centre NONE, a tax of 150",
       [](frmWorkRequest& w) {
         // A blank staff quantity becomes 1, whereas an entered 0 is refused in the test above.
         w.Text7.SetText("");
         w.Combo5.SetListIndex(-1);
         w.Text8.SetText("150");
       },
       "FATIMA BRENNAN|90|0|||NONE|1|150"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    RequestSite f;
    f.Approval(false);
    f.WithRequest([&](frmWorkRequest& w) {
      RequestSite::Fill(w);
      c.state(w);
      Click(w.Command1);
    });
    // The number is kept in the program's RequestState and not in the window, so it can still be
    // read after the window has closed.
    const std::string number = f.p().Get<workorders::RequestState>().NewWONum;
    EXPECT_EQ(f.Of("SELECT ReqBy, EstTime, Resp, ConCostC, ConTax, IHCostC, StaffQty, IHTax FROM "
                   "OpenWO WHERE WONum = ?",
                   number),
              Strings{c.stored});
  }
}

// A request submitted for approval is counted on the main window's badge
// at once, as the approvals window lists it.
TEST(WorkRequestChecks, ASubmittedRequestIsCountedOnTheApprovalsBadge) {
  RequestSite f;
  auto waiting = [&] {
    return std::stol(
        test::Rows(f.site.qtasks(), "SELECT count(*) FROM OpenWO WHERE ReqApproval = '1'").front());
  };
  const long before = waiting();
  // Brings the badge in line with the table before the request is made. The test does not call the
  // hook again, so the higher count below must come from the save itself.
  f.p().Get<core::StartUpHooks>().updateApprovalCount();
  f.WithRequest([&](frmWorkRequest& w) {
    RequestSite::Fill(w);
    Click(w.Command1);
  });
  // The table is checked first, and with ASSERT, so the badge is compared with a count known to be
  // right: with 2 requests waiting before, the caption must read "3".
  ASSERT_EQ(waiting(), before + 1);
  EXPECT_TRUE(f.main().picAppCount.Visible());
  EXPECT_EQ(f.main().lblAppCount.Caption(), std::to_string(before + 1));
}

// A project request saved while work orders are listed switches the queue
// to project requests and selects it there.
TEST(WorkRequestChecks, AProjectRequestIsShownInItsQueue) {
  RequestSite f;
  f.Approval(false);
  // Project requests must be switched on for this test to mean anything: Check1, which marks the
  // request as a project request, is expected to be visible below.
  ASSERT_TRUE(f.settings().ProjReqOn);
  f.WithRequest([&](frmWorkRequest& w) {
    RequestSite::Fill(w);
    EXPECT_TRUE(w.Check1.Visible());
    // Clicking the picture ticks the check box beside it, which is confirmed before the save
    // depends on it.
    Click(w.Picture27);
    EXPECT_EQ(w.Check1.Value(), ui::vbChecked);
    Click(w.Command1);
  });
  const std::string number = f.p().Get<workorders::RequestState>().NewWONum;
  EXPECT_FALSE(f.p().Get<core::QueueState>().ShowWOs);
  ui::FlexGrid& g = f.main().MF1;
  // The grid's current row must be the new order, which shows that it was selected and not merely
  // listed.
  EXPECT_EQ(g.TextMatrix(g.Row(), 0), number);
}

// The entry log: the requester may be SYSTEM; the order is saved, then closed
// in the entry's user's name on the entry's date.
TEST(WorkRequestEntryLog, TheOrderIsClosedInTheEntrysNameOnItsDate) {
  for (bool overrideUser : {false, true}) {
    SCOPED_TRACE(overrideUser);
    RequestSite f;
    f.p().UserOverride = overrideUser;
    // Fill picks neither a failure mode nor a root cause, so both rules are switched off to keep
    // them from refusing the entry.
    f.settings().FailModeReq = false;
    f.settings().RootCauseReq = false;
    // Must be read before the save, which moves the counter on. A counter of 41, for example,
    // gives "000042".
    const std::string number = f.NextNumber();
    f.WithRequest([&](frmWorkRequest& w) {
      RequestSite::Fill(w);
      w.Combo11.SetText("SYSTEM");
      // The controls for another user and date are offered only under UserOverride. Without it the
      // entry takes the current user and the fixed clock's day, 03/10/2025.
      EXPECT_EQ(w.Picture14.Visible(), overrideUser);
      if (overrideUser) {
        Pick(w.Combo12, "GRACE ANDERSEN");
        f.driver.OnModalOnce<host::HostCalendarForm>([](host::HostCalendarForm& c) {
          c.txtDate.SetText("3/7/2025");
          Click(c.cmdOK);
        });
        Click(w.Label35);
        EXPECT_EQ(w.Label35.Caption(), "03/07/2025");
      }
      Click(w.Command12);
    });
    EXPECT_EQ(f.calls,
              Strings{"close " + number + " 1 " +
                      (overrideUser ? "GRACE ANDERSEN 03/07/2025" : "LUKAS CASTILLO 03/10/2025")});
    // The recorded close moves nothing, so the order can still be read from OpenWO. It is saved as
    // 100 percent complete and not waiting for approval, although the site has approvals on.
    EXPECT_EQ(f.Of("SELECT ReqBy, PerComp, ReqApproval FROM OpenWO WHERE WONum = ?", number),
              Strings{"SYSTEM|100|0"});
    EXPECT_EQ(f.p().IfLoaded<frmWorkRequest>(), nullptr);
  }
}

// With the history's own close: the entry ends in history at once, with its
// codes, in the entry's name.
TEST(WorkRequestEntryLog, TheEntryEndsInHistory) {
  RequestSite f;
  // Replaces the recording close of the site with the real one, which is why the list below holds
  // the success box but no "close" line.
  history::Install(f.p());
  f.settings().FailModeReq = true;
  f.settings().RootCauseReq = false;
  const std::string number = f.NextNumber();
  f.WithRequest([&](frmWorkRequest& w) {
    RequestSite::Fill(w);
    f.driver.ExpectMsgBox("You must select a failure mode before closing the work order.");
    // The first click is refused for want of a failure mode and leaves the window and its entries
    // as they were, so picking the code and clicking again is enough to save.
    Click(w.Command12);
    Pick(w.Combo14, "BRG");
    Click(w.Command12);
  });
  EXPECT_EQ(f.calls, Strings{"box Entry has been succesfully recorded."});
  EXPECT_EQ(f.Of("SELECT count(*) FROM OpenWO WHERE WONum = ?", number), Strings{"0"});
  // CmpMin is the worked time of the entry, 1 * 60 + 30 = 90 minutes. The audit row below carries
  // the same 90 minutes under the account 1001 that the site logs in.
  EXPECT_EQ(Rows(f.site.qwoc(),
                 "SELECT CloseType, CloseDate, ClosedBy, PerComp, CmpMin, FailCode FROM WOC WHERE "
                 "WONum = ?",
                 {number}),
            Strings{"0|03/10/2025|LUKAS CASTILLO|100|90|BRG"});
  EXPECT_EQ(Rows(f.site.qwoc(), "SELECT AccountID, CmpMin FROM cAudit WHERE WONum = ?", {number}),
            Strings{"1001|90"});
}

// A failed save closes nothing, not even an earlier request's order.
TEST(WorkRequestEntryLog, AFailedSaveClosesNothing) {
  RequestSite f;
  f.Approval(false);
  f.settings().FailModeReq = false;
  f.settings().RootCauseReq = false;
  f.WithRequest([&](frmWorkRequest& w) {
    RequestSite::Fill(w);
    Click(w.Command1);
  });
  // An earlier request must really have left its number behind, or the test could not tell whether
  // the failed entry would close that order.
  ASSERT_FALSE(f.p().Get<workorders::RequestState>().NewWONum.empty());
  f.calls.clear();
  // The trigger makes every later insert into OpenWO fail, so it may only be created once the
  // first request has been saved.
  test::ExecRaw(f.site.qtasks(),
                "CREATE TRIGGER refuse BEFORE INSERT ON OpenWO BEGIN SELECT RAISE(ABORT, "
                "'refused'); END");
  f.WithRequest([&](frmWorkRequest& w) {
    RequestSite::Fill(w);
    f.driver.ExpectMsgBox("PV176 : Update Failed");
    Click(w.Command12);
    EXPECT_TRUE(w.Visible());
    Click(w.Command2);
  });
  EXPECT_EQ(f.calls, Strings{});
  // The failed save also clears the number left by the earlier request, so no old order number
  // remains for a close to pick up.
  EXPECT_EQ(f.p().Get<workorders::RequestState>().NewWONum, "");
}

// The failure-mode and root-cause rules, in their order, silent under
// QuietMode; the options FMREQ and RCREQ and the task type's requirements.
TEST(WorkRequestEntryLog, TheCodeRules) {
  const struct {
    const char* what;
    bool fmReq, rcReq;
    std::string typeRequires;  // "", "F", "R" or "FR" for CORRECTIVE
    const char* failMode;      // "" blank
    const char* rootCause;
    const char* refused;  // "F", "R", or "" when the entry is saved
  } kCases[] = {
      {"nothing required", false, false, "", "", "", ""},
      {"FMREQ, no failure mode", true, false, "", "", "DESIGN", "F"},
      {"FMREQ, failure mode given", true, false, "", "BRG", "", ""},
      {"type requires F", false, false, "F", "", "", "F"},
      {"type requires R", false, false, "R", "BRG", "", "R"},
      {"RCREQ, no root cause", false, true, "", "BRG", "", "R"},
      // With FMREQ on, the type's root-cause requirement is not asked.
      {"FMREQ on, type requires R", true, false, "R", "BRG", "", ""},
      {"both given", true, true, "FR", "BRG", "DESIGN", ""},
  };
  for (bool quiet : {false, true}) {
    for (const auto& c : kCases) {
      SCOPED_TRACE(std::string(c.what) + (quiet ? " (quiet)" : ""));
      RequestSite f;
      f.settings().QuietMode = quiet;
      f.settings().FailModeReq = c.fmReq;
      f.settings().RootCauseReq = c.rcReq;
      // Adds one requirement row per letter: "FR" gives two rows for CORRECTIVE, and an empty
      // string gives none.
      for (char code : c.typeRequires)
        test::Add(f.site, test::RCFAReq{.TType = "CORRECTIVE", .RCFAReq = std::string(1, code)});
      f.WithRequest([&](frmWorkRequest& w) {
        RequestSite::Fill(w);
        if (*c.failMode) Pick(w.Combo14, c.failMode);
        if (*c.rootCause) Pick(w.Combo13, c.rootCause);
        const std::string refused = c.refused;
        // Under QuietMode no box is announced to the driver, so a box that appeared all the same
        // would count as unexpected.
        if (!refused.empty() && !quiet) {
          f.driver.ExpectMsgBox(
              refused == "F" ? "You must select a failure mode before closing the work order."
                             : "You must select a root cause code before closing the work order.");
        }
        Click(w.Command12);
        // A saved entry has already closed the window, so the checks on it and the closing click
        // below are for refused entries alone.
        if (refused.empty()) return;
        if (!quiet) {
          EXPECT_EQ(f.driver.MsgBoxes().back().Title, "Missing Selection");
          EXPECT_EQ(f.driver.MsgBoxes().back().Buttons, ui::vbOKOnly | ui::vbExclamation);
        }
        // The focus moves to the missing code under QuietMode as well, where it is the sign of the
        // refusal that the user still gets.
        EXPECT_TRUE((refused == "F" ? w.Combo14 : w.Combo13).HasFocus());
        Click(w.Command2);
      });
      // The one call expected of a saved entry is its close; a refused entry must leave the list
      // empty.
      EXPECT_EQ(f.calls.size(), *c.refused ? 0u : 1u);
    }
  }
}

// A task type named with an apostrophe finds its requirement.
TEST(WorkRequestEntryLog, ATaskTypeWithAnApostropheFindsItsRequirement) {
  RequestSite f;
  f.settings().FailModeReq = false;
  f.settings().RootCauseReq = false;
  // The type goes into the type list and the requirement table with its apostrophe as written.
  // With both options off, only the requirement row can cause the refusal expected below.
  test::Add(f.site, test::tType{.TaskType = "OPERATOR'S ROUND"});
  test::Add(f.site, test::RCFAReq{.TType = "OPERATOR'S ROUND", .RCFAReq = "F"});
  f.WithRequest([&](frmWorkRequest& w) {
    RequestSite::Fill(w);
    Pick(w.Combo1, "OPERATOR'S ROUND");
    f.driver.ExpectMsgBox("You must select a failure mode before closing the work order.");
    Click(w.Command12);
    Pick(w.Combo14, "LEAK");
    Click(w.Command12);
  });
  const std::string number = f.p().Get<workorders::RequestState>().NewWONum;
  // The order itself holds the type with a backquote in place of the apostrophe, so the stored
  // text differs from the name in the type list.
  EXPECT_EQ(f.Of("SELECT TaskType, FailCode FROM OpenWO WHERE WONum = ?", number),
            Strings{"OPERATOR`S ROUND|LEAK"});
}

// The rows show what the button needs: a close into history, no new timespan, and either approvals
// switched off, a user listed as approver, or access level "2". Each disabled row lacks one of
// these.
TEST(WorkRequestEntryLog, WhenTheButtonMayBeUsed) {
  const struct {
    const char* what;
    bool approval;
    std::string access;
    bool approver;
    bool closeService;
    bool newTimespan;
    bool enabled;
  } kCases[] = {
      {"approval off", false, "1", false, true, false, true},
      {"approval on, regular account", true, "1", false, true, false, false},
      {"approval on, approver", true, "1", true, true, false, true},
      {"approval on, administrator", true, "2", false, true, false, true},
      {"a new timespan", false, "2", false, true, true, false},
      {"no close into history", false, "2", false, false, false, false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    RequestSite f;
    f.Approval(c.approval);
    f.p().UserInfo.AccessLevel = c.access;
    // The demo's manager approves; another user is made one here.
    f.p().UserInfo.FullName = c.approver ? "Rahul Nakamura" : "Grace Andersen";
    if (c.approver) test::Add(f.site, test::WOApprovers{.UserName = "Rahul Nakamura"});
    // Emptying the hook stands for a program in which no history part has supplied a close.
    if (!c.closeService) f.p().Get<core::TransferHooks>().closeWO = nullptr;
    f.WithRequest([&](frmWorkRequest& w) {
      if (c.newTimespan) Click(w.chkNewTimespan);
      EXPECT_EQ(w.Command12.Enabled(), c.enabled);
      // A second click takes the new timespan back and must enable the button again, so its state
      // follows the check box and is not settled once when the window opens.
      if (c.newTimespan) {
        Click(w.chkNewTimespan);
        EXPECT_TRUE(w.Command12.Enabled());
      }
      Click(w.Command2);
    });
  }
}

}  // namespace
